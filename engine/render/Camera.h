#pragma once
// Camera state: enabled, clear flags, field of view, aspect, depth. Camera::main() is the first
// enabled camera tagged "MainCamera" on an active object.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    static Camera* main();
    // Enabled cameras on active objects, lowest depth first.
    static std::vector<Camera*> allCameras();

    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    float fieldOfView = 60;
    float depth = 0;
    bool allowHDR = false;

    // Width over height: the screen's unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_ = 0; }

private:
    float aspect_ = 0;
};

} // namespace engine
