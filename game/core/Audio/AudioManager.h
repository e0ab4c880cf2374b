#pragma once
// Plays the main scene's music and sound effects through the main camera's audio sources: 0 the
// music, 1 to 4 a pool of one-shot effect sources, 5 a looping effect source and 6 the source of
// the track's ambience zones (the festival drums). Callers choose the music clip and whether it
// plays; the manager plays, swaps, pauses and fades. The player's sound setting silences effects and
// the music setting suppresses fades. Clips are set in the scene (the shipped clip table).
//
// A fade fixes its volume step in its first frame, so it takes its nominal time only at a steady
// frame rate.
#include <array>
#include <memory>
#include <vector>

#include "core/Audio/SoundEffects.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class AudioManager : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using ClipGroup = std::vector<Clip>;
    static constexpr int SourceCount = 7;
    static constexpr float MusicVolume = 0.3f;
    // Track units the ambience of a zone lasts after its last trigger point.
    static constexpr float TriggerZoneLength = 70;

    static inline engine::Handle<AudioManager> instance;
    // Cleared when a horn plays and set again when it has had time to finish; nothing reads them.
    static inline bool m_elephantclipcompleted = true;
    static inline bool m_bullclipcompleted = true;
    // The voice gate: other parts test it before they ask for a laugh.
    static inline bool _playSound = true;

    Clip checkPointSFX, backgroundMusic_InGame, backgroundMusic_Menu, obstacleCollision, powerUpCollection,
        guiTap, DoubleNan, NanCollected, Crash, TruckCrash, BarrigadeCrash, TaxiCrash, ReviveUsed, NanMagnet,
        Shield, SpeedBoost, Stumble, TaxiHorn1, CarMoving, stoneRolling, TaxiHorn2, Boy_Accident,
        OldMan_Shouting_Accident, Pause, BirdSteal, PigeonSound, SlideSound, Claypot_break;
    ClipGroup Jump_Sound, Kallu_Laugh, Ballu_Laugh, Taunt;
    Clip Rocket_Expulsion, Character_InitialDialogue, SafeBox_Opening, SafeBox, Collectable_Magnet,
        Collectable_Shield, Collectable_Token, DailyChallenge_Letter, solvaniFlightMode, parachuteSound,
        ganeshaDrum1, ganeshaDrum2, bossFightBG;
    ClipGroup rezudazaAttackSfx;
    Clip projectileSfx;
    ClipGroup rezudazaHitSfx, rezudazaReviveSfx, duravekDeflectSfx;
    Clip rezudazaLaughterSfx, portalEntrySfx;
    ClipGroup flyAwaySfx;
    Clip enemyNarrativeVO, enemyShockSfx, finalAttackSFX;
    ClipGroup narrativeSFX;
    ClipGroup stabbingSFX;
    float backgroundMusicVolume = 1;
    // The effect sources' volume; the settings screen writes 1 or 0 here.
    float soundEffectsVolume = 1;
    bool fading = false;
    bool fadingIn = false;
    bool fadingOut = false;
    engine::Handle<engine::AudioSource> backgroundAudio;
    Clip _playingClip;
    engine::Handle<engine::AudioSource> soundEffectsLoopAudio;
    engine::Handle<engine::AudioSource> triggerZoneAudio;
    Clip SpinWheelModeTransitionSound, SpinWheelSound, SpinButtonSound, SpinWheelAmbienceSound;
    std::array<engine::Handle<engine::AudioSource>, 4> soundEffectsAudio;
    int nextSoundEffectsAudioIndex = 0;
    // The duration of the last fade asked for, in seconds.
    float fade = 0;
    engine::RoutineRef fader, fadeIn, fadeOut;
    // Read by the second music form while a cross-fade runs; nothing writes it.
    float fadeVol = 0;
    bool triggerZoneActive = false;
    float triggerZoneStartPoint = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    // Music. volume has no effect in this form.
    void playBackgroundMusic(bool play, Clip clip, float volume);
    // The same, and it sets the music volume: volume, or the current one when negative, or fadeVol
    // while a cross-fade runs.
    void playBackgroundMusic(bool play, float volume, Clip clip);
    void MuteBGMusic(bool toggle);
    void PlayTriggerZoneAudio(bool play, Clip clip, bool pauseIt, float volume);
    void MuteTriggerZone(bool toggle);
    void playloopableSoundEffects(bool play, SoundEffects soundEffect);
    // One-shot effect from the pool; dropped when all four sources play. clipID picks the narrative
    // clip.
    void playSoundEffect(SoundEffects soundEffect, int clipID = 0);
    // How every other part plays an effect: through the scene's manager, nothing without one or
    // while the player's sound setting is off.
    static void PlayEffect(SoundEffects soundEffect, int clipID = 0);
    // The player's sound-effect setting; on while no save data is there to read it from.
    static bool SoundEffectsOn();
    engine::AudioSource* GetFreeSFXAudioSource() const;

    // Fades the music out over _fade seconds, then plays the run music.
    void FadeLoopAbleMusic(float _fade);
    void StopMusicFade();
    void StopFadeIn();
    void StopFadeOut();
    // One fade-in and one fade-out at a time, whatever source they fade.
    void StartFadeIn(engine::AudioSource* _audioSource, float targetVolume, float _fade);
    void StartFadeOut(engine::AudioSource* _audioSource, float targetVolume, float _fade);

    // The ambience zone ends TriggerZoneLength units of track after this call.
    void StartAutoDisable();
    void ResetTriggerZone();

    // The ad layer calls these around full-screen ads; the music carries on.
    void PauseMusic() {}
    void ResumeMusic() {}

    void ElephantClipcompleted() { m_elephantclipcompleted = true; }
    void BullClipCompleted() { m_bullclipcompleted = true; }
    void CheckforVO_Delay() { _playSound = true; }

private:
    engine::Routine CrossFade(Clip next);
    engine::Routine Fade(engine::Handle<engine::AudioSource> source, float target, float duration, bool in);
    engine::Routine TriggerZoneTimer();
    // The clip an effect plays; null when the id has none of its own.
    Clip ClipFor(SoundEffects soundEffect, int clipID, engine::AudioSource& source);
};
