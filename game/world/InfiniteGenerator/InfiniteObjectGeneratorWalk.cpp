// The generator's walk over the level-design graph: which platform comes next, laying it with its
// scenery piece, the portal detours, and the hero's turns at junctions.
#include <cmath>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Degrees between two headings, the short way round.
float headingGap(float a, float b) {
    // The difference is brought under a full turn, then the smaller arc is taken: 350 and 10
    // differ by 340, the other arc is 20, and 20 is returned.
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

} // namespace

float InfiniteObjectGenerator::heading(Vector3 direction) {
    return Quaternion::lookRotation(direction, Vector3::up()).eulerAngles().y;
}

// ---- the cursor ----------------------------------------------------------------------------------

const PlatformGroupNodeData* InfiniteObjectGenerator::activeNode() const {
    // Null covers a missing level helper and an index outside the graph, including the -1 of a
    // walk not yet begun.
    const LevelDesignHelper* level = levelEditorHelper.get();
    if (!level) return nullptr;
    const auto& nodes = level->levelDesign.platformCanvasData.nodes;
    return activeNodeIndex >= 0 && activeNodeIndex < static_cast<int>(nodes.size()) ? &nodes[activeNodeIndex]
                                                                                    : nullptr;
}

// Follows the cursor: activeNodeIndex picks the node, internalIndex the slot in it, and the slot
// gives dataIndex, the place in platformDatas. If either of the first two is out of range,
// dataIndex keeps its last value and that design is tried again. The caller must have checked the
// level helper, as spawnObjects() does.
const PlatformData& InfiniteObjectGenerator::activeRecord() {
    LevelDesignHelper& level = *levelEditorHelper;
    const auto& records = level.levelDesign.platformDatas;
    if (const PlatformGroupNodeData* node = activeNode()) {
        activeNodeName = node->name;
        if (internalIndex >= 0 && internalIndex < static_cast<int>(node->platforms.size())) {
            dataIndex = node->platforms[internalIndex];
        } else {
            engine::Log::error("InfiniteObjectGenerator: node " + node->name + " has no platform " +
                               std::to_string(internalIndex));
            engine::Log::error(" Culprit is internalIndex " + std::to_string(internalIndex));
        }
    } else {
        engine::Log::error("InfiniteObjectGenerator: the track graph has no node " +
                           std::to_string(activeNodeIndex));
        engine::Log::error(" Culprit is activeNodeIndex " + std::to_string(activeNodeIndex));
    }
    if (dataIndex >= 0 && dataIndex < static_cast<int>(records.size())) return records[dataIndex];
    engine::Log::error("InfiniteObjectGenerator: the level design has no platform design " +
                       std::to_string(dataIndex));
    engine::Log::error(" Culprit is dataIndex " + std::to_string(dataIndex));
    // A plain platform in its place, of a template that exists.
    missingRecord_ = PlatformData{};
    const InfiniteObjectManager* manager = infiniteObjectManager.get();
    missingRecord_.platformObject = manager && manager->platforms.size() > 1 ? 1 : 0;
    return missingRecord_;
}

// A portal detour begins only if none is open, the distance rule says it is due and the node being
// left is a SoloTransition. On another node a due portal waits, as the rule is asked again at the
// next advance.
void InfiniteObjectGenerator::advanceNode() {
    LevelDesignHelper& level = *levelEditorHelper;
    PlatformCanvasData& track = level.levelDesign.platformCanvasData;
    const PlatformGroupNodeData* node = activeNode();
    const bool due = !isPortalOpen && CalculateDistanceLogic(portalRange, Vector3::zero());
    int next;
    if (!isPortalOpen && due && node && node->nodetype == PlatformNodeType::SoloTransition) {
        isPortalOpen = true;
        portalRange.UpdateMilestone();
        next = level.GetPortalStartNode(activeNodeIndex);
    } else {
        next = track.GetNextNode(activeNodeIndex);
    }
    activeNodeIndex = next;
    // One before the first slot, since spawnObjects() adds one before reading.
    internalIndex = -1;
}

// ---- laying a platform ---------------------------------------------------------------------------

PlatformObject* InfiniteObjectGenerator::spawnObjects(ObjectLocation location, Vector3 position,
                                                      Vector3 direction, bool activateImmediately) {
    // Places the cursor, reads the design under it, lays the platform and fills it. After a
    // platform is laid, the step to the next node is left to platformSpawned(), which has to run
    // before the next call, or internalIndex would pass the node's last slot.
    LevelDesignHelper* level = levelEditorHelper.get();
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    // Without a graph there is nothing to walk; the level's loader has said why.
    if (!level || !history || level->levelDesign.platformCanvasData.nodes.empty()) return nullptr;
    setupSection(location, false);

    // The walk has not begun, so a start node is chosen; without a game manager it is the usual
    // one. If none is found the index stays -1 and the next call tries again.
    if (activeNodeIndex == -1) {
        const GameManager* game = GameManager::instance.get();
        activeNodeIndex = game && game->showTutorial ? level->GetFtueNode()
                                                     : level->levelDesign.platformCanvasData.GetStartNode();
        internalIndex = 0;
        if (activeNodeIndex == -1) return nullptr;
    } else {
        // A node of three platforms gives 0, 1 and 2; at 2 platformSpawned() moves on and sets -1,
        // so the next call starts the new node at 0.
        ++internalIndex;
    }
    const PlatformData& record = activeRecord();
    const int platformLocalIndex = record.platformObject;
    prevlocalIndex = platformLocalIndex;
    // Nothing is laid, yet the cursor has moved, so the next call goes on to the following slot.
    if (platformLocalIndex == -1) {
        std::string line = "Unable to spawn platform. No platforms can be spawned based on the probability "
                           "rules at distance " +
                           std::to_string(history->getTotalDistance(false)) + " within section " +
                           std::to_string(spawnData.section);
        if (spawnData.sectionTransition)
            line += " (Transitioning from section " + std::to_string(spawnData.prevSection) + ")";
        engine::Log::info(line);
        // A node that ends with such a design still ends: the walk would otherwise stay past its end.
        if (const PlatformGroupNodeData* node = activeNode();
            node && internalIndex >= static_cast<int>(node->platforms.size()) - 1)
            advanceNode();
        return nullptr;
    }

    PlatformObject* platform =
        spawnPlatform(platformLocalIndex, location, position, direction, activateImmediately);
    if (!platform) return nullptr;

    // A pooled platform may still carry its last design, so the record's lists are put on it
    // before SpawnCollidable() gets it. Without the clear(), old positions would stay in front of
    // the new ones.
    PlatformData& own = platform->platformData;
    own.name = record.name;
    own.obstaclePositions = record.obstaclePositions;
    own.obstacles = record.obstacles;
    own.coinGroupPositions = record.coinGroupPositions;
    own.coinGroups = record.coinGroups;
    own.spawnablePositions = record.spawnablePositions;
    own.spawnablePositionsAvailable.clear();
    own.spawnablePositionsAvailable.insert(own.spawnablePositionsAvailable.end(),
                                           record.spawnablePositions.begin(),
                                           record.spawnablePositions.end());

    if (!_SpawnEmptyPlatform)
        for (ObjectType kind : {ObjectType::Obstacle, ObjectType::Coin, ObjectType::Word,
                                ObjectType::FestivalItem, ObjectType::PowerUp, ObjectType::Collectible})
            SpawnCollidable(kind, position, direction, location, *platform, platformLocalIndex,
                            activateImmediately);
    return platform;
}

void InfiniteObjectGenerator::platformSpawned(PlatformObject& platform, ObjectLocation location,
                                              Vector3 direction, bool activateImmediately) {
    const PlatformGroupNodeData* node = activeNode();
    if (!node) return;
    // Scenes run parallel to the node's platforms. The entry is read before advanceNode(), which
    // changes both parts of the cursor; -1 means no scenery for this slot.
    const int scene = internalIndex >= 0 && internalIndex < static_cast<int>(node->scenes.size())
                          ? node->scenes[internalIndex]
                          : -1;
    if (internalIndex == static_cast<int>(node->platforms.size()) - 1) advanceNode();
    // Back along the chain, so the piece stands beside its platform whichever way the chain runs.
    if (scene >= 0)
        spawnSceneObject(scene, location, platform.transform().position() - direction * SceneOffset,
                         direction, activateImmediately);
    else
        engine::Log::error("InfiniteObjectGenerator: node " + node->name + " has no scenery for platform " +
                           std::to_string(internalIndex));
}

// The order at the end matters: objectSpawned() notes where the platform begins and its local
// index, and only then does addTotalDistance() add the length and store that index in the distance
// map.
PlatformObject* InfiniteObjectGenerator::spawnPlatform(int localIndex, ObjectLocation location,
                                                       Vector3 position, Vector3 direction,
                                                       bool activateImmediately) {
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!manager || !history) return nullptr;
    auto* platform = dynamic_cast<PlatformObject*>(manager->objectFromPool(localIndex, ObjectType::Platform));
    if (!platform) return nullptr;
    const bool reused = InfiniteObjectManager::m_PlatformFromPool;
    const Quaternion rotation = Quaternion::lookRotation(direction, Vector3::up());
    const float length =
        localIndex < static_cast<int>(platformSizes.size()) ? platformSizes[localIndex].z : 0;
    // The position is the near edge, and the object goes half its length further on: with length
    // 20 and z 100, heading along +z, it is put at z 110. A template without a listed size counts
    // as length 0.
    platform->orient(position + direction * (length / 2), rotation);
    if (activateImmediately) platform->activate();
    if (reused) {
        engine::Transform& t = platform->transform();
        // Letters and coin groups left on it from its previous use.
        for (size_t i = t.childCount(); i-- > 0;) {
            // Going from the last child to the first keeps the remaining indices right even if
            // putting a child away detaches it.
            engine::GameObject& child = t.getChild(i)->gameObject();
            if (!contains(child.name(), "21_Letter") && !contains(child.name(), "CoinGroupFull")) continue;
            if (auto* collidable = child.getComponent<CollidableObject>())
                collidable->collidableDeactivation();
            else
                child.setActive(false);
        }
    }
    InfiniteObject* previous =
        history->objectSpawned(manager->localIndexToObjectIndex(localIndex, ObjectType::Platform), 0,
                               location, heading(direction), ObjectType::Platform, platform);
    // The older piece gets the new one as its parent, so the chain runs from oldest to newest.
    // Without an older piece this one is also the bottom, which objectSpawned() does not set.
    if (previous)
        previous->setInfiniteObjectParent(platform);
    else
        history->setBottomInfiniteObject(location, false, platform);
    history->addTotalDistance(length, location, false, spawnData.section);
    return platform;
}

// The same steps as spawnPlatform(), on the scenery chain with its own running distance.
// localIndex must be 0 or more, which platformSpawned() sees to.
void InfiniteObjectGenerator::spawnSceneObject(int localIndex, ObjectLocation location, Vector3 position,
                                               Vector3 direction, bool activateImmediately) {
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!manager || !history) return;
    auto* scene = dynamic_cast<SceneObject*>(manager->objectFromPool(localIndex, ObjectType::Scene));
    if (!scene) return;
    const float length = localIndex < static_cast<int>(sceneSizes.size()) ? sceneSizes[localIndex].z : 0;
    scene->orient(position + direction * (length / 2), Quaternion::lookRotation(direction, Vector3::up()));
    if (activateImmediately) scene->activate();
    InfiniteObject* previous =
        history->objectSpawned(manager->localIndexToObjectIndex(localIndex, ObjectType::Scene), 0, location,
                               heading(direction), ObjectType::Scene, scene);
    if (previous)
        previous->setInfiniteObjectParent(scene);
    else
        history->setBottomInfiniteObject(location, true, scene);
    history->addTotalDistance(length, location, true, spawnData.section);
    if (scene->sectionTransition) history->didSpawnSectionTranition(location, true);
}

// ---- portals ---------------------------------------------------------------------------------------

void InfiniteObjectGenerator::SpawnPortalExit() {
    // The rest of the current node is dropped, and the next slot read is the first of the portal's
    // end node.
    if (LevelDesignHelper* level = levelEditorHelper.get()) activeNodeIndex = level->GetPortalEndNode();
    internalIndex = -1;
}

void InfiniteObjectGenerator::setPortalOpen(bool open) {
    isPortalOpen = open;
    if (!open) portalRange.UpdateMilestone();
}

// ---- turns -------------------------------------------------------------------------------------------

Vector3 InfiniteObjectGenerator::updateSpawnDirection(Vector3 newDirection, bool setMoveDirection,
                                                      bool rightTurn, bool playerAboveTurn) {
    // With the hero not above the turn, spawning stops and at most moveDirection changes. A
    // refused turn changes nothing. An accepted one makes the chosen side the new centre, here and
    // in the history. Zero is returned in the first two cases and also when the new centre has no
    // platform, so it does not by itself mean refusal.
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!playerAboveTurn) {
        if (setMoveDirection) moveDirection = newDirection;
        stopObjectSpawns = true;
        return Vector3::zero();
    }
    if (!history) return Vector3::zero();
    const ObjectLocation side = rightTurn ? ObjectLocation::Right : ObjectLocation::Left;
    // A turn toward a side whose chain runs another way is refused and leaves the world as it was.
    if (headingGap(heading(newDirection), history->getObjectLocationAngle(side)) >= 0.01f)
        return Vector3::zero();
    if (setMoveDirection) moveDirection = newDirection;
    spawnDirection = newDirection;
    // The side's entry becomes the centre's before both side entries are cleared.
    turnPlatform[0] = turnPlatform[static_cast<int>(side)];
    turnPlatform[1].reset();
    turnPlatform[2].reset();
    // The other side's newest piece is hooked onto the old centre's oldest one. This has to come
    // before history->turn(), which empties the side ends and can start the turn chain at the
    // other side's oldest piece.
    const ObjectLocation other = rightTurn ? ObjectLocation::Left : ObjectLocation::Right;
    for (bool scene : {true, false})
        if (InfiniteObject* otherTop = history->getTopInfiniteObject(other, scene))
            otherTop->setInfiniteObjectParent(
                history->getBottomInfiniteObject(ObjectLocation::Center, scene));
    history->turn(side);
    // A turn platform already stands on the new centre, so both sides start again from its counts
    // and distances.
    if (turnPlatform[0]) history->resetTurnCount();
    return getTurnOffset();
}

Vector3 InfiniteObjectGenerator::getTurnOffset() const {
    const InfiniteObjectHistory* history = infiniteObjectHistory.get();
    const InfiniteObject* top =
        history ? history->getTopInfiniteObject(ObjectLocation::Center, false) : nullptr;
    if (!top) return Vector3::zero();
    const Vector3 p = top->transform().position();
    const int index = history->getLastLocalIndex(ObjectLocation::Center, ObjectType::Platform);
    const float a = index >= 0 && index < static_cast<int>(platformStartPosition.size())
                        ? platformStartPosition[index].x
                        : 0.0f;
    const Vector3 d = spawnDirection;
    const float h = heading(d) * engine::Deg2Rad;
    // Along one axis only the coordinate across the path remains; the other is multiplied by a
    // sine or cosine near 0. The leading minus in x cancels a negative cosine. With p.x 30 and a
    // 2, heading 0 gives x 28, and heading 180 gives -(32) * -1 = 32.
    const float x = d.z > 0 ? (p.x - a) * std::cos(h) : -(p.x + a) * std::cos(h);
    const float z = d.x < 0 ? -(p.z - a) * std::sin(h) : (p.z + a) * std::sin(h);
    return {x, 0, z};
}

// ---- signboards ----------------------------------------------------------------------------------------

engine::Routine InfiniteObjectGenerator::EnableOneSignboardText(engine::Handle<SceneObject> scene) {
    // The handle is read only after the wait, because the scene may be gone by then.
    co_await engine::nextFrame();
    if (SceneObject* s = scene.get()) {
        std::vector<engine::GameObject*> texts;
        engine::Transform& t = s->transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            engine::GameObject& child = t.getChild(i)->gameObject();
            for (int n = 1; n <= 7; ++n)
                if (child.name() == "Text" + std::to_string(n)) texts.push_back(&child);
        }
        if (!texts.empty()) {
            // One of the direct children Text1 to Text7 is picked to stay on; a scene without them
            // is left alone.
            const int shown = engine::Random::range(0, static_cast<int>(texts.size()));
            for (size_t i = 0; i < texts.size(); ++i) texts[i]->setActive(static_cast<int>(i) == shown);
        }
    }
    co_await engine::nextFrame();
}

engine::Routine InfiniteObjectGenerator::EnableOneTaxiText(engine::Handle<ObstacleObject>) {
    co_await engine::nextFrame();
    co_await engine::nextFrame();
}
