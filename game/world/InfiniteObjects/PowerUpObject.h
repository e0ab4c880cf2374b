#pragma once
// A pickup: power-ups, premium tokens, safe boxes, character tokens and festival items. This holds
// what the template files set; the pickup itself is added with the pickups.
#include "runner/PowerUps/PowerUpTypes.h"
#include "world/InfiniteObjects/CollidableObject.h"

class PowerUpObject : public CollidableObject {
public:
    PowerUpTypes powerUpType = PowerUpTypes::None;

    void init() override;
    static void defineKind(engine::ComponentKinds& kinds);
};
