#include "runner/Boss/AIMotor.h"

#include "engine/Math.h"
#include "engine/Transform.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

void AIMotor::Stand() {
    step(-1, nearPoint, false, false, ReachedClose);
}

void AIMotor::FlyAway() {
    step(flyAwaySpeed, deadPoint, true, false, ReachedDeadPoint);
}

void AIMotor::LyingDead() {
    step(-1, visiblePoint, false, true, ReachedVisibleRange);
}

void AIMotor::GetToRurarPoint() {
    step(-1, rurarPoint, false, false, ReachedRurarPoint);
}

void AIMotor::step(float scale, float target, bool ahead, bool inclusive, const EventList<>& reached) {
    engine::Vector3 position = transform().position();
    if (position.z == target) return;
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const engine::Vector3 delta = generator ? generator->delta : engine::Vector3{};
    position = position + delta * scale;
    const bool passed = ahead ? (inclusive ? position.z >= target : position.z > target)
                              : (inclusive ? position.z <= target : position.z < target);
    if (passed) position.z = target;
    transform().setPosition(position);
    if (passed) reached.Invoke();
}
