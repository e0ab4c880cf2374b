#pragma once
// The links of a label's text: each covers an area of the label (its own coordinates, origin at the
// top left) and names a web address. With it, the toolkit remembers where its last tap hit the
// object it pressed, so a command can ask which link was under the finger.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PressResult;

class TextLinks : public Component {
public:
    void add(Rect area, std::string url) { links_.push_back({area, std::move(url)}); }
    void clear() { links_.clear(); }
    // The address of the first link whose area holds the point, or empty.
    std::string urlAt(Vector2 point) const;

private:
    struct Link {
        Rect area;
        std::string url;
    };
    std::vector<Link> links_;
};

// Presses the object as a tap at `point` (its own coordinates) would, and remembers the point.
PressResult pressAt(GameObject& target, Vector2 point);
// Where the last tap given a point hit, when it hit `object`; empty otherwise.
std::optional<Vector2> lastHitPoint(const GameObject& object);

} // namespace engine::ui
