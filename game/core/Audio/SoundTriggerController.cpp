/*
 * Watches each frame for the running hero to pass this point, then starts the drums through the
 * AudioManager or lengthens a zone already playing.
 */
#include "core/Audio/SoundTriggerController.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "runner/Player/PlayerController.h"

void SoundTriggerController::update() {
    const GameManager* game = GameManager::instance.get();
    const PlayerController* hero = PlayerController::instance.get();
    if (!game || !game->shouldPlayerRun || !hero || once) return;
    const engine::Transform& heroPose = hero->transform();
    // Along the hero's run direction, the hero has gone past this point.
    if (engine::Vector3::dot(heroPose.position() - transform().position(), heroPose.forward()) <= 0) return;
    // Set before the festival test, so a point passed outside the festival is spent as well.
    once = true;
    if (game->activeFestival != Festival::Ganesha) return;
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return;
    if (!audio->triggerZoneActive) {
        const bool first = engine::Random::range(0, 100) >= 50;
        // Starts at volume 0 because the fade-in below raises it to 0.35. With the music setting
        // off no fade is started, and the drums stay at 0.
        audio->PlayTriggerZoneAudio(true, first ? audio->ganeshaDrum1 : audio->ganeshaDrum2, false, 0);
        audio->triggerZoneActive = true;
        const DataManager* data = DataManager::instance.get();
        if (!data || data->getMusicState()) {
            audio->StartFadeOut(audio->backgroundAudio.get(), 0, 0.8f);
            audio->StartFadeIn(audio->triggerZoneAudio.get(), 0.35f, 0.8f);
        }
    }
    // A zone already playing is lengthened.
    audio->StartAutoDisable();
}
