// The level compiler: canvas nodes into graph nodes, the two checks, the load directives, the
// document's way into the game's loader, and the shipped level being the compiler's output.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "world/LevelDesignSystem/LevelCompiler.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using namespace worldtest;

namespace {

// A position as the canvas writes it: an array of three numbers, not an object with named fields.
json at(float x, float y, float z) {
    return json::array({x, y, z});
}

// A canvas that converts against the small catalogue: starts, a middle node, an end node that leads
// back, the portal pair and the tutorial; two attack nodes.
json goodCanvas() {
    json c;
    // The order matters, since nodes may name a design or give its position: plain is 0, walled 1,
    // gap 2, gate in 3, gate out 4 and lesson end 5. A platformObject of -1, as in gap, is a
    // design that lays no platform.
    c["platformDatas"] = json::array({{{"name", "plain"}, {"platformObject", 0}},
                                      {{"name", "walled"},
                                       {"platformObject", 1},
                                       {"obstaclePositions", {at(0, 0, 1)}},
                                       {"obstacles", {0}}},
                                      {{"name", "gap"}, {"platformObject", -1}},
                                      {{"name", "gate in"},
                                       {"platformObject", 0},
                                       {"obstaclePositions", {at(0, 0, 0)}},
                                       {"obstacles", {2}}},
                                      {{"name", "gate out"},
                                       {"platformObject", 0},
                                       {"obstaclePositions", {at(0, 0, 0)}},
                                       {"obstacles", {3}}},
                                      {{"name", "lesson end"},
                                       {"platformObject", 0},
                                       {"obstaclePositions", {at(0, 0, 0)}},
                                       {"obstacles", {4}}}});
    // Five entries, because the game's own check refuses a document with another number of them.
    // The minimum runs from 10 to 14, so a test can tell the entries apart and see that their
    // order is kept.
    c["rangedSpawnDatas"] = json::array();
    for (int i = 0; i < 5; ++i)
        c["rangedSpawnDatas"].push_back({{"name", "w"}, {"min", 10 + i}, {"max", 20}});
    c["obstacleGroupData"] = json::array({{{"groupIndex", 7}, {"obstacles", {0, 1}}}});
    // A node's place in this array becomes its number in the compiled graph: Begin 0, Middle 1,
    // Rest 2, Entry 3, Exit 4, Lesson 5. Links are written as names and turned into these numbers.
    // Each node has as many scenes as platforms. Designs and scenery are given partly by name and
    // partly by number so that both ways are read.
    c["platformGroupCanvas"] = json::array({{{"kind", "PlatformGroupStart"},
                                             {"name", "Begin"},
                                             {"platforms", {"plain", "walled"}},
                                             {"scenes", {"Houses", 0}},
                                             {"toNext", {"Middle", "Rest"}}},
                                            {{"kind", "PlatformGroupNode"},
                                             {"name", "Middle"},
                                             {"nodeType", "Combined"},
                                             {"platforms", {"gap", 1}},
                                             {"scenes", {0, 0}},
                                             {"toNext", {"Rest"}},
                                             {"toPrevious", {"Begin"}}},
                                            {{"kind", "PlatformGroupEnd"},
                                             {"name", "Rest"},
                                             {"platforms", {"plain"}},
                                             {"scenes", {0}},
                                             {"toPrevious", {"Middle", "Begin"}}},
                                            {{"kind", "PlatformGroupStart"},
                                             {"name", "Entry"},
                                             {"nodeType", "PortalEntry"},
                                             {"platforms", {"gate in", "plain"}},
                                             {"scenes", {0, 0}},
                                             {"toNext", {"Middle"}}},
                                            {{"kind", "PlatformGroupStart"},
                                             {"name", "Exit"},
                                             {"nodeType", "PortalExit"},
                                             {"platforms", {"gate out"}},
                                             {"scenes", {0}}},
                                            {{"kind", "PlatformGroupStart"},
                                             {"name", "Lesson"},
                                             {"nodeType", "FTUE"},
                                             {"platforms", {"plain", "lesson end"}},
                                             {"scenes", {0, 0}},
                                             {"toNext", {"Middle"}}}});
    // The start of the attack graph is marked by isStartNode rather than by a node kind. The two
    // nodes are linked from both ends, Open to Close and back, and each has one pattern with
    // different fields set, which makes a mix-up visible.
    c["rezudazaAttackPatternCanvas"] = {
        {"rezudazaHealth", 7},
        {"reward", 250},
        {"battleTimeLimit", 45},
        {"nodes", json::array({{{"kind", "RezudazaAttackPatternNode"},
                                {"name", "Open"},
                                {"isStartNode", true},
                                {"patterns", json::array({{{"left", "SmallRed"}, {"duration", 2.5}}})},
                                {"toNext", {"Close"}}},
                               {{"kind", "RezudazaAttackPatternNode"},
                                {"name", "Close"},
                                {"patterns", json::array({{{"mid", "Green"}, {"distance", {4, 5, 6}}}})},
                                {"toPrevious", {"Open"}}}})}};
    return c;
}

// Goes through text rather than handing over the JSON value, so the compiler's parsing is part of
// each test. It reads the installed catalogue, so install() has to run first.
LevelCompiler::Result compile(const json& canvas) {
    return LevelCompiler::Compile(canvas.dump(), *WorldTemplates::Current());
}

// Returns a reference into the canvas, so assigning to the result edits the canvas itself.
// Appending a node to the array can move its elements, so take the reference anew after that. A
// name that is not there throws, which keeps a misspelt edit from passing as no edit.
json& node(json& canvas, const std::string& name) {
    for (json& n : canvas["platformGroupCanvas"])
        if (n["name"] == name) return n;
    throw std::runtime_error("no node " + name);
}

} // namespace

TEST(LevelCompiler, NodeKindsBecomeNodeTypesAndKnobsBecomeExits) {
    engine::Runtime rt;
    // Design and scenery names are resolved against the catalogue, so it is installed after the
    // runtime exists and before anything is compiled.
    install(smallCatalogue());
    const LevelCompiler::Result r = compile(goodCanvas());
    ASSERT_TRUE(r.design) << r.fault;
    const PlatformCanvasData& track = r.design->platformCanvasData;
    ASSERT_EQ(track.nodes.size(), 6u);
    struct Row {
        const char* name;
        PlatformNodeType type;
        std::vector<int> forward, reversed;
    };
    // Rows follow the node numbers, and exits keep the order in which the canvas lists them: Rest
    // names Middle and then Begin, which gives 1, 0 and not a sorted 0, 1. Middle's node type on
    // the canvas, Combined, becomes CombinedTransition, while Begin and Rest get their types from
    // their kinds.
    const Row rows[] = {
        {"Begin", PlatformNodeType::Start, {1, 2}, {}},
        {"Middle", PlatformNodeType::CombinedTransition, {2}, {0}},
        // An end node has only the knob that leads back.
        {"Rest", PlatformNodeType::End, {}, {1, 0}},
        {"Entry", PlatformNodeType::PortalEntry, {1}, {}},
        {"Exit", PlatformNodeType::PortalExit, {}, {}},
        {"Lesson", PlatformNodeType::FTUE, {1}, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const PlatformGroupNodeData& n = track.nodes[i];
        EXPECT_EQ(n.name, rows[i].name);
        EXPECT_EQ(n.nodetype, rows[i].type) << rows[i].name;
        EXPECT_EQ(n.forwardExitNodes, rows[i].forward) << rows[i].name;
        EXPECT_EQ(n.reversedExitNodes, rows[i].reversed) << rows[i].name;
    }
    // Begin lists plain and walled by name, giving 0 and 1; Middle lists gap by name and walled by
    // number, giving 2 and 1.
    EXPECT_EQ(track.nodes[0].platforms, (std::vector<int>{0, 1})) << "designs by name or by number";
    EXPECT_EQ(track.nodes[1].platforms, (std::vector<int>{2, 1}));
    // Houses resolves to scenery 0, the same as the number written next to it.
    EXPECT_EQ(track.nodes[0].scenes, (std::vector<int>{0, 0}));
    // Begin alone is listed. Entry, Exit and Lesson are of the start kind on the canvas too, but
    // their node types keep them out; the portal entry, node 3, has a list of its own.
    EXPECT_EQ(track.startNodeIndices, (std::vector<int>{0})) << "the tutorial joins no start list";
    EXPECT_EQ(track.portalStartNodeIndices, (std::vector<int>{3}));

    const RezudazaCanvasData& attacks = r.design->rezudazaCanvasData;
    EXPECT_EQ(attacks.startNodeIndices, (std::vector<int>{0}));
    // Open leads forward to node 1 and Close back to node 0, the same translation of names into
    // numbers as on the track graph.
    EXPECT_EQ(attacks.nodes[0].forwardExitNodes, (std::vector<int>{1}));
    EXPECT_EQ(attacks.nodes[1].reversedExitNodes, (std::vector<int>{0}));
    EXPECT_EQ(attacks.nodes[0].patterns[0].left, EnemyAttackTypes::SmallRed);
    EXPECT_EQ(attacks.nodes[1].patterns[0].mid, EnemyAttackTypes::Green);
    EXPECT_EQ(attacks.nodes[1].patterns[0].distance, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(attacks.rezudazaHealth, 7);
    EXPECT_EQ(attacks.reward, 250);
    EXPECT_FLOAT_EQ(attacks.battleTimeLimit, 45);
    EXPECT_EQ(r.design->rangedSpawnDatas[4].min, 14);
    EXPECT_EQ(r.design->obstacleGroupData[0].groupIndex, 7);
}

TEST(LevelCompiler, RefusesWhatTheConversionOrTheGameCannotUse) {
    engine::Runtime rt;
    install(smallCatalogue());
    // One way to spoil a good canvas and a part of the message it must produce. Only a part is
    // compared, so the wording around it is free to change.
    struct Case {
        const char* fault;
        std::function<void(json&)> spoil;
    };
    // The first case strips Middle of its own links while Begin, Entry and Lesson still lead to
    // it: what counts for a blocker is whether a way leads out, not whether one leads in.
    const Case cases[] = {
        // The checks of the conversion.
        {"Middle is Blocker Node (platform Node)",
         [](json& c) { node(c, "Middle").erase("toNext"), node(c, "Middle").erase("toPrevious"); }},
        {"Close is Blocker Node (shambala Node)",
         [](json& c) { c["rezudazaAttackPatternCanvas"]["nodes"][1].erase("toPrevious"); }},
        {"Sanity Check Failed On node Rest", [](json& c) { node(c, "Rest")["scenes"] = {-1}; }},
        {"Sanity Check Failed On node Begin",
         [](json& c) {
             // The -1 stands second, after a valid design, so the check has to look at the whole
             // list and not just its first entry. The list keeps its two entries, so its length
             // still matches the scenes.
             node(c, "Begin")["platforms"] = {0, -1};
         }},
        {"Sanity Check Failed On node Exit", [](json& c) { node(c, "Exit")["platforms"] = json::array(); }},
        {"Sanity Check Failed On node Rest", [](json& c) { node(c, "Rest")["scenes"] = json::array(); }},
        // A node whose last design lays nothing would hold the walk at its end.
        {"node Rest ends with platform design gap, which lays nothing",
         [](json& c) { node(c, "Rest")["platforms"] = {"gap"}; }},
        // Kinds a canvas does not have would shift the node numbers its exits use.
        {"the platform group canvas has no node kind \"RezudazaAttackPatternNode\"",
         [](json& c) { node(c, "Rest")["kind"] = "RezudazaAttackPatternNode"; }},
        {"the platform group canvas has no node kind \"BasePlatformGroupNode\"",
         [](json& c) { node(c, "Rest")["kind"] = "BasePlatformGroupNode"; }},
        {"the attack pattern canvas has no node kind \"PlatformGroupNode\"",
         [](json& c) { c["rezudazaAttackPatternCanvas"]["nodes"][1]["kind"] = "PlatformGroupNode"; }},
        // Knobs a kind does not have.
        {"node Rest has an unknown key \"toNext\"", [](json& c) { node(c, "Rest")["toNext"] = {"Middle"}; }},
        {"a start node, which has no From Previous knob",
         [](json& c) { node(c, "Middle")["toNext"] = {"Begin"}; }},
        {"an end node, which has no From Next knob",
         [](json& c) { node(c, "Middle")["toPrevious"] = {"Rest"}; }},
        // Names.
        {"names node \"Nowhere\", which does not exist",
         [](json& c) { node(c, "Begin")["toNext"] = {"Nowhere"}; }},
        {"names platform design \"wet\"",
         [](json& c) {
             // A number follows the unknown name, so the list is as long as before and the name is
             // the only thing wrong with it.
             node(c, "Begin")["platforms"] = {"wet", 0};
         }},
        {"names scenery \"Castle\"",
         [](json& c) {
             // The same for scenery: two entries as before, the first with a name the catalogue
             // does not have.
             node(c, "Begin")["scenes"] = {"Castle", 0};
         }},
        {"two nodes of the platform group canvas are named Begin",
         [](json& c) { node(c, "Rest")["name"] = "Begin"; }},
        {"Regular, PortalEntry, PortalExit, FTUE", [](json& c) { node(c, "Entry")["nodeType"] = "Portal"; }},
        // What the game's own check refuses.
        {"the game would not use the document: there must be five ranged spawns",
         [](json& c) { c["rangedSpawnDatas"].erase(0); }},
        {"the game would not use the document: the track graph has no portal entry",
         [](json& c) { node(c, "Entry")["nodeType"] = "Regular"; }},
        {"the canvas file is not JSON", [](json& c) { c = "not a canvas"; }},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, so a message can only come from the one change made to it.
        json bad = goodCanvas();
        c.spoil(bad);
        // The last case replaces the whole canvas by a string. dump() would put it in quotes and
        // so make valid JSON of it, which is why the bare text is passed on instead.
        const std::string text = bad.is_string() ? bad.get<std::string>() : bad.dump();
        const LevelCompiler::Result r = LevelCompiler::Compile(text, *WorldTemplates::Current());
        // A refusal gives no design at all, not a partly filled one, together with the message
        // that says why.
        EXPECT_FALSE(r.design) << c.fault;
        EXPECT_NE(r.fault.find(c.fault), std::string::npos) << c.fault << " -> \"" << r.fault << "\"";
    }

    // The portal exit and the tutorial get their exit from the walk; they are no blockers.
    json open = goodCanvas();
    // Lesson has no link back either, so after this it has no exit in either direction and still
    // compiles. Middle in the same state is refused above.
    node(open, "Lesson").erase("toNext");
    EXPECT_TRUE(compile(open).design) << compile(open).fault;

    // The checks log what they find, as the designers read it.
    LevelDesignAuthoring authoring;
    // The authoring object is filled by hand, so both checks run on one node without any canvas
    // text. Its scene of -1 fails the first check and its lack of exits the second.
    authoring.levelDesign.platformCanvasData.nodes.resize(1);
    authoring.levelDesign.platformCanvasData.nodes[0].name = "Alone";
    authoring.levelDesign.platformCanvasData.nodes[0].platforms = {0};
    authoring.levelDesign.platformCanvasData.nodes[0].scenes = {-1};
    engine::LogCapture log;
    // The two results have opposite senses: SanityCheck returns false when it finds a fault,
    // BlockerNodeCheck returns true when it finds a blocker.
    EXPECT_FALSE(authoring.SanityCheck());
    EXPECT_TRUE(authoring.BlockerNodeCheck());
    EXPECT_TRUE(log.contains("Sanity Check Failed On node Alone"));
    EXPECT_TRUE(log.contains("Alone is Blocker Node (platform Node)"));
}

TEST(LevelCompiler, LoadDirectivesTakeAnotherNodesLists) {
    engine::Runtime rt;
    install(smallCatalogue());
    json c = goodCanvas();
    // Three scenes onto a node of one platform: the platform stays and two of design 0 follow it.
    node(c, "Rest")["scenes"] = {0, 0, 0};
    // Rest is a source for two other nodes, so its own lists are set to three entries each, with a
    // design other than the 0 used for filling up.
    node(c, "Rest")["platforms"] = {1, 1, 1};
    // The middle entry differs from the outer ones, so Copy, which takes these lists below, shows
    // that length and order survive.
    node(c, "Exit")["platforms"] = {"gate out", "walled", "gate out"};
    node(c, "Exit")["scenes"] = {0, 0, 0};
    // Rest brings three scenes to a node with the single platform walled, number 1. The list is
    // filled up to the scenes' length, giving 1, 0, 0.
    node(c, "Begin")["loadScenesFrom"] = "Rest";
    node(c, "Begin")["platforms"] = {"walled"};
    node(c, "Begin")["scenes"] = {0};
    // Fewer scenes than platforms: the platforms become the other node's.
    node(c, "Middle")["loadScenesFrom"] = "Entry";
    node(c, "Middle")["platforms"] = {1, 1, 1};
    node(c, "Middle")["scenes"] = {0, 0, 0};
    // The platforms are taken over whole and the node's own lesson end is dropped. Its scenes are
    // set to three here, so both lists end up equally long.
    node(c, "Lesson")["loadPlatformsFrom"] = "Rest";
    node(c, "Lesson")["platforms"] = {"lesson end"};
    node(c, "Lesson")["scenes"] = {0, 0, 0};
    // Open starts with a pattern that has SmallRed on the left; afterwards its first pattern must
    // be the one of Close, with Green in the middle.
    c["rezudazaAttackPatternCanvas"]["nodes"][0]["loadPatternsFrom"] = "Close";
    // A node taking a whole node's lists.
    json copy = {
        {"kind", "PlatformGroupNode"}, {"name", "Copy"}, {"loadDataFrom", "Exit"}, {"toNext", {"Rest"}}};
    // Added at the end, so it becomes node 6 and the numbers of the other nodes stay as they were.
    // It also comes after the last call of node(), whose references may not outlive an append.
    c["platformGroupCanvas"].push_back(copy);

    std::string fault;
    // Stops at the authoring form, with names resolved and directives carried out, so the lists
    // can be read before they are turned into the game's document. On failure the reason is left
    // in fault.
    const auto authoring = LevelCompiler::ReadCanvas(c.dump(), *WorldTemplates::Current(), fault);
    ASSERT_TRUE(authoring) << fault;
    const auto& nodes = authoring->platformGroupCanvas.nodes;
    EXPECT_EQ(nodes[0].platforms, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(nodes[0].scenes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(nodes[1].platforms, (std::vector<int>{3, 0})) << "the entry node's platforms";
    EXPECT_EQ(nodes[1].scenes, (std::vector<int>{0, 0}));
    EXPECT_EQ(nodes[5].platforms, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(nodes[6].platforms, (std::vector<int>{4, 1, 4}));
    EXPECT_EQ(nodes[6].scenes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(authoring->rezudazaCanvas.nodes[0].patterns[0].mid, EnemyAttackTypes::Green);

    // Scene lists fitted the same way on the node itself.
    BasePlatformGroupNode one, three;
    // The platform is 5, so the filling with design 0 cannot be mistaken for a repeat of the
    // node's own platform: 5 becomes 5, 0, 0 for the three scenes, which are copied unchanged.
    one.platforms = {5};
    three.scenes = {1, 2, 3};
    one.OnLoadSceneSelection(three);
    EXPECT_EQ(one.platforms, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(one.scenes, (std::vector<int>{1, 2, 3}));
}

TEST(LevelCompiler, TheWrittenDocumentIsWhatTheGameLoads) {
    DataFolder data;
    // The path the game reads the level from, inside a data folder of the test's own, so the
    // shipped document stays untouched.
    const fs::path out = data.root / ShippedFolder / "LevelDesign.txt";
    {
        // This runtime ends with the block. The level is then loaded in a second one, so what the
        // helper holds has come through the file.
        engine::Runtime rt(data.settings());
        install(smallCatalogue());
        const LevelCompiler::Result r = compile(goodCanvas());
        ASSERT_TRUE(r.design) << r.fault;
        fs::create_directories(out.parent_path());
        // The temporary stream is closed at the end of this statement. Write therefore meets a
        // finished file with other content and has to replace it, not just create one.
        std::ofstream(out) << "the previous document";
        ASSERT_TRUE(LevelCompiler::Write(*r.design, out.string()));
        // Looks through the folder for other names: after a successful write the document must be
        // the one entry in it.
        for (const auto& entry : fs::directory_iterator(out.parent_path()))
            EXPECT_EQ(entry.path().filename(), "LevelDesign.txt") << "no temporary file is left behind";
    }
    engine::Runtime rt(data.settings());
    // The second runtime gets the same catalogue, since the document refers to templates by number
    // and those numbers mean something only against it.
    install(smallCatalogue());
    // Starts before the helper is created, because the helper loads the level while it is being
    // added. A refusal would be logged there, and no frame is stepped afterwards.
    engine::LogCapture log;
    auto& helper = engine::GameObject::create("Level").addComponent<LevelDesignHelper>();
    EXPECT_FALSE(log.contains("is not used")) << log.text();
    const LevelDesign& d = helper.levelDesign;
    ASSERT_EQ(d.platformDatas.size(), 6u);
    // The position of the walled design's obstacle, written as an array on the canvas, arrives as
    // a vector with the same three numbers.
    EXPECT_EQ(d.platformDatas[1].obstaclePositions[0], (engine::Vector3{0, 0, 1}));
    ASSERT_EQ(d.platformCanvasData.nodes.size(), 6u);
    EXPECT_EQ(d.platformCanvasData.nodes[2].reversedExitNodes, (std::vector<int>{1, 0}));
    // The helper finds the special nodes by their type and keeps their numbers: Exit is node 4 and
    // Lesson node 5, as on the canvas.
    EXPECT_EQ(helper.portalExitIndex, 4);
    EXPECT_EQ(helper.ftueIndex, 5);
    EXPECT_EQ(d.rezudazaCanvasData.reward, 250);
    // The end node leads back the way the canvas drew it.
    for (int i = 0; i < 10; ++i) {
        // Rest has no forward exits, so the next node has to come from its reversed ones, 1 and 0.
        // Either is a valid answer, so the call is repeated and each result is checked against
        // both.
        const int next = helper.levelDesign.platformCanvasData.GetNextNode(2);
        EXPECT_TRUE(next == 0 || next == 1) << next;
    }
}

TEST(LevelCompiler, TheShippedLevelIsTheCompiledCanvas) {
    // Runs on the shipped data and compiles against the catalogue found there; no small catalogue
    // is installed, since the canvas names the real designs and scenery.
    engine::Runtime rt(shippedData());
    const auto canvas = engine::Resources::loadText(LevelCompiler::CanvasFile);
    const auto shipped = engine::Resources::loadText(LevelCompiler::DocumentFile);
    // Both texts are dereferenced below, so the test stops here if either cannot be loaded.
    ASSERT_TRUE(canvas && shipped);
    const LevelCompiler::Result r = LevelCompiler::Compile(*canvas, *WorldTemplates::Current());
    ASSERT_TRUE(r.design) << r.fault;
    // Compares the text character for character, so a difference in layout or number format fails
    // as well as one in content. Comparing inside EXPECT_TRUE keeps a failure to the message below
    // instead of printing both documents in full.
    EXPECT_TRUE(LevelCompiler::DocumentText(*r.design) == *shipped)
        << "LevelDesign.txt is not what the compiler makes of " << LevelCompiler::CanvasFile
        << ": edit the canvas and run level-tools compile";
}
