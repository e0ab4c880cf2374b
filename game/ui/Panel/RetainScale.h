#pragma once
// Holds an object at a fixed scale whatever its parents' tweens do to it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class RetainScale : public engine::Component {
public:
    engine::Vector3 scaleToRetain = engine::Vector3::one();

    void lateUpdate() override { transform().setLocalScale(scaleToRetain); }
};
