#pragma once
// ObstaclesClearTrigger empties what it touches on the platform layer: every collidable on or below
// the touched object goes back to its pool. MovingObstacleTrigger only marks a volume.
#include "engine/Component.h"
#include "engine/Template.h"

class ObstaclesClearTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    static void defineKind(engine::ComponentKinds& kinds) {
        kinds.define<ObstaclesClearTrigger>("ObstaclesClearTrigger");
    }
};

class MovingObstacleTrigger : public engine::Component {
public:
    static void defineKind(engine::ComponentKinds& kinds) {
        kinds.define<MovingObstacleTrigger>("MovingObstacleTrigger");
    }
};
