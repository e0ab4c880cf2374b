/*
 * Lays single pooled coins along a parabola that follows the hero's jump at his current speed.
 * orient places the group and then calls SpawnCoins, which gets the offsets from ArcFor, a pure
 * calculation, and takes one coin from the pool for each. The base orient must come first, because
 * the coins are placed from the group's final transform and on the platform it records.
 */
#include "world/InfiniteObjects/JumpCoinGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

// Forward distance aimed at between coins; rounding down to whole segments makes the real gap
// equal or larger.
constexpr float CoinSpacing = 1.5f;
constexpr float LauncherSpan = 0.9f;
constexpr float MinSpeed = 17;
constexpr float MaxSpeed = 23;

} // namespace

JumpCoinGroup::Arc JumpCoinGroup::ArcFor(float forwardSpeedPerFrame, float frameTime, bool hasHero,
                                         float jumpVelocity, float gravity, bool withLauncher,
                                         float curveFraction) {
    Arc arc;
    arc.gravity = gravity;
    // A frame without time (paused, or the very first) tells no speed to lay the arc for.
    if (hasHero && !(frameTime > 0)) return arc;
    // The speed comes per frame, so dividing by the frame time gives units per second: 0.3 over
    // 0.02 s is 15, which is raised to 17. Without a hero the lowest speed is used.
    const float v = hasHero ? std::clamp(forwardSpeedPerFrame / frameTime, MinSpeed, MaxSpeed) : MinSpeed;
    arc.speed = v;
    if (!(gravity > 0) || !(jumpVelocity > 0)) return arc;
    // Time until the jump is back at launch height: velocity 15 and gravity 30 give 1 s, and at
    // speed 17 a length of 17.
    float t = 2 * jumpVelocity / gravity;
    float length = v * t;
    // The launcher lengthens the arc, so gravity is lowered until the same launch speed fills the
    // longer flight. In the example, length 17.9 gives t of about 1.053 and gravity of about 28.5.
    if (withLauncher) {
        length += LauncherSpan;
        t = length / v;
        arc.gravity = 2 * jumpVelocity / t;
    }
    // Length 17 gives 11 segments. A curveFraction of 1 then means 11 coins, and 0.5 means 5,
    // counted from the launch end.
    const int segments = static_cast<int>(length / CoinSpacing);
    const int coins = static_cast<int>(std::clamp(curveFraction, 0.0f, 1.0f) * static_cast<float>(segments));
    if (segments < 1 || coins < 1) return arc;
    const float dt = t / static_cast<float>(segments);
    // With a launcher the coin at the launch point itself is left out. The landing point gets none
    // either, as i stops below coins.
    for (int i = withLauncher ? 1 : 0; i < coins; ++i) {
        const float ti = dt * static_cast<float>(i);
        arc.offsets.push_back({0, jumpVelocity * ti - 0.5f * arc.gravity * ti * ti, v * ti});
    }
    return arc;
}

void JumpCoinGroup::orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation) {
    CollidableObject::orient(parent, position, rotation);
    SpawnCoins();
}

void JumpCoinGroup::SpawnCoins() {
    const PlayerController* hero = PlayerController::instance.get();
    const Arc arc = ArcFor(hero ? hero->forwardSpeed : 0, engine::Time::deltaTime(), hero != nullptr,
                           jumpVelocity, gravity, jumperType != AutoJumperType::None, curveFraction);
    playerSpeed = arc.speed;
    // The lowered gravity becomes the input of the next ArcFor call, so onEnable must put it back
    // to 30 before another placement, or the launcher's stretch would be applied twice.
    gravity = arc.gravity;
    InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    PlatformObject* platform = platformParent.get();
    if (!manager || !platform) return;
    for (const engine::Vector3& offset : arc.offsets) {
        InfiniteObject* coin = manager->objectFromPool(singleCoinIndex, ObjectType::Coin);
        if (!coin) {
            engine::Log::warning("JumpCoinGroup: no single coin in the pool");
            return;
        }
        coin->activate();
        // orient parents the coin to the platform and gives it its heading; only afterwards can it
        // be moved under the group and set on its arc point, which replaces the position but not
        // the rotation.
        coin->orient(*platform, transform().position(), transform().rotation());
        coin->getTransform().setParent(&transform(), true);
        coin->getTransform().setPosition(transform().position() + offset);
    }
}

void JumpCoinGroup::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<JumpCoinGroup>("JumpCoinGroup");
    CollidableObject::defineFields(kind);
    kind.field("jumperType", &JumpCoinGroup::jumperType)
        .field("jumpVelocity", &JumpCoinGroup::jumpVelocity)
        .field("singleCoinIndex", &JumpCoinGroup::singleCoinIndex)
        .field("curveFraction", &JumpCoinGroup::curveFraction);
}
