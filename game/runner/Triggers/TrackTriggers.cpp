/*
 * Turns colliders entering volumes on the track into calls on the hero, the boss, the game, the
 * saved counters or the sound. Each handler first filters the collider by layer or tag, then looks
 * up its target through a shared instance or on the collider's object, and does nothing when that
 * is missing. TurnTrigger alone keeps state between events, to turn once per pass. DefineKinds
 * registers the triggers by name, together with the fields that can be set on them.
 */
#include "runner/Triggers/TrackTriggers.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Player/PlayerController.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/PlatformObject.h"

// A name that no layer has gives a negative number, and the first test then makes the answer false
// for whatever object is asked about.
bool IsOnLayer(const engine::Collider& other, const char* layerName) {
    const int layer = engine::LayerMask::nameToLayer(layerName);
    return layer >= 0 && other.gameObject().layer() == layer;
}

// ---- turns ---------------------------------------------------------------------------------------

void TurnTrigger::start() {
    // Without a parent or a PlatformObject on it, platform stays empty, both turn flags count as
    // false and the direction is left to chance.
    if (const engine::Transform* parent = transform().parent())
        platform = parent->gameObject().getComponent<PlatformObject>();
}

// One flag forces its side: with leftTurn alone, 0.3 is flipped to left and 0.8 is left already.
// With both flags the else matters: 0.3 goes left and 0.8 right, so the choice stays random,
// whereas two separate ifs would end at right for both. With no flag, 0.3 goes right and 0.8 left.
bool TurnTrigger::ChooseRight(float randomValue, bool leftTurn, bool rightTurn) {
    bool right = randomValue <= 0.5f;
    if (right && leftTurn)
        right = false;
    else if (!right && rightTurn)
        right = true;
    return right;
}

void TurnTrigger::onTriggerEnter(engine::Collider& other) {
    if (hasTurned || !IsOnLayer(other, "Player")) return;
    const PlatformObject* p = platform.get();
    const bool right = ChooseRight(engine::Random::value(), p && p->leftTurn, p && p->rightTurn);
    if (PlayerController* hero = PlayerController::instance.get()) hero->turn(right, false);
    // Holds off further turns until a player collider leaves the volume, when onTriggerExit arms
    // the trigger again for the next pass.
    hasTurned = true;
}

void TurnTrigger::onTriggerExit(engine::Collider& other) {
    if (hasTurned && IsOnLayer(other, "Player")) hasTurned = false;
}

// ---- jumps ---------------------------------------------------------------------------------------

void AutoJumpTrigger::onTriggerEnter(engine::Collider& other) {
    // This trigger tells the hero from the boss by tag, not by layer as the others do, so the
    // objects need the right tag as well.
    const std::string& tag = other.gameObject().tag();
    if (tag == "AI") {
        // The boss bounces on trampolines too.
        GameManager* game = GameManager::instance.get();
        if (AIBrain* boss = game ? game->enemy.get() : nullptr;
            boss && jumperType == AutoJumperType::Trampoline)
            boss->ForcedJump();
        // Leaves for other jumper types too, so a boss collider never sets off the hero's jump.
        return;
    }
    if (tag != "Player") return;
    if (PlayerController* hero = PlayerController::instance.get())
        hero->AutoJump(false, jumpVelocity, jumperType);
}

void JumpTrigger::onTriggerEnter(engine::Collider& other) {
    if (!IsOnLayer(other, "Player")) return;
    if (PlayerController* hero = PlayerController::instance.get()) hero->jump(true);
}

// ---- the run's end and its counters ---------------------------------------------------------------

void DeathTrigger::onTriggerEnter(engine::Collider& other) {
    if (!IsOnLayer(other, "Player")) return;
    if (GameManager* game = GameManager::instance.get()) game->gameOver(GameOverType::Pit, true, {}, true);
}

void MissionTrigger::onTriggerEnter(engine::Collider& other) {
    if (!IsOnLayer(other, "Player")) return;
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    switch (missionTriggerType) {
    case MissionTriggerType::JumpOverMovingObstacle:
        data->SetTaxiJumpCount(data->GetTaxiJumpCount() + 1);
        break;
    case MissionTriggerType::SlideFromPipe:
        // The slide counts if it is going on at the moment of entry; one begun inside the volume
        // adds nothing. The moving-obstacle case above asks for no such state and counts each
        // entry.
        if (const PlayerController* hero = PlayerController::instance.get(); hero && hero->isSlideGoingOn())
            data->SetSlidePipeCount(data->GetSlidePipeCount() + 1);
        break;
    }
}

void CheckPointTrigger::onTriggerEnter(engine::Collider& other) {
    if (IsOnLayer(other, "Player")) AudioManager::PlayEffect(SoundEffects::CheckPointSFX);
}

void TauntTrigger::onTriggerEnter(engine::Collider& other) {
    if (!IsOnLayer(other, "AI")) return;
    const GameManager* game = GameManager::instance.get();
    // The boss comes from the game, not from the collider, so the type tested is that of the
    // current enemy.
    const AIBrain* boss = game ? game->enemy.get() : nullptr;
    if (boss && (boss->enemyType == EnemyAIType::Rezudaza || boss->enemyType == EnemyAIType::Rurid))
        AudioManager::PlayEffect(SoundEffects::Rezudaza_Taunt);
}

void CoinMagnetTrigger::onTriggerEnter(engine::Collider& other) {
    // Reacts to coins rather than to the hero, and the CoinObject must sit on the same object as
    // the collider that entered.
    if (!IsOnLayer(other, "Coin")) return;
    if (CoinObject* coin = other.gameObject().getComponent<CoinObject>()) coin->collectCoin();
}

// ---- kinds ----------------------------------------------------------------------------------------

void TrackTriggers::DefineKinds(engine::ComponentKinds& kinds) {
    kinds.define<TurnTrigger>("TurnTrigger");
    kinds.define<AutoJumpTrigger>("AutoJumpTrigger")
        .field("jumperType", &AutoJumpTrigger::jumperType)
        .field("jumpVelocity", &AutoJumpTrigger::jumpVelocity);
    kinds.define<JumpTrigger>("JumpTrigger");
    kinds.define<DeathTrigger>("DeathTrigger");
    kinds.define<MissionTrigger>("MissionTrigger")
        .field("missionTriggerType", &MissionTrigger::missionTriggerType);
    kinds.define<CheckPointTrigger>("CheckPointTrigger");
    kinds.define<TauntTrigger>("TauntTrigger");
    kinds.define<CoinMagnetTrigger>("CoinMagnetTrigger");
    // TutorialTrigger registers itself, so its name and fields are kept with its own class.
    TutorialTrigger::defineKind(kinds);
}
