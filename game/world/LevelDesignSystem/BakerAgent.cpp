/*
 * Drives the bake runner forward and chooses how it gets past what lies ahead. After each forward
 * step lateUpdate calls Checkpath, which casts along the lanes and fills possibleActions and
 * exitSlot. ObtainFinalResult turns those two into one lane change or hands over to
 * TakeVerticalDecision, which picks a jump or a slide from frontObstacle. The moves themselves are
 * carried out by BakerMotor, which may refuse them.
 */
#include "world/LevelDesignSystem/BakerAgent.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "runner/Boss/AIAnimationController.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/LevelDesignSystem/BakerMotor.h"

using engine::Vector3;

namespace {

// Looks on the hit object and then one level up, so a collider may sit on a direct child of the
// obstacle. Deeper nesting gives null.
ObstacleObject* obstacleOf(const engine::RaycastHit& hit) {
    engine::Transform* t = hit.transform();
    if (!t) return nullptr;
    if (auto* o = t->gameObject().getComponent<ObstacleObject>()) return o;
    return t->parent() ? t->parent()->gameObject().getComponent<ObstacleObject>() : nullptr;
}

// Maps lane -1, 0 or 1 to x, y or z, and returns a reference so that callers can write the lane's
// entry.
float& laneOf(Vector3& v, int lane) {
    return lane < 0 ? v.x : (lane == 0 ? v.y : v.z);
}

} // namespace

void BakerAgent::awake() {
    motor = gameObject().getComponent<BakerMotor>();
    animationController = gameObject().getComponent<AIAnimationController>();
}

void BakerAgent::StartRun() {
    if (BakerMotor* m = motor.get()) m->setEnabled(true);
}

void BakerAgent::ResetAI() {
    BakerMotor* m = motor.get();
    if (m) m->ResetValues(false);
    if (m) m->setEnabled(false);
    // Has to follow ResetValues, which moves the runner back to the motor's recorded start
    // position.
    transform().setPosition({0, -0.84f, 17});
    if (AIAnimationController* a = animationController.get()) a->TriggerRun();
}

void BakerAgent::lateUpdate() {
    // The run speed is applied here and not in the motor: at 17 units a second, a frame of 0.02
    // seconds moves the runner 0.34 units.
    transform().setPosition(transform().position() +
                            Vector3::forward() * (RunSpeed * engine::Time::deltaTime()));
    Checkpath();
}

void BakerAgent::Checkpath() {
    BakerMotor* m = motor.get();
    if (!m) return;
    const float slot = m->SlotDistance();
    const Vector3 position = transform().position();
    const float lanes = position.x / slot;
    // Decides only on a lane centre or less than a hundredth of a slot to its right, and not
    // during a slide. With a slot of 2.5, x = 2.5 leaves 0 and passes, while x = 1.25, halfway
    // through a change, leaves 0.5 and returns.
    if (!(lanes - std::floor(lanes) < 0.01f) || m->isSlideGoingOn()) return;

    const float movement = m->TrackMovement();
    const auto trigger = engine::QueryTriggerInteraction::Collide;
    const Vector3 rise = Vector3::up() * castHeight;
    // The reach is lengthened by the track's own movement, and trigger colliders count as hits.
    if (!engine::Physics::boxCast(position + rise, {castWidth, 1, 0}, transform().forward(), hit,
                                  engine::Quaternion::identity(), static_cast<float>(castDistance) + movement,
                                  mask, trigger))
        return;
    leftObstacle.reset();
    rightObstacle.reset();
    ObstacleObject* ahead = obstacleOf(hit);
    frontObstacle = ahead;
    if (!ahead) {
        engine::Transform* t = hit.transform();
        engine::Log::error("hitObject is " + (t ? t->gameObject().name() : std::string()));
        return;
    }
    if (ahead->m_obstacletype == ObstacleType::NONE) return;

    exitSlot = {};
    possibleActions = {};
    // Only MUST_AVOID rules out a jump or slide.
    possibleActions.y = ahead->m_obstacletype == ObstacleType::MUST_AVOID ? 0.0f : 1.0f;
    // Lane -1, 0 or 1. The motor updates it as soon as a change begins, so it names the lane being
    // headed for.
    const int own = static_cast<int>(m->GetCurrentSlotPosition());
    if (own >= 0) possibleActions.x = 1;
    if (own <= 0) possibleActions.z = 1;
    if (possibleActions.y == 1) {
        // An obstacle that can be jumped or slid under needs no look at the side lanes: with one
        // exit and y set, ObtainFinalResult goes straight to the vertical decision.
        laneOf(exitSlot, own) = 1;
        ObtainFinalResult();
        return;
    }

    const Vector3 from{slot * static_cast<float>(own), position.y + castHeight, position.z};
    const Vector3 sideways{0, 1, castWidth};
    engine::RaycastHit side;
    const auto blockedToward = [&](Vector3 direction) {
        return engine::Physics::boxCast(from, sideways, direction, side, engine::Quaternion::identity(), slot,
                                        mask, trigger);
    };
    // From an outer lane only the centre is checked for something in the way sideways; from the
    // centre both neighbours are.
    if (own == 1 && blockedToward(Vector3::left())) exitSlot.y = -1;
    if (own == -1 && blockedToward(Vector3::right())) exitSlot.y = -1;
    if (own == 0) {
        if (blockedToward(Vector3::left())) exitSlot.x = -1;
        if (blockedToward(Vector3::right())) exitSlot.z = -1;
    }

    for (int lane = -1; lane <= 1; ++lane) {
        if (lane == own) continue;
        float& exit = laneOf(exitSlot, lane);
        if (exit == -1) {
            // Back to 0 so that the sum of exits counts open lanes only. The lane gets no forward
            // cast, since it cannot be entered.
            exit = 0;
            continue;
        }
        engine::RaycastHit other;
        const Vector3 start{slot * static_cast<float>(lane), position.y + castHeight, position.z};
        // Side lanes are examined one indentDistance further than the runner's own: 8 units
        // against 7 by default, before track movement.
        if (!engine::Physics::boxCast(
                start, {castWidth, 1, 0}, transform().forward(), other, engine::Quaternion::identity(),
                indentDistance + static_cast<float>(castDistance) + movement, mask, trigger)) {
            exit = 1;
            continue;
        }
        ObstacleObject* there = obstacleOf(other);
        rightObstacle = there;
        // A hit that belongs to no obstacle is treated as impassable.
        const ObstacleType type = there ? there->m_obstacletype : ObstacleType::MUST_AVOID;
        exit = type == ObstacleType::JUMP_ONLY || type == ObstacleType::SLIDE_ONLY ||
                       type == ObstacleType::JUMP_SLIDE
                   ? 1.0f
                   : 0.0f;
    }
    ObtainFinalResult();
}

void BakerAgent::ObtainFinalResult() {
    BakerMotor* m = motor.get();
    if (!m) return;
    // The number of open lanes, since Checkpath has already turned blocked entries into 0.
    const float exits = exitSlot.x + exitSlot.y + exitSlot.z;
    const float actions = possibleActions.x + possibleActions.y + possibleActions.z;
    const Vector3 a = possibleActions;
    const auto left = [m] { m->ChangeSlots(false); };
    const auto right = [m] { m->ChangeSlots(true); };
    // Toward the first open side lane, the way a runner with one open side goes.
    const auto openSide = [&] {
        if (exitSlot.x == 1)
            left();
        else if (exitSlot.z == 1)
            right();
    };
    // Example: at the centre before a MUST_AVOID obstacle with both sides open, exits is 2 and
    // actions is 2, but y is 0, so both products are 0 and openSide goes left. From the right lane
    // only x is set, and the runner goes left.
    if (exits > 1) {
        if (actions == 3) {
            TakeVerticalDecision();
        } else if (actions > 1) {
            if (a.x * a.y > 0)
                right();
            else if (a.y * a.z > 0)
                left();
            else
                // Both side lanes open from the centre: standing still would run into what is ahead.
                openSide();
        } else if (a.y == 1) {
            TakeVerticalDecision();
        } else if (a.x == 1) {
            left();
        } else if (a.z == 1) {
            right();
        }
        return;
    }
    // With at most one exit, a jump or slide comes first, then the only possible side move. From
    // the centre both moves are possible, so the open lane decides; if neither is open the runner
    // keeps its lane.
    if (a.y == 1)
        TakeVerticalDecision();
    else if (a.x + a.z != 2)
        a.x == 1 ? left() : right();
    else
        openSide();
}

void BakerAgent::TakeVerticalDecision() {
    BakerMotor* m = motor.get();
    const ObstacleObject* ahead = frontObstacle.get();
    if (!m || !ahead) return;
    switch (ahead->m_obstacletype) {
    case ObstacleType::JUMP_ONLY:
        m->Jump();
        break;
    case ObstacleType::SLIDE_ONLY:
    // Where both would work, the runner slides.
    case ObstacleType::JUMP_SLIDE:
        m->Slide();
        break;
    default:
        break;
    }
}
