/*
 * Keeps one process-wide list of component handles: a component is listed once however often it
 * claims, one release undoes that, and entries whose component is gone are purged on release and
 * on query.
 */
#include "engine/ui/BackKey.h"

#include <algorithm>

namespace engine::ui {

std::vector<Handle<Component>>& BackKey::claims() {
    static std::vector<Handle<Component>> list;
    return list;
}

void BackKey::claim(Component& owner) {
    auto& list = claims();
    if (std::find(list.begin(), list.end(), &owner) == list.end()) list.emplace_back(&owner);
}

void BackKey::release(Component& owner) {
    auto& list = claims();
    std::erase_if(list, [&](const Handle<Component>& h) { return !h || h.get() == &owner; });
}

bool BackKey::claimed() {
    auto& list = claims();
    std::erase_if(list, [](const Handle<Component>& h) { return !h; });
    return !list.empty();
}

} // namespace engine::ui
