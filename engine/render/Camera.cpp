/*
 * Finds cameras by walking the current runtime's components on each call, so results follow the
 * tags and enabled states of the moment and no list has to be kept up to date.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"

namespace engine {

Camera* Camera::main() {
    Camera* found = nullptr;
    Runtime::current().forEachComponent([&](Component& c) {
        // Testing found first keeps the earliest match while the walk runs on.
        if (found || !c.isActiveAndEnabled() || c.isBeingDestroyed()) return;
        if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->gameObject().compareTag("MainCamera"))
            found = cam;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Runtime::current().forEachComponent([&](Component& c) {
        if (!c.isActiveAndEnabled() || c.isBeingDestroyed()) return;
        if (auto* cam = dynamic_cast<Camera*>(&c)) out.push_back(cam);
    });
    // Cameras of equal depth stay in walk order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    const GraphicsSettings& g = gameObject().runtime().module<GraphicsSettings>();
    // A 1080 by 1920 screen gives 0.5625; a height of zero gives 1 instead of a division by zero.
    return g.screenHeight > 0 ? static_cast<float>(g.screenWidth) / static_cast<float>(g.screenHeight) : 1.0f;
}

} // namespace engine
