/*
 * Captions the settings screen's Facebook switch: awake replaces the two built-in texts with
 * localized ones, and login code finds the component through the static lookup to show either
 * text.
 */
#include "ui/SettingsEventReceiver.h"

#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/GUIManager.h"

void SettingsEventReceiver::awake() {
    // Without an entry the built-in captions stay.
    if (std::string text = Globals::GetText("Logout"); !text.empty()) loggedIn = std::move(text);
    if (std::string text = Globals::GetText("Login"); !text.empty()) loggedOut = std::move(text);
}

// Null when the screen manager, its settings screen or the component is absent, so callers must
// check the result.
SettingsEventReceiver* SettingsEventReceiver::OfSettingsScreen() {
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* settings = gui ? gui->settingsPanel.get() : nullptr;
    return settings ? settings->getComponent<SettingsEventReceiver>() : nullptr;
}

void SettingsEventReceiver::ShowFacebookState(bool isLoggedIn) {
    if (engine::ui::Label* label = fb_Label.get()) label->setText(isLoggedIn ? loggedIn : loggedOut);
}
