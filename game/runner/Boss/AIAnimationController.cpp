/*
 * Turns an opponent's moves into animator triggers and freezes its animation while the game is
 * paused. The move methods all pass through Trigger, which needs the animator found in awake; the
 * pause subscription lasts from start to onDestroy.
 */
#include "runner/Boss/AIAnimationController.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"

void AIAnimationController::awake() {
    animator = gameObject().getComponent<engine::Animator>();
}

void AIAnimationController::start() {
    if (GameManager* gm = GameManager::instance.get()) {
        // The handler captures this, so the token is kept for onDestroy to remove it before the
        // object goes.
        pauseToken_ = gm->onPauseGame.Add([this](bool paused) { GamePaused(paused); });
        subscribed_ = true;
    }
}

void AIAnimationController::onDestroy() {
    if (!subscribed_) return;
    if (GameManager* gm = GameManager::instance.get()) gm->onPauseGame.Remove(pauseToken_);
    subscribed_ = false;
}

void AIAnimationController::Strafe(bool right) {
    Trigger(right ? "RightStrafe" : "LeftStrafe");
}

void AIAnimationController::Jump() {
    // Picks one of two jump animations at random for variety; draws up to and including 50 give
    // Jump2.
    Trigger(engine::Random::range(0, 100) <= 50 ? "Jump2" : "Jump1");
}

void AIAnimationController::TriggerRun() {
    Trigger("Run");
}

void AIAnimationController::TriggerSlide() {
    Trigger("Slide");
}

void AIAnimationController::Trigger(std::string_view trigger) {
    // An opponent without a state machine still runs; it just shows nothing.
    if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

void AIAnimationController::GamePaused(bool paused) {
    // Speed 0 holds the current pose, and 1 resumes from it without restarting the state.
    if (engine::Animator* a = animator.get()) a->setSpeed(paused ? 0.f : 1.f);
}

// Built once on first call and shared by reference. It holds more names than the move methods here
// fire, and a trigger newly fired by them belongs in it too.
const std::vector<std::string>& AIAnimationController::FiredTriggers() {
    static const std::vector<std::string> list = {
        "RightStrafe",  "LeftStrafe", "Jump1",   "Jump2",   "BossFightInstance",
        "BattleMode",   "FlyAway",    "Revive",  "Run",     "Dead",
        "TurnToCamera", "TurnBack",   "Attack1", "Damaged", "Slide"};
    return list;
}
