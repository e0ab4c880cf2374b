#include "runner/Player/PlayerAnimation.h"

void PlayerAnimation::awake() {}
void PlayerAnimation::onEnable() {}
void PlayerAnimation::onDisable() {}
void PlayerAnimation::onDestroy() {}
void PlayerAnimation::init() {}
void PlayerAnimation::InitializeIndices() {}
void PlayerAnimation::run() {}
void PlayerAnimation::Jump() {}
void PlayerAnimation::JumpFromSlide() {}
void PlayerAnimation::PerformHighStunt() {}
void PlayerAnimation::PerformLowStunt() {}
void PlayerAnimation::slide() {}
void PlayerAnimation::slideFromJump() {}
void PlayerAnimation::strafe(bool) {}
void PlayerAnimation::Flystrafe(bool) {}
void PlayerAnimation::fly(bool) {}
void PlayerAnimation::EnableHoverBoardMode(bool) {}
void PlayerAnimation::setRunSpeed(float, float) {}
void PlayerAnimation::reset() {}
void PlayerAnimation::idle() {}
void PlayerAnimation::ReturnToRunState() {}
void PlayerAnimation::PlayBackwardDeath() {}
void PlayerAnimation::PlayOnSpotDeath() {}
void PlayerAnimation::PlayCatchAnimation() {}
void PlayerAnimation::DisableHoldOnCatch() {}
void PlayerAnimation::DisableBackwardDeath() {}
void PlayerAnimation::MoveToIdleFromCatch() {}
void PlayerAnimation::TriggerRurarAttackSequence() {}
void PlayerAnimation::Deflect() {}
void PlayerAnimation::StartDovuvCrash() {}
void PlayerAnimation::StartWickedAnimation() {}
void PlayerAnimation::TurnFront() {}
void PlayerAnimation::PeepEntry() {}
void PlayerAnimation::PeepExit() {}
void PlayerAnimation::DisablePlayerShadow(bool) {}
void PlayerAnimation::SetValue(std::string_view, float) {}
void PlayerAnimation::SetAnimationStateTo(std::string_view) {}
void PlayerAnimation::SetBikeMode(int) {}
void PlayerAnimation::PlayTruckJump() {}
void PlayerAnimation::PlayCarCrash() {}
bool PlayerAnimation::isCarCrashAnimPlaying() const { return false; }
void PlayerAnimation::onPauseGame(bool) {}
void PlayerAnimation::playOnce(std::string_view) {}
void PlayerAnimation::defineKind(engine::ComponentKinds&) {}
engine::Routine PlayerAnimation::pulseRoutine(size_t) { co_return; }
engine::Routine PlayerAnimation::DoPeepEntry() { co_return; }
void PlayerAnimation::subscribePause(bool) {}
void PlayerAnimation::showShadowPlanes() {}
void PlayerAnimation::setBool(std::string_view, bool) {}
void PlayerAnimation::setFloat(std::string_view, float) {}
void PlayerAnimation::setTrigger(std::string_view) {}
void PlayerAnimation::crossFade(std::string_view, float) {}
