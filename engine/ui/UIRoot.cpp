/*
 * Keeps the named state lines and the back key handler of an interface, and finds and presses
 * objects by name. On each update an Escape press that is not claimed goes to pressBack, which
 * callers can also use directly. pressButton passes whatever findObject returns on to press.
 */
#include "engine/ui/UIRoot.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/UIDump.h"

namespace engine::ui {

// Replaces an existing value in place, so its line keeps its position; a key that is cleared and
// set again moves to the end.
void UIRoot::setState(std::string_view key, std::string value) {
    for (auto& [k, v] : states_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    states_.emplace_back(std::string(key), std::move(value));
}

// An unset key and one set to empty text give the same result.
std::string UIRoot::state(std::string_view key) const {
    for (const auto& [k, v] : states_)
        if (k == key) return v;
    return {};
}

void UIRoot::clearState(std::string_view key) {
    std::erase_if(states_, [&](const auto& kv) { return kv.first == key; });
}

// True means that a handler was set, even if it threw. Exceptions are logged and stopped here, so
// they do not escape into update.
bool UIRoot::pressBack() {
    if (!back_) return false;
    try {
        back_();
    } catch (const std::exception& e) {
        Log::error(std::string("ui: back key handler failed: ") + e.what());
    } catch (...) {
        Log::error("ui: back key handler failed");
    }
    return true;
}

namespace {

// Searches depth first in child order. The first inactive match is kept in anyMatch as a fallback,
// and the search goes on past it.
GameObject* findActiveFirst(const Transform& t, std::string_view name, GameObject*& anyMatch) {
    for (Transform* child : t.children()) {
        GameObject& go = child->gameObject();
        if (go.name() == name) {
            if (go.activeInHierarchy()) return &go;
            if (!anyMatch) anyMatch = &go;
        }
        if (GameObject* found = findActiveFirst(*child, name, anyMatch)) return found;
    }
    return nullptr;
}

} // namespace

GameObject* UIRoot::findObject(std::string_view path) const {
    if (Transform* t = transform().find(path)) return &t->gameObject();
    if (path.find('/') != std::string_view::npos) return nullptr;
    GameObject* any = nullptr;
    if (GameObject* active = findActiveFirst(transform(), path, any)) return active;
    return any;
}

PressResult UIRoot::pressButton(std::string_view path) {
    PressResult result = press(findObject(path));
    if (result != PressResult::Pressed)
        Log::warning("ui: press " + std::string(path) + " refused: " + toString(result));
    return result;
}

std::string UIRoot::dump() const {
    return dumpTree(gameObject());
}

nlohmann::ordered_json UIRoot::dumpJson() const {
    return ui::dumpJson(gameObject());
}

// Also gives null when no runtime is current.
UIRoot* UIRoot::find() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->findObjectOfType<UIRoot>() : nullptr;
}

void UIRoot::update() {
    if (Input::getKeyDown(KeyCode::Escape) && !BackKey::claimed()) pressBack();
}

} // namespace engine::ui
