#include "world/InfiniteObjects/PowerUpObject.h"

void PowerUpObject::init() {
    CollidableObject::init();
    objectType = ObjectType::PowerUp;
}

void PowerUpObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PowerUpObject>("PowerUpObject");
    CollidableObject::defineFields(kind);
    kind.field("powerUpType", &PowerUpObject::powerUpType);
}
