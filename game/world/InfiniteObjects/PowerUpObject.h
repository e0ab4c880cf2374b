#pragma once
// A pickup: power-ups, premium tokens, safe boxes, character tokens and festival items. Only the
// hero's own collider takes it, once per placement.
#include "engine/Routine.h"
#include "runner/Characters/CharacterType.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "world/InfiniteObjects/CollidableObject.h"

class GameManager;

class PowerUpObject : public CollidableObject {
public:
    PowerUpTypes powerUpType = PowerUpTypes::None;
    engine::Handle<GameManager> gameManager;
    int playerLayer = -1;
    CharacterType charType{};

    void init() override;
    void awake() override;
    void start() override;
    void onEnable() override;
    void activate() override;
    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine Disable_Score_Booster();
    void Enable() {}

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void pickUp(bool underSpecial);

    // Counted already in this placement: a second contact before the pool return counts nothing.
    bool taken_ = false;
};
