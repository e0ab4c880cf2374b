/*
 * Moves the pursuer behind the hero and plays its clips. A run begins with startGame, which takes
 * the current hero and opens the preview window; approach opens the second window, and gameOver
 * moves the pursuer to the catch spot. Both windows are start times compared with the game clock,
 * and update tests them each frame to choose between the hidden offset and the near one. The pause
 * event stops update and moves the windows on by the length of the pause. reset puts the pursuer
 * back at its spawn and drops that subscription, so startGame has to come again before the next
 * run.
 */
#include "runner/Player/ChaseController.h"

#include <algorithm>
#include <cmath>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "runner/Player/PlayerController.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Where the pursuer stands when it has caught the hero, in the hero's space, and its step there.
constexpr Vector3 CatchOffset{-0.1f, 0, -1.6f};
constexpr float CatchMoveSpeed = 1;

// Critically damped approach of target (the spring-damper closed form), velocity carried in vel.
Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& vel, float smoothTime, float dt) {
    // The floor keeps omega finite when the template gives a smoothing time of 0.
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (vel + change * omega) * dt;
    vel = (vel - temp * omega) * decay;
    Vector3 out = target + (change + temp) * decay;
    // Never past the target.
    if (Vector3::dot(target - current, out - target) > 0) {
        out = target;
        vel = Vector3::zero();
    }
    return out;
}

// Turns by at most maxDegrees: 90 degrees apart with a limit of 9 gives a slerp at 0.1. The
// tiny-angle test keeps the division away from zero.
Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Quaternion::angle(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    return Quaternion::slerp(from, to, maxDegrees / angle);
}

} // namespace

void ChaseController::awake() {
    instance = this;
}

void ChaseController::onDestroy() {
    unsubscribePause();
    // A pursuer that woke later may already have taken the slot, and its entry must survive this
    // one's end.
    if (instance == this) instance.reset();
}

void ChaseController::start() {
    anim = gameObject().getComponentInChildren<engine::Animation>();
    transform().setPositionAndRotation(spawnPosition, Quaternion::euler(spawnRotation));
    if (engine::GameObject* stick = Dozidezev_Stick.get()) stick->setActive(false);
    // The mask for the ground ray in update, which should meet only what can be stood on, not
    // obstacles or the hero.
    platformLayer = engine::LayerMask::getMask({"Platform", "PlatformJump", "Floor"});
}

void ChaseController::subscribePause() {
    GameManager* gm = GameManager::instance.get();
    // A token already held means the event is joined; joining again would lose the first token and
    // shift the windows twice on each resume.
    if (!gm || pauseToken != 0) return;
    pauseSource = gm;
    pauseToken = gm->onPauseGame.Add([self = engine::Handle<ChaseController>(this)](bool paused) {
        if (ChaseController* me = self.get()) me->gamePaused(paused);
    });
}

void ChaseController::unsubscribePause() {
    // The token belongs to the manager that issued it, so removal goes through the remembered
    // source and not through whichever manager is current. If that one is gone, only the token is
    // forgotten.
    if (GameManager* gm = pauseSource.get(); gm && pauseToken != 0) gm->onPauseGame.Remove(pauseToken);
    pauseToken = 0;
    pauseSource.reset();
}

void ChaseController::playClip(const std::string& name) {
    if (engine::Animation* clips = anim.get()) clips->play(name);
}

void ChaseController::startGame() {
    player = PlayerController::instance;
    gameActive = true;
    startTime = engine::Time::time();
    // Puts the end of the approach window at time 0, so it counts as closed. The value is also not
    // above 0, which update reads as "no approach yet in this run".
    approachTime = -visibleDuration;
    bGameOver = false;
    if (engine::GameObject* stick = Dozidezev_Stick.get()) stick->setActive(false);
    subscribePause();
}

void ChaseController::approach() {
    // Calling this again while the window is open restarts it at full length.
    approachTime = engine::Time::time();
}

bool ChaseController::isVisible() const {
    return engine::Time::time() < approachTime + visibleDuration;
}

void ChaseController::ResetApproachTime() {
    // Closes the approach window but opens the preview again from now, so the pursuer still shows
    // for previewDuration.
    approachTime = -visibleDuration;
    startTime = engine::Time::time();
}

void ChaseController::ApplyRunAnimation() {
    if (engine::GameObject* stick = Dozidezev_Stick.get()) stick->setActive(true);
    playClip(runAnimationName);
}

void ChaseController::Snooze() {
    playClip(snoozeAnim);
}

void ChaseController::gameOver(GameOverType, ObstacleObject*) {
    // Keeps the pursuer in view in update, whatever the windows say, until startGame or reset
    // clears it.
    bGameOver = true;
    AudioManager::PlayEffect(SoundEffects::Oldman_accident);
    playClip(attackAnimationName);
}

void ChaseController::reset() {
    transform().setPositionAndRotation(spawnPosition, Quaternion::euler(spawnRotation));
    gameActive = false;
    bGameOver = false;
    unsubscribePause();
}

void ChaseController::transitionHeight(float amount) {
    transform().setPosition(transform().position() - Vector3{0, amount, 0});
}

void ChaseController::gamePaused(bool paused) {
    // With visibleDuration 3, an approach at 10, a pause at 11 and a resume at 16, approachTime
    // becomes 15 and the window ends at 18: the 2 seconds left at the pause are still left.
    const float now = engine::Time::time();
    if (paused) {
        pauseTime = now;
        pausedNow = true;
    } else if (pausedNow) {
        // Game time runs on behind the pause menu: the windows open at the pause keep what they had left.
        const float pausedFor = now - pauseTime;
        if (pauseTime < approachTime + visibleDuration) approachTime += pausedFor;
        if (pauseTime < startTime + previewDuration) startTime += pausedFor;
        pausedNow = false;
    }
    if (engine::Animation* clips = anim.get()) clips->setEnabled(!paused);
    // Stops update for the pause. The resume still arrives, because it comes through the event and
    // not through the frame step.
    setEnabled(!paused);
}

void ChaseController::update() {
    GameManager* gm = GameManager::instance.get();
    PlayerController* hero = player.get();
    if (!gm || !gm->shouldPlayerRun || !hero) return;
    const float now = engine::Time::time();
    float step = moveSpeed;
    const engine::Transform& heroTransform = hero->transform();
    engine::Transform& self = transform();

    // A hero above a platform hides the pursuer even at the catch. Otherwise a window or the catch
    // shows it, and after an approach in this run it stays for as long as maxCollisions is not 0,
    // even once the window has run out.
    const bool inView = !hero->abovePlatform(false) &&
                        (now < approachTime + visibleDuration || now < startTime + previewDuration ||
                         (hero->maxCollisions != 0 && approachTime > 0) || bGameOver);
    Vector3 position = self.position();
    if (!inView) {
        const Vector3 target = heroTransform.transformPoint(hiddenDistance);
        // The limit is a squared distance, so gaps under 0.00001 units are left alone.
        if ((target - position).sqrMagnitude() >= 1e-10f)
            position = Vector3::moveTowards(position, target, step);
    } else {
        Vector3 target = heroTransform.transformPoint(visibleDistance);
        if (bGameOver) {
            target = heroTransform.transformPoint(CatchOffset);
            step = CatchMoveSpeed;
        }
        const float sqrDistance = (target - position).sqrMagnitude();
        if (sqrDistance >= 1e-10f) {
            // Squared as well: within about 0.7 units the pursuer eases in, and farther out it
            // moves by a fixed step per frame.
            if (sqrDistance < 0.5f) {
                Vector3 velocity;
                position = smoothDamp(position, target, velocity, smoothMoveTime, engine::Time::deltaTime());
            } else {
                position = Vector3::moveTowards(position, target, step);
            }
        }
        // The target is in the hero's space and rises with a jump. The ray sets the pursuer back
        // on the ground below it, starting above its position so that a surface level with its
        // feet is still hit. Without a hit the height stays as it was.
        if (hero->inAir()) {
            engine::RaycastHit hit;
            if (engine::Physics::raycast(position + Vector3::up(), Vector3::down(), hit, engine::Infinity,
                                         platformLayer))
                position.y = hit.point.y + visibleDistance.y;
        }
    }
    self.setPosition(position);

    // Only the hero's heading is copied, so the pursuer stays upright when the hero tilts.
    const Quaternion goal = Quaternion::euler(0, heroTransform.eulerAngles().y, 0);
    if (Quaternion::dot(goal, self.rotation()) <= 0.999999f)
        self.setRotation(rotateTowards(self.rotation(), goal, rotateSpeed));
}

void ChaseController::defineKind(engine::ComponentKinds& kinds) {
    // Binds the template's keys to the fields. The window times and flags are left out because
    // they are run state, set by the methods above.
    kinds.define<ChaseController>("ChaseController")
        .field("spawnPosition", &ChaseController::spawnPosition)
        .field("spawnRotation", &ChaseController::spawnRotation)
        .field("hiddenDistance", &ChaseController::hiddenDistance)
        .field("visibleDistance", &ChaseController::visibleDistance)
        .field("moveSpeed", &ChaseController::moveSpeed)
        .field("rotateSpeed", &ChaseController::rotateSpeed)
        .field("smoothMoveTime", &ChaseController::smoothMoveTime)
        .field("previewDuration", &ChaseController::previewDuration)
        .field("visibleDuration", &ChaseController::visibleDuration)
        .field("runAnimationName", &ChaseController::runAnimationName)
        .field("attackAnimationName", &ChaseController::attackAnimationName)
        .field("snoozeAnim", &ChaseController::snoozeAnim)
        .objectRef("Dozidezev_Stick", &ChaseController::Dozidezev_Stick);
}
