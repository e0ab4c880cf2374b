#pragma once
// The generator's memory of what it laid on each chain: the chain ends, how far each chain reaches,
// its heading, which templates were laid and where, and the section bookkeeping. Totals are kept in
// double and cut to whole thousandths, saturating at the 32-bit count of thousandths they have always
// fitted (about 2147 km), never wrapping.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "world/InfiniteGenerator/ObjectLocation.h"
#include "world/InfiniteObjects/ObjectType.h"

class InfiniteObject;
class InfiniteObjectManager;
class InfiniteObjectPersistence;

// Per chain: each laid platform not yet passed by the chain's scenery, with the distance its far end
// reaches, its template and its section.
class PlatformDistanceDataMap {
public:
    std::vector<double> distances;
    std::vector<int> localIndexes;
    std::vector<int> sections;

    void addIndex(double distance, int index, int section);
    // Drops the front entry (one at most) once distance comes within 0.1 of it.
    void checkForRemoval(double distance);
    int firstIndex() const { return localIndexes.empty() ? -1 : localIndexes.front(); }
    int firstSection() const { return sections.empty() ? -1 : sections.front(); }
    void reset();
};

class InfiniteObjectHistory : public engine::Component {
public:
    static constexpr int Locations = 3;
    static constexpr int Kinds = 9;
    using PerKind = std::array<int, Kinds>;
    using Piece = engine::Handle<InfiniteObject>;

    static inline engine::Handle<InfiniteObjectHistory> instance;

    ObjectLocation activeObjectLocation = ObjectLocation::Center;
    std::array<std::vector<int>, Locations> objectSpawnIndex;
    std::array<PerKind, Locations> objectTypeSpawnIndex{};
    std::array<PerKind, Locations> lastLocalIndex{};
    std::array<std::vector<float>, Locations> lastObjectSpawnDistance;
    std::array<std::array<float, Kinds>, Locations> latestObjectTypeSpawnDistance{};
    std::array<float, Locations> objectLocationAngle{};
    std::array<double, Locations> totalDistance{};
    std::array<double, Locations> totalSceneDistance{};
    std::array<PlatformDistanceDataMap, Locations> platformDistanceDataMap;
    std::array<Piece, Locations> topPlatformObjectSpawned, bottomPlatformObjectSpawned;
    std::array<Piece, Locations> topSceneObjectSpawned, bottomSceneObjectSpawned;
    Piece topTurnPlatformObjectSpawned, topTurnSceneObjectSpawned;
    Piece bottomTurnPlatformObjectSpawned, bottomTurnSceneObjectSpawned;
    Piece savedInfiniteObjects;
    std::array<int, Locations> previousPlatformSection{};
    std::array<int, Locations> previousSceneSection{};
    std::array<bool, Locations> spawnedPlatformSectionTransition{};
    std::array<bool, Locations> spawnedSceneSectionTransition{};
    engine::Handle<InfiniteObjectManager> infiniteObjectManager;

    void awake() override;
    void onDestroy() override;

    // Recording
    void init(int objectCount);
    // Returns the chain's previous newest piece (platforms and scenery only).
    InfiniteObject* objectSpawned(int index, float locationOffset, ObjectLocation location, float angle,
                                  ObjectType objectType, InfiniteObject* infiniteObject);
    void setBottomInfiniteObject(ObjectLocation location, bool isSceneObject, InfiniteObject* piece);
    void setTopInfiniteObject(ObjectLocation location, bool isSceneObject, InfiniteObject* piece);
    void objectRemoved(ObjectLocation location, bool isSceneObject);
    void turnObjectRemoved(bool isSceneObject);
    void addTotalDistance(float amount, ObjectLocation location, bool isSceneObject, int section);
    void turn(ObjectLocation location);
    void resetTurnCount();
    void setPreviousSection(ObjectLocation location, bool isSceneObject, int section);
    void didSpawnSectionTranition(ObjectLocation location, bool isSceneObject);
    void saveObjectsReset();
    void setActiveLocation(ObjectLocation location) { activeObjectLocation = location; }

    // Queries, for the active chain unless one is given
    double getTotalDistance(bool isSceneObject) const;
    int getObjectSpawnIndex(int index) const;
    float getSpawnDistance(int index) const;
    int getObjectTypeSpawnIndex(ObjectType objectType) const;
    float getLastObjectTypeSpawnDistance(ObjectType objectType) const;
    int getLastLocalIndex(ObjectType objectType) const;
    int getLastLocalIndex(ObjectLocation location, ObjectType objectType) const;
    float getObjectLocationAngle(ObjectLocation location) const { return objectLocationAngle[at(location)]; }
    InfiniteObject* getTopInfiniteObject(ObjectLocation location, bool isSceneObject) const;
    InfiniteObject* getBottomInfiniteObject(ObjectLocation location, bool isSceneObject) const;
    InfiniteObject* getTopTurnInfiniteObject(bool isSceneObject) const;
    InfiniteObject* getBottomTurnInfiniteObject(bool isSceneObject) const;
    InfiniteObject* getSavedInfiniteObjects() const { return savedInfiniteObjects.get(); }
    int getPreviousSection(ObjectLocation location, bool isSceneObject) const;
    bool hasSpawnedSectionTransition(ObjectLocation location, bool isSceneObject) const;
    int getFirstPlatformIndex() const {
        return platformDistanceDataMap[at(activeObjectLocation)].firstIndex();
    }
    int getFirstPlatformSection() const {
        return platformDistanceDataMap[at(activeObjectLocation)].firstSection();
    }
    int objectCount() const { return static_cast<int>(objectSpawnIndex[0].size()); }

    // Persistence of the start-up track. Loading refuses (logged, history left as it is) records that
    // were written for a different number of templates or are not whole.
    void saveInfiniteObjectPersistence(InfiniteObjectPersistence& persistence) const;
    bool loadInfiniteObjectPersistence(const InfiniteObjectPersistence& persistence);

    // A total after adding amount: cut toward zero to whole thousandths, within the 32-bit count.
    static double addThousandths(double total, double amount);

private:
    static int at(ObjectLocation location) { return static_cast<int>(location); }
    static int kind(ObjectType type) { return static_cast<int>(type); }
    void clearAll(int objectCount);
};
