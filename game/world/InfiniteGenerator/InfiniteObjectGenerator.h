#pragma once
// The track streamer. The hero stays near the origin and the track comes to him: up to three chains
// of pieces (the centre one and, after a junction, a left and a right one), each newest piece the
// transform parent of the previous one, so moving the newest piece moves the chain. The generator
// lays pieces ahead until the centre chain reaches the horizon, moves every chain back by the hero's
// distance once a frame, retires what fell behind into the pools, and counts the run's distance.
// What comes next is decided by walking the level-design graph; obstacles, coins and pickups are laid
// on each new platform from its design and the distance windows.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/DistanceValueList.h"
#include "world/InfiniteGenerator/ObjectLocation.h"
#include "world/InfiniteGenerator/ObjectSpawnData.h"
#include "world/InfiniteGenerator/RangedSpawnData.h"
#include "world/InfiniteObjects/ObjectType.h"
#include "world/LevelDesignSystem/LevelDesign.h"

namespace engine::ui {
class Grid;
}

class ChaseController;
class CoinObject;
class CollidableObject;
class DataManager;
class InfiniteObject;
class InfiniteObjectHistory;
class InfiniteObjectManager;
class LevelDesignHelper;
class ObstacleObject;
class ObstaclesXMLReader;
class PlatformObject;
class PlayerController;
class PowerUpObject;
class SceneObject;
class SectionSelection;

class InfiniteObjectGenerator : public engine::Component {
public:
    static constexpr int LetterBoxes = 11;
    // Scenery is laid this far back from its platform's centre, along the chain.
    static constexpr float SceneOffset = 28.1f;
    // Power-ups stay this far from the portal.
    static constexpr float PortalPowerUpGap = 280;

    static inline engine::Handle<InfiniteObjectGenerator> instance;
    // The platform template of the last platform record looked up.
    static inline int prevlocalIndex = -100;

    // Set: new platforms are laid without collidables (EnableAllObstacles).
    bool _SpawnEmptyPlatform = false;
    // Set by the layout bake runner: no letter boxes.
    bool bakerOverride = false;
    engine::Handle<LevelDesignHelper> levelEditorHelper;
    std::string activeNodeName;
    int activeNodeIndex = -1;
    int internalIndex = -1;
    int dataIndex = -1;
    bool isPortalOpen = false;
    // Every collidable copy the pools made and that still exists.
    std::vector<engine::Handle<CollidableObject>> collidableList;
    float sqrHorizon = 0;
    // A piece is retired once its position in the hero's frame lies this far behind him (z).
    float removeHorizon = -60;
    // Lane spacing: lane x = lane (-1, 0, 1) times this.
    float slotDistance = 2.5f;
    // Every refill step recurses, so one call fills the whole horizon.
    bool spawnFullLength = false;
    // Retiring a sloped platform lowers the whole world by its rise, keeping heights near zero.
    bool heightReposition = false;
    DistanceValueList noCollidableProbability;
    engine::Handle<SectionSelection> sectionSelection;
    engine::Vector3 moveDirection = engine::Vector3::forward();
    engine::Vector3 spawnDirection = engine::Vector3::forward();
    // Slot 0: the pending junction of the centre chain; 1 and 2: those of the left and right chains.
    std::array<engine::Handle<PlatformObject>, 3> turnPlatform;
    std::vector<engine::Vector3> platformSizes;
    std::vector<engine::Vector3> sceneSizes;
    float largestSceneLength = 0;
    std::vector<engine::Vector3> platformStartPosition;
    std::vector<engine::Vector3> sceneStartPosition;
    // Set by a turn away from any junction: the world still moves, distance and refill stop.
    bool stopObjectSpawns = false;
    ObjectSpawnData spawnData;
    engine::Handle<PlayerController> playerController;
    engine::Handle<ChaseController> chaseController;
    // The hero's object; its frame decides what lies behind.
    engine::Handle<engine::GameObject> playerTransform;
    engine::Handle<DataManager> dataManager;
    engine::Handle<InfiniteObjectManager> infiniteObjectManager;
    engine::Handle<InfiniteObjectHistory> infiniteObjectHistory;
    std::shared_ptr<ObstaclesXMLReader> levelDesignXmlReader;
    int indexTutorialObjects = 0;
    engine::Handle<engine::GameObject> TutorialArrow;
    float _TutorialPlayerBackDistance = 120;
    int MinDistancePowerUp = 0;
    int MaxDistancePowerUp = 0;
    // Percent, 0 to 100.
    int PowerUpProbabilityIfInMission = 75;
    int MinDistanceMileStone = 0;
    int MaxDistanceMileStone = 0;
    // Distance run in this run, in world units; every distance window is measured on it.
    float CurrentMovingDistance = 0;
    float PrevPosition = 0;
    float prevposmilestone = 0;
    float prevDistance = 0;
    RangedSpawnData powerUpsRange;
    RangedSpawnData wordsRange;
    RangedSpawnData collectibleRange;
    RangedSpawnData festivalItemRange;
    RangedSpawnData portalRange;
    bool m_IsWingsPowerUpFound = false;
    std::vector<engine::Handle<ObstacleObject>> tutorialObstaclesList;
    int DailyChalangeWordCount = 0;
    // Per letter box of the day's word: that letter was picked up.
    std::array<bool, LetterBoxes> isLetterBoxFilled{};
    engine::Handle<engine::ui::Grid> DailyChallengeGrid;
    // The three rows of a platform's keypad, front to back.
    float RowOffset_1 = 6.2f;
    float RowOffset_2 = 0;
    float RowOffset_3 = -6.2f;
    // A jet pack (or a completing festival item) was laid.
    bool JetpackFound = false;
    float CoinHeight_Lower = 0.6f;
    float CoinHeight_Intermediate = 1.8f;
    float CoinHeight_Top = 4.1f;
    // This frame's world displacement (the track moved by minus it).
    engine::Vector3 delta{};

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- the track (streaming) ----
    // Takes the hero and its frame.
    void startGame();
    void spawnObjectRun(bool activateImmediately);
    // The frame step of the track: moves, retires, counts and refills.
    void moveObjects(float moveDistance);
    void transitionHeight(float amount);
    void setMoveDirection(engine::Vector3 newDirection) { moveDirection = newDirection; }
    // A platform template's authored offset turned into the frame of platform along direction.
    engine::Vector3 getPrevPlatformStartPosition(const InfiniteObject& platform, int platformIndex,
                                                 engine::Vector3 direction) const;
    // Lays the authored start-up track; false when there is none.
    bool showStartupObjects(bool tutorial);
    void reset();
    // Retires the previous run's pieces after reset.
    void readyFromReset();
    void ResetForRevive();
    // The oldest platform of the centre chain.
    PlatformObject* GetLastPlatform() const;

    // ---- the graph walk ----
    PlatformObject* spawnObjects(ObjectLocation location, engine::Vector3 position, engine::Vector3 direction,
                                 bool activateImmediately);
    void platformSpawned(PlatformObject& platform, ObjectLocation location, engine::Vector3 direction,
                         bool activateImmediately);
    PlatformObject* spawnPlatform(int localIndex, ObjectLocation location, engine::Vector3 position,
                                  engine::Vector3 direction, bool activateImmediately);
    void spawnSceneObject(int localIndex, ObjectLocation location, engine::Vector3 position,
                          engine::Vector3 direction, bool activateImmediately);
    // The portal-exit node comes next (the boss fight's finishing sequence).
    void SpawnPortalExit();
    bool portalOpen() const { return isPortalOpen; }
    // Closing draws the next portal distance anew.
    void setPortalOpen(bool open);
    // A turn of the hero: the offset his lateral position takes, or zero when the turn is refused.
    engine::Vector3 updateSpawnDirection(engine::Vector3 newDirection, bool setMoveDirection, bool rightTurn,
                                         bool playerAboveTurn);
    engine::Vector3 getTurnOffset() const;
    // Shows one of a signboard's texts.
    engine::Routine EnableOneSignboardText(engine::Handle<SceneObject> scene);
    engine::Routine EnableOneTaxiText(engine::Handle<ObstacleObject> obstacle);

    // ---- placement ----
    void SpawnCollidable(ObjectType objectType, engine::Vector3 position, engine::Vector3 direction,
                         ObjectLocation location, PlatformObject& platform, int platformLocalIndex,
                         bool activateImmediately);
    // Whether the window is due; draws its next distance when none is pending.
    bool CalculateDistanceLogic(RangedSpawnData& data, engine::Vector3 pos);
    void EnableAllObstacles(bool activate);
    // The first letter box not yet filled; 0 when all are.
    int GetLetterIndex() const;
    bool PortalDistanceCheck() const;
    bool CalculateDistanceLogicForPowerUps(int maxdistance, int mindistance, float prevpos,
                                           engine::Vector3 pos);
    // The keypad position rule: positions 1 to 9 are three rows of three lanes.
    engine::Vector3 GetPosition(int heightIndex, int positionIndex, bool isThisCoin, bool bMovingObstacle,
                                bool bDailyChallengeObstable, const std::string& obsname) const;
    ObstacleObject* GetObstacle(const std::string& objName) const;
    CollidableObject* GetCoin(const std::string& objName) const;
    PowerUpObject* GetPowerUp(const std::string& objName) const;

    // The section of the next piece of a chain, and whether a transition piece is owed.
    void setupSection(ObjectLocation location, bool isSceneObject);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    bool refill(bool activateImmediately);
    // Node end: the next node, or the portal detour when the portal is due.
    void advanceNode();
    const PlatformGroupNodeData* activeNode() const;
    const PlatformData& activeRecord();
    engine::Vector3 referencePosition(const InfiniteObject* top, int templateIndex,
                                      engine::Vector3 direction) const;
    float localZ(const InfiniteObject& piece) const;
    void buildLetterBoxes();
    int festivalItemIndex() const;
    static float heading(engine::Vector3 direction);

    // Stands in for a record the walk cannot find.
    PlatformData missingRecord_;
};
