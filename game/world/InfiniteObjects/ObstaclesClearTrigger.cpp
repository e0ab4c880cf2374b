#include "world/InfiniteObjects/ObstaclesClearTrigger.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "world/InfiniteObjects/CollidableObject.h"

void ObstaclesClearTrigger::onTriggerEnter(engine::Collider& other) {
    static const int platformLayer = engine::LayerMask::nameToLayer("Platform");
    engine::GameObject& touched = other.gameObject();
    if (touched.layer() != platformLayer) return;
    // The plain return to the pool: each copy stays on its platform's list until it is placed again,
    // and its next placement takes it off that list.
    std::vector<engine::Handle<CollidableObject>> found;
    for (CollidableObject* c : touched.getComponentsInChildren<CollidableObject>()) found.emplace_back(c);
    for (auto& c : found)
        if (c) c->deactivate();
}
