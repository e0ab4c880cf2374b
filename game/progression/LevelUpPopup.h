#pragma once
// The pause screen's level-up popup. Its continue (or a tap on the popup) awards at most one badge
// and shows the badge screen, else closes the pause menu for the level-up screen.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"

namespace engine::ui {
class Label;
}
class DataManager;
class GUIManager;

class LevelUpPopup : public engine::Component, public engine::ui::ClickHandler {
public:
    engine::Handle<engine::ui::Label> CurrentLevel, ScoreMultiplier, RewardAmount;

    void onEnable() override;
    void onClick() override { OnClick(); }
    std::string clickDescription() const override { return "LevelUpPopup.OnClick"; }

    void OnClickContinue();
    void OnClick() { OnClickContinue(); }

    // The lowest badge reached and not yet held: the badge screen shown and the badge saved. One per
    // call, so each continue shows at most one.
    static bool ShowNextBadge(GUIManager& gui, DataManager& data);
};
