#pragma once
// The games service's small panel: the service's achievements and leaderboards screens, a sign-out
// button that is never offered, and the way back. It closes itself on any frame the player is no
// longer signed in.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

class GPGSPanel : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Achievements;
    engine::Handle<GUIClickEventReceiver> LeaderBoard;
    engine::Handle<GUIClickEventReceiver> SignOut;
    engine::Handle<GUIClickEventReceiver> BackFromGPGS;

    void onEnable() override;
    void update() override;
};
