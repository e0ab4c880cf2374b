#pragma once
// The registry of the streamed templates and the owner of the pools. Each template is built once
// from the catalogue as an inert prototype (never woken, hidden under "Templates"): the rules bind to
// it and the sizes are read from it. Copies are built from the template's data, one pool per
// template in ring order; a copy is free when it is inactive, so there is no second list of what is
// in use. A pool grows whenever the copy under its cursor is still in use and never shrinks, except
// that a destroyed copy leaves it.
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "world/InfiniteGenerator/ShuffleData.h"
#include "world/InfiniteObjects/ObjectType.h"

namespace engine {
class Material;
class Template;
} // namespace engine

class AppearanceProbability;
class AppearanceRules;
class CollidableObject;
class InfiniteObject;
class InfiniteObjectHistory;
class ObstacleObject;
class PlatformObject;
class PowerUpObject;
class SceneObject;
class WorldTemplates;
struct ObjectSpawnData;

class InfiniteObjectManager : public engine::Component {
public:
    static inline engine::Handle<InfiniteObjectManager> instance;
    static inline bool m_PlatformFromPool = false;

    // The templates, by kind, and the holders under which free copies wait.
    std::vector<engine::Handle<PlatformObject>> platforms;
    engine::Handle<engine::GameObject> platformParent;
    std::vector<engine::Handle<SceneObject>> scenes;
    engine::Handle<engine::GameObject> sceneParent;
    std::vector<engine::Handle<ObstacleObject>> obstacles;
    engine::Handle<engine::GameObject> obstacleParent;
    std::vector<engine::Handle<ObstacleObject>> dailyChallengeLetters;
    engine::Handle<engine::GameObject> wordParent;
    std::vector<engine::Handle<PowerUpObject>> collectibles;
    engine::Handle<engine::GameObject> collectiblesParent;
    std::vector<engine::Handle<PowerUpObject>> festivalItems;
    engine::Handle<engine::GameObject> festivalItemsParent;
    std::vector<engine::Handle<CollidableObject>> specialObstacles;
    engine::Handle<engine::GameObject> specialObstacleParent;
    std::vector<engine::Handle<CollidableObject>> coins;
    std::vector<engine::Handle<CollidableObject>> FlyCoins;
    engine::Handle<engine::GameObject> coinParent;
    // Ordered CoinMagnet, DoubleCoin, SpeedIncrease, Invincibility, JetPack.
    std::vector<engine::Handle<PowerUpObject>> powerUps;
    engine::Handle<engine::GameObject> powerUpParent;

    ShuffleData powerUpsIndices;
    ShuffleData collectibleIndices;

    // Per object index.
    std::vector<std::vector<engine::Handle<InfiniteObject>>> objectsPool;
    std::vector<int> objectPoolIndex;
    std::vector<AppearanceRules*> appearanceRules;
    std::vector<AppearanceProbability*> appearanceProbability;
    std::vector<float> probabilityCache;
    std::vector<bool> objectCanSpawnCache;
    engine::Handle<InfiniteObjectHistory> infiniteObjectHistory;
    std::shared_ptr<engine::Material> naanMaterial;
    // Mystery boxes made since the mystery-box screen last closed.
    int mysterybox_SpawnCount = 0;
    bool ganeshaOn = false;
    int counter = 1000;
    int timetoTriggerCurve = 10;
    bool isRoadCurveGoingOn = false;
    float targetCurveNumber = 0;
    bool reachedExtreme = false;

    // Publishes the instance and builds the holders and the templates from the current catalogue.
    void awake() override;
    // The bags of the selected character.
    void start() override;
    void onDestroy() override;

    // Builds the pools and binds the rules; the generator calls it once.
    void init();
    int getTotalObjectCount() const;
    void getObjectSizes(std::vector<engine::Vector3>& platformSizes, std::vector<engine::Vector3>& sceneSizes,
                        float& largestSceneLength);
    void getObjectStartPositions(std::vector<engine::Vector3>& platformStartPosition,
                                 std::vector<engine::Vector3>& sceneStartPosition) const;
    // A free copy of the template, as it was left, or a new one; null for an unknown template.
    InfiniteObject* objectFromPool(int localIndex, ObjectType objectType);
    void assignParent(InfiniteObject& infiniteObject, ObjectType objectType);
    int localIndexToObjectIndex(int localIndex, ObjectType objectType) const;
    int objectIndexToLocalIndex(int objectIndex, ObjectType objectType) const;
    InfiniteObject* objectIndexToObject(int objectIndex) const;
    InfiniteObject* localIndexToInfiniteObject(int localIndex, ObjectType objectType) const;
    // A copy of the authored start-up track, or none.
    engine::GameObject* createStartupObjects(bool tutorial);
    void DisableSpecialObstacles();
    // A copy outside any pool.
    InfiniteObject* InstantiateObject(int localIndex, ObjectType objectType);
    InfiniteObject* SpawnInfiniteObject(int localIndex, ObjectType objectType);
    void ResetRoadCurve();
    void TriggerCurve();
    engine::Routine SetDistanceModForObject(float factor);
    // The weighted choice of the appearance rules; -1 when nothing may come.
    int getNextObjectIndex(ObjectType objectType, const ObjectSpawnData& spawnData);
    void SetPowerupFrequency(PowerUpTypes type, int frequency);
    void RemoveCapFromCollectables();
    int GetPowerUpIndex(PowerUpTypes type) const;

    // A destroyed copy leaves its pool.
    void forgetCopy(InfiniteObject& copy);
    const WorldTemplates& catalogue() const { return *catalogue_; }

private:
    // Object index order of the kinds.
    static constexpr std::array<ObjectType, 9> indexOrder = {
        ObjectType::Platform,    ObjectType::Scene,        ObjectType::Obstacle,
        ObjectType::Coin,        ObjectType::PowerUp,      ObjectType::Word,
        ObjectType::Collectible, ObjectType::FestivalItem, ObjectType::specialObstacle};
    const std::vector<InfiniteObject*>& templatesOf(ObjectType type) const;
    engine::GameObject* holderOf(ObjectType type) const;
    InfiniteObject* newCopy(const engine::Template& source, int localIndex, ObjectType objectType);
    void buildTemplates();

    std::shared_ptr<const WorldTemplates> catalogue_;
    std::array<std::vector<InfiniteObject*>, 9> byKind_;
    std::vector<InfiniteObject*> none_;
    std::vector<ObjectType> typeOfIndex_;
    // Copies made of each kind: its holder keeps room for all of them coming back at once.
    std::array<size_t, static_cast<size_t>(ObjectType::Last)> copiesMade_{};
};
