/*
 * Flies collected coins across the interface and credits each one's value to GameManager when its
 * flight ends. coinCollected takes a coin object from the pool and puts it in activeCoins, update
 * moves it, and disableCoin hides it and pays out. The pool owns the coin records, while
 * activeCoins only points into them. start has to run first, as it fetches the game, the camera
 * and the UI root that the rest relies on.
 */
#include "ui/CoinGUICollection.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/UIRoot.h"
#include "runner/Player/CameraController.h"

void CoinGUICollection::start() {
    gameManager = GameManager::instance;
    cameraController = CameraController::instance;
    poolIndex = 0;
    uiRoot = gameObject().getComponentInParent<engine::ui::UIRoot>();
    if (GameManager* game = gameManager.get()) {
        game->coinGUICollection = this;
        // The handler holds a Handle and not a bare this, so a pause reported after this component
        // is gone finds null and does nothing.
        pauseToken_ = game->onPauseGame.Add([self = engine::Handle<CoinGUICollection>(this)](bool paused) {
            if (CoinGUICollection* coins = self.get()) coins->gamePaused(paused);
        });
    }
}

void CoinGUICollection::onDestroy() {
    if (GameManager* game = gameManager.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    // Cleared only if it still refers to this object, so destroying an old component does not wipe
    // out a newer one's registration.
    if (instance == this) instance.reset();
}

// When there is no camera, or it is not in its game position, no coin is flown and the value is
// credited at once.
void CoinGUICollection::coinCollected(int coinValue) {
    const CameraController* camera = cameraController.get();
    if (!camera || !camera->isInGameTransform()) {
        if (GameManager* game = gameManager.get()) game->coinCollected(coinValue);
        return;
    }
    CoinValueObject* coin = coinFromPool();
    coin->coinValue = coinValue;
    // A reused coin still stands where its last flight ended, so it must be put back at the start.
    if (engine::GameObject* object = coin->coinGameObject.get()) object->transform().setPosition(startPoint);
    activeCoins.push_back(coin);
    publishInFlight();
}

// The pool is used as a ring, with poolIndex at the next slot to try. If that coin is still
// flying, a new one is inserted before it: with 3 slots and index 1, the new coin takes slot 1,
// the pool grows to 4 and index 2 is the same flying coin, tried again next time. Records are held
// by unique_ptr, so pointers in activeCoins survive the shift.
CoinGUICollection::CoinValueObject* CoinGUICollection::coinFromPool() {
    const bool slotFlying =
        !pool.empty() && pool[poolIndex]->coinGameObject && pool[poolIndex]->coinGameObject->activeSelf();
    CoinValueObject* coin = nullptr;
    if (pool.empty() || slotFlying || !pool[poolIndex]->coinGameObject) {
        auto made = std::make_unique<CoinValueObject>();
        engine::GameObject& object =
            guiCoin ? engine::instantiate(*guiCoin, &transform()) : engine::GameObject::create("GUICoin");
        if (!guiCoin) object.transform().setParent(&transform(), false);
        made->coinGameObject = &object;
        coin = made.get();
        pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(poolIndex), std::move(made));
    } else {
        coin = pool[poolIndex].get();
        coin->coinGameObject->setActive(true);
    }
    poolIndex = (poolIndex + 1) % pool.size();
    return coin;
}

// Hiding the object is what marks its slot as free for coinFromPool. The record is still owned by
// the pool after the erase, so its value can be read for the payout. Later entries move down by
// one, which is why callers walk the list from the back.
void CoinGUICollection::disableCoin(size_t index) {
    CoinValueObject* coin = activeCoins[index];
    if (engine::GameObject* object = coin->coinGameObject.get()) object->setActive(false);
    activeCoins.erase(activeCoins.begin() + static_cast<std::ptrdiff_t>(index));
    publishInFlight();
    if (GameManager* game = gameManager.get()) game->coinCollected(coin->coinValue);
}

// Only while coins fly, so the screens without any keep their header.
void CoinGUICollection::publishInFlight() {
    engine::ui::UIRoot* root = uiRoot.get();
    if (!root) return;
    if (activeCoins.empty())
        root->clearState("coinsInFlight");
    else
        root->setState("coinsInFlight", std::to_string(activeCoins.size()));
}

// Coins still in flight are paid out at once, so their values are not lost when the run ends.
void CoinGUICollection::gameOver() {
    for (size_t i = activeCoins.size(); i-- > 0;) disableCoin(i);
}

void CoinGUICollection::update() {
    const GameManager* game = gameManager.get();
    if (!game || !game->gameActive) return;
    const float stepLength = collectionSpeed * engine::Time::deltaTime();
    for (size_t i = activeCoins.size(); i-- > 0;) {
        engine::GameObject* object = activeCoins[i]->coinGameObject.get();
        if (!object) {
            // The coin's object was destroyed in flight; its value is still credited.
            disableCoin(i);
            continue;
        }
        // coinPoint is the target while the magnet is active, and also when there is no collection
        // point.
        engine::Vector3 target = coinPoint;
        if (!game->isCoinMagnetActivated)
            if (const engine::GameObject* point = collectionPoint.get())
                target = point->transform().position();
        const engine::Vector3 now =
            engine::Vector3::moveTowards(object->transform().position(), target, stepLength);
        object->transform().setPosition(now);
        // The distance is squared, so a coin counts as arrived within about 0.03 units of the
        // target.
        if ((now - target).sqrMagnitude() < 0.001f) disableCoin(i);
    }
}
