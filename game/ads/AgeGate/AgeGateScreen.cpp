/*
 * Assembles the age picker from game objects in code and connects them to one AgeScroller on the
 * root. Widgets the scroller drives are stored in its fields, while the buttons call back into it
 * through a handle. The scroller is created first because the hold buttons need that handle.
 */
#include "ads/AgeGate/AgeGateScreen.h"

#include "ads/AgeGate/HoldableButton.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace AgeGate {

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine::GameObject::create(name);
    child.transform().setParent(&parent.transform());
    return child;
}

void Caption(engine::GameObject& object, const std::string& text) {
    object.addComponent<engine::ui::Label>().setText(text);
}

// Makes one stepping button: holding it passes the direction, -1 or 1, to ButtonDown, and letting
// go calls ButtonReleased, which ends the repetition.
void HoldButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                int direction, engine::Handle<AgeScroller> scroller) {
    engine::GameObject& object = Child(parent, name);
    Caption(object, caption);
    auto& hold = object.addComponent<HoldableButton>();
    hold.OnButtonHold.name = name;
    // The handle is copied into the listener and tested on each call, so a press does nothing once
    // the scroller is gone.
    hold.OnButtonHold.AddListener([scroller, direction] {
        if (scroller) scroller->ButtonDown(direction);
    });
    hold.OnButtonReleased.name = name;
    hold.OnButtonReleased.AddListener([scroller] {
        if (scroller) scroller->ButtonReleased();
    });
}

} // namespace

AgeScroller& BuildAgeScreen(const AgeScreenSettings& settings) {
    // Every field is in place before the picker wakes.
    engine::Runtime::WakeBatch batch(engine::Runtime::current());

    engine::GameObject& root = engine::GameObject::create("AgeScreen");
    AgeScroller& scroller = root.addComponent<AgeScroller>();
    engine::Handle<AgeScroller> handle(scroller);
    scroller.webSync = settings.webSync;
    scroller.OnMinorAgeSelection.name = "OnMinorAgeSelection";

    Caption(Child(root, "Title"), "How old are you?");
    scroller.slider = &Child(root, "AgeSlider").addComponent<engine::ui::Slider>();
    scroller.ageText = &Child(root, "AgeText").addComponent<engine::ui::Label>();
    HoldButton(root, "Minus", "-", -1, handle);
    HoldButton(root, "Plus", "+", 1, handle);

    engine::GameObject& confirm = Child(root, "Confirm");
    Caption(confirm, "Confirm");
    confirm.addComponent<engine::ui::Button>().setHandler("SelectAge", [handle] {
        if (handle) handle->SelectAge();
    });
    // The picker starts at age 0, which may not be confirmed. From then on UpdateElements shows
    // either this button or its disabled twin, depending on the age.
    confirm.setActive(false);
    scroller.activeButton = &confirm;

    engine::GameObject& disabled = Child(root, "ConfirmDisabled");
    Caption(disabled, "Confirm");
    // This twin has no handler and is disabled, so it serves for looks only.
    disabled.addComponent<engine::ui::Button>().setIsEnabled(false);
    scroller.disabledButton = &disabled;

    auto& tap = Child(root, "TapSfx").addComponent<engine::AudioSource>();
    tap.setClip(engine::AudioClip::create("tap", 0.1f));
    scroller.tapSfx = &tap;

    for (const auto& [name, link] : settings.links) {
        engine::GameObject& button = Child(root, name);
        Caption(button, name);
        // The address is copied into the handler, because the click can come long after the
        // settings object is gone.
        button.addComponent<engine::ui::Button>().setHandler("OnHyperlinBtnClick", [handle, url = link] {
            if (handle) handle->OnHyperlinBtnClick(url);
        });
    }
    // The scroller belongs to its game object; callers can use the reference to set further
    // fields, such as the next screen, or to add listeners.
    return scroller;
}

} // namespace AgeGate
