#pragma once
// The popup of the locked free box: the remaining wait, refreshed each second until it runs out,
// and a video that shortens the wait.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

class GUIClickEventReceiver;

class PopUpMysteryBoxTimer : public engine::Component {
public:
    static inline engine::Handle<PopUpMysteryBoxTimer> instance;
    static constexpr const char* BannerPlacement = "Banner_PopUps";

    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Ok_btn;
    engine::Handle<engine::ui::Label> timerText;
    engine::Handle<engine::ui::Label> timerReductionText;
    engine::Handle<engine::ui::Button> Video_btn;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void WatchAd();
    void HideVideoButton();

private:
    engine::Routine Timer();
};
