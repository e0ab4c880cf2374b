#pragma once
// The device back key for screens above the interface (their own canvases): while one of them
// claims the key, the interface's back handler does not hear it, so one press does one thing.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {

class BackKey {
public:
    static void claim(Component& owner);
    static void release(Component& owner);
    // Claimed by a component that still exists.
    static bool claimed();

private:
    static std::vector<Handle<Component>>& claims();
};

} // namespace engine::ui
