/*
 * Finds the link under a point, and keeps the latest tap's object and point in one shared record.
 * A command run by the press can pass lastHitPoint's result to urlAt.
 */
#include "engine/ui/TextLinks.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
// Main thread only, like every press.
struct Hit {
    Handle<GameObject> object;
    Vector2 point;
};
Hit& lastHit() {
    static Hit hit;
    return hit;
}
} // namespace

std::string TextLinks::urlAt(Vector2 point) const {
    // Right and bottom edges are outside: an area at x 10 with width 20 holds 10 but not 30.
    for (const Link& link : links_)
        if (point.x >= link.area.x && point.x < link.area.x + link.area.width && point.y >= link.area.y &&
            point.y < link.area.y + link.area.height)
            return link.url;
    return {};
}

PressResult pressAt(GameObject& target, Vector2 point) {
    // Stored before the press, since handlers may ask for it while press runs.
    lastHit() = {Handle<GameObject>(target), point};
    return press(target);
}

std::optional<Vector2> lastHitPoint(const GameObject& object) {
    const Hit& hit = lastHit();
    if (hit.object.get() != &object) return std::nullopt;
    return hit.point;
}

} // namespace engine::ui
