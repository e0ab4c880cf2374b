#include "world/InfiniteObjects/ObstacleObject.h"

void ObstacleObject::init() {
    CollidableObject::init();
    objectType = ObjectType::Obstacle;
}

void ObstacleObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<ObstacleObject>("ObstacleObject");
    defineFields(kind);
}
