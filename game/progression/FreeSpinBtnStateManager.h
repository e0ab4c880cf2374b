#pragma once
// The main menu's spin button: "free" text while the wheel waits out its hours, a scrolling
// tap-to-spin line once a free spin waits. It asks the timer when shown and keeps that state.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
class Sprite;
} // namespace engine::ui

class FreeSpinBtnStateManager : public engine::Component {
public:
    // Set in the scene; each optional.
    engine::Handle<engine::ui::Label> FreeLable;
    engine::Handle<engine::ui::Label> TapToSpinLabel;
    engine::Handle<engine::ui::Sprite> TapToSpinBg;
    float _scrollSpeed = 40;

    void onEnable() override;
    void update() override;

    void UpdateState();
};
