/*
 * Plays each node of a level with a simulated runner and reports whether it gets through. RunNode
 * builds a small scene of managers, spawner and runner in its own runtime, lets SkipReason rule
 * out nodes that cannot be run straight, then steps the engine frame by frame. After each step it
 * tests for the end of the road, a fall and obstacle contact, where passes applies the rules and
 * overlaps the geometry. The first failure ends the run and is placed on a platform. Run repeats
 * this for every node, and Describe turns a result into one line of text.
 */
#include "world/LevelDesignSystem/LayoutBakeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Boss/AIAnimationController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/LevelDesignSystem/BakeSpawner.h"
#include "world/LevelDesignSystem/BakerAgent.h"
#include "world/LevelDesignSystem/BakerMotor.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/LevelDesignSystem/PathFinder.h"

using engine::Vector3;

namespace {

// RunNode's frame limit counts 60 frames to the second, so it has to change together with this
// step.
constexpr double Frame = 1.0 / 60;

const char* typeName(ObstacleType type) {
    switch (type) {
    case ObstacleType::NONE:
        return "NONE";
    case ObstacleType::MUST_AVOID:
        return "MUST_AVOID";
    case ObstacleType::JUMP_ONLY:
        return "JUMP_ONLY";
    case ObstacleType::SLIDE_ONLY:
        return "SLIDE_ONLY";
    case ObstacleType::JUMP_SLIDE:
        return "JUMP_SLIDE";
    }
    return "?";
}

const char* laneName(SlotPosition lane) {
    return lane == SlotPosition::Left ? "left" : lane == SlotPosition::Right ? "right" : "centre";
}

// Whether the runner in its present state gets past an obstacle it touches, by the world's rules for
// the hero: nothing is felt of NONE obstacles, the ramp or a breakable box; a slide passes under
// slide obstacles; a jump carries it over jump obstacles.
bool passes(const ObstacleObject& obstacle, const BakerMotor& motor) {
    const std::string& name = obstacle.gameObject().name();
    const ObstacleType type = obstacle.m_obstacletype;
    // A NONE obstacle with "Letter" in its name is the exception: it falls through to the tests
    // below and can still block the runner.
    if (type == ObstacleType::NONE && name.find("Letter") == std::string::npos) return true;
    if (name.find("TruckSlantedPlatform") != std::string::npos || name.find("17_Box") != std::string::npos)
        return true;
    if ((type == ObstacleType::SLIDE_ONLY || type == ObstacleType::JUMP_SLIDE) && motor.isSlideGoingOn())
        return true;
    // InAir is simply "not on the ground", so a runner that has dropped off an edge passes jump
    // obstacles just as a jumping one does.
    if ((type == ObstacleType::JUMP_ONLY || type == ObstacleType::JUMP_SLIDE) && motor.InAir()) return true;
    return false;
}

// A capsule against a box, by the nearest point of the box to points along the capsule's axis.
bool overlaps(const engine::Collider::WorldShape& capsule, const engine::Collider::WorldShape& box) {
    constexpr int Samples = 16;
    // In the box's own frame its sides lie along the axes, so clamping each coordinate finds the
    // nearest point even for a rotated box.
    const engine::Quaternion toBox = box.rotation.inverse();
    // The loop includes i == Samples, so t runs from 0 to 1 and both ends of the axis are tested.
    for (int i = 0; i <= Samples; ++i) {
        const float t = static_cast<float>(i) / Samples;
        const Vector3 p = capsule.segmentA + (capsule.segmentB - capsule.segmentA) * t;
        const Vector3 local = toBox * (p - box.center);
        const Vector3 nearest{std::clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
                              std::clamp(local.y, -box.halfExtents.y, box.halfExtents.y),
                              std::clamp(local.z, -box.halfExtents.z, box.halfExtents.z)};
        // With a half extent of 1 on x and a point at 1.2, the nearest point is at 1 and the gap
        // 0.2, which a radius of 0.35 covers. A point inside the box is its own nearest point, so
        // the distance is 0 and it counts as contact.
        if ((local - nearest).sqrMagnitude() <= capsule.radius * capsule.radius) return true;
    }
    return false;
}

// Looks on the collider's own object and then one parent up, no further. RunNode leaves out
// colliders for which this gives null.
ObstacleObject* obstacleOf(engine::Collider& c) {
    if (auto* o = c.gameObject().getComponent<ObstacleObject>()) return o;
    engine::Transform* parent = c.transform().parent();
    return parent ? parent->gameObject().getComponent<ObstacleObject>() : nullptr;
}

} // namespace

std::string LayoutBakeCheck::SkipReason(const LevelDesign& design, const InfiniteObjectManager& manager,
                                        const PlatformGroupNodeData& node) {
    if (node.nodetype == PlatformNodeType::PortalEntry || node.nodetype == PlatformNodeType::PortalExit)
        return "a portal node";
    for (int entry : node.platforms) {
        // Entries that point outside the design list or the manager's platforms are passed over,
        // so they neither skip the node nor index out of range.
        if (entry < 0 || entry >= static_cast<int>(design.platformDatas.size())) continue;
        const int local = design.platformDatas[entry].platformObject;
        if (local < 0 || local >= static_cast<int>(manager.platforms.size())) continue;
        const PlatformObject* platform = manager.platforms[local].get();
        if (!platform) continue;
        if (platform->leftTurn || platform->rightTurn)
            return "platform " + design.platformDatas[entry].name + " turns";
        if (platform->curveLength > 0) return "platform " + design.platformDatas[entry].name + " is curved";
    }
    return {};
}

LayoutBakeCheck::NodeResult LayoutBakeCheck::RunNode(engine::RuntimeSettings settings, int nodeIndex) {
    // The settings are a copy, so clearing the folder here leaves the caller's own settings alone.
    settings.saveFolder.clear();
    engine::Runtime rt(settings);
    NodeResult result;
    result.index = nodeIndex;

    auto& data = engine::GameObject::create("DataManager").addComponent<DataManager>();
    data.setTutorialState(false);
    auto& game = engine::GameObject::create("GameManager").addComponent<GameManager>();
    auto& manager = engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
    auto& level = engine::GameObject::create("LevelDesignHelper").addComponent<LevelDesignHelper>();
    // The generator gives the lane spacing; its track stays unlaid and still.
    const auto catalogue = WorldTemplates::Current();
    if (const engine::Template* authored = catalogue->sceneObject("InfiniteObjectGenerator")) {
        engine::GameObject& g = engine::instantiate(*authored, nullptr, false);
        if (auto* generator = g.getComponent<InfiniteObjectGenerator>()) generator->setEnabled(false);
    }
    auto& spawner = engine::GameObject::create("BakeSpawner").addComponent<BakeSpawner>();
    // The instance is read only after the generator's template has been instantiated above.
    spawner.infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    spawner.infiniteObjectManager = &manager;
    spawner.levelDesignHelper = &level;
    engine::GameObject::create("PathFinder").addComponent<PathFinder>();

    const auto& nodes = level.levelDesign.platformCanvasData.nodes;
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(nodes.size())) {
        // A bad index counts as blocked, not skipped, so it shows up as a failure.
        result.outcome = Outcome::Blocked;
        result.detail = "the level has no such node";
        return result;
    }
    const PlatformGroupNodeData& node = nodes[nodeIndex];
    // The name is set before the skip test so that a skipped node is still named in its result.
    result.name = node.name;
    if (std::string why = SkipReason(level.levelDesign, manager, node); !why.empty()) {
        result.outcome = Outcome::Skipped;
        result.detail = why;
        return result;
    }

    engine::GameObject& runner = engine::GameObject::create("BakeRunner");
    runner.transform().setPosition({0, -0.84f, 17});
    auto& capsule = runner.addComponent<engine::CapsuleCollider>();
    capsule.setIsTrigger(true);
    capsule.setRadius(0.35f);
    capsule.setHeight(BakerMotor::COLLIDER_HEIGHT_NORMAL);
    capsule.setCenter(BakerMotor::COLLIDER_CENETR_NORMAL);
    runner.addComponent<AIAnimationController>();
    auto& motor = runner.addComponent<BakerMotor>();
    auto& agent = runner.addComponent<BakerAgent>();
    agent.mask = engine::LayerMask::getMask("Obstacle");
    agent.levelDesignHelper = &level;
    agent.infiniteObjectGenerator = InfiniteObjectGenerator::instance;

    // The node is chosen before the spawn flag is raised, and one frame is stepped before the laid
    // platforms and the road's ends are read below.
    spawner.nodeIndex = nodeIndex;
    spawner.spawn = true;
    rt.step(Frame);
    agent.ResetAI();
    agent.StartRun();
    // Slides act only while a run is under way.
    game.gameActive = true;
    game.shouldPlayerRun = true;

    // Collected once, before the run. Handles are kept because an obstacle may go away during it;
    // the loop below passes over those that are gone or no longer live.
    std::vector<engine::Handle<engine::Collider>> obstacles;
    for (const auto& platform : spawner.laidPlatforms)
        if (platform)
            for (engine::Collider* c : platform->gameObject().getComponentsInChildren<engine::Collider>())
                if (obstacleOf(*c)) obstacles.emplace_back(c);

    const float end = spawner.roadEnd.z;
    // Distance over speed gives seconds, times 60 gives frames, and 600 more allow ten seconds of
    // slack. A road of 300 at a speed of 10 would get 1800 + 600 = 2400 frames.
    const int frameLimit = static_cast<int>((end - spawner.roadStart) / BakerAgent::RunSpeed * 60) + 600;
    float groundLevel = runner.transform().position().y;
    // Assumed until something goes wrong. If the loop uses up its frames, this value is still in
    // place and tells the code after it that the end was not reached.
    result.outcome = Outcome::Passed;
    for (int frame = 0; frame < frameLimit; ++frame) {
        rt.step(Frame);
        const Vector3 at = runner.transform().position();
        // Tested before the fall and the obstacles, so whatever touches the runner in the last
        // half unit no longer counts.
        if (at.z >= end - 0.5f) {
            result.slides = data.GetSlideCount();
            return result;
        }
        // The level follows the runner while it is grounded, so a road that descends gradually is
        // not taken for a fall. After leaving the ground at height 3, the runner has fallen once
        // it is below 2.
        if (motor.onGround) groundLevel = at.y;
        if (at.y < groundLevel - 1) {
            result.outcome = Outcome::Blocked;
            result.detail = "fell below the road";
            break;
        }
        const engine::Collider::WorldShape& body = capsule.worldShape();
        for (const auto& handle : obstacles) {
            engine::Collider* c = handle.get();
            if (!c || !c->isLive()) continue;
            ObstacleObject* obstacle = obstacleOf(*c);
            // The cheap state test comes first; the geometry is worked out only for obstacles that
            // could block.
            if (!obstacle || passes(*obstacle, motor) || !overlaps(body, c->worldShape())) continue;
            result.outcome = Outcome::Blocked;
            result.detail = std::string("ran into ") + obstacle->gameObject().name() + " (" +
                            typeName(obstacle->m_obstacletype) + ") in the " +
                            laneName(motor.currentSlotPosition) + " lane";
            break;
        }
        // The break above leaves only the obstacle loop. Stopping here, before another step, keeps
        // the runner where the contact happened for the report below.
        if (result.outcome == Outcome::Blocked) break;
    }
    if (result.outcome == Outcome::Passed) {
        result.outcome = Outcome::Blocked;
        result.detail = "did not reach the end of the node";
    }
    // Which platform it happened on, counted from 1, and how far along it.
    const float z = runner.transform().position().z;
    // Goes back from the last platform to the first one that starts at or before the runner. With
    // starts 0, 30 and 60 and z at 42.5, the result is platform 2, 12.5 along it. A runner short
    // of the first start is put on platform 1, with a negative distance.
    for (size_t i = spawner.laidStarts.size(); i-- > 0;) {
        if (z < spawner.laidStarts[i] && i > 0) continue;
        const PlatformObject* p = spawner.laidPlatforms[i].get();
        char along[32];
        std::snprintf(along, sizeof along, "%.1f", z - spawner.laidStarts[i]);
        result.detail = "on platform " + std::to_string(i + 1) + " (" + (p ? p->platformData.name : "?") +
                        ") " + along + " along it: " + result.detail;
        break;
    }
    result.slides = data.GetSlideCount();
    return result;
}

std::vector<LayoutBakeCheck::NodeResult> LayoutBakeCheck::Run(engine::RuntimeSettings settings) {
    settings.saveFolder.clear();
    size_t count = 0;
    {
        // This runtime serves only to load the level and count its nodes. The braces end it before
        // RunNode creates its own.
        engine::Runtime rt(settings);
        count = LevelDesignHelper::Load().platformCanvasData.nodes.size();
    }
    std::vector<NodeResult> results;
    for (size_t i = 0; i < count; ++i) results.push_back(RunNode(settings, static_cast<int>(i)));
    return results;
}

// A skipped node reads, for example, "node 3 Bridge: skipped (a portal node)"; without a detail
// the brackets are left out.
std::string LayoutBakeCheck::Describe(const NodeResult& r) {
    const char* outcome = r.outcome == Outcome::Passed    ? "passed"
                          : r.outcome == Outcome::Blocked ? "BLOCKED"
                                                          : "skipped";
    std::string line = "node " + std::to_string(r.index) + " " + r.name + ": " + outcome;
    if (!r.detail.empty()) line += " (" + r.detail + ")";
    return line;
}
