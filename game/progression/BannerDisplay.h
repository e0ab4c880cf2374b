#pragma once
// The main menu's festival banner: shown only while the festival that flies it is active.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class BannerDisplay : public engine::Component {
public:
    engine::Handle<engine::GameObject> banner;

    void onEnable() override { Refresh(); }
    void Refresh();
};
