#include "world/InfiniteObjects/PortalObject.h"

void PortalObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PortalObject>("PortalObject");
    ObstacleObject::defineFields(kind);
    kind.objectRef("sideObstacles", &PortalObject::sideObstacles)
        .field("portalType", &PortalObject::portalType);
}
