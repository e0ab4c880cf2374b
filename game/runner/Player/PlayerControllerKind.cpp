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
    // T appears only in the return type, so callers have to name it, as in
    // componentAt<engine::Animator>(copy, path).
    engine::GameObject* object = copy.find(path);
    // The lookup can come back null for a path the copy lacks, so the object is tested before its
    // component is asked for.
    return object ? object->getComponent<T>() : nullptr;
}

// Binds one handle member to a path in two steps. The outer function reads the path from the JSON;
// the function it returns looks that path up in a given copy and stores the result in that copy's
// hero. A handle can't be settled in the first step, because the object it points to belongs to a
// particular copy.
template <class T>
std::function<std::function<void(PlayerController&, const TemplateCopy&)>(const TemplateJson&)>
componentRef(engine::Handle<T> PlayerController::*member) {
    // Both lambdas capture by value, since they run after componentRef has returned and its
    // parameter is gone.
    return [member](const TemplateJson& j) {
        std::string path;
        engine::readTemplateValue(j, path);
        return [member, path](PlayerController& c, const TemplateCopy& copy) {
            // The handle is assigned even when nothing was found, so a bad path leaves it null
            // without an error, and code using these handles has to test them first.
            c.*member = componentAt<T>(copy, path);
        };
    };
}

// A list of special models' visuals: per model its catalogue name, its kind, and the paths of its
// object and effect in the same copy (either may be left out).
std::function<std::function<void(PlayerController&, const TemplateCopy&)>(const TemplateJson&)>
specialRefs(std::vector<SpecialPowerUpsRefData> PlayerController::*member, SpecialPowerUpTypes kind) {
    return [member, kind](const TemplateJson& j) {
        // Holds paths only, as read from the JSON; they become handles once a copy is at hand.
        struct Entry {
            std::string name, object, vfx;
        };
        // A wrong shape throws while the JSON is being read, before a hero has been changed,
        // because only the returned function writes to a controller.
        if (!j.is_array()) throw engine::TemplateError("expected a list of models");
        std::vector<Entry> entries;
        for (const TemplateJson& item : j) {
            if (!item.is_object()) throw engine::TemplateError("a model is an object");
            Entry e;
            // Members may come in any order and may be left out, which leaves their string empty.
            // Key matching is exact: "linkedVfx" is not "linkedVFX" and throws, so a misspelling
            // can't pass for a model without an effect.
            for (const auto& [key, value] : item.items()) {
                if (key == "name")
                    engine::readTemplateValue(value, e.name);
                else if (key == "linkedGameObject")
                    engine::readTemplateValue(value, e.object);
                else if (key == "linkedVFX")
                    engine::readTemplateValue(value, e.vfx);
                else
                    throw engine::TemplateError("unknown model member \"" + key + "\"");
            }
            // Order is kept from the JSON to the hero's list, which is indexed like the catalogue;
            // reordering the models in a template changes which index each one answers to.
            entries.push_back(std::move(e));
        }
        // Owns its copy of the entries and only reads them, so it can be applied to one copy after
        // another, each time finding that copy's own objects.
        return [member, kind, entries](PlayerController& c, const TemplateCopy& copy) {
            auto& refs = c.*member;
            // Replaces the list instead of adding to it: applying three models twice leaves three,
            // not six.
            refs.clear();
            for (const Entry& e : entries) {
                SpecialPowerUpsRefData ref;
                ref.name = e.name;
                // The kind comes from the registration in defineKind, not from the template; a
                // model that tries to state its own kind is refused as an unknown member.
                ref.specialPowerUpType = kind;
                // An empty path means the model has no such visual, so the lookup is skipped and
                // the handle keeps its default.
                if (!e.object.empty()) ref.linkedGameObject = copy.find(e.object);
                if (!e.vfx.empty()) ref.linkedVFX = copy.find(e.vfx);
                // Added even when neither visual was given or found. If the second of three models
                // has none, the third still sits at index 2.
                refs.push_back(std::move(ref));
            }
        };
    };
}

} // namespace

// Ties template keys to members. The key strings are the template format: a member can be renamed
// freely, but changing its string breaks templates that use it. Members without an entry, such as
// minForwardSpeed, COLLIDER_CENETR_NORMAL or wingsFlyLeft, can't be set through this table.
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
        .custom("hoverBoardRefs",
                specialRefs(&PlayerController::hoverBoardRefs, SpecialPowerUpTypes::HoverBoard))
        .custom("headStartRefs",
                specialRefs(&PlayerController::headStartRefs, SpecialPowerUpTypes::HeadStart))
        .custom("megaHeadStartRefs",
                specialRefs(&PlayerController::megaHeadStartRefs, SpecialPowerUpTypes::MegaHeadStart))
        .custom("particleSystemsForVFX", [](const TemplateJson& j) {
            // Read once as plain paths, then looked up for each copy, as componentRef does for a
            // single handle.
            std::vector<std::string> paths;
            engine::readTemplateValue(j, paths);
            return [paths](PlayerController& c, const TemplateCopy& copy) {
                c.particleSystemsForVFX.clear();
                // A path with no particle system still takes a slot, as a null handle. With five
                // paths and the second not found, index 1 is null and the transition flash stays
                // at entry 4. A shorter list has no entry 4 at all, so readers must check the size
                // as well as the handle.
                for (const std::string& p : paths)
                    c.particleSystemsForVFX.emplace_back(componentAt<engine::ParticleSystem>(copy, p));
            };
        });
}
