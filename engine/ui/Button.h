#pragma once
// Presses. A press on an object goes, in component order, to its Toggle, to every component that
// implements ClickHandler (the game's command components) and to the Button's own handler.
// ui::press is how tests, the swipe control and the headless autopilot press a button.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Widget.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Implemented by a component that wants the presses of its object.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void onClick() = 0;
    // What the tree dump shows for this handler, e.g. the command's name and number.
    virtual std::string clickDescription() const { return {}; }
};

enum class PressResult {
    Pressed,
    NotFound,     // no such object
    Inactive,     // the object is not active in the hierarchy
    NotPressable, // its Button is not interactive or disabled, or its Toggle disabled
    NoReceiver,   // nothing on the object takes presses
};
const char* toString(PressResult result);

// Presses the object as a touch on it would.
PressResult press(GameObject& target);
PressResult press(GameObject* target);

// A button's colours by state, as the engine's own interface components carry them.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

class Button : public Component {
public:
    // The interactive flag: a button that is not enabled shows its disabled colour and ignores presses.
    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool on);
    // Interactive, component enabled and the object active in the hierarchy.
    bool pressable() const;

    // A handler of the button itself, named for the dump (for presses not bound to a command component).
    void setHandler(std::string name, std::function<void()> handler);
    void clearHandler();
    const std::string& handlerName() const { return handlerName_; }

    // Colours given to the first widget on this object (or below it) as the button is enabled and disabled.
    void setStateColors(Color normal, Color disabled);
    bool hasStateColors() const { return stateColors_; }
    Color defaultColor() const { return defaultColor_; }
    Color disabledColor() const { return disabledColor_; }

    // The widget the colour block tints (the first widget on or below the object when unset). Nothing
    // is drawn or hovered here, so it shows the normal colour, or the disabled one.
    Handle<Widget> targetGraphic;
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors);
    // The tint the target graphic has now.
    Color currentStateColor() const;

private:
    friend PressResult press(GameObject& target);
    void applyStateColor();
    void runHandler();

    bool isEnabled_ = true;
    std::string handlerName_;
    std::function<void()> handler_;
    bool stateColors_ = false;
    Color defaultColor_ = Color::white();
    Color disabledColor_{0.5f, 0.5f, 0.5f, 1};
    bool hasColorBlock_ = false;
    ColorBlock colors_;
};

} // namespace engine::ui
