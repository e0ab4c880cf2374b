#pragma once
// The gate of a boss fight. This holds what the template files set; the fight's start and end are
// added with the portal's behaviour.
#include "world/InfiniteObjects/ObstacleObject.h"

enum class StartNodeType : int { Regular = 0, PortalEntry = 1, PortalExit = 2, FTUE = 3 };

class PortalObject : public ObstacleObject {
public:
    // The side obstacles that close the lanes beside the portal until the boss has passed.
    engine::Handle<engine::GameObject> sideObstacles;
    StartNodeType portalType = StartNodeType::Regular;
    bool playerEntered = false;
    bool rezudazaEntered = false;

    static void defineKind(engine::ComponentKinds& kinds);
};
