// The hero's values as its object template writes them.
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/Player/PlayerController.h"

namespace {

using engine::TemplateCopy;
using engine::TemplateJson;

// A component of the object at a path of the same copy; null when either is missing.
template <class T> T* componentAt(const TemplateCopy& copy, const std::string& path) {
    engine::GameObject* object = copy.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

template <class T>
std::function<std::function<void(PlayerController&, const TemplateCopy&)>(const TemplateJson&)>
componentRef(engine::Handle<T> PlayerController::*member) {
    return [member](const TemplateJson& j) {
        std::string path;
        engine::readTemplateValue(j, path);
        return [member, path](PlayerController& c, const TemplateCopy& copy) {
            c.*member = componentAt<T>(copy, path);
        };
    };
}

} // namespace

void PlayerController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<PlayerController>("PlayerController")
        .field("jumpHeight", &PlayerController::jumpHeight)
        .field("gravity", &PlayerController::gravity)
        .field("jumpForce", &PlayerController::jumpForce)
        .field("jumpDownwardForce", &PlayerController::jumpDownwardForce)
        .field("slideDuration", &PlayerController::slideDuration)
        .field("stumbleDuration", &PlayerController::stumbleDuration)
        .field("stumbleSpeedDecrement", &PlayerController::stumbleSpeedDecrement)
        .field("maxCollisions", &PlayerController::maxCollisions)
        .field("attackType", &PlayerController::attackType)
        .field("closeAttackDistance", &PlayerController::closeAttackDistance)
        .field("farAttackDistance", &PlayerController::farAttackDistance)
        .field("autoJump", &PlayerController::autoJump)
        .field("forwardSpeeds", &PlayerController::forwardSpeeds)
        .field("powerUpBoostSpeedIncrease", &PlayerController::powerUpBoostSpeedIncrease)
        .field("powerUpHeadStartSpeedIncrease", &PlayerController::powerUpHeadStartSpeedIncrease)
        .field("powerUpMegaHeadStartSpeedIncrease", &PlayerController::powerUpMegaHeadStartSpeedIncrease)
        .field("flyingSpeed", &PlayerController::flyingSpeed)
        .field("rurarAttackmodeSpeed", &PlayerController::rurarAttackmodeSpeed)
        .field("slowDownSpeed", &PlayerController::slowDownSpeed)
        .field("restrictTurns", &PlayerController::restrictTurns)
        .field("restrictTurnsToTurnTrigger", &PlayerController::restrictTurnsToTurnTrigger)
        .field("autoTurn", &PlayerController::autoTurn)
        .field("turnGracePeriod", &PlayerController::turnGracePeriod)
        .field("simultaneousTurnPreventionTime", &PlayerController::simultaneousTurnPreventionTime)
        .field("slowRotationSpeed", &PlayerController::slowRotationSpeed)
        .field("fastRotationSpeed", &PlayerController::fastRotationSpeed)
        .field("characterStrafeDamping", &PlayerController::characterStrafeDamping)
        .field("downCastOrigin", &PlayerController::downCastOrigin)
        .field("forwardCastOrigin", &PlayerController::forwardCastOrigin)
        .field("hitMargin", &PlayerController::hitMargin)
        .field("rocketFallSpeed", &PlayerController::rocketFallSpeed)
        .field("minHeightForSlide", &PlayerController::minHeightForSlide)
        .field("hoverBoardJumpOffset", &PlayerController::hoverBoardJumpOffset)
        .field("Blink_Frequency", &PlayerController::Blink_Frequency)
        .field("Blink_Time", &PlayerController::Blink_Time)
        .field("Vertical_Position", &PlayerController::Vertical_Position)
        .field("ElevatedHeight", &PlayerController::ElevatedHeight)
        .field("Solvani_AscendSpeed", &PlayerController::Solvani_AscendSpeed)
        .objectRef("internalMeshObject", &PlayerController::internalMeshObject)
        .objectRef("coinMagnetTrigger", &PlayerController::coinMagnetTrigger)
        .objectRef("_WingsObj", &PlayerController::_WingsObj)
        .objectRef("_HoverBoard", &PlayerController::_HoverBoard)
        .objectRefs("powerUpEffectsList", &PlayerController::powerUpEffectsList)
        .custom("coinCollectionParticleSystem", componentRef(&PlayerController::coinCollectionParticleSystem))
        .custom("onSlideParticleSystem", componentRef(&PlayerController::onSlideParticleSystem))
        .custom("collisionParticleSystem", componentRef(&PlayerController::collisionParticleSystem))
        .custom("groundCollisionParticleSystem",
                componentRef(&PlayerController::groundCollisionParticleSystem))
        .custom("doubleCoinParticleSystem", componentRef(&PlayerController::doubleCoinParticleSystem))
        .custom("invinciblityParticleSystem", componentRef(&PlayerController::invinciblityParticleSystem))
        .custom("slashEffect", componentRef(&PlayerController::slashEffect))
        .custom("wingsAnimation", componentRef(&PlayerController::wingsAnimation))
        .custom("particleSystemsForVFX", [](const TemplateJson& j) {
            std::vector<std::string> paths;
            engine::readTemplateValue(j, paths);
            return [paths](PlayerController& c, const TemplateCopy& copy) {
                c.particleSystemsForVFX.clear();
                for (const std::string& p : paths)
                    c.particleSystemsForVFX.emplace_back(componentAt<engine::ParticleSystem>(copy, p));
            };
        });
}
