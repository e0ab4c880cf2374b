// The run's pause: one operation and one event. Resuming from the pause menu counts 3-2-1 in real
// time, which runs while game time stands still, before the event announces the resume. Leaving the
// application during a run opens the pause menu by itself.
#include <array>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "ui/GUIManager.h"

namespace {

constexpr float PausedMusicVolume = 0.3f;

bool musicSettingOn(const DataManager* data) {
    return data ? data->getMusicState() : true;
}

bool powerUpRuns(const PowerUpManager* powerUps, PowerUpTypes type) {
    return powerUps && powerUps->isPowerUpActive(type);
}

// The jet pack's wings flap on their loop; a pause holds them still.
void setWingsLoopSpeed(const PlayerController* hero, float speed) {
    if (!hero) return;
    const engine::GameObject* wings = hero->_WingsObj.get();
    engine::Animation* animation = hero->wingsAnimation.get();
    if (!wings || !wings->activeSelf() || !animation) return;
    if (engine::AnimationState* loop = animation->state(hero->wingsFlyLoop)) loop->speed = speed;
}

void setObjectActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

void GameManager::pauseGame(bool pause, bool showPauseMenu, bool showCountdown) {
    AudioManager* audio = audioManager.get();
    engine::AudioSource* music = audio ? audio->backgroundAudio.get() : nullptr;
    if (music) music->setVolume(PausedMusicVolume);

    if (!_gamePaused) setWingsLoopSpeed(playerController.get(), 0);

    GUIManager* gui = guiManager.get();
    if (showPauseMenu && gui && !GUIManager::ispopupOn)
        gui->showGUI(pause ? GUIState::Pause : GUIState::InGame);

    const GameManager* self = instance.get();
    const bool reviveOpen = self ? self->isReviveActive : isReviveActive;
    if (audio && musicSettingOn(dataManager.get()) && !reviveOpen) {
        const PowerUpManager* powerUps = powerUpManager.get();
        if (!pause) {
            if (powerUpRuns(powerUps, PowerUpTypes::Dovuv)) {
                audio->playBackgroundMusic(true, audio->solvaniFlightMode, PausedMusicVolume);
            } else if (audio->triggerZoneActive) {
                audio->playBackgroundMusic(true, audio->bossFightBG, 0.1f);
                audio->MuteTriggerZone(false);
                audio->PlayTriggerZoneAudio(true, nullptr, false, 0.65f);
            } else if (isBossFightActive) {
                audio->playBackgroundMusic(true, audio->bossFightBG, PausedMusicVolume);
            } else {
                audio->playBackgroundMusic(true, audio->backgroundMusic_InGame, PausedMusicVolume);
            }
        } else if (audio->Pause) {
            if (music) music->setVolume(1);
            audio->playBackgroundMusic(true, audio->Pause, PausedMusicVolume);
        } else {
            if (powerUpRuns(powerUps, PowerUpTypes::JetPack))
                audio->playloopableSoundEffects(false, SoundEffects::Rocket_Expulsion);
            if (music) music->setVolume(music->volume() * 0.25f);
        }
    }

    if (showCountdown) {
        startRoutine("ShowCountdownAndThenUnpause", ShowCountdownAndThenUnpause(pause));
        setObjectActive(postPauseBlocker, true);
        return;
    }
    announcePause(pause);
}

void GameManager::announcePause(bool pause) {
    _gamePaused = pause;
    onPauseGame.Invoke(pause);
    if (InputController* input = inputController.get()) input->setEnabled(!pause);
    gamePaused = pause;
}

engine::Routine GameManager::ShowCountdownAndThenUnpause(bool pause) {
    GUIManager* gui = guiManager.get();
    if (gui) setObjectActive(gui->pauseButton, false);
    if (gui) setObjectActive(gui->countdownPanel, true);
    const std::array<engine::Handle<engine::GameObject>*, 3> images{&countdown3, &countdown2, &countdown1};
    for (size_t shown = 0; shown < images.size(); ++shown) {
        for (size_t i = 0; i < images.size(); ++i) setObjectActive(*images[i], i == shown);
        co_await engine::waitRealSeconds(1);
    }
    for (engine::Handle<engine::GameObject>* image : images) setObjectActive(*image, false);
    setObjectActive(postPauseBlocker, false);
    // The screens may have gone while the routine waited.
    if (GUIManager* shown = guiManager.get()) {
        setObjectActive(shown->countdownPanel, false);
        setObjectActive(shown->pauseButton, true);
    }

    AudioManager* audio = audioManager.get();
    if (audio && powerUpRuns(powerUpManager.get(), PowerUpTypes::JetPack) &&
        musicSettingOn(dataManager.get()))
        audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
    setWingsLoopSpeed(playerController.get(), 1);
    announcePause(pause);
}

void GameManager::PauseTime(bool paused) {
    if (paused) {
        if (!timeStoppedByPause_) timeScaleBeforePause_ = engine::Time::timeScale();
        timeStoppedByPause_ = true;
        engine::Time::setTimeScale(0);
    } else if (timeStoppedByPause_) {
        timeStoppedByPause_ = false;
        engine::Time::setTimeScale(timeScaleBeforePause_);
    }
}

// ---- the application leaving and coming back ------------------------------------------------------

void GameManager::onApplicationPause(bool pauseStatus) {
    if (!pauseStatus) m_watchingRetryVideo = false;
    if (gameActive && !_gamePaused) {
        engine::Application::setRunInBackground(false);
        // The pause and the focus loss come together: one pause menu for both.
        if (!isRoutineRunning("LoadPauseMenu")) startRoutine("LoadPauseMenu", LoadPauseMenu());
    }
}

void GameManager::onApplicationFocus(bool hasFocus) {
    // The run's score and coins are kept at a focus loss, but never read back: while the process
    // lives its own values are the current ones, and a pair from an earlier run would overwrite them.
    if (!hasFocus) {
        if (gameActive)
            if (DataManager* data = dataManager.get()) {
                if (data->score > 0) data->SetScoreOnPause(static_cast<int>(data->score));
                if (data->levelCoins >= 1) data->SetCoinsOnPause(data->levelCoins);
            }
        // A revive video takes the focus: the watching flag stays, so its countdown holds.
    }
    if (gameActive && !_gamePaused) {
        engine::Application::setRunInBackground(false);
        if (!isRoutineRunning("LoadPauseMenu")) startRoutine("LoadPauseMenu", LoadPauseMenu());
    }
}

engine::Routine GameManager::LoadPauseMenu() {
    co_await engine::waitSeconds(0.03f);
    GUIManager* gui = guiManager.get();
    pauseGame(false, true, false);
    if (gui) gui->TogglePauseMenu(false);
    pauseGame(true, true, false);
    if (gui) gui->TogglePauseMenu(true);
}

void GameManager::ClearScoreAndCoinsOnPause() {
    DataManager* data = dataManager.get();
    if (!data) return;
    if (data->GetScoreOnPause() != 0) data->SetScoreOnPause(0);
    if (data->GetCoinsOnPause() != 0) data->SetCoinsOnPause(0);
}
