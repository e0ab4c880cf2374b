#pragma once
// The result screen's switch between its missions tab and its social tab; the missions tab asks a
// player without a Facebook login to log in.
#include "engine/Component.h"
#include "engine/Handle.h"

class SocailTabEventListener : public engine::Component {
public:
    engine::Handle<engine::GameObject> MissionTab;

    void onEnable() override;
    void SetMissionTabSelected();
    void SetSocialTabSelected();
};
