#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

#include "engine/GameObject.h"

void InfiniteRunnerStarterPackUtility::ActiveRecursively(engine::Transform* obj, bool active) {
    if (!obj) return;
    // By position, re-read each time: an enable or disable callback may reparent a child.
    for (size_t i = 0; i < obj->childCount(); ++i) ActiveRecursively(obj->getChild(i), active);
    obj->gameObject().setActive(active);
}

engine::Vector3 InfiniteRunnerStarterPackUtility::CalculateBezierPoint(engine::Vector3 p0, engine::Vector3 p1,
                                                                       engine::Vector3 p2, float t) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}
