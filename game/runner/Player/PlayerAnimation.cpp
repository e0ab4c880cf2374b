/*
 * Drives the character through a state machine or through named clips, as useMecanim says; init()
 * looks up the one in use, and calls for the other meet an empty handle and do nothing. Bool,
 * float and trigger writes go through small setters that skip parameters the character lacks.
 * Lasting poses such as a slide are bools that a later call clears; one-off moves are triggers or
 * playOnce() pulses, whose entries in pulses_ are timed and cleared by pulseRoutine(). Pause
 * events are heard while the component is enabled and freeze the back end in use.
 */
#include "runner/Player/PlayerAnimation.h"

#include <algorithm>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

// Measured on the real-time clock, so a pulse still ends while game time is slowed or stopped.
constexpr float PulseSeconds = 0.1f;

// Gates the sounds alone: outside an active run the moves still animate, but silently.
bool runActive() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->gameActive;
}

} // namespace

// PlayerController::init() calls init() again later; that is harmless, since it just repeats the
// lookups and clip settings.
void PlayerAnimation::awake() {
    init();
    InitializeIndices();
}

void PlayerAnimation::onEnable() {
    subscribePause(true);
    showShadowPlanes();
}

void PlayerAnimation::onDisable() {
    subscribePause(false);
}

// After onDisable() this finds pauseSubscribed_ clear and does nothing.
void PlayerAnimation::onDestroy() {
    subscribePause(false);
}

// The flag keeps this to one subscription however often it is called. Without a game manager it
// stays clear, so the next enable tries again.
void PlayerAnimation::subscribePause(bool subscribe) {
    if (subscribe == pauseSubscribed_) return;
    if (subscribe) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        // The listener holds a handle, not a bare pointer, so an event that comes after this
        // component is gone finds nothing to call.
        engine::Handle<PlayerAnimation> self(this);
        pauseToken_ = gm->onPauseGame.Add([self](bool paused) {
            if (PlayerAnimation* a = self.get()) a->onPauseGame(paused);
        });
        // The token belongs to this manager's list, so removal must go to the same manager even if
        // another has become the instance since.
        pauseOwner_ = gm;
        pauseSubscribed_ = true;
    } else {
        if (GameManager* gm = pauseOwner_.get()) gm->onPauseGame.Remove(pauseToken_);
        pauseSubscribed_ = false;
    }
}

void PlayerAnimation::init() {
    if (useMecanim) {
        thisAnimator = gameObject().getComponent<engine::Animator>();
        return;
    }
    thisAnimation = gameObject().getComponent<engine::Animation>();
    engine::Animation* clips = thisAnimation.get();
    if (!clips) return;
    // Clips the character does not have are skipped, so one set of names serves characters with
    // fewer clips.
    const auto setUp = [clips](const std::string& name, engine::WrapMode wrap, int layer) {
        if (name.empty()) return;
        if (engine::AnimationState* s = clips->state(name)) {
            s->wrapMode = wrap;
            s->layer = layer;
        }
    };
    // Layers rise from the run (0) through moves (1) and endings (2) to idle (3). A new clip needs
    // its layer set here and its name added to the list in onPauseGame(), or it keeps playing
    // through a pause.
    setUp(runAnimationName, engine::WrapMode::Loop, 0);
    setUp(runRightStrafeAnimationName, engine::WrapMode::Once, 1);
    setUp(runLeftStrafeAnimationName, engine::WrapMode::Once, 1);
    for (const std::string* name :
         {&runJumpAnimationName1, &runJumpAnimationName2, &runSlideAnimationName1, &runSlideAnimationName2})
        setUp(*name, engine::WrapMode::ClampForever, 1);
    for (const std::string* name :
         {&backwardDeathAnimationName, &truckJumpAnimationName, &carCrashAnimationName})
        setUp(*name, engine::WrapMode::ClampForever, 2);
    setUp(idleAnimationName, engine::WrapMode::Loop, 3);
}

// Jump() and the stunts draw from these bags just when their count is above one; with a single
// variant they send a fixed number instead.
void PlayerAnimation::InitializeIndices() {
    lowStuntIndices.Initialize(lowStuntCount, 1);
    highStuntIndices.Initialize(highStuntCount, 1);
    jumpIndices.Initialize(jumpCount, 1);
}

// ---- parameters ----

void PlayerAnimation::setBool(std::string_view name, bool value) {
    if (engine::Animator* a = thisAnimator.get(); a && a->hasParameter(name)) a->setBool(name, value);
}

void PlayerAnimation::setFloat(std::string_view name, float value) {
    if (engine::Animator* a = thisAnimator.get(); a && a->hasParameter(name)) a->setFloat(name, value);
}

void PlayerAnimation::setTrigger(std::string_view name) {
    if (engine::Animator* a = thisAnimator.get(); a && a->hasParameter(name)) a->setTrigger(name);
}

// Has an effect in clip mode alone, as thisAnimation is not looked up for a state machine.
void PlayerAnimation::crossFade(std::string_view clip, float fadeLength) {
    if (engine::Animation* a = thisAnimation.get()) a->crossFade(clip, fadeLength, engine::PlayMode::StopAll);
}

// ---- moves ----

void PlayerAnimation::run() {
    // slide() and slideFromJump() leave their bools set, so clearing them here is what lets the
    // state machine leave the slide.
    if (useMecanim) {
        for (const std::string* name : {&runSlideAnimationName1, &runJumpAnimationName1,
                                        &runSlideAnimationName2, &runJumpAnimationName2})
            setBool(*name, false);
        return;
    }
    crossFade(runAnimationName, runTransitionTime);
}

void PlayerAnimation::Jump() {
    if (runActive()) AudioManager::PlayEffect(SoundEffects::Jump_Sound);
    // The variant goes in before the trigger, so the jump state starts with the right one. Jump
    // variants count from 0 and stunts from 1: a draw of 0 sends 0 here but 1 in the stunt
    // methods.
    setFloat(jumpVariation, jumpCount > 1 ? static_cast<float>(jumpIndices.GetNextShuffledValue()) : 0.0f);
    setTrigger(jumpTrigger);
}

void PlayerAnimation::JumpFromSlide() {
    Jump();
}

void PlayerAnimation::PerformHighStunt() {
    if (runActive()) AudioManager::PlayEffect(SoundEffects::Jump_Sound);
    // With one stunt the value is 1 without a draw; otherwise the draw is raised by one, so a draw
    // of 2 sends 3.
    setFloat(highStunt,
             highStuntCount > 1 ? static_cast<float>(highStuntIndices.GetNextShuffledValue() + 1) : 1.0f);
    setTrigger(highStuntTrigger);
}

void PlayerAnimation::PerformLowStunt() {
    if (runActive()) AudioManager::PlayEffect(SoundEffects::Jump_Sound);
    setFloat(lowStunt,
             lowStuntCount > 1 ? static_cast<float>(lowStuntIndices.GetNextShuffledValue() + 1) : 1.0f);
    setTrigger(lowStuntTrigger);
}

void PlayerAnimation::slide() {
    if (!useMecanim) {
        crossFade(runSlideAnimationName1, runTransitionTime);
        return;
    }
    if (runActive()) AudioManager::PlayEffect(SoundEffects::SlideSound);
    // A lasting bool rather than a pulse: the slide is held until run() clears it.
    setBool(runSlideAnimationName1, true);
}

void PlayerAnimation::slideFromJump() {
    if (!useMecanim) {
        crossFade(runSlideAnimationName1, runTransitionTime);
        return;
    }
    if (runActive()) AudioManager::PlayEffect(SoundEffects::SlideSound);
    // A slide begun in the air has its own bool, while clip mode uses the same clip for both
    // slides.
    setBool(runSlideAnimationName2, true);
}

// A strafe ends by itself, so the state machine gets a pulse and nobody has to clear the bool
// afterwards.
void PlayerAnimation::strafe(bool right) {
    const std::string& name = right ? runRightStrafeAnimationName : runLeftStrafeAnimationName;
    if (useMecanim)
        playOnce(name);
    else
        crossFade(name, 0.05f);
}

void PlayerAnimation::Flystrafe(bool right) {
    const std::string& name = right ? flyRightStrafeAnimationName : flyLeftStrafeAnimationName;
    if (useMecanim)
        playOnce(name);
    else
        crossFade(name, 0.05f);
}

void PlayerAnimation::fly(bool flying) {
    setBool("Fly", flying);
}

void PlayerAnimation::EnableHoverBoardMode(bool enable) {
    setBool("OnSkateBoard", enable);
}

// The state machine uses speed alone and clip mode uses t alone, so callers have to pass both.
// Playback is 1.1 at speed 13, 1.6 at speed 20 and reaches its cap of 2 at 25.6; speed 1 gives
// about 0.24.
void PlayerAnimation::setRunSpeed(float speed, float t) {
    if (useMecanim) {
        setFloat("Speed", speed);
        if (engine::Animator* a = thisAnimator.get())
            a->setSpeed(std::clamp((speed - 13) / 7 * 0.5f + 1.1f, 0.0f, 2.0f));
        return;
    }
    // t runs from slow to fast and is clamped: with slow 1, fast 2 and t 0.25 the clip plays at
    // 1.25.
    if (engine::Animation* clips = thisAnimation.get())
        if (engine::AnimationState* s = clips->state(runAnimationName))
            s->speed = slowRunSpeed + std::clamp(t, 0.0f, 1.0f) * (fastRunSpeed - slowRunSpeed);
}

void PlayerAnimation::reset() {
    if (useMecanim) {
        setFloat("Speed", 0);
        // The same playback rate that setRunSpeed() gives at speed 13.
        if (engine::Animator* a = thisAnimator.get()) a->setSpeed(1.1f);
        return;
    }
    if (engine::Animation* clips = thisAnimation.get())
        clips->play(idleAnimationName, engine::PlayMode::StopAll);
}

void PlayerAnimation::idle() {
    if (useMecanim) return;
    // Looks the clips up again if needed, so idling works even before init() has run.
    if (!thisAnimation) thisAnimation = gameObject().getComponent<engine::Animation>();
    if (engine::Animation* clips = thisAnimation.get()) {
        if (engine::AnimationState* s = clips->state(idleAnimationName)) s->wrapMode = engine::WrapMode::Loop;
        clips->play(idleAnimationName, engine::PlayMode::StopAll);
    }
}

void PlayerAnimation::ReturnToRunState() {
    playOnce(returnToRunState);
}

// ---- deaths and catch ----

void PlayerAnimation::PlayBackwardDeath() {
    // Zero speed stops the run and the hold bool stays set until DisableHoldOnCatch() or
    // MoveToIdleFromCatch() clears it. The pulse for this one name lasts until its state is
    // entered, not for a fixed time.
    setFloat("Speed", 0);
    setBool("HoldonCatch", true);
    playOnce(backwardDeathAnimationName);
}

void PlayerAnimation::PlayOnSpotDeath() {
    setFloat("Speed", 0);
    setBool("HoldonCatch", true);
    setTrigger("OnSpotDeath");
}

void PlayerAnimation::PlayCatchAnimation() {
    setBool("HoldonCatch", true);
}

void PlayerAnimation::DisableHoldOnCatch() {
    setBool("HoldonCatch", false);
}

// Drops the bool at once but leaves a pending pulse routine waiting; a later playOnce() sets the
// bool again.
void PlayerAnimation::DisableBackwardDeath() {
    setBool(backwardDeathAnimationName, false);
}

void PlayerAnimation::MoveToIdleFromCatch() {
    // The hold is released before the reset is triggered, so the catch pose cannot keep the
    // character from leaving it.
    setBool("HoldonCatch", false);
    setTrigger("Reset");
}

// ---- special sequences ----

void PlayerAnimation::TriggerRurarAttackSequence() {
    setTrigger("RurarAttack");
}

void PlayerAnimation::Deflect() {
    setTrigger(deflect1);
}

void PlayerAnimation::StartDovuvCrash() {
    setTrigger("DovuvCrash");
}

void PlayerAnimation::StartWickedAnimation() {
    // Cleared first, so a TurnFront() from an earlier sequence does not carry over into this one.
    setBool("bTurnFront", false);
    setTrigger(TurnToCameraAnimationName);
}

void PlayerAnimation::TurnFront() {
    setBool("bTurnFront", true);
}

void PlayerAnimation::PeepEntry() {
    startRoutine("DoPeepEntry", DoPeepEntry());
}

// The loop trigger follows the entry trigger by half a second.
engine::Routine PlayerAnimation::DoPeepEntry() {
    setTrigger("Peepentry");
    co_await engine::waitSeconds(0.5f);
    setTrigger("PeepLoop");
}

void PlayerAnimation::PeepExit() {
    playOnce("PeepExit");
}

// ---- shadow planes and the rest ----

void PlayerAnimation::showShadowPlanes() {
    // The planes show when the shader detail limit is below 300 and are hidden from 300 up. The
    // limit is read on enabling, so a later change shows at the next enable.
    DisablePlayerShadow(engine::Shader::globalMaximumLOD() < 300);
}

// True switches the plane renderers on and false switches them off. Direct children alone are
// searched, by "Plane" anywhere in the name.
void PlayerAnimation::DisablePlayerShadow(bool enable) {
    for (engine::Transform* child : transform().children())
        if (child->gameObject().name().find("Plane") != std::string::npos)
            if (engine::MeshRenderer* r = child->gameObject().getComponent<engine::MeshRenderer>())
                r->setEnabled(enable);
}

void PlayerAnimation::SetValue(std::string_view name, float value) {
    setFloat(name, value);
}

void PlayerAnimation::SetAnimationStateTo(std::string_view trigger) {
    setTrigger(trigger);
}

void PlayerAnimation::SetBikeMode(int mode) {
    if (engine::Animator* a = thisAnimator.get(); a && a->hasParameter("BikeMode"))
        a->setInteger("BikeMode", mode);
}

void PlayerAnimation::PlayTruckJump() {
    playOnce(truckJumpAnimationName);
}

void PlayerAnimation::PlayCarCrash() {
    setFloat("Speed", 0);
    playOnce(carCrashAnimationName);
}

// Reads the pulse's bool, not the state being played, so it turns false about 0.1 s after the last
// PlayCarCrash(), even if the crash is still on screen. In clip mode it is false.
bool PlayerAnimation::isCarCrashAnimPlaying() const {
    const engine::Animator* a = thisAnimator.get();
    return a && a->hasParameter(carCrashAnimationName) && a->getBool(carCrashAnimationName);
}

void PlayerAnimation::onPauseGame(bool paused) {
    // Resuming sets plain speed 1; the scaling for the run speed comes back with the next
    // setRunSpeed().
    const float speed = paused ? 0.0f : 1.0f;
    if (useMecanim) {
        if (engine::Animator* a = thisAnimator.get()) a->setSpeed(speed);
        return;
    }
    engine::Animation* clips = thisAnimation.get();
    if (!clips) return;
    for (const std::string* name :
         {&runAnimationName, &runJumpAnimationName1, &runJumpAnimationName2, &runSlideAnimationName1,
          &runSlideAnimationName2, &runRightStrafeAnimationName, &runLeftStrafeAnimationName,
          &flyAnimationName, &backwardDeathAnimationName, &idleAnimationName, &truckJumpAnimationName,
          &carCrashAnimationName})
        if (engine::AnimationState* s = clips->state(*name)) s->speed = speed;
}

// ---- pulses ----

void PlayerAnimation::playOnce(std::string_view name) {
    if (name.empty()) return;
    // Entries are not removed from the list, so an index stays good for as long as a routine holds
    // it.
    size_t index = pulses_.size();
    for (size_t i = 0; i < pulses_.size(); ++i)
        if (pulses_[i].name == name) {
            index = i;
            break;
        }
    if (index == pulses_.size()) {
        pulses_.emplace_back();
        pulses_.back().name = std::string(name);
    }
    Pulse& pulse = pulses_[index];
    // Both fields are written before the routine check, so a routine already waiting sees the new
    // deadline when it wakes.
    pulse.holdUntilState = name == backwardDeathAnimationName;
    pulse.until = engine::Time::realtimeAsDouble() + PulseSeconds;
    setBool(name, true);
    // A running routine is left to pick up the new deadline, so one name has at most one routine
    // at a time.
    if (!pulse.routine.running()) pulse.routine = startRoutine(pulseRoutine(index));
}

engine::Routine PlayerAnimation::pulseRoutine(size_t index) {
    for (;;) {
        // Read by index: the list may grow while this waits.
        if (pulses_[index].holdUntilState) {
            // The wait also ends if the animator is gone or the pulse is no longer a held one, so
            // the routine cannot hang on a state that will not come.
            const auto entered = [this, index] {
                const engine::Animator* a = thisAnimator.get();
                return !a || a->isInState(pulses_[index].name) || !pulses_[index].holdUntilState;
            };
            co_await engine::waitUntil(entered);
            if (!pulses_[index].holdUntilState) continue;
            break;
        }
        // A re-armed pulse sleeps again for what is left: set at 10.00 and again at 10.06, it
        // wakes at 10.10, finds 0.06 s left and clears the bool at 10.16.
        const double left = pulses_[index].until - engine::Time::realtimeAsDouble();
        if (left <= 0) break;
        co_await engine::waitRealSeconds(static_cast<float>(left));
    }
    setBool(pulses_[index].name, false);
}

// ---- template data ----

void PlayerAnimation::defineKind(engine::ComponentKinds& kinds) {
    // Values bound here can come from template data; parameter and clip names are not bound and
    // keep their defaults from the class.
    kinds.define<PlayerAnimation>("PlayerAnimation")
        .field("useMecanim", &PlayerAnimation::useMecanim)
        .field("runTransitionTime", &PlayerAnimation::runTransitionTime)
        .field("highStuntCount", &PlayerAnimation::highStuntCount)
        .field("lowStuntCount", &PlayerAnimation::lowStuntCount)
        .field("jumpCount", &PlayerAnimation::jumpCount)
        .field("slowRunSpeed", &PlayerAnimation::slowRunSpeed)
        .field("fastRunSpeed", &PlayerAnimation::fastRunSpeed);
}
