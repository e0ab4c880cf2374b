#pragma once
// Rigid-body state. Motion here is all scripted (kinematic), so nothing integrates these values; they
// are kept for the code that sets and reads them, and a Rigidbody groups the colliders below it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    Vector3 velocity{};
    Vector3 angularVelocity{};
    int constraints = RigidbodyConstraints::None;

    // Kinematic moves go straight to the transform.
    void movePosition(Vector3 p) { transform().setPosition(p); }
    void moveRotation(Quaternion q) { transform().setRotation(q); }

    void awake() override;
    void onDestroy() override;
};

} // namespace engine
