#include "ui/GUIManager.h"

#include <string>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Tween.h"
#include "runner/Player/PlayerController.h"
#include "ui/Localization/LocalizationXML.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

// One pulse per change: the tween starts over from its beginning.
void showPulsed(engine::ui::Label* label, int value) {
    if (!label) return;
    auto* pulse = label->gameObject().getComponent<engine::ui::TweenScale>();
    if (pulse) pulse->setEnabled(true);
    label->setText(std::to_string(value));
    if (pulse) pulse->resetToBeginning();
}

} // namespace

void GUIManager::setInGameScore(int score) {
    if (engine::ui::Label* label = inGameScore.get()) label->setText(std::to_string(score));
}

void GUIManager::setInGameCoinCount(int coins) {
    showPulsed(inGameCoins.get(), coins);
}

void GUIManager::setInGameCurrencyCount(int currency) {
    showPulsed(inGameCurrency.get(), currency);
}

void GUIManager::start() {
    startRoutine("LoadUI", LoadUI());
}

engine::Routine GUIManager::LoadUI() {
    if (!LocalizationXML::isXMLDone()) co_await engine::nextFrame();
    guiState = GUIState::MainMenu;
    activateObject(mainMenuPanel.get(), false);
    hideStartupOffers();
    startRoutine("PlayInitialCameraSequence", PlayInitialCameraSequence());
}

engine::Routine GUIManager::PlayInitialCameraSequence() {
    co_await engine::nextFrame();
    for (engine::GameObject* camera : engine::GameObject::findGameObjectsWithTag("MainCamera"))
        if (auto* listener = camera->getComponent<engine::AudioListener>()) listener->setEnabled(true);
    const DataManager* data = DataManager::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (audio && data && data->getMusicState())
        audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    startRoutine("StartGame", StartGame());
}

engine::Routine GUIManager::StartGame() {
    co_await engine::nextFrame();
    if (GameManager* game = GameManager::instance.get()) game->startGame(false);
}

void GUIManager::activateObject(engine::GameObject* obj, bool activate) {
    if (!obj) return;
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&obj->transform(), activate);
    if (obj == mainMenuPanel.get() && activate) {
        GameStarted = false;
        guiState = GUIState::MainMenu;
    }
}

void GUIManager::showGUI(GUIState state) {
    switch (state) {
    case GUIState::MainMenu:
        GameStarted = false;
        hideStartupOffers();
        activateObject(mainMenuPanel.get(), true);
        break;
    case GUIState::InGame:
        activateObject(mainMenuPanel.get(), false);
        if (DataManager* data = DataManager::instance.get()) data->ReAssignTotalCoins();
        break;
    default:
        break;
    }
    guiState = state;
}

void GUIManager::ShowFreePowerUpPopUp(bool activate) {
    if (GameManager* game = GameManager::instance.get()) game->pauseGame(true, false, false);
    if (engine::GameObject* popup = FreePowerUpPopUp.get()) {
        activateObject(popup, activate);
        PopupObject = popup;
    }
    ispopupOn = activate;
}

void GUIManager::hideStartupOffers() {
    for (const engine::Handle<engine::GameObject>* offer :
         {&inGameRightPanel_MegaHeadStart, &inGameRightPanel_HeadStart, &inGameRightPanel_ScoreBooster,
          &inGameRightPanel_Hoverboard})
        activateObject(offer->get(), false);
}

void GUIManager::ShowStartupPowerUp() {
    DataManager* data = DataManager::instance.get();
    if (!data || data->getTutorialState()) {
        hideStartupOffers();
        return;
    }
    const int megaHeadStarts = data->GetMegaHeadStartCount();
    const int headStarts = data->GetHeadStartCount();
    const int scoreBoosters = data->GetScoreBoosterCount();
    if (megaHeadStarts <= 0 && headStarts <= 0 && scoreBoosters <= 0) {
        hideStartupOffers();
        return;
    }
    const PlayerController* hero = PlayerController::instance.get();
    if (!hero || !hero->enabled()) return;
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->isgamepaused) {
        activateObject(inGameRightPanel_MegaHeadStart.get(), megaHeadStarts > 0);
        activateObject(inGameRightPanel_HeadStart.get(), headStarts > 0);
        activateObject(inGameRightPanel_ScoreBooster.get(), scoreBoosters > 0);
    }
    stopRoutine("ShowInGameRightpanel");
    startRoutine("ShowInGameRightpanel", ShowInGameRightpanel());
}

// The boosters are offered for 5 s of unpaused play.
engine::Routine GUIManager::ShowInGameRightpanel() {
    float timer = 0;
    while (timer < 5) {
        const GameManager* game = GameManager::instance.get();
        if (game && game->_gamePaused) co_await engine::nextFrame();
        timer += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    activateObject(inGameRightPanel_MegaHeadStart.get(), false);
    activateObject(inGameRightPanel_HeadStart.get(), false);
    activateObject(inGameRightPanel_ScoreBooster.get(), false);
    if (GameManager* game = GameManager::instance.get()) game->isgamepaused = true;
}
