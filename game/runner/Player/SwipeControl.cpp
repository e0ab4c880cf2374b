/*
 * Turns a quick, long enough swipe into a click on the button object this component sits on.
 * onEnable keeps a handle to that object. update then goes through the current touches: a begin
 * stores time and position, an end measures against them and may press the button, and a cancel
 * drops the swipe.
 */
#include "runner/Player/SwipeControl.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

void SwipeControl::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<SwipeControl>("SwipeControl")
        .field("minSwipeDist", &SwipeControl::minSwipeDist)
        .field("maxSwipeTime", &SwipeControl::maxSwipeTime);
}

void SwipeControl::onEnable() {
    go = &gameObject();
}

void SwipeControl::update() {
    if (engine::Input::touchCount() == 0 || engine::ui::InputField::selection()) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            isSwipe = true;
            fingerStartTime = engine::Time::time();
            fingerStartPos = touch.position;
            mPress = true;
            break;
        case engine::TouchPhase::Ended: {
            const float held = engine::Time::time() - fingerStartTime;
            const float travelled = (touch.position - fingerStartPos).magnitude();
            // With the default limits a touch that ends after 0.3 s and 80 pixels away passes,
            // while exactly 0.5 s or exactly 50 pixels does not. mPress is cleared first, so
            // another press needs a new Began.
            if (isSwipe && held < maxSwipeTime && travelled > minSwipeDist && mPress) {
                mPress = false;
                const engine::ui::PressResult result = engine::ui::press(go.get());
                if (result != engine::ui::PressResult::Pressed)
                    engine::Log::info(std::string("SwipeControl: the swipe pressed nothing: ") +
                                      engine::ui::toString(result));
            }
            break;
        }
        case engine::TouchPhase::Canceled:
            isSwipe = false;
            break;
        default:
            break;
        }
    }
}
