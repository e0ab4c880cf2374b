#pragma once
// The pursuer who runs behind the hero, published when it wakes. So far it holds what the world calls
// of it: the height re-base after a slope.
#include "engine/Component.h"
#include "engine/Handle.h"

class ChaseController : public engine::Component {
public:
    static inline engine::Handle<ChaseController> instance;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Lowers the pursuer by amount.
    void transitionHeight(float amount);
};
