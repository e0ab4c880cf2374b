#pragma once
// Makes the interface and main cameras clear only depth between frames.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Camera.h"

class CorruptionDestroyer : public engine::Component {
public:
    engine::Handle<engine::Camera> uiCam;
    engine::Handle<engine::Camera> mainCam;

    void awake() override;
};
