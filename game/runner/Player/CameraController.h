#pragma once
// The follow camera of the run, on the camera rig, published when it wakes. So far only its place in
// the world matters: the hero's height re-base moves it with the hero.
#include "engine/Component.h"
#include "engine/Handle.h"

class CameraController : public engine::Component {
public:
    static inline engine::Handle<CameraController> instance;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
