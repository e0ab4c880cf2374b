// The shipped catalogue and level: they read, keep the conventions the code relies on, start with a
// junction whose records load, and walk kilometres of track without an obvious loop.
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Renderer.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/LevelDesignSystem/LevelDesignCheck.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using namespace worldtest;

namespace {

// Loads the shipped catalogue and level into one World object and checks them as data: fixed
// indices, start-up records, the walk over the level's nodes, the tutorial and the boss patterns.
// Tests on live objects build Shipped, whose manager is initialised before the history because the
// history is sized by the manager's template count. The others edit a JSON copy of a catalogue,
// read it back through WorldTemplates::FromText and look at the result and the log. Reading and
// CheckConventions are separate steps: a catalogue can pass the first and fail the second.
struct Shipped {
    engine::Runtime rt{shippedData()};
    InfiniteObjectHistory* history = nullptr;
    InfiniteObjectManager* manager = nullptr;
    LevelDesignHelper* level = nullptr;
    Shipped() {
        auto& root = engine::GameObject::create("World");
        history = &root.addComponent<InfiniteObjectHistory>();
        manager = &root.addComponent<InfiniteObjectManager>();
        level = &root.addComponent<LevelDesignHelper>();
        manager->init();
        history->init(manager->getTotalObjectCount());
    }
};

} // namespace

TEST(ShippedWorld, TheCatalogueAndTheLevelReadAndHold) {
    // Capturing starts before Shipped is built, since problems are logged while the catalogue is
    // being read.
    engine::LogCapture log;
    Shipped w;
    const WorldTemplates& catalogue = w.manager->catalogue();
    EXPECT_EQ(catalogue.CheckConventions(), "");
    // A catalogue whose start-up records are refused still reads, but with startupObjects empty,
    // so this shows that the shipped records were accepted.
    EXPECT_FALSE(catalogue.startupObjects.empty());
    EXPECT_FALSE(log.contains("is not used")) << log.text();
    EXPECT_EQ(LevelDesignCheck::Check(w.level->levelDesign, catalogue), "");
    EXPECT_GE(w.level->portalExitIndex, 0);
    EXPECT_GE(w.level->ftueIndex, 0);
    EXPECT_TRUE(catalogue.sceneObject("SectionSelection"));

    const auto& powerUps = w.manager->powerUps;
    // These templates are known by position, so inserting one in the middle of a list moves the
    // others off their index. The size is asserted first because index 4 is read below.
    ASSERT_EQ(powerUps.size(), 5u);
    EXPECT_EQ(powerUps[0]->powerUpType, PowerUpTypes::CoinMagnet);
    EXPECT_EQ(powerUps[4]->powerUpType, PowerUpTypes::JetPack);
    EXPECT_EQ(w.manager->collectibles[1]->powerUpType, PowerUpTypes::MysteryBox);
    EXPECT_EQ(w.manager->coins[14]->gameObject().transform().childCount(), 0u) << "coin 14 is a single coin";
    EXPECT_EQ(w.manager->dailyChallengeLetters[0]->gameObject().name(), "21_Letter1");

    // Every curved platform is authored for the hero's curve rate at 60 frames a second: its curve
    // advances by (frame distance x frame time), so its length is the road's length over 60.
    for (const auto& p : w.manager->platforms) {
        if (p->curveLength <= 0) continue;
        const float roadLength =
            p->gameObject().getComponent<engine::Renderer>()->localBounds().extents.z * 2;
        // A road 60 units long, for example, needs a curve length of 1, give or take 2 percent.
        // The road length is doubled above because extents are half sizes.
        EXPECT_NEAR(p->curveLength * 60, roadLength, roadLength * 0.02f) << p->gameObject().name();
        // The map has two entries fewer than there are control points, three for five, and its
        // last entry is the length of the whole curve.
        EXPECT_EQ(p->curveIndexDistanceMap.size() + 2, p->controlPoints.size());
        EXPECT_FLOAT_EQ(p->curveIndexDistanceMap.back(), p->curveLength);
        EXPECT_FALSE(p->leftTurn || p->rightTurn) << "turns exist only at the start-up junction";
    }
}

TEST(ShippedWorld, TheStartUpTrackTurnsAtAJunctionAndItsRecordsLoad) {
    Shipped w;
    engine::GameObject* track = w.manager->createStartupObjects(false);
    ASSERT_TRUE(track);
    auto* persistence = track->getComponent<InfiniteObjectPersistence>();
    ASSERT_TRUE(persistence);
    ASSERT_TRUE(w.history->loadInfiniteObjectPersistence(*persistence));
    // False asks for the platform chain, which must have both of its ends recorded at the centre
    // and on each side; the checks below dereference them.
    for (ObjectLocation l : {ObjectLocation::Center, ObjectLocation::Left, ObjectLocation::Right}) {
        ASSERT_TRUE(w.history->getTopInfiniteObject(l, false)) << static_cast<int>(l);
        ASSERT_TRUE(w.history->getBottomInfiniteObject(l, false));
        ASSERT_TRUE(w.history->getTopInfiniteObject(l, true));
    }
    auto* junction =
        dynamic_cast<PlatformObject*>(w.history->getTopInfiniteObject(ObjectLocation::Center, false));
    ASSERT_TRUE(junction);
    EXPECT_TRUE(junction->leftTurn && junction->rightTurn);
    // The recorded index counts over templates of several kinds, so the junction's place among the
    // platforms is added to the index of platform 0. If it were third in the list, the expected
    // value would be that index plus 2.
    EXPECT_EQ(w.history->getLastLocalIndex(ObjectLocation::Center, ObjectType::Platform),
              w.manager->localIndexToObjectIndex(0, ObjectType::Platform) +
                  static_cast<int>(std::find_if(w.manager->platforms.begin(), w.manager->platforms.end(),
                                                [](auto& p) { return p->leftTurn; }) -
                                   w.manager->platforms.begin()));
    // Each side road reaches beyond the horizon, so the walk begins only after the hero's turn.
    const float sqrHorizon = 35000;
    // The side roads reach out along x, so x squared is compared with the squared horizon; the
    // root of 35000 is about 187 units. The left road's angle is held as 270, not -90.
    for (ObjectLocation l : {ObjectLocation::Left, ObjectLocation::Right}) {
        const engine::Vector3 p = w.history->getTopInfiniteObject(l, false)->transform().position();
        EXPECT_GT(p.x * p.x, sqrHorizon) << static_cast<int>(l);
        EXPECT_NEAR(w.history->getObjectLocationAngle(l), l == ObjectLocation::Right ? 90 : 270, 1e-3);
    }
    // The chain ends are the ends of nested chains.
    InfiniteObject* piece = w.history->getBottomInfiniteObject(ObjectLocation::Center, false);
    // Climbs from the bottom platform through its parents until one is no platform, so the topmost
    // platform must itself have a parent. The count starts at 1 for the bottom piece, so 4 means
    // three steps up to the junction.
    int length = 1;
    while (piece->transform().parent()->gameObject().getComponent<PlatformObject>()) {
        piece = piece->transform().parent()->gameObject().getComponent<PlatformObject>();
        ++length;
    }
    EXPECT_EQ(piece, junction);
    EXPECT_EQ(length, 4);
}

TEST(ShippedWorld, StartUpRecordsThatWouldNotLoadWholeAreRefusedWhenRead) {
    engine::Runtime rt(shippedData());
    auto text = engine::Resources::loadText(WorldTemplates::FileName);
    ASSERT_TRUE(text);
    const json shipped = json::parse(*text);
    // Returns a reference into the catalogue passed in, so a case changes the very copy that is
    // read afterwards. If the component is absent it throws, which fails the test instead of
    // letting a case spoil nothing.
    const auto records = [](json& c) -> json& {
        for (json& component : c["startupObjects"]["components"])
            if (component["kind"] == "InfiniteObjectPersistence") return component;
        throw std::runtime_error("no records");
    };
    struct Case {
        const char* why;
        std::function<void(json&)> spoil;
    };
    // The first case leaves the records alone and adds a template, so their count of 71 no longer
    // fits. The lists of three have one entry for each of centre, left and right, and both a
    // missing and an extra entry are refused. Names must also lead to an object of the right type.
    const Case cases[] = {
        {"were written for 71 templates, not 72",
         [](json& c) { c["templates"]["Obstacle"].push_back(obstacle("One_More")); }},
        {"hold 26 entries of lastLocalIndex, not 27",
         [&](json& c) { records(c)["lastLocalIndex"].erase(0); }},
        {"hold 2 entries of objectLocationAngle, not 3",
         [&](json& c) { records(c)["objectLocationAngle"].erase(2); }},
        {"hold 2 entries of spawnedSceneSectionTransition, not 3",
         [&](json& c) { records(c)["spawnedSceneSectionTransition"].erase(0); }},
        {"hold 4 entries of topSceneObjectSpawned, not 3",
         [&](json& c) { records(c)["topSceneObjectSpawned"].push_back(""); }},
        {"name Platforms/Nowhere, which is no PlatformObject",
         [&](json& c) { records(c)["topPlatformObjectSpawned"][1] = "Platforms/Nowhere"; }},
        {"name Scene/Scene4, which is no PlatformObject",
         [&](json& c) { records(c)["bottomPlatformObjectSpawned"][0] = "Scene/Scene4"; }},
        {"only one of its topSceneObjectSpawned and bottomSceneObjectSpawned",
         [&](json& c) { records(c)["bottomSceneObjectSpawned"][2] = ""; }},
        {"leave the centre road without a platform",
         [&](json& c) {
             // Both ends change together, because changing one alone is the mismatch the case
             // before tests on the scenery.
             records(c)["topPlatformObjectSpawned"][0] = records(c)["bottomPlatformObjectSpawned"][0] = "";
         }},
    };
    for (const Case& c : cases) {
        json catalogue = shipped;
        c.spoil(catalogue);
        engine::LogCapture log;
        auto read = WorldTemplates::FromText(catalogue.dump(), "edited catalogue");
        // Bad records cost only the start-up track: the catalogue still reads, startupObjects is
        // left empty, and the log says why and what is done instead.
        ASSERT_TRUE(read) << c.why << ": the rest of the catalogue is sound";
        EXPECT_TRUE(read->startupObjects.empty()) << c.why;
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_TRUE(log.contains("the track is laid from the origin instead")) << c.why;
    }
}

TEST(ShippedWorld, ABrokenCatalogueIsNotUsed) {
    engine::Runtime rt;
    struct Case {
        const char* why;
        std::function<void(json&)> spoil;
    };
    // The component positions follow the order in smallCatalogue(): the first platform's rules at
    // 1, the first scene's probability at 2, the first obstacle's ObstacleObject at 0. Reordering
    // them there would make these cases remove something else.
    const Case cases[] = {
        {"unknown kind", [](json& c) { c["templates"]["Ghosts"] = json::array(); }},
        {"has no PlatformAppearanceRules",
         [](json& c) { c["templates"]["Platform"][0]["components"].erase(1); }},
        {"has no AppearanceProbability", [](json& c) { c["templates"]["Scene"][0]["components"].erase(2); }},
        {"has no ObstacleObject", [](json& c) { c["templates"]["Obstacle"][0]["components"].erase(0); }},
        {"two templates are named Wall", [](json& c) { c["templates"]["Obstacle"][1]["name"] = "Wall"; }},
        {"expected a whole number",
         [](json& c) { c["templates"]["Obstacle"][0]["components"][0]["m_obstacletype"] = 1.5; }},
        {"does not say it is a coin",
         [](json& c) {
             // This CollidableObject states no object type, so the reader refuses it in the coin
             // list. The next test gives one objectType 4, and that catalogue reads.
             c["templates"]["Coin"][0]["components"][0] = {{"kind", "CollidableObject"}};
         }},
        {"not JSON", [](json& c) { c = "nothing"; }},
    };
    for (const Case& c : cases) {
        json bad = smallCatalogue();
        c.spoil(bad);
        engine::LogCapture log;
        // An edited json value still dumps as valid JSON, so this case passes a cut-off string and
        // its spoiled copy goes unused. The log's wording also differs from the case's name, hence
        // the choice two lines below.
        const std::string text = std::string(c.why) == "not JSON" ? "{\"templates\": " : bad.dump();
        EXPECT_FALSE(WorldTemplates::FromText(text, "bad")) << c.why;
        EXPECT_TRUE(log.contains(c.why == std::string("not JSON") ? "is not JSON" : c.why))
            << c.why << ": " << log.text();
    }
    // A catalogue without the shipped conventions reads, but the game's fixed indices would not hold.
    auto small = WorldTemplates::FromText(smallCatalogue().dump(), "small");
    ASSERT_TRUE(small);
    EXPECT_NE(small->CheckConventions(), "");
}

TEST(ShippedWorld, TheFixedPositionsAreKnownByWhatTheyAre) {
    engine::Runtime rt(shippedData());
    auto text = engine::Resources::loadText(WorldTemplates::FileName);
    ASSERT_TRUE(text);
    const json shipped = json::parse(*text);
    struct Case {
        const char* why;
        std::function<void(json&)> spoil;
    };
    // These catalogues still read; only what stands at a fixed position is wrong. Obstacle type 0
    // does not hurt and type 1 does, so the first two cases turn the red and the green projectile
    // into their opposites. 21_Letter1_Big begins with a valid name, which shows that the whole
    // name is compared and not just its start.
    const Case cases[] = {
        {"special obstacle 1 must be a red projectile that hurts",
         [](json& c) { c["templates"]["specialObstacle"][1]["components"][0]["m_obstacletype"] = 0; }},
        {"special obstacle 2 must be the green projectile that does not hurt",
         [](json& c) { c["templates"]["specialObstacle"][2]["components"][0]["m_obstacletype"] = 1; }},
        {"coin 14 must be the single coin",
         [](json& c) {
             c["templates"]["Coin"][14]["components"][0] = {{"kind", "CollidableObject"}, {"objectType", 4}};
         }},
        {"must be named \"21_Letter1\" to \"21_Letter6\"",
         [](json& c) { c["templates"]["Word"][0]["name"] = "21_Letter7"; }},
        {"must be named \"21_Letter1\" to \"21_Letter6\"",
         [](json& c) { c["templates"]["Word"][0]["name"] = "21_Letter1_Big"; }},
    };
    for (const Case& c : cases) {
        json catalogue = shipped;
        c.spoil(catalogue);
        auto read = WorldTemplates::FromText(catalogue.dump(), "edited catalogue");
        ASSERT_TRUE(read) << c.why;
        EXPECT_NE(read->CheckConventions().find(c.why), std::string::npos)
            << c.why << " -> \"" << read->CheckConventions() << "\"";
    }
}

TEST(ShippedWorld, TheTutorialTeachesEachMoveInOrder) {
    Shipped w;
    const LevelDesign& d = w.level->levelDesign;
    const PlatformGroupNodeData& tutorial = d.platformCanvasData.nodes[w.level->ftueIndex];
    std::vector<std::string> triggers;
    // The order tested is that of the platforms in the tutorial node and, within a platform, of
    // its obstacle list, not of positions along the road.
    for (int p : tutorial.platforms)
        for (int o : d.platformDatas[p].obstacles) {
            // An entry can be -1 or the index of an obstacle group instead of a template, so
            // anything outside the template list is passed over before the lookup.
            if (o < 0 || o >= static_cast<int>(w.manager->obstacles.size())) continue;
            const auto& obstacle = w.manager->obstacles[o];
            if (obstacle->gameObject().getComponent<TutorialTrigger>())
                triggers.push_back(obstacle->gameObject().name());
        }
    EXPECT_EQ(triggers,
              (std::vector<std::string>{"TutorialTriggerUp", "TutorialTriggerDown", "TutorialTriggerLeft",
                                        "TutorialTriggerRight", "TutorialTriggerEnd"}));
}

TEST(ShippedWorld, KilometresOfTrackWithoutAnObviousLoop) {
    Shipped w;
    LevelDesign& d = w.level->levelDesign;
    PlatformCanvasData& track = d.platformCanvasData;
    std::vector<float> lengths;
    for (const auto& p : w.manager->platforms)
        lengths.push_back(p->gameObject().getComponent<engine::Renderer>()->localBounds().extents.z * 2);

    // A run of a few kilometres meets a boss fight, and fights are spaced apart; the walk below is
    // the one between portals.
    const RangedSpawnData& portal = d.rangedSpawnDatas[4];
    EXPECT_GE(portal.min, 1000) << "fights spaced apart";
    EXPECT_LE(portal.max, 4000) << "a run of a few kilometres meets one";
    EXPECT_LE(portal.min, portal.max);
    std::vector<int> nodes{track.GetStartNode()};
    float distance = 0;
    std::vector<int> designs;
    // Lays whole nodes until 12000 units are reached. The next node is appended after each one, so
    // the last entry of nodes is chosen but its designs are not in designs.
    while (distance < 12000) {
        for (int p : track.nodes[nodes.back()].platforms) {
            designs.push_back(p);
            distance += lengths[d.platformDatas[p].platformObject];
        }
        nodes.push_back(track.GetNextNode(nodes.back()));
    }
    std::map<int, int> visits;
    for (int n : nodes) ++visits[n];
    for (size_t i = 0; i < track.nodes.size(); ++i) {
        const PlatformNodeType t = track.nodes[i].nodetype;
        // The walk must reach transitions and end nodes and must not reach the remaining types,
        // such as the tutorial. Start nodes and Boss_Arena are exempt from both checks.
        const bool reachable = t == PlatformNodeType::SoloTransition ||
                               t == PlatformNodeType::CombinedTransition || t == PlatformNodeType::End ||
                               t == PlatformNodeType::Start;
        if (t == PlatformNodeType::Start || track.nodes[i].name == "Boss_Arena") continue;
        if (reachable)
            EXPECT_GT(visits[static_cast<int>(i)], 0) << track.nodes[i].name << " is never reached";
        else
            EXPECT_EQ(visits[static_cast<int>(i)], 0)
                << track.nodes[i].name << " is not on the ordinary walk";
    }
    // No stretch of six nodes comes back straight after itself.
    for (size_t span = 2; span <= 6; ++span)
        for (size_t i = 0; i + 2 * span <= nodes.size(); ++i)
            EXPECT_FALSE(std::equal(nodes.begin() + i, nodes.begin() + i + span, nodes.begin() + i + span))
                << "a loop of " << span << " nodes at " << i;
    // A kilometre of track is never the same as the one before it.
    EXPECT_GT(designs.size(), 150u);
    // Takes 18 designs as a kilometre and cuts the walk into blocks that do not overlap; with 200
    // designs that is 11 blocks, and the last 2 designs are dropped by the loop and the division
    // alike. The set removes duplicates, so equal sizes mean that no two blocks match anywhere in
    // the walk, not only neighbours.
    std::set<std::vector<int>> kilometres;
    for (size_t i = 0; i + 18 <= designs.size(); i += 18)
        kilometres.insert({designs.begin() + i, designs.begin() + i + 18});
    EXPECT_EQ(kilometres.size(), designs.size() / 18);
}

TEST(ShippedWorld, TheBossAlwaysLeavesALaneAndAGreenToKickBack) {
    Shipped w;
    const RezudazaCanvasData& boss = w.level->levelDesign.rezudazaCanvasData;
    EXPECT_GE(boss.nodes.size(), 4u);
    EXPECT_GE(boss.startNodeIndices.size(), 2u);
    for (const RezudazaAttackNodeData& node : boss.nodes) {
        // Without an exit the fight would have no node to go on to.
        EXPECT_FALSE(node.forwardExitNodes.empty()) << node.name;
        // Kept across the node's patterns: one green in a node is enough, while a free lane is
        // required of every pattern.
        bool green = false;
        for (const RezudazaAttackPattern& p : node.patterns) {
            // Small and large reds both close a lane and a green does not. Red, green, red counts
            // 2 and passes; three reds fail.
            int red = 0;
            for (EnemyAttackTypes t : {p.left, p.mid, p.right}) {
                red += t == EnemyAttackTypes::SmallRed || t == EnemyAttackTypes::LargeRed;
                green = green || t == EnemyAttackTypes::Green;
            }
            EXPECT_LT(red, 3) << node.name << ": one lane is always free";
            EXPECT_GT(p.duration, 1.5f);
        }
        EXPECT_TRUE(green) << node.name;
    }
}
