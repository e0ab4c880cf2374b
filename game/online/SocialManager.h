#pragma once
// The weekly challenge's client in the main scene.
#include "engine/Component.h"
#include "engine/Handle.h"

class SocialManager : public engine::Component {
public:
    static inline engine::Handle<SocialManager> instance;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
