/*
 * Checks login and network every update and hides the panel once either is lost; a missing
 * Facebook manager counts as no login.
 */
#include "online/FBTopRunPanel.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "online/FacebookSDKManager.h"

void FBTopRunPanel::update() {
    const FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    const bool online =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    if (!facebook || !facebook->IsSessionValid() || !online) gameObject().setActive(false);
}
