#pragma once
// The two-button Facebook prompts of the popup slot: each sets its buttons' commands whenever it is
// shown, so a button always leads back into the command its popup stands for.
#include "engine/Component.h"
#include "engine/Handle.h"

class GUIClickEventReceiver;

// The leaderboard's login prompt: log in, or close.
class FacebookPopUp : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Yes_btn;
    engine::Handle<GUIClickEventReceiver> No_btn;

    void onEnable() override;
};

// Offline badge share: share again, or close.
class ErrorBadgeSharePopUp : public engine::Component {
public:
    engine::Handle<GUIClickEventReceiver> Yes_btn;
    engine::Handle<GUIClickEventReceiver> No_btn;

    void onEnable() override;
};

// Failed link share: share again, or close.
class ErrorPopUpShare : public engine::Component {
public:
    engine::Handle<GUIClickEventReceiver> Yes_btn;
    engine::Handle<GUIClickEventReceiver> No_btn;

    void onEnable() override;
};
