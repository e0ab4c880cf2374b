#include "world/InfiniteObjects/CoinObject.h"

void CoinObject::init() {
    CollidableObject::init();
    objectType = ObjectType::Coin;
}

void CoinObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<CoinObject>("CoinObject");
    CollidableObject::defineFields(kind);
    kind.field("rotationSpeed", &CoinObject::rotationSpeed)
        .field("rotationDelay", &CoinObject::rotationDelay)
        .field("coinValue", &CoinObject::coinValue);
}
