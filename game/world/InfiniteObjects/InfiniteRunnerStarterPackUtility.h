#pragma once
// Whole-tree show and hide, and the quadratic curve point.
#include "engine/Math.h"

namespace engine {
class Transform;
}

class InfiniteRunnerStarterPackUtility {
public:
    // Children first, depth first, then obj itself; nothing for a missing object.
    static void ActiveRecursively(engine::Transform* obj, bool active);
    // (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2.
    static engine::Vector3 CalculateBezierPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                                float t);
};
