/*
 * Hands out what a pickup is worth when the player touches it. onTriggerEnter lets one contact
 * through per use, guarded by taken_, and pickUp then counts the item and either starts its effect
 * or, while a special power-up is running, stores it for later. The object returns to its pool
 * afterwards. Character tokens are settled earlier: onEnable chooses the character and its
 * texture, and pickUp credits that same character.
 */
#include "world/InfiniteObjects/PowerUpObject.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/PowerUps/PowerUpManager.h"

void PowerUpObject::init() {
    CollidableObject::init();
    objectType = ObjectType::PowerUp;
}

void PowerUpObject::awake() {
    CollidableObject::awake();
    playerLayer = engine::LayerMask::nameToLayer("Player");
}

void PowerUpObject::start() {
    gameManager = GameManager::instance;
}

void PowerUpObject::onEnable() {
    taken_ = false;
    if (powerUpType != PowerUpTypes::Cap) return;
    // Chosen anew at each enable, so a pooled token can stand for a different character each time.
    // Without a CharacterManager the earlier charType remains.
    if (CharacterManager* roster = CharacterManager::instance.get())
        charType = static_cast<CharacterType>(roster->GetNextCharacterToken());
    const GameManager* game = GameManager::instance.get();
    engine::Renderer* mesh = gameObject().getComponentInChildren<engine::Renderer>(true);
    if (!game || !mesh) return;
    // A negative charType becomes a huge unsigned value, so the single upper bound below rejects
    // it too.
    const auto index = static_cast<size_t>(charType);
    if (index >= game->characterTokenTextures.size() || !game->characterTokenTextures[index]) {
        engine::Log::warning("PowerUpObject: no token texture for character " +
                             std::to_string(static_cast<int>(charType)));
        return;
    }
    mesh->material().setMainTexture(game->characterTokenTextures[index]);
}

void PowerUpObject::activate() {
    CollidableObject::activate();
    // Cleared here as well as in onEnable, so a reused copy can be taken again whichever of the
    // two runs.
    taken_ = false;
}

void PowerUpObject::onTriggerEnter(engine::Collider& other) {
    // Stops a second collider from granting the pickup twice before it has left the track.
    if (taken_) return;
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    const bool underSpecial = powerUps && powerUps->activeSpecialPowerUp != SpecialPowerUpTypes::None;
    if (other.gameObject().layer() != playerLayer) {
        // The magnet's volume and the like never take a pickup.
        if (underSpecial) {
            taken_ = true;
            deactivate();
        }
        return;
    }
    taken_ = true;
    pickUp(underSpecial);
    // Taking a power-up restarts the mission distance run without one. Mystery boxes and
    // milestones do not count as power-ups for this.
    if (powerUpType != PowerUpTypes::MysteryBox && powerUpType != PowerUpTypes::MileStone)
        if (DataManager* data = DataManager::instance.get())
            data->SetCumulativeDistanceMovedForMission_NoPowerUps(0);
    deactivate();
}

// The caller passes underSpecial as it was at the moment of contact. For the double coin, magnet,
// shield and speed boost it decides between adding 1 to the stored count and starting the effect
// now; their collection counts rise either way.
void PowerUpObject::pickUp(bool underSpecial) {
    DataManager* data = DataManager::instance.get();
    GameManager* game = gameManager ? gameManager.get() : GameManager::instance.get();
    PowerUpManager* powerUps = PowerUpManager::instance.get();
    // The pick-up sounds of these follow the music setting too.
    const bool music = data ? data->getMusicState() : true;
    // Hides the member activate() inside this method: here the name starts the power-up's effect
    // and does not bring the object into play.
    auto activate = [&] {
        if (game) game->activatePowerUp(powerUpType, true);
    };
    // Without the DataManager nothing is granted, yet the caller still removes the pickup.
    if (!data) return;
    switch (powerUpType) {
    case PowerUpTypes::DoubleCoin:
        data->SetNumOfDoubleCoinPowerUpsCollectedForMission(
            data->GetNumOfDoubleCoinPowerUpsCollectedForMission() + 1);
        if (underSpecial)
            data->UpdateCoinDoublerCount(1);
        else
            activate();
        break;
    case PowerUpTypes::CoinMagnet:
        data->SetNumOfMagnetPowerUpsCollected(data->GetNumOfMagnetPowerUpsCollected() + 1);
        if (music) AudioManager::PlayEffect(SoundEffects::Collectable_Magnet);
        if (underSpecial)
            data->UpdateMagnetCount(1);
        else
            activate();
        break;
    case PowerUpTypes::Invincibility:
        data->SetNumOfShieldPowerUpCollected(data->GetNumOfShieldPowerUpsCollected() + 1);
        data->SetNumOfShieldPowerUpCollectedForMission(data->GetNumOfShieldPowerUpsCollectedForMission() + 1);
        if (music) AudioManager::PlayEffect(SoundEffects::Collectable_Shield);
        if (underSpecial)
            data->UpdateShieldCount(1);
        else
            activate();
        break;
    case PowerUpTypes::SpeedIncrease:
        data->SetNumOfSpeedPowerUpsCollected(data->GetNumOfSpeedPowerUpsCollected() + 1);
        if (underSpecial)
            data->UpdateSpeedBoostCount(1);
        else
            activate();
        if (music) AudioManager::PlayEffect(SoundEffects::SpeedBoost);
        break;
    case PowerUpTypes::Revive:
        // Collecting this adds one to the currency and one to the level's premium coins; no
        // revival happens here.
        data->addToCurrency(1);
        data->setLevelPremiumCoins(1);
        if (music) AudioManager::PlayEffect(SoundEffects::Collectable_Token);
        break;
    case PowerUpTypes::MysteryBox:
        // The timed opening count rises only outside a special power-up, while the collected count
        // below rises always.
        if (!underSpecial) data->SetTimerMysteryBoxOpenCount(data->GetTimerMysteryBoxOpenCount() + 1);
        data->SetNumOfMysteryBoxCollected(data->GetNumOfMysteryBoxCollected() + 1);
        FirebaseAnalyticsManager::SendAnalyticsEvent_SBCollected("InGame");
        AudioManager::PlayEffect(SoundEffects::SafeBox);
        break;
    case PowerUpTypes::MileStone:
        ++data->numOfMilestonePowerUpCollected;
        break;
    case PowerUpTypes::JetPack:
        // A jetpack is never stored. It ends the running special power-up first, unless that is
        // the hover-board, and then starts.
        if (underSpecial && powerUps && powerUps->activeSpecialPowerUp != SpecialPowerUpTypes::HoverBoard)
            powerUps->DeactivateSpecialPowerUp();
        data->SetTotalJetpackCollectedForMission(data->GetTotalJetpackCollectedForMission() + 1);
        activate();
        break;
    case PowerUpTypes::Dovuv:
        AudioManager::PlayEffect(SoundEffects::Letters);
        if (game) game->maktiCollected(game->maktiCollected() + 1);
        break;
    case PowerUpTypes::Modak:
        AudioManager::PlayEffect(SoundEffects::Letters);
        if (game) game->modakCollected(game->modakCollected() + 1);
        break;
    case PowerUpTypes::Cap:
        AudioManager::PlayEffect(SoundEffects::Letters);
        // Credits the character whose texture onEnable put on the token.
        if (CharacterManager* roster = CharacterManager::instance.get())
            roster->SetCharCollectedTokens(charType, 1);
        break;
    // Other types grant nothing, but the pickup is still used up by the caller.
    default:
        break;
    }
}

// Sets the multiplier back to 1 after four seconds whatever its value is by then, so a boost
// started during the wait is ended too.
engine::Routine PowerUpObject::Disable_Score_Booster() {
    co_await engine::waitSeconds(4);
    if (DataManager* data = DataManager::instance.get()) data->scoreMult = 1;
}

void PowerUpObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PowerUpObject>("PowerUpObject");
    CollidableObject::defineFields(kind);
    // charType is not registered because onEnable chooses it at run time.
    kind.field("powerUpType", &PowerUpObject::powerUpType);
}
