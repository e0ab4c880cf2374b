#pragma once
// A coin (or a coin group's coin). This holds what the template files set; the flight to the hero is
// added with the pickups.
#include "world/InfiniteObjects/CollidableObject.h"

class CoinObject : public CollidableObject {
public:
    // Degrees-per-frame scale of the spin; 0 never spins.
    float rotationSpeed = 0;
    // Seconds before spinning starts.
    float rotationDelay = 0;
    int coinValue = 1;

    void init() override;
    static void defineKind(engine::ComponentKinds& kinds);

private:
    float collectSpeed = 0.5f;
};
