#pragma once
// A coin (or a coin group's coin). A touched coin is not taken at once: it flies to the hero and is
// counted when it arrives, which is also how the coin magnet pulls coins in.
#include "engine/Routine.h"
#include "services/EventList.h"
#include "world/InfiniteObjects/CollidableObject.h"

class GameManager;

class CoinObject : public CollidableObject {
public:
    // Degrees-per-frame scale of the spin; 0 never spins.
    float rotationSpeed = 0;
    // Seconds before spinning starts.
    float rotationDelay = 0;
    int coinValue = 1;
    int playerLayer = -1, coinMagnetLayer = -1, megaCoinLayer = -1;
    // Flying to the hero.
    bool collect = false;
    // Where the flight ends, in the hero's space.
    engine::Vector3 collectPoint{0, 1, 1.5f};
    engine::Vector3 startLocalPosition{};
    bool canRotate = false;
    // Set until the first frame of a flight.
    bool CoinActive = true;

    void init() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
    // Starts the flight; the hero's magnet calls it too.
    void collectCoin();
    void collectMegaCoin();
    void gamePaused(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    engine::Routine spinAfterDelay();
    void subscribePause();
    void unsubscribePause();
    void land();

    float collectSpeed = 0.5f;
    engine::Handle<GameManager> pauseSource_;
    EventList<bool>::Token pauseToken_ = 0;
};
