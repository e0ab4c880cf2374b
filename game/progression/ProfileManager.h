#pragma once
// The player's profile on the menu's left panel: the picture widget the social login fills.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Texture.h"

class ProfileManager : public engine::Component {
public:
    static inline engine::Handle<ProfileManager> instance;

    engine::Handle<engine::ui::Texture> UserImage;
    // The logged-in player's social id; empty while nobody is logged in.
    std::string facebookId;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
