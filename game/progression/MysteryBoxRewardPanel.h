#pragma once
// The store's box reward panel: its close button is given its command when the panel shows.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

class MysteryBoxRewardPanel : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> m_closebtn;

    void onEnable() override;
};
