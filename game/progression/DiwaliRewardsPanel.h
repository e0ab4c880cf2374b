#pragma once
// The festival's gift panel: its claim button takes the gift box; the back key is refused while it
// shows. No flow of the game offers it yet.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

class DiwaliRewardsPanel : public engine::Component {
public:
    engine::Handle<GUIClickEventReceiver> ClaimButton;

    void onEnable() override;
};
