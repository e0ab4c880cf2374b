#pragma once
// The coin arc over a ramp or trampoline: single coins laid along the hero's jump at the speed he runs,
// so that a jump from the launcher collects them all.
#include <vector>

#include "runner/Player/PlayerController.h"
#include "world/InfiniteObjects/CollidableObject.h"

class JumpCoinGroup : public CollidableObject {
public:
    AutoJumperType jumperType = AutoJumperType::None;
    float jumpHeight = 1.667f;
    // The arc's upward launch speed.
    float jumpVelocity = 0;
    bool draw = false;
    int singleCoinIndex = 14;
    engine::Handle<engine::GameObject> launcher;
    engine::Vector3 pos{};
    float playerSpeed = 17;
    float gravity = 30;
    // The share of the arc that gets coins.
    float curveFraction = 1;

    struct Arc {
        float speed = 17;
        float gravity = 30;
        std::vector<engine::Vector3> offsets;
    };
    // The coins' offsets from the group for a per-frame forward speed over a frame of frameTime; no
    // coin at all when the frame time, the launch speed or the gravity leaves no arc.
    static Arc ArcFor(float forwardSpeedPerFrame, float frameTime, bool hasHero, float jumpVelocity,
                      float gravity, bool withLauncher, float curveFraction);

    void onEnable() override { gravity = 30; }
    using CollidableObject::orient;
    void orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation) override;
    void deactivate() override { InfiniteObject::deactivate(); }
    void SpawnCoins();

    static void defineKind(engine::ComponentKinds& kinds);
};
