#pragma once
// A text input: a value limited to a number of characters (code points), shown on an optional
// label, with change and submit notifications. At most one input is selected (has the keyboard).
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Event.h"

namespace engine::ui {

class Label;

class InputField : public Component {
public:
    const std::string& value() const { return value_; }
    // Cut to the character limit; onChange runs when the stored value changes.
    void setValue(std::string value);

    // 0: no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // The label that shows the value (kept in step with it).
    void setLabel(Label* label);
    Label* label() const { return label_.get(); }

    void select();
    void deselect();
    bool isSelected() const;
    // The selected input anywhere, or null.
    static InputField* selection();

    // The player confirms the text: onSubmit runs with the value.
    void submit();

    Event<const std::string&>& onChange() { return onChange_; }
    Event<const std::string&>& onSubmit() { return onSubmit_; }

    void onDisable() override;

private:
    void showValue();

    std::string value_;
    int limit_ = 0;
    Handle<Label> label_;
    Event<const std::string&> onChange_;
    Event<const std::string&> onSubmit_;
};

} // namespace engine::ui
