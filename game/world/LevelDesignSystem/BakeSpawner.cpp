/*
 * Turns one node of the level design into a row of placed platforms with their obstacles. update
 * consumes the spawn request and checks the node index, then SpawnNode walks the node's entries
 * with a cursor that carries the start of the next platform. InstantiateCollidable reads what to
 * place from the platform's own platformData, so the design must be copied there before it is
 * called. laidPlatforms, laidStarts and roadEnd describe the result to callers.
 */
#include "world/LevelDesignSystem/BakeSpawner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using engine::Vector3;

void BakeSpawner::update() {
    if (!spawn) return;
    // Cleared before the checks, so a request that fails is dropped instead of being retried and
    // logged on every frame.
    spawn = false;
    const LevelDesignHelper* level = levelDesignHelper.get();
    if (!level) return;
    const auto& nodes = level->levelDesign.platformCanvasData.nodes;
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(nodes.size())) {
        engine::Log::error("BakeSpawner: the level has no node " + std::to_string(nodeIndex));
        return;
    }
    SpawnNode(nodes[nodeIndex]);
}

void BakeSpawner::SpawnNode(const PlatformGroupNodeData& node) {
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    const LevelDesignHelper* level = levelDesignHelper.get();
    // The lists are emptied even when the manager or level is missing; roadEnd then keeps its
    // earlier value.
    laidPlatforms.clear();
    laidStarts.clear();
    if (!manager || !level) return;
    std::vector<Vector3> sizes, sceneSizes;
    float largestScene = 0;
    manager->getObjectSizes(sizes, sceneSizes, largestScene);

    const auto& designs = level->levelDesign.platformDatas;
    // The cursor is the near edge of the next platform, not its middle.
    Vector3 cursor{0, 0, roadStart};
    for (int entry : node.platforms) {
        // Entries outside the design list are skipped without moving the cursor, so they leave no
        // gap in the road.
        if (entry < 0 || entry >= static_cast<int>(designs.size())) continue;
        const PlatformData& design = designs[entry];
        // A design without a platform lays nothing, and the next one follows on at once.
        if (design.platformObject < 0) continue;
        auto* platform = dynamic_cast<PlatformObject*>(
            manager->InstantiateObject(design.platformObject, ObjectType::Platform));
        if (!platform) {
            engine::Log::error("BakeSpawner: there is no platform template " +
                               std::to_string(design.platformObject));
            continue;
        }
        // Sizes are looked up by template index; an index past the list gives a zero size, which
        // means the default length and no rise.
        const Vector3 size =
            design.platformObject < static_cast<int>(sizes.size()) ? sizes[design.platformObject] : Vector3{};
        const float length = size.z > 0 ? size.z : platformLength;
        // A platform is placed by its middle, hence the half length. With roadStart 16 and the
        // default length 55.076 the first one sits at z 43.538 and the next begins at 71.076.
        platform->orient(cursor + Vector3::forward() * (length / 2), engine::Quaternion::identity());
        platform->activate();
        PlatformData& own = platform->platformData;
        own.name = design.name;
        own.obstacles = design.obstacles;
        own.obstaclePositions = design.obstaclePositions;
        own.coinGroups = design.coinGroups;
        own.coinGroupPositions = design.coinGroupPositions;
        own.spawnablePositions = design.spawnablePositions;
        own.spawnablePositionsAvailable.insert(own.spawnablePositionsAvailable.end(),
                                               design.spawnablePositions.begin(),
                                               design.spawnablePositions.end());
        // Obstacles are placed only now, because the call reads the obstacle lists copied into
        // platformData just above.
        InstantiateCollidable(ObjectType::Obstacle, cursor, Vector3::forward(), ObjectLocation::Center,
                              *platform, design.platformObject, true);
        laidPlatforms.emplace_back(platform);
        laidStarts.push_back(cursor.z);
        // The rise is added after placing, so it lifts the platforms that follow and not this one.
        cursor = cursor + Vector3::forward() * length + Vector3::up() * size.y;
    }
    roadEnd = cursor;
}

// Places all obstacles or coin groups of the platform's design, or a single pickup of another kind
// at a random free spot. The unnamed parameters have no effect: positions come from platformData
// alone.
void BakeSpawner::InstantiateCollidable(ObjectType objectType, Vector3, Vector3, ObjectLocation,
                                        PlatformObject& platform, int, bool activateImmediately) {
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    if (!manager) return;
    const int kind = static_cast<int>(objectType);
    if (kind < static_cast<int>(ObjectType::Obstacle) || kind > static_cast<int>(ObjectType::FestivalItem))
        return;
    PlatformData& design = platform.platformData;
    const size_t count = objectType == ObjectType::Obstacle ? design.obstacles.size()
                         : objectType == ObjectType::Coin   ? design.coinGroups.size()
                                                            : 1;
    for (size_t i = 0; i < count; ++i) {
        // Taken afresh on each pass. Kinds that need a spot get index -1 when none is free, which
        // keeps the random draw further down from running on an empty list.
        const bool freeSpot = !design.spawnablePositionsAvailable.empty();
        int index = -1;
        switch (objectType) {
        case ObjectType::Obstacle: {
            // An obstacle entry is either a template index or the index of a group. If a non-empty
            // group has that index, a random member replaces it; otherwise the entry is used as it
            // is.
            index = design.obstacles[i];
            const LevelDesignHelper* level = levelDesignHelper.get();
            if (level)
                for (const ObstacleGroupData& group : level->levelDesign.obstacleGroupData)
                    if (group.groupIndex == index && !group.obstacles.empty()) {
                        index = group.obstacles[engine::Random::range(
                            0, static_cast<int>(group.obstacles.size()))];
                        // Leaves the group search, not the switch. Without it the chosen member
                        // could itself match a later group and be replaced again.
                        break;
                    }
            break;
        }
        case ObjectType::PowerUp:
            index = freeSpot ? 4 : -1;
            break;
        case ObjectType::Coin:
            index = design.coinGroups[i];
            break;
        case ObjectType::Word:
            // The index stays -1, so nothing is placed for a word.
            break;
        default:
            index = freeSpot ? 1 : -1;
            break;
        }
        if (index < 0) continue;
        auto* collidable = dynamic_cast<CollidableObject*>(manager->InstantiateObject(index, objectType));
        if (!collidable) continue;
        engine::Transform& t = collidable->transform();
        t.setParent(&platform.transform(), false);
        InfiniteRunnerStarterPackUtility::ActiveRecursively(&t, true);
        if (objectType == ObjectType::Obstacle) {
            // Obstacles and positions are paired by i, which advances even when an entry is
            // skipped, so later obstacles keep their own positions. One without a position stays
            // where parenting left it.
            if (i < design.obstaclePositions.size()) t.setLocalPosition(design.obstaclePositions[i]);
        } else if (objectType == ObjectType::Coin) {
            if (i < design.coinGroupPositions.size()) t.setLocalPosition(design.coinGroupPositions[i]);
        } else {
            auto& spots = design.spawnablePositionsAvailable;
            const int spot = engine::Random::range(0, static_cast<int>(spots.size()));
            t.setLocalPosition(spots[spot]);
            // A used spot is removed, so a later pickup on this platform cannot draw the same
            // entry.
            spots.erase(spots.begin() + spot);
        }
        // Obstacles are only made active in the hierarchy above; activate() is not called on them
        // here, whatever the flag says.
        if (objectType != ObjectType::Obstacle && activateImmediately) collidable->activate();
    }
}
