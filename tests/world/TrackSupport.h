#pragma once
// A running world for the generator's tests: the world's scene objects as the main scene builds them,
// a hero to retire the track behind, and the frame step that moves the track as the hero's late step
// does. Small fixture levels are described in a few lines of JSON.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "WorldTestSupport.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/WorldScene.h"

namespace worldtest {

inline json vec(float x, float y, float z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

// The generator's authored values, as the shipped catalogue carries them.
inline json generatorObject(float removeHorizon = -60) {
    return {{"name", "InfiniteObjectGenerator"},
            {"components", json::array({{{"kind", "InfiniteObjectGenerator"},
                                         {"removeHorizon", removeHorizon},
                                         {"slotDistance", 2.5},
                                         {"heightReposition", true}}})}};
}

// A design of one platform template with the given collidables and free spots.
inline json design(const std::string& name, int platform, json obstacles = json::array(),
                   json coinGroups = json::array(), int spots = 2) {
    json d = {{"name", name}, {"platformObject", platform}};
    if (obstacles.is_null()) obstacles = json::array();
    if (coinGroups.is_null()) coinGroups = json::array();
    d["obstacles"] = obstacles;
    d["obstaclePositions"] = json::array();
    for (size_t i = 0; i < obstacles.size(); ++i)
        d["obstaclePositions"].push_back(vec(static_cast<float>(i % 3) * 2.5f - 2.5f, 0, 2.0f * i));
    d["coinGroups"] = coinGroups;
    d["coinGroupPositions"] = json::array();
    for (size_t i = 0; i < coinGroups.size(); ++i) d["coinGroupPositions"].push_back(vec(0, 0, -4.0f * i));
    d["spawnablePositions"] = json::array();
    for (int i = 0; i < spots; ++i)
        d["spawnablePositions"].push_back(vec(static_cast<float>(i - 1) * 2.5f, 1, 3));
    return d;
}

inline json window(int min, int max) {
    return {{"name", "w"}, {"min", min}, {"max", max}};
}

// A node of the track graph.
inline json node(const std::string& name, int type, json platforms, json exits) {
    json scenes = json::array();
    for (size_t i = 0; i < platforms.size(); ++i) scenes.push_back(0);
    return {{"name", name},
            {"nodetype", type},
            {"platforms", platforms},
            {"scenes", scenes},
            {"forwardExitNodes", exits}};
}

// A level for the small catalogue: two start nodes, a solo node that may open the portal, a portal
// entry and exit and a tutorial node. Windows far away unless a test sets them.
inline json fixtureLevel() {
    json d;
    d["platformDatas"] = json::array({design("plain", 0), design("walled", 0, {0, 7}, {0}),
                                      design("sloped", 1, json::array(), {1}, 1),
                                      design("bare", 0, {}, {}, 0), design("gate", 0, {2}),
                                      design("gate out", 0, {3}), design("lesson end", 0, {4}, {}, 0)});
    d["rangedSpawnDatas"] = json::array();
    for (int i = 0; i < 5; ++i) d["rangedSpawnDatas"].push_back(window(1000000, 1000001));
    d["obstacleGroupData"] = json::array({{{"groupIndex", 7}, {"obstacles", {0, 1}}}});
    d["platformCanvasData"] = {
        {"startNodeIndices", {0, 1}},
        {"portalStartNodeIndices", {3}},
        {"nodes",
         json::array({node("StartA", 1, {0, 1}, {2}), node("StartB", 1, {1, 3}, {2}),
                      node("Solo", 0, {1, 2, 0, 2}, {0, 1}), node("Entry", 3, {4, 0}, {2}),
                      node("Exit", 4, {5}, json::array()), node("Learn", 5, {3, 6}, json::array())})}};
    d["rezudazaCanvasData"] = {{"startNodeIndices", {0}},
                               {"nodes", json::array({{{"name", "Throw"},
                                                       {"isStartNode", true},
                                                       {"patterns", json::array({{{"left", 1}}})}}})}};
    return d;
}

struct Track {
    std::unique_ptr<DataFolder> folder;
    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    PlayerController* hero = nullptr;
    ChaseController* pursuer = nullptr;
    InfiniteObjectGenerator* generator = nullptr;
    InfiniteObjectManager* manager = nullptr;
    InfiniteObjectHistory* history = nullptr;
    LevelDesignHelper* level = nullptr;

    // The shipped catalogue and level.
    static std::unique_ptr<Track> Shipped(uint64_t seed = 1, bool begin = true) {
        auto t = std::make_unique<Track>();
        engine::RuntimeSettings s = shippedData();
        s.seed = seed;
        t->rt = std::make_unique<engine::Runtime>(s);
        t->build({});
        if (begin) t->begin();
        return t;
    }

    // The small catalogue with the generator's values, and a fixture level; before lays the scene
    // (save data, festival file) before the world wakes.
    static std::unique_ptr<Track> Fixture(const json& level, uint64_t seed = 1,
                                          const std::function<void(Track&)>& before = {},
                                          json catalogue = smallCatalogue(), bool begin = true) {
        auto t = std::make_unique<Track>();
        t->folder = std::make_unique<DataFolder>();
        t->folder->write(std::string(ShippedFolder) + "LevelDesign.txt", level.dump());
        if (!catalogue.contains("sceneObjects"))
            catalogue["sceneObjects"] =
                json::array({{{"name", "SectionSelection"},
                              {"components", json::array({{{"kind", "SectionSelection"}}})}},
                             generatorObject()});
        engine::RuntimeSettings s = t->folder->settings();
        s.seed = seed;
        t->rt = std::make_unique<engine::Runtime>(s);
        install(catalogue);
        t->build(before);
        if (begin) t->begin();
        return t;
    }

    void build(const std::function<void(Track&)>& before) {
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        data->setTutorialState(false);
        if (before) before(*this);
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        engine::GameObject& heroObject = engine::GameObject::create("Hero");
        hero = &heroObject.addComponent<PlayerController>();
        pursuer = &engine::GameObject::create("Pursuer").addComponent<ChaseController>();
        pursuer->transform().setPosition({1, 0, -10});
        WorldScene::Build();
        generator = InfiniteObjectGenerator::instance.get();
        manager = InfiniteObjectManager::instance.get();
        history = InfiniteObjectHistory::instance.get();
        level = LevelDesignHelper::instance.get();
    }

    // The first frame: every start step runs and the generator lays the track; then a run begins.
    void begin() {
        rt->step(1.0 / 60);
        generator->startGame();
    }

    // One frame of running: the track moves by distance, then the frame runs out.
    void frame(float distance) {
        generator->moveObjects(distance);
        rt->step(1.0 / 60);
    }

    // The pieces of a chain, oldest first, by its chain parents.
    static std::vector<InfiniteObject*> chain(InfiniteObject* bottom) {
        std::vector<InfiniteObject*> out;
        for (InfiniteObject* p = bottom; p && out.size() < 10000; p = p->getInfiniteObjectParent())
            out.push_back(p);
        return out;
    }

    // Every piece the history knows, on every chain and the turn chain.
    std::set<InfiniteObject*> chainedPieces() const {
        std::set<InfiniteObject*> out;
        for (ObjectLocation l : {ObjectLocation::Center, ObjectLocation::Left, ObjectLocation::Right})
            for (bool scene : {false, true})
                for (InfiniteObject* p : chain(history->getBottomInfiniteObject(l, scene))) out.insert(p);
        for (bool scene : {false, true})
            for (InfiniteObject* p : chain(history->getBottomTurnInfiniteObject(scene))) out.insert(p);
        return out;
    }

    // Active platforms and scenery pieces anywhere in the world (templates are never active).
    std::set<InfiniteObject*> activePieces() const {
        std::set<InfiniteObject*> out;
        for (PlatformObject* p : rt->findObjectsOfType<PlatformObject>())
            if (!p->gameObject().isBeingDestroyed()) out.insert(p);
        for (SceneObject* s : rt->findObjectsOfType<SceneObject>())
            if (!s->gameObject().isBeingDestroyed()) out.insert(s);
        return out;
    }
};

} // namespace worldtest
