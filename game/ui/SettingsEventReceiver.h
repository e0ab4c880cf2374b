#pragma once
// The settings screen's component. For now it holds the Facebook switch's caption and its two
// texts, which the login results write; the rest of the screen is still the screen manager's.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
}

class SettingsEventReceiver : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::ui::Label> fb_Label;
    std::string loggedIn = "FACEBOOK LOGOUT";
    std::string loggedOut = "FACEBOOK LOGIN";

    void awake() override;

    // The receiver on the screen manager's settings screen, or null.
    static SettingsEventReceiver* OfSettingsScreen();
    // Captions fb_Label with loggedIn or loggedOut.
    void ShowFacebookState(bool isLoggedIn);
};
