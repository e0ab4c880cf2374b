#pragma once
// Springs its scroll view to a fixed position from the start when shown or clicked.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class ScrollView;
}

class AutoScroll : public engine::Component, public engine::ui::ClickHandler {
public:
    engine::Handle<engine::ui::ScrollView> dragPanel;

    void start() override;
    void onEnable() override;
    void onClick() override;
    std::string clickDescription() const override { return "AutoScroll"; }

private:
    void scroll();
};
