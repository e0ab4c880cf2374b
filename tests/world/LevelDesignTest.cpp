// The level-design document: its format defaults, the graph look-ups, and the check that decides
// whether a document (often a downloaded one) is used.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Log.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/LevelDesignSystem/LevelDesign.h"
#include "world/LevelDesignSystem/LevelDesignCheck.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/WorldJson.h"

using namespace worldtest;

namespace {

// EXPECT_TRUE lets the test run on after a failed parse, so value_or hands back an empty design in
// place of a missing value. A caller that indexes into a list must therefore check its size first,
// or rely on the text being well formed.
LevelDesign parse(const std::string& text) {
    auto design = VXJsonHelper::DeserializeExactNames<LevelDesign>(text);
    EXPECT_TRUE(design) << text;
    return design.value_or(LevelDesign{});
}

// A design of one obstacle at the middle of the road.
json gate(const std::string& name, int obstacle) {
    return {{"name", name},
            {"platformObject", 0},
            {"obstaclePositions", json::array({{{"x", 0}, {"y", 0}, {"z", 0}}})},
            {"obstacles", {obstacle}}};
}

// A document that holds against the small catalogue: a start node, a portal entry, a portal exit and
// a tutorial node, one attack node.
json goodDocument() {
    // The order of this list matters, since nodes name platform designs by position: 0 plain, 1
    // walled, 2 gap, 3 gate in, 4 gate out, 5 lesson end. The spoiling cases further down index
    // the same positions, so a design added anywhere but at the end shifts them all.
    json d;
    d["platformDatas"] = json::array({{{"name", "plain"}, {"platformObject", 0}},
                                      {{"name", "walled"},
                                       {"platformObject", 1},
                                       {"obstaclePositions", json::array({{{"x", 0}, {"y", 0}, {"z", 1}}})},
                                       {"obstacles", {7}},
                                       {"coinGroupPositions", json::array({{{"x", 0}, {"y", 0}, {"z", 2}}})},
                                       {"coinGroups", {1}}},
                                      {{"name", "gap"}, {"platformObject", -1}},
                                      gate("gate in", 2),
                                      gate("gate out", 3),
                                      gate("lesson end", 4)});
    d["rangedSpawnDatas"] = json::array();
    // The check wants exactly this many windows; one of the cases below removes an entry and
    // expects a fault for it.
    for (int i = 0; i < 5; ++i) d["rangedSpawnDatas"].push_back({{"name", "w"}, {"min", 10}, {"max", 20}});
    // Number 7 is what the walled design writes among its obstacles. It stands for this group,
    // whose members 0 and 1 are real obstacles of the catalogue, and not for an eighth obstacle.
    d["obstacleGroupData"] = json::array({{{"groupIndex", 7}, {"obstacles", {0, 1}}}});
    // Each node carries one scenery number per platform, so the two lists must change length
    // together. Start may open with design 2, which lays nothing, because it does not end with it.
    // In ends on design 3 and Out lays design 4, which hold obstacles 2 and 3, the two portals;
    // Learn ends on design 5, which holds obstacle 4, the tutorial's end.
    d["platformCanvasData"] = {
        {"startNodeIndices", {0}},
        {"portalStartNodeIndices", {1}},
        {"nodes",
         json::array({{{"name", "Start"},
                       {"nodetype", 1},
                       {"platforms", {2, 0, 1}},
                       {"scenes", {0, 0, 0}},
                       {"forwardExitNodes", {0, 1}}},
                      {{"name", "In"},
                       {"nodetype", 3},
                       {"platforms", {1, 3}},
                       {"scenes", {0, 0}},
                       {"forwardExitNodes", {2}}},
                      {{"name", "Out"}, {"nodetype", 4}, {"platforms", {4}}, {"scenes", {0}}},
                      {{"name", "Learn"}, {"nodetype", 5}, {"platforms", {0, 5}}, {"scenes", {0, 0}}}})}};
    d["rezudazaCanvasData"] = {
        {"startNodeIndices", {0}},
        {"nodes", json::array({{{"name", "Throw"},
                                {"isStartNode", true},
                                {"patterns", json::array({{{"left", 1}, {"distance", {4, 5, 6}}}})}}})}};
    return d;
}

} // namespace

TEST(LevelDesign, MissingKeysKeepTheFormatDefaultsAndUnknownKeysAreIgnored) {
    engine::Runtime rt;
    const LevelDesign d = parse(R"({
        "platformDatas": [{"name": "p", "colour": "red"}],
        "platformCanvasData": {"nodes": [{"name": "n", "startNodeHistory": 3}], "extra": 1},
        "rezudazaCanvasData": {"nodes": [{"name": "a", "patterns": [{"left": 2}]}]},
        "somethingNew": [1, 2]})");
    // Fatal on purpose: the next lines index into the list, which would be empty had the parse
    // failed.
    ASSERT_EQ(d.platformDatas.size(), 1u);
    EXPECT_EQ(d.platformDatas[0].platformObject, 1) << "platform prototype 1 unless the text says otherwise";
    EXPECT_EQ(d.platformCanvasData.nodes[0].historyIndex, -1);
    EXPECT_EQ(d.platformCanvasData.nodes[0].nodetype, PlatformNodeType::SoloTransition);
    EXPECT_EQ(d.platformCanvasData.startNodeHistory, -1) << "never read from the text";
    const RezudazaCanvasData& boss = d.rezudazaCanvasData;
    EXPECT_EQ(boss.rezudazaHealth, 5);
    EXPECT_EQ(boss.reward, 1000);
    EXPECT_FLOAT_EQ(boss.battleTimeLimit, 60);
    // The pattern gives nothing but its left side, so the other values come from the defaults. The
    // default distance is a full list of three, which is the length the check asks for.
    const RezudazaAttackPattern& p = boss.nodes[0].patterns[0];
    EXPECT_EQ(p.left, EnemyAttackTypes::LargeRed);
    EXPECT_EQ(p.mid, EnemyAttackTypes::None);
    EXPECT_EQ(p.distance, (std::vector<float>{4, 4, 4}));
    EXPECT_FLOAT_EQ(p.duration, 4);
}

TEST(LevelDesign, StartAndExitChoicesNeverRepeatTheLastOne) {
    engine::Runtime rt;
    PlatformCanvasData g;
    g.nodes.resize(4);
    g.startNodeIndices = {2};
    // With a single candidate the rule against repeats has to yield, and the same node comes back
    // on each call.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.GetStartNode(), 2);
    g.startNodeIndices = {1, 3};
    int previous = g.GetStartNode();
    for (int i = 0; i < 10; ++i) {
        const int next = g.GetStartNode();
        EXPECT_NE(next, previous) << "two start nodes alternate";
        previous = next;
    }

    // Two exits leave one choice once the previous one is ruled out, so the walk must alternate
    // between nodes 1 and 2.
    g.nodes[0].forwardExitNodes = {1, 2};
    previous = g.GetNextNode(0);
    for (int i = 0; i < 10; ++i) {
        const int next = g.GetNextNode(0);
        EXPECT_NE(next, previous);
        previous = next;
    }
    // With three exits two remain open at each draw, so the order is free and only a direct repeat
    // is ruled out. Thirty draws are ample for all three to turn up, which the size of the set
    // confirms at the end. The reversed exit is node 1 itself, which makes a wrong pick easy to
    // spot.
    g.nodes[1].forwardExitNodes = {0, 2, 3};
    g.nodes[1].reversedExitNodes = {1};
    std::set<int> seen;
    previous = g.GetNextNode(1);
    for (int i = 0; i < 30; ++i) {
        const int next = g.GetNextNode(1);
        EXPECT_NE(next, previous) << "three exits never repeat the previous choice";
        EXPECT_NE(next, 1) << "reversed exits are not used while there are forward exits";
        seen.insert(next);
        previous = next;
    }
    EXPECT_EQ(seen.size(), 3u);
    // Node 2 has no forward exits, so the look-up falls back on the reversed ones.
    g.nodes[2].reversedExitNodes = {3};
    EXPECT_EQ(g.GetNextNode(2), 3);

    engine::LogCapture log;
    // A node with neither kind of exit does not stop the walk: the look-up logs the node's name
    // and answers 0. An index past the four nodes also gives 0, whereas an empty graph has no
    // start node to offer and gives -1.
    g.nodes[3].name = "Dead end";
    EXPECT_EQ(g.GetNextNode(3), 0);
    EXPECT_TRUE(log.contains("Node Dead end Is Blocker"));
    EXPECT_EQ(g.GetNextNode(9), 0) << "a node outside the graph reads nothing outside it";
    EXPECT_EQ(PlatformCanvasData{}.GetStartNode(), -1);
}

// Each call of the lambda builds its own Runtime, so both walks begin from the same random state.
// Every node lists all three nodes as exits, so no step meets a dead end and each one depends on a
// draw. The 21 nodes of the two walks are then compared one by one.
TEST(LevelDesign, SameSeedSameWalk) {
    auto walk = [] {
        engine::Runtime rt;
        PlatformCanvasData g;
        g.nodes.resize(3);
        g.startNodeIndices = {0, 1, 2};
        for (auto& n : g.nodes) n.forwardExitNodes = {0, 1, 2};
        std::vector<int> out{g.GetStartNode()};
        for (int i = 0; i < 20; ++i) out.push_back(g.GetNextNode(out.back()));
        return out;
    };
    EXPECT_EQ(walk(), walk());
}

TEST(LevelDesignHelper, PortalAndTutorialNodesTakeTheirExitsAtRunTime) {
    DataFolder data;
    // The document has to be on disk before the component is added, because the helper has loaded
    // it and found its special nodes by the time addComponent returns.
    data.write(std::string(ShippedFolder) + "LevelDesign.txt", goodDocument().dump());
    engine::Runtime rt(data.settings());
    install(smallCatalogue());
    auto& helper = engine::GameObject::create("Level").addComponent<LevelDesignHelper>();
    EXPECT_EQ(LevelDesignHelper::instance.get(), &helper);
    EXPECT_EQ(helper.portalExitIndex, 2);
    EXPECT_EQ(helper.ftueIndex, 3);

    // Asking for the portal entry also records the node the detour leaves, here 0.
    // GetPortalEndNode depends on that record: it gives the exit node one of node 0's successors
    // as its own exit, so the walk resumes where it broke off. The calls must come in this order.
    EXPECT_EQ(helper.GetPortalStartNode(0), 1);
    EXPECT_EQ(helper.lastActivePlatformNode, 0);
    EXPECT_EQ(helper.GetPortalEndNode(), 2);
    EXPECT_EQ(helper.GetPortalEndNode(), 2);
    const auto& exits = helper.levelDesign.platformCanvasData.nodes[2].forwardExitNodes;
    ASSERT_EQ(exits.size(), 1u) << "a second call leaves only the newer exit";
    EXPECT_TRUE(exits[0] == 0 || exits[0] == 1) << "a successor of the node where the detour began";

    // The tutorial node has no exits in the document either. After the look-up it leads to node 0,
    // the document's one start node.
    EXPECT_EQ(helper.GetFtueNode(), 3);
    EXPECT_EQ(helper.levelDesign.platformCanvasData.nodes[3].forwardExitNodes, (std::vector<int>{0}));
}

TEST(LevelDesignHelper, ADocumentThatFailsTheCheckGivesWayToTheCopyInTheBuild) {
    const json good = goodDocument();
    struct Case {
        const char* why;
        std::function<void(json&)> spoil;
    };
    // Each entry makes one change to a fresh copy of the good document and names a fragment of the
    // fault expected for it. A change must leave the rest valid, or another fault may be reported
    // first and the fragment will not be found.
    const Case cases[] = {
        {"no start node", [](json& d) { d["platformCanvasData"]["startNodeIndices"] = json::array(); }},
        {"not a portal entry", [](json& d) { d["platformCanvasData"]["portalStartNodeIndices"] = {0}; }},
        {"no portal entry", [](json& d) { d["platformCanvasData"].erase("portalStartNodeIndices"); }},
        {"the attack graph has no start node",
         [](json& d) { d["rezudazaCanvasData"]["startNodeIndices"] = json::array(); }},
        {"group 7 is empty", [](json& d) { d["obstacleGroupData"][0]["obstacles"] = json::array(); }},
        {"three distances",
         [](json& d) {
             d["rezudazaCanvasData"]["nodes"][0]["patterns"][0]["distance"] = {4, 4};
         }},
        {"one hit point", [](json& d) { d["rezudazaCanvasData"]["rezudazaHealth"] = 0; }},
        {"ends with a platform design that lays nothing",
         [](json& d) {
             // Design 2 is the gap, whose platformObject is -1. The scenery list is cut to two
             // along with the platforms, so that the lengths still agree and the last design is
             // the one thing wrong.
             d["platformCanvasData"]["nodes"][0]["platforms"] = {0, 2};
             d["platformCanvasData"]["nodes"][0]["scenes"] = {0, 0};
         }},
        {"lays platform 2", [](json& d) { d["platformDatas"][0]["platformObject"] = 2; }},
        {"lays scenery 1",
         [](json& d) {
             d["platformCanvasData"]["nodes"][1]["scenes"] = {0, 1};
         }},
        {"places obstacle 5", [](json& d) { d["platformDatas"][1]["obstacles"] = {5}; }},
        {"names obstacle 9",
         [](json& d) {
             d["obstacleGroupData"][0]["obstacles"] = {0, 9};
         }},
        {"group -1 has no number of its own", [](json& d) { d["obstacleGroupData"][0].erase("groupIndex"); }},
        {"two obstacle groups are numbered 7",
         [](json& d) {
             // The new group's member is a valid obstacle, which leaves the shared number as the
             // fault.
             d["obstacleGroupData"].push_back({{"groupIndex", 7}, {"obstacles", {1}}});
         }},
        {"reward is below 0", [](json& d) { d["rezudazaCanvasData"]["reward"] = -1; }},
        {"has no pattern", [](json& d) { d["rezudazaCanvasData"]["nodes"][0]["patterns"] = json::array(); }},
        {"lasts no time",
         [](json& d) { d["rezudazaCanvasData"]["nodes"][0]["patterns"][0]["duration"] = 0; }},
        {"In places no entry portal",
         [](json& d) {
             d["platformCanvasData"]["nodes"][1]["platforms"] = {1, 0};
         }},
        {"In places no entry portal",
         [](json& d) {
             // A group that draws the portal only sometimes.
             d["obstacleGroupData"].push_back({{"groupIndex", 8}, {"obstacles", {2, 0}}});
             d["platformDatas"][3]["obstacles"] = {8};
         }},
        {"Out places no exit portal",
         [](json& d) { d["platformCanvasData"]["nodes"][2]["platforms"] = {0}; }},
        {"Learn never places the tutorial's end",
         [](json& d) {
             d["platformCanvasData"]["nodes"][3]["platforms"] = {0, 0};
         }},
        {"places coin group 2", [](json& d) { d["platformDatas"][1]["coinGroups"] = {2}; }},
        {"without positions", [](json& d) { d["platformDatas"][1]["obstaclePositions"] = json::array(); }},
        {"leads to node 9", [](json& d) { d["platformCanvasData"]["nodes"][1]["forwardExitNodes"] = {9}; }},
        {"five ranged spawns", [](json& d) { d["rangedSpawnDatas"].erase(0); }},
        {"one scenery piece per platform",
         [](json& d) { d["platformCanvasData"]["nodes"][0]["scenes"] = {0}; }},
        {"lays no platform",
         [](json& d) { d["platformCanvasData"]["nodes"][2]["platforms"] = json::array(); }},
    };
    DataFolder data;
    // The copy in the build differs from the good document by one name, which is how the loader
    // part below tells which of the two was used.
    json shipped = good;
    shipped["platformDatas"][0]["name"] = "from the build";
    data.write(std::string(ShippedFolder) + "LevelDesign.txt", shipped.dump());
    engine::Runtime rt(data.settings());
    const auto catalogue = install(smallCatalogue());

    // The baseline: an empty string means no fault, so whatever a case reports must come from its
    // own change.
    EXPECT_EQ(LevelDesignCheck::Check(parse(good.dump()), *catalogue), "");
    for (const Case& c : cases) {
        json bad = good;
        c.spoil(bad);
        // The spoiled document goes through text and the parser, as a real one would, so an erased
        // key takes its default. That is why the group without a groupIndex is reported as group
        // -1.
        const std::string fault = LevelDesignCheck::Check(parse(bad.dump()), *catalogue);
        EXPECT_NE(fault.find(c.why), std::string::npos) << c.why << " -> \"" << fault << "\"";
    }

    // A node without exits is not a fault: the walk reports it when it gets there.
    json open = good;
    open["platformCanvasData"]["nodes"][0]["forwardExitNodes"] = json::array();
    EXPECT_EQ(LevelDesignCheck::Check(parse(open.dump()), *catalogue), "");
    // A group whose every member is the portal places it for sure.
    json grouped = good;
    // Both members are obstacle 2, so whichever is drawn is the entry portal. The same group with
    // members 2 and 0 fails above, since a draw of 0 would leave the node without it.
    grouped["obstacleGroupData"].push_back({{"groupIndex", 8}, {"obstacles", {2, 2}}});
    grouped["platformDatas"][3]["obstacles"] = {8};
    EXPECT_EQ(LevelDesignCheck::Check(parse(grouped.dump()), *catalogue), "");

    // Through the loader: a downloaded copy that fails gives way to the one in the build.
    namespace gv = VXPlugins::GameVariables;
    // The loader learns of a downloaded copy from the file entry in the schema, so the test
    // registers one and writes to the path that entry generates.
    auto schema = std::make_shared<gv::JsonSchema>();
    auto file = std::make_shared<gv::CDNFileInfo>(
        nlohmann::ordered_json{{"name", "LevelDesign.txt"}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
        true);
    schema->files = gv::FileList{file};
    gv::GameVariableAPI::state().jsonSchema = schema;
    const fs::path downloaded = file->GenerateLocalPath();
    fs::create_directories(downloaded.parent_path());
    // Two ways to fail: a document that parses but has no start node, and a text cut off in
    // mid-list that does not parse at all. Both must lead to the copy in the build and to a log
    // line that names the file.
    for (const std::string& text : {[&] {
                                        json bad = good;
                                        cases[0].spoil(bad);
                                        return bad.dump();
                                    }(),
                                    std::string("{\"platformDatas\": [")}) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before Load reads it. Truncating keeps the tail of a longer earlier text from
        // surviving.
        std::ofstream(downloaded, std::ios::binary | std::ios::trunc) << text;
        engine::LogCapture log;
        const LevelDesign used = LevelDesignHelper::Load();
        ASSERT_EQ(used.platformDatas.size(), 6u);
        EXPECT_EQ(used.platformDatas[0].name, "from the build");
        EXPECT_TRUE(log.contains("LevelDesign.txt")) << log.text();
    }
    // A sound download is used as it is.
    json fresh = good;
    fresh["platformDatas"][0]["name"] = "downloaded";
    std::ofstream(downloaded, std::ios::binary | std::ios::trunc) << fresh.dump();
    EXPECT_EQ(LevelDesignHelper::Load().platformDatas[0].name, "downloaded");
    // The schema sits in state reached through a static call, so it is taken out again to keep it
    // from later tests.
    gv::GameVariableAPI::state().jsonSchema.reset();
}

TEST(LevelDesignHelper, WhenTheCopyInTheBuildFailsTooTheWorldLaysNothing) {
    DataFolder data;
    json bad = goodDocument();
    // The check asks for at least one hit point. No download is registered here, so this failing
    // copy is the last resort and the helper is left with an empty design.
    bad["rezudazaCanvasData"]["rezudazaHealth"] = -1;
    data.write(std::string(ShippedFolder) + "LevelDesign.txt", bad.dump());
    engine::Runtime rt(data.settings());
    install(smallCatalogue());
    engine::LogCapture log;
    auto& helper = engine::GameObject::create("Level").addComponent<LevelDesignHelper>();
    EXPECT_TRUE(log.contains("the world lays nothing")) << log.text();
    EXPECT_TRUE(helper.levelDesign.platformDatas.empty());
    EXPECT_EQ(helper.portalExitIndex, -1);
    EXPECT_EQ(helper.GetFtueNode(), -1) << "no lookup reads outside its list";
    EXPECT_EQ(helper.GetPortalStartNode(0), -1);
    EXPECT_EQ(helper.GetPortalEndNode(), -1);
}
