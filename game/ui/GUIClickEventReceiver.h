#pragma once
// The command of one button. The screens set it (or the interface file does); a press reaches
// OnClick through the toolkit.
#include <string>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "ui/ClickType.h"

class GUIClickEventReceiver : public engine::Component, public engine::ui::ClickHandler {
public:
    ClickType clickType = ClickType::NONE;

    void onClick() override { OnClick(); }
    std::string clickDescription() const override;

    // The commands are not wired yet: a press is logged and changes nothing.
    void OnClick();
    // Leaves the store for the screen recorded in GUIManager::CallBack_Object (the main menu when
    // it names none of the detours' screens), and hides the store unless the store is that screen.
    void GotoSpecificPanel();
};
