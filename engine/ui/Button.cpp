/*
 * A press runs in two passes over the object's components: the first collects those that take
 * presses and may refuse the whole press, the second calls them one after another with exceptions
 * logged. The button's part is its interactive flag, which gates the press, and its optional own
 * handler. Each change of the flag or of the colours pushes the matching tint to a widget at once.
 */
#include "engine/ui/Button.h"

#include <exception>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void Button::setIsEnabled(bool on) {
    isEnabled_ = on;
    applyStateColor();
}

bool Button::pressable() const {
    return isEnabled_ && enabled() && !isBeingDestroyed() && gameObject().activeInHierarchy();
}

void Button::setHandler(std::string name, std::function<void()> handler) {
    handlerName_ = std::move(name);
    handler_ = std::move(handler);
}

void Button::clearHandler() {
    handlerName_.clear();
    handler_ = nullptr;
}

void Button::setStateColors(Color normal, Color disabled) {
    stateColors_ = true;
    defaultColor_ = normal;
    disabledColor_ = disabled;
    applyStateColor();
}

void Button::setColors(const ColorBlock& colors) {
    hasColorBlock_ = true;
    colors_ = colors;
    applyStateColor();
}

// With the default disabled colour and a multiplier of 0.5 the result is 0.39, 0.39, 0.39 and
// alpha 0.25; clamping comes after the multiplication, and alpha is scaled too.
Color Button::currentStateColor() const {
    const Color c = isEnabled_ ? colors_.normalColor : colors_.disabledColor;
    const float m = colors_.colorMultiplier;
    auto unit = [](float v) { return clampUnit(v); };
    return {unit(c.r * m), unit(c.g * m), unit(c.b * m), unit(c.a * m)};
}

// A colour block, once set, wins over the plain state colours. With neither set the widget keeps
// whatever colour it has.
void Button::applyStateColor() {
    if (hasColorBlock_) {
        Widget* w = targetGraphic ? targetGraphic.get() : gameObject().getComponentInChildren<Widget>(true);
        if (w) w->setColor(currentStateColor());
        return;
    }
    if (!stateColors_) return;
    if (Widget* w = gameObject().getComponentInChildren<Widget>(true))
        w->setColor(isEnabled_ ? defaultColor_ : disabledColor_);
}

void Button::runHandler() {
    if (handler_) handler_();
}

const char* toString(PressResult result) {
    switch (result) {
    case PressResult::Pressed:
        return "pressed";
    case PressResult::NotFound:
        return "not found";
    case PressResult::Inactive:
        return "inactive";
    case PressResult::NotPressable:
        return "not pressable";
    case PressResult::NoReceiver:
        return "no receiver";
    }
    return "?";
}

// A null target is an ordinary result, so a failed lookup can be passed straight in.
PressResult press(GameObject* target) {
    return target ? press(*target) : PressResult::NotFound;
}

PressResult press(GameObject& target) {
    if (target.isBeingDestroyed() || !target.activeInHierarchy()) return PressResult::Inactive;

    // Handles, since a handler may add or destroy components of this very object.
    std::vector<Handle<Component>> receivers;
    // Nothing is called in this pass, so a disabled Button or Toggle late in the list still stops
    // the receivers found before it.
    for (const auto& c : target.components()) {
        if (c->isBeingDestroyed()) continue;
        if (auto* b = dynamic_cast<Button*>(c.get())) {
            if (!b->pressable()) return PressResult::NotPressable;
        } else if (auto* t = dynamic_cast<Toggle*>(c.get())) {
            if (!t->enabled()) return PressResult::NotPressable;
        } else if (!dynamic_cast<ClickHandler*>(c.get())) {
            continue;
        }
        receivers.emplace_back(c.get());
    }
    if (receivers.empty()) return PressResult::NoReceiver;

    for (const auto& h : receivers) {
        Component* c = h.get();
        // Checked again because an earlier receiver may have destroyed or disabled this one since
        // it was collected.
        if (!c || c->isBeingDestroyed() || !c->enabled()) continue;
        try {
            if (auto* t = dynamic_cast<Toggle*>(c))
                t->press();
            else if (auto* b = dynamic_cast<Button*>(c))
                b->runHandler();
            else if (auto* ch = dynamic_cast<ClickHandler*>(c))
                ch->onClick();
        } catch (const std::exception& e) {
            Log::error("ui: press on " + target.name() + " failed: " + e.what());
        } catch (...) {
            Log::error("ui: press on " + target.name() + " failed");
        }
    }
    // Means that receivers were found, not that their handlers succeeded: one that threw has only
    // been logged.
    return PressResult::Pressed;
}

} // namespace engine::ui
