/*
 * Gives the main camera's audio sources their roles by position, then sends requests for music,
 * effects and zone ambience to the matching one. An effect passes from playSoundEffect to a free
 * pooled source, with ClipFor choosing the clip, while fades run as routines that move a source's
 * volume frame by frame. The source handles are empty until start() has run, and calls made before
 * that return without a sound. Starting a fade or a zone timer replaces the one of its kind still
 * running.
 */
#include "core/Audio/AudioManager.h"

#include <algorithm>
#include <string>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "runner/Boss/AIBrain.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

using engine::AudioSource;

namespace {

// StartAutoDisable and ResetTriggerZone stop the timer by this name, so it must be the name the
// timer was started under.
constexpr const char* AutoDisableRoutine = "StartAutoDisable";

// Without save data the music setting reads as its default: on.
bool MusicOn() {
    const DataManager* data = DataManager::instance.get();
    return !data || data->getMusicState();
}

// Without a game manager the game counts as running, so fades keep moving.
bool GamePaused() {
    const GameManager* game = GameManager::instance.get();
    return game && game->gamePaused;
}

// Reads 0 without a generator; a zone timer started then sees no distance covered and goes on
// waiting.
float TrackDistance() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->CurrentMovingDistance : 0;
}

// The index is valid only because range leaves out its upper bound: 3 clips give 0, 1 or 2. An
// empty group has nothing to draw and gives null, which playSoundEffect takes as silence.
AudioManager::Clip RandomOf(const AudioManager::ClipGroup& group) {
    if (group.empty()) return nullptr;
    return group[static_cast<size_t>(engine::Random::range(0, static_cast<int>(group.size())))];
}

void PauseIfPlaying(AudioSource* source) {
    if (source && source->isPlaying()) source->pause();
}

} // namespace

bool AudioManager::SoundEffectsOn() {
    const DataManager* data = DataManager::instance.get();
    return !data || data->getSFXState();
}

// The setting is tested here and again in playSoundEffect, which can also be called on the manager
// directly.
void AudioManager::PlayEffect(SoundEffects soundEffect, int clipID) {
    if (!SoundEffectsOn()) return;
    if (AudioManager* audio = instance.get()) audio->playSoundEffect(soundEffect, clipID);
}

void AudioManager::awake() {
    instance = this;
    // The voice gates outlive their manager; one that went with a reopening pending would leave them
    // shut for good.
    _playSound = true;
    m_elephantclipcompleted = true;
    m_bullclipcompleted = true;
}

void AudioManager::onDestroy() {
    // If a new manager woke before this one was destroyed, instance already points at the new one
    // and must stay.
    if (instance == this) instance.reset();
}

// Roles follow the order of the components on the camera, so reordering them there swaps roles
// without any message; only a shortfall is logged.
void AudioManager::start() {
    engine::Camera* camera = engine::Camera::main();
    std::vector<AudioSource*> sources;
    if (camera) sources = camera->gameObject().getComponents<AudioSource>();
    if (sources.size() < SourceCount)
        engine::Log::error("AudioManager: the main camera carries " + std::to_string(sources.size()) +
                           " audio sources, not " + std::to_string(SourceCount) +
                           "; the missing ones stay silent");
    // With 5 sources, indexes 5 and 6 give null: the music and the pool of four work, while loop
    // and zone calls return early.
    const auto at = [&sources](size_t i) -> AudioSource* {
        return i < sources.size() ? sources[i] : nullptr;
    };
    backgroundAudio = at(0);
    for (size_t i = 0; i < soundEffectsAudio.size(); ++i) soundEffectsAudio[i] = at(1 + i);
    soundEffectsLoopAudio = at(5);
    triggerZoneAudio = at(6);

    // A value outside 0 to 1 is brought into range, so 1.4 is applied as 1. The field is read once
    // here; writing it later does not by itself change the sources.
    const float effects = std::clamp(soundEffectsVolume, 0.0f, 1.0f);
    if (AudioSource* loop = soundEffectsLoopAudio.get()) {
        loop->loop = true;
        loop->setVolume(effects);
    }
    if (AudioSource* music = backgroundAudio.get()) {
        music->loop = true;
        music->setVolume(MusicVolume);
    }
    for (const auto& pooled : soundEffectsAudio)
        if (AudioSource* source = pooled.get()) source->setVolume(effects);
}

void AudioManager::onApplicationPause(bool paused) {
    std::vector<AudioSource*> sources = {backgroundAudio.get(), soundEffectsLoopAudio.get(),
                                         triggerZoneAudio.get()};
    for (const auto& pooled : soundEffectsAudio) sources.push_back(pooled.get());
    for (AudioSource* source : sources) {
        // Null entries come from roles that start() could not fill.
        if (!source) continue;
        if (paused)
            PauseIfPlaying(source);
        else
            source->unPause();
    }
}

// ---- music ----------------------------------------------------------------------------------------

void AudioManager::playBackgroundMusic(bool play, Clip clip, float /*volume*/) {
    AudioSource* music = backgroundAudio.get();
    if (!music) return;
    if (!play) music->pause();
    // Asking again for the clip that is already playing leaves it running instead of restarting
    // it. A null clip skips this test, so play without a clip calls play() on whatever the source
    // holds.
    if (_playingClip && clip == _playingClip && music->isPlaying()) return;
    if (clip) {
        // Behind the menu a paused source keeps its clip until something plays.
        const GameManager* game = GameManager::instance.get();
        if ((game && game->gameActive) || play) music->setClip(clip);
    }
    if (play) {
        music->loop = true;
        music->play();
    }
    // Updated even when setClip was skipped above, so this is the last clip asked for and not
    // necessarily the one the source holds.
    if (clip) _playingClip = clip;
}

void AudioManager::playBackgroundMusic(bool play, float volume, Clip clip) {
    if (AudioSource* music = backgroundAudio.get()) {
        if (fading)
            music->setVolume(fadeVol);
        else if (volume >= 0)
            music->setVolume(volume);
    }
    // Comes last so that the volume is in place before the clip starts; the volume passed on is
    // ignored by that form.
    playBackgroundMusic(play, std::move(clip), volume);
}

void AudioManager::MuteBGMusic(bool toggle) {
    if (AudioSource* music = backgroundAudio.get()) music->mute = toggle;
}

void AudioManager::PlayTriggerZoneAudio(bool play, Clip clip, bool pauseIt, float volume) {
    AudioSource* zone = triggerZoneAudio.get();
    if (!zone) return;
    if (play) {
        // A null clip plays the one the source already holds.
        if (clip) zone->setClip(std::move(clip));
        zone->play();
        zone->setVolume(volume);
    } else if (zone->isPlaying()) {
        // pauseIt counts only when play is false: a pause keeps the position in the clip, a stop
        // gives it up.
        if (pauseIt)
            zone->pause();
        else
            zone->stop();
    }
}

void AudioManager::MuteTriggerZone(bool toggle) {
    if (AudioSource* zone = triggerZoneAudio.get()) zone->mute = toggle;
}

// ---- effects --------------------------------------------------------------------------------------

void AudioManager::playloopableSoundEffects(bool play, SoundEffects soundEffect) {
    AudioSource* loop = soundEffectsLoopAudio.get();
    if (!loop) return;
    // A loop started before the setting went off must still stop.
    if (!play && !SoundEffectsOn()) {
        loop->stop();
        return;
    }
    if (!SoundEffectsOn()) return;
    // Replaces the level start() derived from soundEffectsVolume with full volume.
    loop->setVolume(1);
    // Only this id brings its own clip; with any other the source keeps the one it holds.
    if (soundEffect == SoundEffects::Rocket_Expulsion) loop->setClip(Rocket_Expulsion);
    if (play) {
        loop->loop = true;
        loop->play();
    } else {
        loop->stop();
    }
}

// Searches from the front, so the first idle source wins. A missing source is passed over like a
// busy one, and null means the effect is dropped.
engine::AudioSource* AudioManager::GetFreeSFXAudioSource() const {
    for (const auto& pooled : soundEffectsAudio)
        if (AudioSource* source = pooled.get(); source && !source->isPlaying()) return source;
    return nullptr;
}

void AudioManager::playSoundEffect(SoundEffects soundEffect, int clipID) {
    AudioSource* source = GetFreeSFXAudioSource();
    if (!source) return;
    source->loop = false;
    // Must come before ClipFor, which changes the pitch for a jump. Without the reset, the next
    // effect on this source would keep the jump's pitch; done after ClipFor, it would undo it.
    source->pitch = 1;
    if (!SoundEffectsOn()) return;
    // Kept as a number to tell an id outside 0 to 63, which is logged below, from one whose clip
    // is not set, which is dropped quietly.
    const int id = static_cast<int>(soundEffect);
    // ClipFor indexes narrativeSFX without a test of its own, so the range is checked here. With 3
    // clips, 0 to 2 pass, while -1 and 3 are logged and dropped.
    if (soundEffect == SoundEffects::NarrativeSFX &&
        (clipID < 0 || clipID >= static_cast<int>(narrativeSFX.size()))) {
        engine::Log::error("AudioManager: there is no narrative clip " + std::to_string(clipID));
        return;
    }
    Clip clip = ClipFor(soundEffect, clipID, *source);
    if (!clip) {
        // The source still holds the clip it last played: an effect without one stays silent.
        if (id < 0 || id > 63)
            engine::Log::warning("AudioManager: no sound effect has the id " + std::to_string(id));
        return;
    }
    source->setClip(std::move(clip));
    source->play();
}

// Some cases do more than choose a clip: a jump sets the source's pitch, and horns and laughs
// clear a flag and schedule its return, even if the clip turns out null. Call it only for an
// effect about to play.
AudioManager::Clip AudioManager::ClipFor(SoundEffects soundEffect, int clipID, engine::AudioSource& source) {
    using S = SoundEffects;
    switch (soundEffect) {
    case S::DoubleNan:
        return DoubleNan;
    case S::Crash:
        return Crash;
    case S::TruckCrash:
        return TruckCrash;
    case S::BarrigadeCrash:
        return BarrigadeCrash;
    case S::ButtonBack:
    case S::ButtonPress:
        return guiTap;
    case S::NanCollected:
        return NanCollected;
    case S::ReviveUsed:
        return ReviveUsed;
    case S::Stumble:
        return Stumble;
    case S::Jump_Sound:
        // Drawn anew for each jump, from 0.85 up to normal pitch, so repeated jumps differ.
        source.pitch = engine::Random::range(0.85f, 1.0f);
        return RandomOf(Jump_Sound);
    case S::TaxiHorn1:
        m_elephantclipcompleted = false;
        invoke(
            "ElephantClipcompleted", [this] { ElephantClipcompleted(); }, 2);
        return TaxiHorn1;
    case S::TaxiHorn2:
        m_bullclipcompleted = false;
        invoke(
            "BullClipCompleted", [this] { BullClipCompleted(); }, 3);
        return TaxiHorn2;
    case S::StoneRolling:
        return stoneRolling;
    case S::CarMoving:
        return CarMoving;
    case S::Shield:
        return Shield;
    case S::NanMagnet:
        return NanMagnet;
    case S::SpeedBoost:
        return SpeedBoost;
    case S::CarCrash:
        return Boy_Accident;
    case S::Oldman_accident:
        return OldMan_Shouting_Accident;
    case S::Pause:
        return Pause;
    case S::BirdStealSound:
        return BirdSteal;
    case S::PigeonSound:
        return PigeonSound;
    case S::SlideSound:
        return SlideSound;
    case S::CheckPointSFX:
        return checkPointSFX;
    case S::Claypot_break:
        return Claypot_break;
    case S::Ballu_Laugh:
    case S::Kallu_Laugh:
    case S::Rezudaza_Taunt:
        // Only the laugh that shuts the gate schedules its reopening, so laughs asked for
        // meanwhile do not postpone it. The gate is not enforced here: the laugh plays whether it
        // is open or shut.
        if (_playSound) {
            _playSound = false;
            invoke(
                "CheckforVO_Delay", [this] { CheckforVO_Delay(); }, 6);
        }
        return RandomOf(soundEffect == S::Ballu_Laugh   ? Ballu_Laugh
                        : soundEffect == S::Kallu_Laugh ? Kallu_Laugh
                                                        : Taunt);
    case S::Character_InitialDialogue:
        return Character_InitialDialogue;
    case S::SafeBox_Opening:
        return SafeBox_Opening;
    case S::Collectable_Token:
        return Collectable_Token;
    case S::Collectable_Magnet:
        return Collectable_Magnet;
    case S::Collectable_Shield:
        return Collectable_Shield;
    case S::SafeBox:
        return SafeBox;
    case S::Letters:
        return DailyChallenge_Letter;
    case S::Parachute:
        return parachuteSound;
    case S::SpinWheelModeTransitionSound:
        return SpinWheelModeTransitionSound;
    case S::SpinWheelSound:
        return SpinWheelSound;
    case S::SpinButtonSound:
        return SpinButtonSound;
    case S::RezudazaAttackSfx: {
        // Both returns below index the group, so an empty one has to leave first.
        if (rezudazaAttackSfx.empty()) return nullptr;
        const GameManager* game = GameManager::instance.get();
        const AIBrain* boss = game ? game->enemy.get() : nullptr;
        // The second clip needs a group of exactly two and a Rurid boss, and then plays about one
        // time in ten, for draws of 90 and above. Everything else gets the first clip.
        if (rezudazaAttackSfx.size() == 2 && boss && boss->enemyType == EnemyAIType::Rurid &&
            engine::Random::range(0, 100) > 89)
            return rezudazaAttackSfx[1];
        return rezudazaAttackSfx[0];
    }
    case S::ProjectileSfx:
        return projectileSfx;
    case S::RezudazaHitSfx:
        return RandomOf(rezudazaHitSfx);
    case S::RezudazaReviveSfx:
        return RandomOf(rezudazaReviveSfx);
    case S::DuravekDeflectSfx:
        return RandomOf(duravekDeflectSfx);
    case S::RezudazaLaughterSfx:
        return rezudazaLaughterSfx;
    case S::PortalEntrySfx:
        return portalEntrySfx;
    case S::FlyAwaySfx:
        return RandomOf(flyAwaySfx);
    case S::EnemyNarrativeVO:
        return enemyNarrativeVO;
    case S::EnemyShockSfx:
        return enemyShockSfx;
    case S::StabbingSFX:
        return RandomOf(stabbingSFX);
    case S::FinalAttackSFX:
        return finalAttackSFX;
    case S::NarrativeSFX:
        // Relies on the range check in playSoundEffect; another caller would have to make the same
        // check.
        return narrativeSFX[static_cast<size_t>(clipID)];
    default:
        // These ids have no clip of their own: the source replays what it last held.
        return nullptr;
    }
}

// ---- fades ----------------------------------------------------------------------------------------

void AudioManager::FadeLoopAbleMusic(float _fade) {
    StopMusicFade();
    // Set before the routine starts, because CrossFade takes its duration from this field and not
    // from an argument.
    fade = _fade;
    fader = startRoutine("CrossFade", CrossFade(backgroundMusic_InGame));
}

void AudioManager::StopMusicFade() {
    if (fader.running()) stopRoutine(fader);
}

void AudioManager::StopFadeIn() {
    if (fadeIn.running()) stopRoutine(fadeIn);
}

void AudioManager::StopFadeOut() {
    if (fadeOut.running()) stopRoutine(fadeOut);
}

void AudioManager::StartFadeIn(engine::AudioSource* _audioSource, float targetVolume, float _fade) {
    fade = _fade;
    StopFadeIn();
    // The duration also travels as an argument, so a later fade that overwrites the shared field
    // does not alter this one.
    fadeIn = startRoutine("FadeIn", Fade(_audioSource, targetVolume, _fade, true));
}

void AudioManager::StartFadeOut(engine::AudioSource* _audioSource, float targetVolume, float _fade) {
    fade = _fade;
    StopFadeOut();
    fadeOut = startRoutine("FadeOut", Fade(_audioSource, targetVolume, _fade, false));
}

engine::Routine AudioManager::CrossFade(Clip next) {
    AudioSource* music = backgroundAudio.get();
    if (!music) co_return;
    // Remembered so that the level from before the fade can be put back at the end.
    const float volume = music->volume();
    // Leaves before the division by fade, and also before the change of clip: with no duration or
    // with music off, the current music simply stays.
    if (fade <= 0 || !MusicOn()) co_return;
    float fadeVolume = volume;
    // The change for each frame, negative to go down. From 0.3 over 2 seconds with a first frame
    // of 0.02 seconds it is -0.003, which reaches 0 in about 100 frames.
    const float step = -volume / fade * engine::Time::deltaTime();
    // The source lives on the camera: held by handle across frames.
    engine::Handle<AudioSource> source = music;
    while (source && source->isPlaying() && fadeVolume > 0) {
        fading = true;
        // A paused game holds the volume where it is while the routine keeps waiting, so the fade
        // continues afterwards.
        if (!GamePaused()) {
            fadeVolume += step;
            source->setVolume(fadeVolume);
        }
        co_await engine::nextFrame();
    }
    fading = false;
    if (!source) co_return;
    source->stop();
    // The form of playBackgroundMusic called next leaves the volume alone, so without this the new
    // clip would start at the faded level.
    source->setVolume(volume);
    playBackgroundMusic(true, next, MusicVolume);
}

engine::Routine AudioManager::Fade(engine::Handle<engine::AudioSource> source, float target, float duration,
                                   bool in) {
    if (!source || duration <= 0 || !MusicOn()) co_return;
    float fadeVolume = source->volume();
    // Negative when the target lies below the current volume. From 0.3 to 0 in 0.8 seconds with a
    // first frame of 0.016 seconds it is -0.006, about 50 frames.
    const float step = (target - fadeVolume) / duration * engine::Time::deltaTime();
    // Bound to the member itself, so writes in later frames show on the manager.
    bool& flag = in ? fadingIn : fadingOut;
    for (;;) {
        // Tested before each step, so a source already at its target ends the fade at once. The
        // direction comes from in, not from the step: a fade-in whose target is below the current
        // volume ends here too.
        if (!source || !source->isPlaying() || (in ? fadeVolume >= target : fadeVolume <= target)) {
            flag = false;
            co_return;
        }
        flag = true;
        if (!GamePaused()) {
            fadeVolume += step;
            source->setVolume(fadeVolume);
        }
        co_await engine::nextFrame();
    }
}

// ---- ambience zones -------------------------------------------------------------------------------

void AudioManager::StartAutoDisable() {
    // Dropping the old timer makes the distance count afresh: trigger points at 100 and 150 end
    // the ambience at 220, not at 170.
    stopRoutine(AutoDisableRoutine);
    startRoutine(AutoDisableRoutine, TriggerZoneTimer());
}

engine::Routine AudioManager::TriggerZoneTimer() {
    // Measured in track distance and not in time, so the zone lasts as long as the track stands
    // still.
    triggerZoneStartPoint = TrackDistance();
    while (TrackDistance() - triggerZoneStartPoint < TriggerZoneLength) co_await engine::nextFrame();
    // Cleared as the fade-out begins, so a trigger point passed during it starts the drums again
    // instead of only lengthening the zone.
    triggerZoneActive = false;
    StartFadeIn(backgroundAudio.get(), MusicVolume, 1);
    StartFadeOut(triggerZoneAudio.get(), 0, 1);
}

void AudioManager::ResetTriggerZone() {
    // A timer left running would later start its own fades on top of the ones below.
    stopRoutine(AutoDisableRoutine);
    triggerZoneActive = false;
    if (MusicOn()) StartFadeIn(backgroundAudio.get(), MusicVolume, 1);
    StartFadeOut(triggerZoneAudio.get(), 0, 1);
    PauseIfPlaying(triggerZoneAudio.get());
}
