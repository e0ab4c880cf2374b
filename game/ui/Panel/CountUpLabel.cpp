/*
 * Shared steps for labels that count up; each looks up its component on the given object and skips
 * it when absent.
 */
#include "ui/Panel/CountUpLabel.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"

namespace countup {

void write(engine::GameObject& object, const std::string& text) {
    if (engine::ui::Label* label = object.getComponent<engine::ui::Label>()) label->setText(text);
}

void enableTween(engine::GameObject& object) {
    if (engine::ui::TweenScale* tween = object.getComponent<engine::ui::TweenScale>())
        tween->setEnabled(true);
}

void finish(engine::GameObject& object, int value) {
    if (engine::ui::TweenScale* tween = object.getComponent<engine::ui::TweenScale>()) {
        tween->resetToBeginning();
        tween->setEnabled(false);
    }
    write(object, std::to_string(value));
    // Set last, so the label ends at normal size whatever scale the tween left behind.
    object.transform().setLocalScale(engine::Vector3::one());
}

} // namespace countup
