#pragma once
// The counters bar of the reward screens: the coin, token and mystery-box balances, refreshed each
// time the bar is shown and by the screens that change a balance behind it. Each label, and the timed
// box's button, may be left out of a screen.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
}

class GUIClickEventReceiver;

class HUDPanel : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::ui::Label> _coinlabel;
    engine::Handle<engine::ui::Label> premiumcurrencylabel;
    engine::Handle<engine::ui::Label> safeBoxInventorylabel;
    engine::Handle<GUIClickEventReceiver> TimerMysteryBox;

    void onEnable() override;
    void Updatelabels();
};
