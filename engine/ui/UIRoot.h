#pragma once
// The top of the 2D interface: the reference height of the layout, named state slots that the game
// fills for the tree dump (the dump's header, e.g. "screen: MainMenu"), the device back key, and
// presses by path for the autopilot and tests.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UIRoot : public Component {
public:
    // The interface's height in its own units; the width follows the screen's aspect.
    int activeHeight() const { return activeHeight_; }
    void setActiveHeight(int h) { activeHeight_ = h; }

    // A named line of the dump's header; slots keep the order in which they were first set.
    void setState(std::string_view key, std::string value);
    std::string state(std::string_view key) const;
    void clearState(std::string_view key);
    const std::vector<std::pair<std::string, std::string>>& states() const { return states_; }

    // The device back key (Escape) calls this once per key press, unless a screen claims the key
    // (BackKey).
    void setBackHandler(std::function<void()> handler) { back_ = std::move(handler); }
    // As if the back key had been pressed; false when no handler is set.
    bool pressBack();

    // Presses the object at a path of names below the root ("Panel/Play"). A single name not found
    // as a direct child is looked for anywhere below, the first active match preferred.
    PressResult pressButton(std::string_view path);
    GameObject* findObject(std::string_view path) const;

    std::string dump() const;
    nlohmann::ordered_json dumpJson() const;

    // The first active root in any loaded scene, or null.
    static UIRoot* find();

    void update() override;

private:
    int activeHeight_ = 1280;
    std::vector<std::pair<std::string, std::string>> states_;
    std::function<void()> back_;
};

} // namespace engine::ui
