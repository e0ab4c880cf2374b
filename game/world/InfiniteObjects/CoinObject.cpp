/*
 * Runs a coin from rest to payout. A trigger contact with the player or magnet layer starts a
 * flight by setting `collect` and making the coin a child of the hero; `update` then moves it each
 * frame and, on arrival, credits the value and calls `land` to reset it. `collect` separates
 * resting from flying, while `canRotate` gates the spin and is driven by the start delay and the
 * pause event. Flight and spin advance only while the game is active.
 */
#include "world/InfiniteObjects/CoinObject.h"

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Player/PlayerController.h"
#include "ui/CoinGUICollection.h"

namespace {

const engine::Quaternion RestRotation = engine::Quaternion::euler(-90, 0, 0);

// Credits one receiver only: the coin display if it exists, otherwise the game manager. With
// neither, the value is dropped.
void creditDisplay(int value) {
    if (CoinGUICollection* display = CoinGUICollection::instance.get())
        display->coinCollected(value);
    else if (GameManager* game = GameManager::instance.get())
        game->coinCollected(value);
}

} // namespace

void CoinObject::init() {
    CollidableObject::init();
    objectType = ObjectType::Coin;
}

void CoinObject::awake() {
    CollidableObject::awake();
    playerLayer = engine::LayerMask::nameToLayer("Player");
    coinMagnetLayer = engine::LayerMask::nameToLayer("CoinMagnet");
    megaCoinLayer = engine::LayerMask::nameToLayer("MegaCoin");
    startLocalPosition = transform().localPosition();
    canRotate = false;
    collect = false;
    CoinActive = true;
    subscribePause();
}

void CoinObject::onEnable() {
    transform().setLocalRotation(RestRotation);
    startRoutine("spinAfterDelay", spinAfterDelay());
}

void CoinObject::onDisable() {
    unsubscribePause();
    canRotate = false;
    CoinActive = true;
}

void CoinObject::onDestroy() {
    unsubscribePause();
    CollidableObject::onDestroy();
}

engine::Routine CoinObject::spinAfterDelay() {
    co_await engine::waitSeconds(rotationDelay);
    canRotate = true;
}

// A zero token means not subscribed, so a repeated call adds no second listener. The manager is
// remembered so that removal reaches the one that issued the token.
void CoinObject::subscribePause() {
    GameManager* game = GameManager::instance.get();
    if (!game || pauseToken_ != 0) return;
    pauseSource_ = game;
    pauseToken_ = game->onPauseGame.Add([self = engine::Handle<CoinObject>(this)](bool paused) {
        if (CoinObject* coin = self.get()) coin->gamePaused(paused);
    });
}

void CoinObject::unsubscribePause() {
    if (GameManager* game = pauseSource_.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
    pauseSource_.reset();
}

void CoinObject::gamePaused(bool paused) {
    if (rotationSpeed > 0) canRotate = !paused;
}

// Runs repeatedly while the overlap lasts; the `collect` check keeps a flying coin from starting
// again.
void CoinObject::onTriggerStay(engine::Collider& other) {
    const int layer = other.gameObject().layer();
    if ((layer == playerLayer || layer == coinMagnetLayer) && !collect) collectCoin();
}

void CoinObject::collectCoin() {
    GameManager* game = GameManager::instance.get();
    // `update` does nothing while the game is inactive, so a flight begun here would not finish.
    if (!game || !game->gameActive) {
        // Outside a run the coin is credited at once with the value it had.
        creditDisplay(coinValue);
        land();
        return;
    }
    // The value is fixed at take-off and paid on arrival.
    coinValue = game->coinCollected();
    // `collectPoint` is in the hero's space, so the coin must be the hero's child for the flight
    // to follow a moving hero.
    if (PlayerController* hero = PlayerController::instance.get())
        transform().setParent(&hero->transform(), true);
    collect = true;
    if (DataManager* data = DataManager::instance.get())
        data->SetCumulativeDistanceMovedForMission_NoCoins(0);
}

void CoinObject::collectMegaCoin() {
    if (PlayerController* hero = PlayerController::instance.get())
        transform().setParent(&hero->transform(), true);
    collect = true;
}

void CoinObject::update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameActive) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (canRotate && rotationSpeed != 0)
        t.setLocalRotation(t.localRotation() * engine::Quaternion::euler(0, 0, rotationSpeed * dt * 150));
    if (!collect) return;
    if (CoinActive) {
        CoinActive = false;
        onEnable();
    }
    // Tested before the move, so payout comes a frame after arrival. At speed 0.5 and a 0.02 s
    // frame the step is 1 unit: from 3 units away, three frames move and the fourth pays.
    if ((t.localPosition() - collectPoint).sqrMagnitude() < 1e-10f) {
        if (PlayerController* hero = PlayerController::instance.get()) hero->coinCollected();
        creditDisplay(coinValue);
        land();
        return;
    }
    t.setLocalPosition(
        engine::Vector3::moveTowards(t.localPosition(), collectPoint, collectSpeed * dt * 100));
}

// Clearing `collect` lets the next contact start a new flight.
void CoinObject::land() {
    collect = false;
    collidableDeactivation();
    transform().setLocalPosition(startLocalPosition);
    transform().setLocalRotation(RestRotation);
}

void CoinObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<CoinObject>("CoinObject");
    CollidableObject::defineFields(kind);
    kind.field("rotationSpeed", &CoinObject::rotationSpeed)
        .field("rotationDelay", &CoinObject::rotationDelay)
        .field("coinValue", &CoinObject::coinValue);
}
