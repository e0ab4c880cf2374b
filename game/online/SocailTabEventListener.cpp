/*
 * Shows or hides the missions panel as the player switches tabs, with a press sound at each
 * switch; the panel starts hidden whenever the component is enabled.
 */
#include "online/SocailTabEventListener.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "online/FacebookSDKManager.h"

namespace {

void pressSound() {
    const DataManager* data = DataManager::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    if (data && audio && data->getSFXState()) audio->playSoundEffect(SoundEffects::ButtonPress);
}

} // namespace

void SocailTabEventListener::onEnable() {
    if (engine::GameObject* tab = MissionTab.get()) tab->setActive(false);
}

void SocailTabEventListener::SetMissionTabSelected() {
    pressSound();
    engine::GameObject* tab = MissionTab.get();
    if (!tab) return;
    tab->setActive(true);
    const auto& children = tab->transform().children();
    // The login prompt is found by position, as the panel's second child.
    if (children.size() < 2) return;
    const FacebookSDKManager* facebook = FacebookSDKManager::instance.get();
    // Without a Facebook manager the prompt shows too, as for a player who is not logged in.
    children[1]->gameObject().setActive(!(facebook && facebook->IsSessionValid()));
}

void SocailTabEventListener::SetSocialTabSelected() {
    pressSound();
    if (engine::GameObject* tab = MissionTab.get()) tab->setActive(false);
}
