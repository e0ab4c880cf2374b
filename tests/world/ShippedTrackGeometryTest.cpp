// The shipped level as the hero meets it: the road is one surface from platform to platform whatever
// the walk lays next, the scenery stands beside its platform, and what a design places sits on the
// road, stays on its platform and leaves a lane open at every step.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using namespace worldtest;
using engine::Vector3;

namespace {

// Lanes as the designs place things (the generator's slotDistance).
constexpr float Lanes[] = {-2.5f, 0.0f, 2.5f};
constexpr float Tolerance = 0.02f;
// Copies of the platform templates stand this far apart, so a ray finds only its own.
constexpr float Apart = 1000;

// A box of an obstacle template in the obstacle's own frame, and whether the hero must go round it.
struct Box {
    Vector3 min, max;
    bool blocks = false;
    bool ramp = false;
};

struct Level {
    engine::Runtime rt{shippedData()};
    InfiniteObjectManager* manager = nullptr;
    LevelDesignHelper* level = nullptr;
    std::vector<Vector3> platformSizes, sceneSizes, platformStarts, sceneStarts;
    float largest = 0;

    Level() {
        auto& root = engine::GameObject::create("World");
        root.addComponent<InfiniteObjectHistory>();
        manager = &root.addComponent<InfiniteObjectManager>();
        level = &root.addComponent<LevelDesignHelper>();
        manager->init();
        manager->getObjectSizes(platformSizes, sceneSizes, largest);
        manager->getObjectStartPositions(platformStarts, sceneStarts);
        for (size_t i = 0; i < manager->platforms.size(); ++i) {
            InfiniteObject* copy = manager->InstantiateObject(static_cast<int>(i), ObjectType::Platform);
            copy->transform().setPosition({Apart * static_cast<float>(i), 0, 0});
            copy->activate();
        }
    }

    // The height of the road of platform template p at a point of its own frame; false off the road.
    bool surface(int p, float x, float z, float& y) const {
        engine::RaycastHit hit;
        const Vector3 from{Apart * static_cast<float>(p) + x, 50, z};
        if (!engine::Physics::raycast(from, {0, -1, 0}, hit, 100, engine::LayerMask::getMask("Platform"),
                                      engine::QueryTriggerInteraction::Ignore))
            return false;
        y = hit.point.y;
        return true;
    }

    float length(int p) const { return platformSizes[p].z; }
    float width(int p) const {
        return manager->platforms[p]->gameObject().getComponent<engine::Renderer>()->localBounds().extents.x *
               2;
    }

    // The obstacle templates a design's entry may lay: a group's members, else the template itself.
    std::vector<int> candidates(int entry) const {
        if (entry == -1) return {};
        for (const ObstacleGroupData& g : level->levelDesign.obstacleGroupData)
            if (g.groupIndex == entry) return g.obstacles;
        return {entry};
    }

    std::vector<Box> boxes(int obstacle) const {
        const engine::GameObject& root = manager->obstacles[obstacle]->gameObject();
        std::vector<Box> out;
        for (const engine::BoxCollider* c : root.getComponentsInChildren<engine::BoxCollider>(true)) {
            const Vector3 at = c->transform().position() - root.transform().position() + c->center();
            const ObstacleObject* o = c->gameObject().getComponent<ObstacleObject>();
            // The ramp is never a hit; obstacles of no type never hurt.
            const bool ramp = c->gameObject().name() == "TruckSlantedPlatform";
            const bool blocks = o && o->m_obstacletype == ObstacleType::MUST_AVOID && !ramp;
            out.push_back({at - c->size() * 0.5f, at + c->size() * 0.5f, blocks, ramp});
        }
        return out;
    }

    std::vector<Vector3> coins(int group) const {
        const engine::GameObject& root = manager->coins[group]->gameObject();
        std::vector<Vector3> out;
        for (const CoinObject* c : root.getComponentsInChildren<CoinObject>(true))
            out.push_back(c->transform().position() - root.transform().position());
        return out;
    }

    // The designs that may follow each design on the road: the next of its node, or the first of a
    // node the walk may go on to (the tutorial goes on to a start node, the portal exit to wherever a
    // detour may have begun).
    std::map<int, std::set<int>> followers() const {
        const PlatformCanvasData& track = level->levelDesign.platformCanvasData;
        std::set<int> detourEnds;
        for (const auto& n : track.nodes)
            if (n.nodetype == PlatformNodeType::SoloTransition)
                for (int e : n.forwardExitNodes.empty() ? n.reversedExitNodes : n.forwardExitNodes)
                    detourEnds.insert(e);
        std::map<int, std::set<int>> out;
        for (const auto& n : track.nodes) {
            for (size_t i = 0; i + 1 < n.platforms.size(); ++i)
                out[n.platforms[i]].insert(n.platforms[i + 1]);
            std::vector<int> exits = n.forwardExitNodes.empty() ? n.reversedExitNodes : n.forwardExitNodes;
            if (n.nodetype == PlatformNodeType::FTUE) exits = track.startNodeIndices;
            if (n.nodetype == PlatformNodeType::PortalExit)
                exits.assign(detourEnds.begin(), detourEnds.end());
            for (int e : exits) out[n.platforms.back()].insert(track.nodes[e].platforms.front());
        }
        return out;
    }
};

} // namespace

TEST(ShippedTrackGeometry, EachPlatformsRoadStartsWhereTheOneBeforeItEnds) {
    Level w;
    const LevelDesign& d = w.level->levelDesign;
    // Each platform's road, in its own frame, at its near and far ends: level across the lanes, and
    // starting at the height the generator lays the platform at.
    std::vector<float> nearEnd, farEnd;
    for (size_t p = 0; p < w.manager->platforms.size(); ++p) {
        const std::string name = w.manager->platforms[p]->gameObject().name();
        const float half = w.length(static_cast<int>(p)) / 2 - 0.05f;
        float a = 0, b = 0, a0 = 0, b0 = 0;
        for (float x : Lanes) {
            ASSERT_TRUE(w.surface(static_cast<int>(p), x, -half, a) &&
                        w.surface(static_cast<int>(p), x, half, b))
                << name << " has no road in lane " << x;
            if (x != Lanes[0]) {
                EXPECT_TRUE(std::abs(a - a0) < Tolerance && std::abs(b - b0) < Tolerance)
                    << name << "'s road is not level across its lanes";
            }
            a0 = a;
            b0 = b;
        }
        EXPECT_NEAR(a, 0, Tolerance) << name << "'s road does not start at the height it is laid at";
        nearEnd.push_back(a);
        farEnd.push_back(b);
    }
    const auto designPlatform = [&](int design) { return d.platformDatas[design].platformObject; };

    // Every node, walked with its rises added up, and on into each platform that may follow it.
    const PlatformCanvasData& track = d.platformCanvasData;
    const auto followers = w.followers();
    bool climbs = false, descents = false;
    for (const PlatformGroupNodeData& node : track.nodes) {
        float height = 0;
        float roadEnd = 0;
        const std::vector<int>& walk = node.platforms;
        for (size_t i = 0; i < walk.size(); ++i) {
            const int p = designPlatform(walk[i]);
            if (i > 0) {
                EXPECT_NEAR(height + nearEnd[p], roadEnd, Tolerance)
                    << node.name << ": " << d.platformDatas[walk[i]].name << " does not start where "
                    << d.platformDatas[walk[i - 1]].name << " ends";
            }
            roadEnd = height + farEnd[p];
            height += w.platformSizes[p].y;
            climbs = climbs || w.platformSizes[p].y > 0;
            descents = descents || w.platformSizes[p].y < 0;
            EXPECT_NEAR(roadEnd, height, Tolerance)
                << node.name << ": " << d.platformDatas[walk[i]].name << " ends off its rise";
        }
        for (int next : followers.at(node.platforms.back()))
            EXPECT_NEAR(height + nearEnd[designPlatform(next)], roadEnd, Tolerance)
                << node.name << " ends where " << d.platformDatas[next].name << " does not start";
    }
    EXPECT_TRUE(climbs && descents) << "the walk passed over both slopes";
}

TEST(ShippedTrackGeometry, SceneryStandsBesideItsPlatformWhateverItsLength) {
    Level w;
    const LevelDesign& d = w.level->levelDesign;
    std::set<float> lengths;
    for (const PlatformGroupNodeData& node : d.platformCanvasData.nodes)
        for (size_t i = 0; i < node.platforms.size(); ++i) {
            const int p = d.platformDatas[node.platforms[i]].platformObject;
            const int s = node.scenes[i];
            const std::string pair = node.name + ": " + w.manager->platforms[p]->gameObject().name() +
                                     " with " + w.manager->scenes[s]->gameObject().name();
            // The generator lays the piece SceneOffset back from the platform's centre along the road,
            // then half its own length on, then its authored offset.
            const float centre =
                -InfiniteObjectGenerator::SceneOffset + w.sceneSizes[s].z / 2 + w.sceneStarts[s].z;
            EXPECT_NEAR(centre, w.platformStarts[p].z, Tolerance) << pair;
            EXPECT_NEAR(w.sceneSizes[s].z, w.length(p), Tolerance) << pair;
            lengths.insert(w.length(p));
        }
    EXPECT_EQ(lengths.size(), 3u) << "short, plain and long platforms all have their scenery";
}

TEST(ShippedTrackGeometry, WhatADesignPlacesSitsOnItsRoadAndLeavesALaneOpen) {
    Level w;
    const LevelDesign& d = w.level->levelDesign;
    for (const PlatformData& design : d.platformDatas) {
        if (design.platformObject < 0) continue;
        const int p = design.platformObject;
        const float half = w.length(p) / 2 + Tolerance;
        const float side = w.width(p) / 2 + Tolerance;
        const auto road = [&](Vector3 at, float& y) {
            return std::abs(at.z) <= half && std::abs(at.x) <= side && w.surface(p, at.x, at.z, y);
        };

        std::vector<Box> blockers, ramps;
        for (size_t i = 0; i < design.obstacles.size(); ++i) {
            const Vector3 at = design.obstaclePositions[i];
            float y = 0;
            ASSERT_TRUE(road(at, y)) << design.name << ": obstacle " << i << " is off the road";
            EXPECT_NEAR(at.y, y, Tolerance) << design.name << ": obstacle " << i << " stands off the road";
            for (int o : w.candidates(design.obstacles[i]))
                for (Box b : w.boxes(o)) {
                    b.min += at;
                    b.max += at;
                    const std::string name = w.manager->obstacles[o]->gameObject().name();
                    EXPECT_TRUE(b.min.z >= -half && b.max.z <= half && b.min.x >= -side && b.max.x <= side)
                        << design.name << ": " << name << " reaches past its platform";
                    if (b.blocks) blockers.push_back(b);
                    if (b.ramp) ramps.push_back(b);
                }
        }
        for (size_t i = 0; i < design.coinGroups.size(); ++i) {
            if (design.coinGroups[i] == -1) continue;
            for (Vector3 coin : w.coins(design.coinGroups[i])) {
                coin += design.coinGroupPositions[i];
                float y = 0;
                ASSERT_TRUE(road(coin, y)) << design.name << ": a coin of group " << i << " is off the road";
                EXPECT_GE(coin.y - y, 0.3f) << design.name << ": a coin of group " << i << " is in the road";
                EXPECT_LE(coin.y - y, 4.5f) << design.name << ": a coin of group " << i << " is out of reach";
            }
        }
        for (const Vector3& spot : design.spawnablePositions) {
            float y = 0;
            ASSERT_TRUE(road(spot, y)) << design.name << ": a pickup spot is off the road";
            EXPECT_GE(spot.y - y, 0.5f) << design.name << ": a pickup spot is in the road";
            EXPECT_LE(spot.y - y, 2.0f) << design.name << ": a pickup spot is out of reach";
        }
        // Nothing the hero can stand on waits at a ramp's top yet: one would launch him into what
        // follows it in its lane.
        for (const Box& r : ramps)
            for (const Box& b : blockers)
                EXPECT_FALSE(b.min.x < r.max.x && b.max.x > r.min.x && b.min.z >= r.max.z &&
                             b.min.z < r.max.z + 12)
                    << design.name << ": a ramp runs into an obstacle";
        // A lane closed only by something to jump or slide under is still open.
        for (float z = -w.length(p) / 2; z <= w.length(p) / 2; z += 0.1f) {
            int open = 0;
            for (float lane : Lanes) {
                bool closed = false;
                for (const Box& b : blockers)
                    closed = closed || (lane >= b.min.x && lane <= b.max.x && z >= b.min.z && z <= b.max.z);
                open += !closed;
            }
            ASSERT_GT(open, 0) << design.name << ": every lane is closed at z " << z;
        }
    }
}
