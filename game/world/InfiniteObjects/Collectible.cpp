/*
 * Turns trigger contacts with pickups into their effects: currency and counts in the data manager,
 * festival counts in the game manager, or a letter handed to the obstacle code. Each handler sets
 * taken_ before its effect, so further contacts during one placement do nothing. Tokens, boxes and
 * festival items clear the latch in activate and onEnable, which lets a pooled copy be collected
 * again; a letter never clears it and is destroyed.
 */
#include "world/InfiniteObjects/Collectible.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "world/InfiniteObjects/ObstacleObject.h"

namespace {

// The layer is looked up once, on the first call, so its name must be known to the layer table by
// the first contact.
bool heroContact(const engine::Collider& other) {
    static const int playerLayer = engine::LayerMask::nameToLayer("Player");
    return other.gameObject().layer() == playerLayer;
}

} // namespace

void Collectible::activate() {
    CollidableObject::activate();
    taken_ = false;
}

void Collectible::onTriggerEnter(engine::Collider& other) {
    // The magnet's volume and a second contact took tokens and boxes again.
    if (taken_ || !heroContact(other)) return;
    // Latched before the manager check, so a contact that finds no DataManager still uses up the
    // placement.
    taken_ = true;
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    switch (collectibleType) {
    case CollectibleType::token:
        data->addToCurrency(1);
        data->setLevelPremiumCoins(1);
        // The token's sound follows the music setting, and the sound setting as every effect does.
        if (data->getMusicState()) AudioManager::PlayEffect(SoundEffects::Collectable_Token);
        break;
    case CollectibleType::safeBox:
        data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + 1);
        AudioManager::PlayEffect(SoundEffects::SafeBox);
        break;
    // Contact with a cap only sets the latch: no count changes and no sound plays.
    case CollectibleType::cap:
        break;
    }
}

void Collectible::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<Collectible>("Collectible");
    CollidableObject::defineFields(kind);
    kind.field("collectibleType", &Collectible::collectibleType);
}

void FestivalItem::activate() {
    CollidableObject::activate();
    taken_ = false;
}

void FestivalItem::onTriggerEnter(engine::Collider& other) {
    if (taken_ || !heroContact(other)) return;
    taken_ = true;
    GameManager* game = GameManager::instance.get();
    // Only the count of the active festival goes up. With another festival, or without a
    // GameManager, the item is still used up and its sound still plays.
    if (game && game->activeFestival == Festival::Ganesha) game->modakCollected(game->modakCollected() + 1);
    if (game && game->activeFestival == Festival::Janmasthami)
        game->maktiCollected(game->maktiCollected() + 1);
    AudioManager::PlayEffect(SoundEffects::Letters);
}

void FestivalItem::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<FestivalItem>("FestivalItem");
    CollidableObject::defineFields(kind);
}

void DailyChallengeLetter::onTriggerEnter(engine::Collider&) {
    // The touching collider is not examined; the test is on this object's own name. A name that
    // fails leaves the latch open, so later contacts are tested again.
    if (taken_ || !ObstacleObject::IsLetterObject(gameObject().name())) return;
    taken_ = true;
    const GameManager* game = GameManager::instance.get();
    // Its strip's cells are wider than the track letters'.
    ObstacleObject::PickUpLetter(gameObject(), game ? game->GetDailyChallengeWord() : std::string(), 90);
    // Comes last because the pickup above still works on this game object.
    gameObject().destroy();
}

void DailyChallengeLetter::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<DailyChallengeLetter>("DailyChallengeLetter");
    CollidableObject::defineFields(kind);
}
