/*
 * Converts between the world and the road frame the boss lives in. Follow places the frame from
 * the hero's lane target and heading; Delta and ToWorld then read the frame through an object's
 * parent, so they reflect its placement at the time of the call.
 */
#include "runner/Boss/BossTrack.h"

#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace BossTrack {

engine::Vector3 Heading() {
    const PlayerController* hero = PlayerController::instance.get();
    if (!hero) return engine::Vector3::forward();
    engine::Vector3 forward = hero->targetRotation * engine::Vector3::forward();
    forward.y = 0;
    // A heading that points almost straight up or down has no usable flat part, and normalizing it
    // would divide by nearly zero.
    return forward.sqrMagnitude() > 1e-8f ? forward.normalized() : engine::Vector3::forward();
}

void Follow(engine::Transform& frame) {
    const PlayerController* hero = PlayerController::instance.get();
    if (!hero) return;
    const engine::Vector3 forward = Heading();
    // The heading turned a quarter to the right: forward (0,0,1) gives side (1,0,0).
    const engine::Vector3 side{forward.z, 0, -forward.x};
    const engine::Vector3 target{hero->targetPosition.x, 0, hero->targetPosition.z};
    const engine::Vector3 centre = target - side * hero->targetSlotValue;
    engine::Vector3 at = hero->transform().position();
    at.y = 0;
    // Slides the centre line's point along the heading until it is level with the hero, dropping
    // any sideways offset. With heading (1,0,0), target (10,0,-3) and slot value 3, the centre is
    // (10,0,0); a hero at (12,0,-1) puts the origin at (12,0,0).
    const engine::Vector3 origin = centre + forward * engine::Vector3::dot(at - centre, forward);
    frame.setPositionAndRotation(origin, engine::Quaternion::lookRotation(forward));
}

engine::Vector3 Delta(const engine::Transform& object) {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const engine::Vector3 delta = generator ? generator->delta : engine::Vector3{};
    const engine::Transform* frame = object.parent();
    // Converted as a direction, so the frame's position does not enter into it.
    return frame ? frame->inverseTransformDirection(delta) : delta;
}

engine::Vector3 ToWorld(const engine::Transform& object, engine::Vector3 local) {
    const engine::Transform* frame = object.parent();
    return frame ? frame->transformPoint(local) : local;
}

} // namespace BossTrack
