// The hero's forward motion: road curves, turns at junctions, the body's heading, the speed by
// distance and the frame's distance handed to the world's mover.
#include <algorithm>
#include <cmath>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/PlatformObject.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Degrees to radians when multiplied by it, radians to degrees when divided, as yawOf does.
constexpr float Deg2Rad = 3.14159265358979f / 180.0f;

// The rotation looking along d on the ground plane.
Quaternion lookAlong(Vector3 d) {
    // The height goes before the length test, so a straight up or down vector counts as zero and
    // yields the identity instead of reaching normalized() with no length.
    d.y = 0;
    if (d.sqrMagnitude() <= 1e-10f) return Quaternion::identity();
    return Quaternion::lookRotation(d.normalized());
}

// Measures how far q swings the forward axis, in degrees from -180 to 180. Because x comes first
// in atan2, facing +z gives 0 and facing +x gives 90: forward (1, 0, 0) is atan2(1, 0), a quarter
// turn.
float yawOf(Quaternion q) {
    const Vector3 f = q * Vector3::forward();
    return std::atan2(f.x, f.z) / Deg2Rad;
}

} // namespace

// The order matters because forwardSpeed holds a distance, not a rate. The curve step still reads
// the value left by the previous frame. SetForwardSpeed then replaces it with this frame's
// distance, and the totals and moveObjects take that new value.
void PlayerController::lateUpdate() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->gameActive || bDeathAnimatPlaying || !gm->shouldPlayerRun) return;
    const float dt = engine::Time::deltaTime();
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    PlatformObject* platform = platformObject.get();

    // A curveTime of -1 means no curve is being followed. The unclamped progress decides about
    // steering, so at the end of the curve the heading stops changing while curveTime rests at 1.
    if (curveTime != -1 && platform && platform->curveLength > 0) {
        const float progress = curveMoveDistance / platform->curveLength;
        curveTime = std::clamp(progress, 0.0f, 1.0f);
        if (progress < 1 && followCurve) {
            updateTargetPosition(yawOf(transform().rotation()));
            const Vector3 p1 = getCurvePoint(curveMoveDistance, true);
            // Looks a little ahead to find the heading. It passes false so that this peek, which
            // may fall in the next segment, does not move the stored segment on before the hero
            // gets there.
            const Vector3 p2 = getCurvePoint(curveMoveDistance + 2 * forwardSpeed * dt, false);
            Vector3 d{p2.x - p1.x, 0, p2.z - p1.z};
            d = d.magnitude() > 1e-5f ? d.normalized() : Vector3{};
            targetRotation = lookAlong(d);
            if (generator) generator->setMoveDirection(d);
        }
        // The curve advances by the previous frame's distance times the frame time, as its
        // distance maps are authored.
        if (!gm->goBackinTutorial) curveMoveDistance += forwardSpeed * dt;
    }

    const Quaternion body = transform().rotation();
    // Nearly equal rotations are left alone. Otherwise the body turns by at most limit degrees in
    // one call.
    if (!(Quaternion::dot(body, targetRotation) > 0.999999f)) {
        const float angle = Quaternion::angle(body, targetRotation);
        // The limit rises from slowRotationSpeed to fastRotationSpeed as the angle grows from 0 to
        // 45 degrees, and stays there beyond. With 2 and 10, an angle of 22.5 gives 2 + 8 * 0.5 =
        // 6 degrees, and slerp then takes the fraction 6 / 22.5 of the way.
        const float limit = slowRotationSpeed + (fastRotationSpeed - slowRotationSpeed) *
                                                    std::min(1.0f, std::max(0.0f, angle / 45));
        // The second test also catches a zero or NaN angle, for which limit / angle has no usable
        // value.
        if (angle <= limit || !(angle > 0))
            transform().setRotation(targetRotation);
        else
            transform().setRotation(Quaternion::slerp(body, targetRotation, limit / angle));
    }

    // Must run before the totals below, which would otherwise add the previous frame's distance
    // again.
    SetForwardSpeed();
    totalMoveDistance += forwardSpeed;
    if (DataManager* d = DataManager::instance.get()) {
        // The mission and lifetime counters get the same distance as totalMoveDistance. A negative
        // one, possible during the tutorial rewind, is passed on with its sign.
        d->totalMovedDistanceForMission += forwardSpeed;
        d->SetCumulativeDistanceMovedForMission(d->GetCumulativeDistanceMovedForMission() + forwardSpeed);
        d->SetCumulativeDistanceMoved_LifeTime(d->GetCumulativeDistanceMoved_LifeTime() + forwardSpeed);
        d->SetCumulativeDistanceMovedForMission_NoCoins(d->GetCumulativeDistanceMovedForMission_NoCoins() +
                                                        forwardSpeed);
        d->SetCumulativeDistanceMovedForMission_NoPowerUps(
            d->GetCumulativeDistanceMovedForMission_NoPowerUps() + forwardSpeed);
    }
    if (generator) generator->moveObjects(forwardSpeed);
}

// Works out a rate v and stores v times the frame time in forwardSpeed. Stumbling, boosts and the
// rewind adjust the rate read by distance; flying, the attack and the slowdown replace it. A later
// rule wins over an earlier one, so their order is their priority. A rate of 20 with a frame of
// 0.02 seconds leaves 0.4.
void PlayerController::SetForwardSpeed() {
    GameManager* gm = GameManager::instance.get();
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    PowerUpManager* manager = powerUpManager.get();
    if (!manager) manager = PowerUpManager::instance.get();
    // The speed list reads forward only; a tutorial rewind takes the hero back behind the segment
    // last read, where that segment answers 0 and the run would stand still.
    if (totalMoveDistance < speedReadDistance_) forwardSpeeds.reset();
    // Kept for the next call, which compares against it to notice that the hero has gone back.
    speedReadDistance_ = totalMoveDistance;
    float v = forwardSpeeds.getValue(totalMoveDistance);
    if (isStumbling) v -= stumbleSpeedDecrement;
    // The chain adds a single boost even if several of these are active, with the first match
    // winning.
    if (powerUpActive(PowerUpTypes::SpeedIncrease))
        v += powerUpBoostSpeedIncrease;
    else if (powerUpActive(PowerUpTypes::HeadStart))
        v += powerUpHeadStartSpeedIncrease;
    else if (powerUpActive(PowerUpTypes::MegaHeadStart))
        v += powerUpMegaHeadStartSpeedIncrease;
    if (gm && gm->goBackinTutorial && generator) v -= generator->_TutorialPlayerBackDistance;
    // Flying assigns the rate instead of adding to it, so a stumble or a boost worked out above
    // has no effect in the air.
    if (powerUpActive(PowerUpTypes::JetPack) || (manager && manager->activePowerUp == PowerUpTypes::Dovuv))
        v = currentFlyingSpeed;
    if (rurarAttackMode) v = rurarAttackmodeSpeed;
    // Comes last and so beats the attack speed; StartAttack has to clear slowDownWorld for its own
    // speed to show.
    if (slowDownWorld) v = slowDownSpeed;
    PlayerAnimation* a = playerAnimation.get();
    // Stops both the animation and the distance. The return also guarantees that gm is not null in
    // the code below.
    if (!gm || !gm->shouldPlayerRun || gm->isReviveActive) {
        if (a) a->setRunSpeed(0, 0);
        forwardSpeed = 0;
        return;
    }
    if (a) {
        // Where v lies in the speed range, for the animation: with a minimum of 10 and a delta of
        // 20, v = 15 gives 0.25. Nothing clamps it, so a boost can push it above 1. A zero delta
        // counts as full speed, which avoids the division.
        const float n = forwardSpeedDelta == 0 ? 1.0f : (v - minForwardSpeed) / forwardSpeedDelta;
        a->setRunSpeed(gm->isBossFightActive ? 23.0f : v, n);
    }
    forwardSpeed = v * engine::Time::deltaTime();
}

// Sets the x and z of targetPosition for a heading in degrees. The lane offset lies along the
// heading's right side, (cos a, -sin a): at yaw 0 a slot of 2 moves the target by +2 in x, at yaw
// 90 by -2 in z.
void PlayerController::updateTargetPosition(float yAngle) {
    const float a = yAngle * Deg2Rad;
    const float slot = targetSlotValue;
    PlatformObject* platform = platformObject.get();
    if (curveTime != -1 && curveTime <= 1 && platform) {
        // On a curve the lane is measured from the curve's own point, and start position and
        // offsets play no part. Passing true lets this call advance the stored segment.
        const Vector3 c = getCurvePoint(curveMoveDistance, true);
        targetPosition.x = c.x + std::cos(a) * slot;
        targetPosition.z = c.z - std::sin(a) * slot;
    } else {
        // On a straight, startPosition counts just along the running axis. At yaw 0 the sine is 0,
        // so x is the offsets plus the slot, while z takes startPosition.z; at yaw 90 the roles
        // swap.
        targetPosition.x =
            std::fabs(std::sin(a)) * startPosition.x + turnOffset.x + curveOffset.x + std::cos(a) * slot;
        targetPosition.z =
            std::fabs(std::cos(a)) * startPosition.z + turnOffset.z + curveOffset.z - std::sin(a) * slot;
    }
}

// Returns true when the turn is carried out, and false when it is refused or merely remembered. It
// first refreshes the platform underfoot, then decides whether and to which side to turn, and last
// sets either the curve flag or a new straight heading.
bool PlayerController::turn(bool rightTurn, bool fromInputManager) {
    const float now = engine::Time::time();
    // Refuses a second turn too soon after the last one carried out. Refused attempts do not
    // count, since turnTime is written after the checks.
    if (now - turnTime < simultaneousTurnPreventionTime) return false;
    GameManager* gm = GameManager::instance.get();
    const bool godMode = gm && gm->godMode;

    engine::RaycastHit hit;
    const Vector3 centre = capsuleCollider ? capsuleCollider->center() : COLLIDER_CENETR_NORMAL;
    // Looks straight down from the capsule's centre, because the turn's direction and curve length
    // are read from platformObject and the hero may already stand on another platform.
    if (engine::Physics::raycast(transform().position() + centre, Vector3::down(), hit, engine::Infinity,
                                 platformLayer))
        if (engine::Collider* collider = hit.collider.get()) {
            PlatformObject* platform = collider->gameObject().getComponent<PlatformObject>();
            // The collider may belong to a direct child of the platform, so the parent is tried as
            // well, one level up.
            if (!platform && collider->transform().parent())
                platform = collider->transform().parent()->gameObject().getComponent<PlatformObject>();
            if (platform && platform != platformObject.get()) {
                platformObject = platform;
                // The new platform needs its curve state set before the turn below uses it.
                checkForCurvedPlatform();
            }
        }

    const bool aboveTurn = abovePlatform(true);
    bool r = rightTurn;
    // With a grace period of 0.3, a request made at 10.0 still holds at 10.2 and has lapsed at
    // 10.4.
    const bool graceful = now - turnRequestTime <= turnGracePeriod;
    if (restrictTurns && (!aboveTurn || restrictTurnsToTurnTrigger)) {
        if (fromInputManager) {
            // An input that comes too early is stored with its time and side, so a later call that
            // is not from input can still honour it.
            turnRequestTime = now;
            turnRightRequest = rightTurn;
            return false;
        }
        // Protection, a boost or autoTurn keeps the caller's side. Otherwise the stored side is
        // used, and without god mode the request must be recent and the hero above the turn.
        if (!protectiveOrBoostActive() && !autoTurn) {
            r = turnRightRequest;
            if (!godMode && !(graceful && aboveTurn)) return false;
        }
    } else if (!fromInputManager) {
        // Here a call that is not from input still needs a reason to turn: autoTurn, god mode, a
        // recent request under restricted turns, or protection.
        if (!autoTurn && !godMode && !(restrictTurns && graceful) && !protectiveOrBoostActive()) return false;
    }

    PlatformObject* platform = platformObject.get();
    if (!platform) return false;
    turnTime = now;
    Vector3 dir = platform->transform().right();
    if (!r) dir = dir * -1.0f;
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    if (generator)
        turnOffset = generator->updateSpawnDirection(dir, platform->curveLength == 0, r, aboveTurn);
    // A curved piece sets no heading here; lateUpdate steers along the curve once followCurve is
    // true.
    if (platform->curveLength > 0) {
        followCurve = true;
        return true;
    }
    targetRotation = lookAlong(dir);
    const float a = yawOf(targetRotation) * Deg2Rad;
    const Vector3 position = transform().position();
    // Stores how far the hero is from start plus turnOffset along the new running axis, so
    // turnOffset must be updated first. Facing +x with start 0, turnOffset 10 and the hero at 12,
    // the offset is 2, and updateTargetPosition gives 12 again instead of a jump.
    curveOffset.x = (position.x - (startPosition.x + turnOffset.x)) * std::fabs(std::sin(a));
    curveOffset.z = (position.z - (startPosition.z + turnOffset.z)) * std::fabs(std::cos(a));
    if (aboveTurn) updateTargetPosition(yawOf(targetRotation));
    return true;
}

// Resets the curve state when platformObject has changed. Entering a curve restarts its distance
// and segment; leaving one rebuilds the straight-line offsets from where the hero stands.
void PlayerController::checkForCurvedPlatform() {
    PlatformObject* platform = platformObject.get();
    if (!platform) return;
    if (platform->curveLength > 0) {
        curveTime = 0;
        curveDistanceMapIndex = 0;
        curveMoveDistance = 0;
        // A bend without a turn is followed at once. One marked as a left or right turn waits for
        // turn() to set the flag.
        followCurve = !platform->rightTurn && !platform->leftTurn;
    } else if (curveTime > 0) {
        // Must come before updateTargetPosition below, which would otherwise still aim at a point
        // on a curve.
        curveTime = -1;
        followCurve = false;
        InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
        // Read before curveOffset, which is measured against it.
        if (generator) turnOffset = generator->getTurnOffset();
        const Vector3 forward = platform->transform().forward();
        targetRotation = lookAlong(forward);
        const float a = yawOf(targetRotation) * Deg2Rad;
        const Vector3 position = transform().position();
        curveOffset.x = std::fabs(std::sin(a)) * (position.x - (startPosition.x + turnOffset.x));
        curveOffset.z = std::fabs(std::cos(a)) * (position.z - (startPosition.z + turnOffset.z));
        if (generator) generator->setMoveDirection(forward);
        updateTargetPosition(yawOf(platform->transform().rotation()));
    }
}

// Turns a distance along the platform's curve into a world point. The map holds the running
// distance at the end of each segment, so segment i covers map[i - 1] to map[i]. The segment is
// found from the stored index, then a quadratic Bezier is evaluated inside it.
Vector3 PlayerController::getCurvePoint(float distance, bool updateMapIndex) {
    PlatformObject* platform = platformObject.get();
    if (!platform) return transform().position();
    const std::vector<Vector3>& points = platform->controlPoints;
    const std::vector<float>& map = platform->curveIndexDistanceMap;
    // The catalogue refuses curves whose data is short; a platform changed since keeps to its data.
    const int segments = std::min(static_cast<int>(map.size()), static_cast<int>(points.size()) - 2);
    // A segment needs three control points and a map entry. With less, the platform's own position
    // is the answer.
    if (segments < 1) return platform->transform().position();
    int i = std::clamp(curveDistanceMapIndex, 0, segments - 1);
    // Moves on by at most one segment per call and never back; checkForCurvedPlatform sets the
    // index to 0 for a new curve.
    if (distance > map[static_cast<size_t>(i)] && i < segments - 1) ++i;
    if (updateMapIndex) curveDistanceMapIndex = i;
    const auto at = [&](int k) { return points[static_cast<size_t>(k)]; };
    const auto mid = [&](int k) { return (at(k) + at(k + 1)) * 0.5f; };
    float t = 0;
    if (i == 0) {
        t = map[0] != 0 ? distance / map[0] : 1.0f;
    } else {
        const float span = map[static_cast<size_t>(i)] - map[static_cast<size_t>(i - 1)];
        // The share of this segment already covered. With a map of 10 and 25, a distance of 16
        // falls in segment 1 and gives 6 / 15 = 0.4. An empty segment counts as finished.
        t = span != 0 ? (distance - map[static_cast<size_t>(i - 1)]) / span : 1.0f;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // Inner joints lie midway between control points, so neighbouring segments meet with the same
    // direction. With five points the segments run from point 0 to mid(1), from mid(1) to mid(2),
    // and from mid(2) to point 4, pulled towards points 1, 2 and 3.
    const Vector3 p0 = i > 0 ? mid(i) : at(i);
    const Vector3 p1 = at(i + 1);
    const int last = static_cast<int>(points.size()) - 1;
    const Vector3 p2 = i + 2 == last ? at(i + 2) : mid(i + 1);
    // The control points are local to the platform, so the result is right for wherever the
    // platform stands at this call.
    return platform->transform().transformPoint(
        InfiniteRunnerStarterPackUtility::CalculateBezierPoint(p0, p1, p2, t));
}
