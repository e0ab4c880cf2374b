#pragma once
// The character carousel's caption: once a drag ends it highlights the centred character and shows
// its price, or whether it is the selected one. The centring component must sit on this object and
// hook the drag's end before this one, so that the centred child is already the new one.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
class ScrollView;
} // namespace engine::ui

class ScrollViewDelegate : public engine::Component {
public:
    engine::Handle<engine::ui::ScrollView> scrollView;
    engine::Handle<engine::ui::Label> price;

    void onEnable() override;
    void onDisable() override;
    void OnDragFinished();

private:
    engine::Handle<engine::ui::ScrollView> hooked_;
    int hookId_ = 0;
};
