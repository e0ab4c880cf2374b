/*
 * Switches two particle systems and the objects that hold them together, and defines how a
 * template fills both members from paths. The path is read when the template value is parsed and
 * looked up again for each copy, so a box refers to the systems inside its own copy.
 */
#include "runner/Boss/SafeBoxVFXController.h"

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/render/ParticleSystem.h"

namespace {

using Member = engine::Handle<engine::ParticleSystem> SafeBoxVFXController::*;

// A system by the path of its object in the same copy; a path without one leaves the member empty.
std::function<void(SafeBoxVFXController&, const engine::TemplateCopy&)>
systemAt(const engine::TemplateJson& j, Member member) {
    std::string path;
    engine::readTemplateValue(j, path);
    // Member and path are captured by value because the function runs after systemAt has returned.
    return [member, path](SafeBoxVFXController& box, const engine::TemplateCopy& copy) {
        engine::GameObject* object = copy.find(path);
        box.*member = object ? object->getComponent<engine::ParticleSystem>() : nullptr;
    };
}

} // namespace

void SafeBoxVFXController::EnableVFX(bool i) {
    for (engine::ParticleSystem* system : {stars.get(), rays.get()}) {
        // Either system may be empty; the other is still switched.
        if (!system) continue;
        // The object is shown before play, so the system starts on an active object.
        system->gameObject().setActive(i);
        if (i)
            system->play();
        else
            system->stop();
    }
}

void SafeBoxVFXController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<SafeBoxVFXController>("SafeBoxVFXController")
        .custom("stars",
                [](const engine::TemplateJson& j) { return systemAt(j, &SafeBoxVFXController::stars); })
        .custom("rays",
                [](const engine::TemplateJson& j) { return systemAt(j, &SafeBoxVFXController::rays); });
}
