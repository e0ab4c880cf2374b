#pragma once
// The gate of a boss fight. Once per frame while the hero runs it watches whether the hero and then the
// boss have run past it: an entry portal starts the fight, an exit portal ends it.
#include "world/InfiniteObjects/ObstacleObject.h"

enum class StartNodeType : int { Regular = 0, PortalEntry = 1, PortalExit = 2, FTUE = 3 };

class PortalObject : public ObstacleObject {
public:
    // The side obstacles that close the lanes beside the portal until the boss has passed.
    engine::Handle<engine::GameObject> sideObstacles;
    StartNodeType portalType = StartNodeType::Regular;
    bool playerEntered = false;
    bool rezudazaEntered = false;

    void onEnable() override;
    void update() override;
    // Only a portal the hero has passed leaves the track this way; its platform's clearing takes any.
    void deactivate() override;

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void heroEntersFight();
    void bossEntersFight();
    void heroLeavesFight();
    void bossLeavesFight();
};
