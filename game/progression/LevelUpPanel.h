#pragma once
// The level-up screen: the level being reached, its multiplier, and the collect button.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
}
class GUIClickEventReceiver;

class LevelUpPanel : public engine::Component {
public:
    engine::Handle<engine::ui::Label> _Level, _ScoreMultiplier;
    engine::Handle<GUIClickEventReceiver> Collectbtn;

    void onEnable() override;
};

// The next-level panel only wires its button.
class NextLevelPanel : public engine::Component {
public:
    engine::Handle<GUIClickEventReceiver> NextLevel;

    void onEnable() override;
};

// The missions panel only wires its back button.
class MissionPanel : public engine::Component {
public:
    engine::Handle<GUIClickEventReceiver> backButton;

    void onEnable() override;
};
