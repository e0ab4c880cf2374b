#include "runner/Player/PlayerController.h"

#include "engine/GameObject.h"
#include "runner/Player/CameraController.h"

void PlayerController::awake() {
    instance = this;
}

void PlayerController::onEnable() {}

void PlayerController::onDestroy() {
    if (instance == this) instance.reset();
}

void PlayerController::update() {}
void PlayerController::lateUpdate() {}
void PlayerController::init() {}
void PlayerController::reset() {}
void PlayerController::startGame() { setEnabled(true); }
void PlayerController::SetStartUpPositionAndRotation() {}
void PlayerController::RegisterPauseEvent() {}
void PlayerController::RemoveReferance() {}
void PlayerController::gamePaused(bool) {}
void PlayerController::jump(bool) {}
void PlayerController::AutoJump(bool, float, AutoJumperType) {}
void PlayerController::slide() {}
void PlayerController::stopSlide(bool) {}
void PlayerController::changeSlots(bool) {}
void PlayerController::changeSlots(SlotPosition, bool) {}
bool PlayerController::turn(bool, bool) { return false; }
bool PlayerController::abovePlatform(bool) const { return false; }
float PlayerController::GetPlatformHeight() const { return -1; }
void PlayerController::obstacleCollision(engine::Transform&, engine::Vector3) {}
bool PlayerController::stumbleOnCollision(engine::Vector3, const std::string&) { return false; }

void PlayerController::transitionHeight(float amount) {
    const engine::Vector3 down{0, amount, 0};
    transform().setPosition(transform().position() - down);
    if (CameraController* camera = CameraController::instance.get())
        camera->transform().setPosition(camera->transform().position() - down);
}

void PlayerController::coinCollected() {}
void PlayerController::attack() {}
void PlayerController::DeActivatePlayerBlink(int) {}
void PlayerController::EnableDisablePlayer(bool) {}
void PlayerController::SetForwardSpeed() {}
void PlayerController::checkForCurvedPlatform() {}
engine::Vector3 PlayerController::getCurvePoint(float, bool) { return {}; }
void PlayerController::updateTargetPosition(float) {}
void PlayerController::Run() {}
void PlayerController::SetPlayerRunAnimation() {}
void PlayerController::StartIdleAnim() {}
void PlayerController::PlayCatchAnimation() {}
void PlayerController::StartDovuvCrash() {}
void PlayerController::PeepEntry() {}
void PlayerController::PeepExit() {}
void PlayerController::activatePowerUp(PowerUpTypes, bool) {}
void PlayerController::ResetFly() {}
void PlayerController::RemoveCoinsFromSolvani() {}
void PlayerController::defineKind(engine::ComponentKinds&) {}
engine::Routine PlayerController::doSlide() { co_return; }
engine::Routine PlayerController::stumble() { co_return; }
bool PlayerController::powerUpActive(PowerUpTypes) const { return false; }
bool PlayerController::protectiveOrBoostActive() const { return false; }
void PlayerController::setStandingCapsule() {}
void PlayerController::setSlidingCapsule() {}
void PlayerController::takePlatform(PlatformObject*) {}
float PlayerController::yawDegrees(engine::Quaternion) const { return 0; }
