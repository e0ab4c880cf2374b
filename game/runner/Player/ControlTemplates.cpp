/*
 * Turns one JSON text into four checked templates and builds the scene's input and weapon objects
 * from them. FromText accepts the text as a whole or not at all: each entry passes its own check
 * before its template is made, and the first failure drops the set. Current keeps the outcome in a
 * module of the running runtime, and BuildScene works from that shared result, falling back to a
 * plain input controller when there is no input template.
 */
#include "runner/Player/ControlTemplates.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "runner/Player/InputController.h"
#include "runner/Player/ProjectileManager.h"
#include "runner/Player/SwipeControl.h"
#include "runner/Player/WeaponHandler.h"
#include "world/WorldJson.h"

using engine::TemplateError;
using engine::TemplateJson;

namespace {

struct ControlsModule : engine::RuntimeModule {
    explicit ControlsModule(engine::Runtime&) {}
    // Null until Current first runs. After that it is set even if the file was bad, so null means
    // "not tried yet" and not "failed".
    std::shared_ptr<const ControlTemplates> templates;
};

const TemplateJson& componentOf(const TemplateJson& node, std::string_view kind) {
    if (const TemplateJson* c = engine::findTemplateComponent(node, kind)) return *c;
    // The message has no subject because read puts the entry's key in front, giving for example
    // "weapons has no WeaponHandler".
    throw TemplateError("has no " + std::string(kind));
}

template <class T> T valueOf(const TemplateJson& component, std::string_view key) {
    // Starts from T{}, so numbers begin at 0, a value that the checks on required positive numbers
    // refuse.
    T out{};
    engine::readTemplateMember(component, key, out);
    return out;
}

bool hasCollider(const TemplateJson& node) {
    for (const char* kind : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
        if (engine::findTemplateComponent(node, kind)) return true;
    return false;
}

std::shared_ptr<const engine::Template> read(const TemplateJson& json, const char* key,
                                             void (*check)(const TemplateJson&)) {
    if (!json.contains(key)) throw TemplateError(std::string("there is no ") + key);
    const TemplateJson& node = json[key];
    try {
        // The check runs on the raw JSON, so a bad entry is refused before a template is made from
        // it.
        check(node);
        return std::make_shared<engine::Template>(engine::Template::fromJson(node));
    } catch (const TemplateError& e) {
        throw TemplateError(std::string(key) + " " + e.what());
    }
}

void checkInput(const TemplateJson& node) {
    const TemplateJson& input = componentOf(node, "InputController");
    const float right = valueOf<float>(input, "accelerometerRightSlotValue");
    const float sensitivity = valueOf<float>(input, "accelerometerSensitivity");
    // InputController::checkSlotPosition returns to the centre at the right slot value less the
    // sensitivity. If the two were equal that limit would be 0, and a level device could not bring
    // the hero back from a side slot. The negated comparisons also refuse NaN.
    if (!(right > 0) || !(sensitivity >= 0) || sensitivity >= right)
        throw TemplateError("InputController: the tilt needs 0 <= accelerometerSensitivity < "
                            "accelerometerRightSlotValue");
}

void checkWeapons(const TemplateJson& node) {
    if (valueOf<int>(componentOf(node, "WeaponHandler"), "_NoOfThrowableObjects") < 1)
        throw TemplateError("WeaponHandler: _NoOfThrowableObjects must be 1 or more");
}

void checkThrowable(const TemplateJson& node) {
    if (!(valueOf<float>(componentOf(node, "ThrowableObject"), "thrust") > 0))
        throw TemplateError("ThrowableObject: thrust must be above 0");
    if (!hasCollider(node)) throw TemplateError("has no collider to meet an obstacle with");
    // Starts as true, so a template passes only if it says outright that it is inactive.
    bool active = true;
    engine::readTemplateMember(node, "active", active);
    if (active) throw TemplateError("must wait inactive in its pool (\"active\": false)");
}

void checkProjectile(const TemplateJson& node) {
    const TemplateJson& projectile = componentOf(node, "ProjectileObject");
    if (!(valueOf<float>(projectile, "speed") > 0) || !(valueOf<float>(projectile, "destroyDistance") > 0))
        throw TemplateError("ProjectileObject: speed and destroyDistance must be above 0");
    if (!hasCollider(node)) throw TemplateError("has no collider to meet an obstacle with");
}

} // namespace

void ControlTemplates::DefineKinds() {
    auto& kinds = engine::ComponentKinds::instance();
    // InputController stands for the whole group: it is registered first, and finding it skips all
    // four. A kind added here must not be registered as InputController anywhere else first, or
    // the rest would be left out.
    if (kinds.find("InputController")) return;
    InputController::defineKind(kinds);
    SwipeControl::defineKind(kinds);
    WeaponHandler::defineKind(kinds);
    ProjectileManager::defineKind(kinds);
}

std::optional<ControlTemplates> ControlTemplates::FromText(std::string_view text, std::string_view source) {
    // The kinds are registered before any template is read, so a caller may use FromText without
    // setting anything up.
    DefineKinds();
    const std::string what = "ControlTemplates: " + std::string(source);
    const auto json = WorldJson::Parse(text, what);
    if (!json) return std::nullopt;
    // Filled locally and returned only when all four reads succeed, so a caller never gets a
    // partly filled set.
    ControlTemplates out;
    try {
        engine::requireOnlyKeys(*json, {"input", "weapons", "throwable", "projectile"});
        out.input = read(*json, "input", checkInput);
        out.weapons = read(*json, "weapons", checkWeapons);
        out.throwable = read(*json, "throwable", checkThrowable);
        out.projectile = read(*json, "projectile", checkProjectile);
    } catch (const TemplateError& e) {
        engine::Log::error(what + " is not used: " + e.what());
        return std::nullopt;
    }
    return out;
}

std::shared_ptr<const ControlTemplates> ControlTemplates::Current() {
    auto& module = engine::Runtime::current().module<ControlsModule>();
    if (module.templates) return module.templates;
    std::optional<ControlTemplates> read;
    if (auto text = engine::Resources::loadText(FileName))
        read = FromText(*text, FileName);
    else
        engine::Log::error("ControlTemplates: " + std::string(FileName) + " is missing from the data folder");
    // A failure is stored as an empty set. Later calls then return at once, and the file is
    // neither read nor logged again in this runtime.
    module.templates = std::make_shared<const ControlTemplates>(read ? std::move(*read) : ControlTemplates{});
    return module.templates;
}

void ControlTemplates::BuildScene(GameManager* game) {
    const std::shared_ptr<const ControlTemplates> controls = Current();
    if (controls->input)
        engine::instantiate(*controls->input, nullptr, false);
    else
        engine::GameObject::create("InputController").addComponent<InputController>();
    // The handler needs the throwable to fill its pool, so one without the other builds no weapon.
    // WeaponObject is then not set here, and InputController tests it before a tap throws.
    if (!controls->weapons || !controls->throwable) return;
    engine::GameObject& weapons = engine::instantiate(*controls->weapons, nullptr, false);
    if (WeaponHandler* handler = weapons.getComponent<WeaponHandler>())
        handler->_Prefab = controls->throwable;
    if (game) game->WeaponObject = &weapons;
}
