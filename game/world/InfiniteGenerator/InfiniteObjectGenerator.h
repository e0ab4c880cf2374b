#pragma once
// The track streamer. So far it holds what the pools, the rules and the section choice use of it:
// the list of every collidable copy, the power-up chance under missions, and the section state of the
// next spawn.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "world/InfiniteGenerator/ObjectLocation.h"
#include "world/InfiniteGenerator/ObjectSpawnData.h"

class CollidableObject;
class InfiniteObjectHistory;
class SectionSelection;

class InfiniteObjectGenerator : public engine::Component {
public:
    static inline engine::Handle<InfiniteObjectGenerator> instance;

    // Every collidable copy the pools ever made.
    std::vector<engine::Handle<CollidableObject>> collidableList;
    // Percent, 0 to 100.
    int PowerUpProbabilityIfInMission = 75;
    ObjectSpawnData spawnData;
    engine::Handle<SectionSelection> sectionSelection;
    engine::Handle<InfiniteObjectHistory> infiniteObjectHistory;

    void awake() override;
    void onDestroy() override;

    // The section of the next piece of a chain, and whether a transition piece is owed.
    void setupSection(ObjectLocation location, bool isSceneObject);
};
