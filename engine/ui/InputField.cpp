/*
 * Keeps a text value, its label and its listeners in step: setValue cuts, stores, shows and then
 * notifies. A new limit runs through that same path, while a new label is only filled. One handle
 * shared by the inputs holds the selection, so selecting one displaces the previous one without a
 * call to it.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
// The one keyboard focus; weak, so a destroyed input is never left selected.
Handle<InputField> selected;
} // namespace

void InputField::setValue(std::string value) {
    if (limit_ > 0) value = truncateCodePoints(value, static_cast<size_t>(limit_));
    // An equal value still rewrites the label, whose text can also be set directly, but listeners
    // are not called.
    if (value == value_) {
        showValue();
        return;
    }
    value_ = std::move(value);
    showValue();
    onChange_.invoke(value_);
}

void InputField::setCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    // Storing the value again applies the new limit: lowering it to 3 turns "hello" into "hel" and
    // runs onChange.
    setValue(value_);
}

void InputField::setLabel(Label* label) {
    label_ = label;
    showValue();
}

void InputField::showValue() {
    if (Label* l = label_.get()) l->setText(value_);
}

void InputField::select() {
    selected = this;
}

void InputField::deselect() {
    if (selected.get() == this) selected.reset();
}

bool InputField::isSelected() const {
    return selected.get() == this;
}

InputField* InputField::selection() {
    return selected.get();
}

void InputField::submit() {
    onSubmit_.invoke(value_);
}

void InputField::onDisable() {
    deselect();
}

} // namespace engine::ui
