// Values by distance, the appearance rules' weighted choice, and the track sections.
#include <cfloat>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "world/InfiniteGenerator/AppearanceRules.h"
#include "world/InfiniteGenerator/DistanceValueList.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"

using namespace worldtest;

// The list keeps a cursor that moves forward with each query, so the order of the reads below is
// part of what is tested, and swapping two of them changes the expected values.
TEST(DistanceValueList, SegmentsAndCurves) {
    const DistanceValue ramp(100, 10, 200, 20, true);
    struct Case {
        float at, expected;
    };
    // Both ends belong to the segment and everything outside reads 0. Inside, the value is
    // interpolated: at 150, halfway from 100 to 200, it is 10 + 0.5 * (20 - 10) = 15.
    for (Case c : {Case{99, 0}, Case{100, 10}, Case{150, 15}, Case{200, 20}, Case{201, 0}})
        EXPECT_FLOAT_EQ(ramp.getValue(c.at), c.expected) << c.at;
    const DistanceValue flat(50, 3, 0, 0, false);
    EXPECT_FLOAT_EQ(flat.getValue(49), 0);
    EXPECT_FLOAT_EQ(flat.getValue(1e6f), 3) << "without an end: the start value for ever";
    EXPECT_TRUE(flat.withinDistance(1e6f));
    // Start and end coincide here, so interpolating would divide by a length of 0; the start value
    // 7 has to come back instead.
    EXPECT_FLOAT_EQ(DistanceValue(5, 7, 5, 9, true).getValue(5), 7);

    DistanceValueList speed;
    // Neighbouring segments agree at the distance they share, so 500 reads 15 from either one. The
    // last segment has no end and carries 25 on for every later distance.
    speed.values = {{0, 10, 500, 15, true}, {500, 15, 1500, 25, true}, {1500, 25, 1500, 25, false}};
    speed.init();
    // The distances rise because of the cursor. Within the first segment 250 gives 10 + 250/500 *
    // 5 = 12.5, and within the second 1000 gives 15 + 500/1000 * 10 = 20.
    for (Case c :
         {Case{0, 10}, Case{250, 12.5f}, Case{500, 15}, Case{1000, 20}, Case{1500, 25}, Case{9000, 25}})
        EXPECT_FLOAT_EQ(speed.getValue(c.at), c.expected) << "at, between and beyond the points: " << c.at;
    EXPECT_FLOAT_EQ(speed.getValue(250), 0)
        << "the cursor does not move back: the later segment answers, 0 before it";
    speed.reset();
    EXPECT_FLOAT_EQ(speed.getValue(250), 12.5f);
    float lo = 0, hi = 0;
    speed.getMinMaxValue(lo, hi);
    EXPECT_FLOAT_EQ(lo, 10);
    EXPECT_FLOAT_EQ(hi, 25);
    // At this point lo and hi still hold 10 and 25, so the check passes only if an empty list
    // overwrites them with an inverted range, which a caller can tell from a real one.
    DistanceValueList().getMinMaxValue(lo, hi);
    EXPECT_GT(lo, hi);
    EXPECT_EQ(DistanceValueList().getValue(10), 0);

    DistanceValueList looping(true);
    looping.values = {{0, 0, 500, 5, true}, {500, 5, 1000, 10, true}};
    // The value is a distance, and init() resolves it to the index of the segment that reaches it,
    // here the first. Past the end at 1000 the list repeats: 1750 reads as 750, giving 5 + 250/500
    // * 5 = 7.5.
    looping.loopBackToValue = 500;
    looping.init();
    EXPECT_EQ(looping.loopBackToIndex, 0);
    EXPECT_FLOAT_EQ(looping.getValue(1500), 5) << "1500 reads as 500";
    EXPECT_FLOAT_EQ(looping.getValue(1750), 7.5f);
}

TEST(AppearanceRules, ChanceAndTheWeightedChoice) {
    engine::Runtime rt;
    auto& o = engine::GameObject::create("Chance");
    auto& p = o.addComponent<AppearanceProbability>();
    p.occurProbabilities = DistanceValueList(DistanceValue(0, 0.4f, 0, 0, false));
    p.noOccurProbabilities = DistanceValueList(DistanceValue(100, 1, 200, 1, true));
    p.init();
    // The no-occur segment covers 100 to 200 and reads 0 outside it, so at 50 the occur chance of
    // 0.4 stands unchanged.
    EXPECT_FLOAT_EQ(p.getProbability(50), 0.4f);
    EXPECT_FLOAT_EQ(p.getProbability(150), 0) << "a no-occur value of 1 always wins";

    ObjectRuleMap untargeted("", ScoreObjectCountRule(1000, true, 5, DistanceValue(0, 1, 0, 0, false)));
    untargeted.init(nullptr, ObjectType::Platform);
    EXPECT_TRUE(untargeted.canSpawnObject(10)) << "a map without target never blocks";

    // Templates whose chance is 0 everywhere: nothing may come.
    json c = smallCatalogue();
    // The chance is reached by position: component 2 of each platform template must be the one
    // with occurProbabilities. Indexing a mutable json creates missing keys, so reordering the
    // components in smallCatalogue() would write the 0 in the wrong place without an error.
    for (auto& t : c["templates"]["Platform"])
        t["components"][2]["occurProbabilities"]["values"][0]["startValue"] = 0;
    install(c);
    auto& root = engine::GameObject::create("World");
    root.addComponent<InfiniteObjectHistory>().init(11);
    auto& manager = root.addComponent<InfiniteObjectManager>();
    manager.init();
    // An index of -1 means that nothing can be chosen. A caller must test for it before using the
    // result as an index.
    EXPECT_EQ(manager.getNextObjectIndex(ObjectType::Platform, ObjectSpawnData{}), -1);
    EXPECT_EQ(manager.getNextObjectIndex(ObjectType::Scene, ObjectSpawnData{}), -1)
        << "scenery needs a platform to stand beside";
}

TEST(AppearanceRules, SceneryLinkedToAPlatformMarksItWhenBound) {
    engine::Runtime rt;
    json c = smallCatalogue();
    c["templates"]["Platform"][1]["components"][0]["sectionTransition"] = true;
    // The new scenery becomes Scene entry 1, after the one already in the catalogue, and the rule
    // and the checks below address it by that index. Its link names Road_B, which is platform 1.
    c["templates"]["Scene"].push_back(scenery("Hill", 30));
    c["templates"]["Scene"][1]["components"][1]["linkedPlatforms"] = {
        {{"platform", "Road_B"}, {"canSpawn", true}}};
    install(c);
    auto& root = engine::GameObject::create("World");
    root.addComponent<InfiniteObjectHistory>();
    auto& manager = root.addComponent<InfiniteObjectManager>();
    manager.init();
    EXPECT_TRUE(manager.platforms[1]->linkedSceneObjectRequired());
    EXPECT_FALSE(manager.platforms[0]->linkedSceneObjectRequired());
    EXPECT_TRUE(manager.scenes[1]->sectionTransition) << "the scenery takes its platform's transition flag";
    // The flag was set on the template while the manager bound the rules and is absent from the
    // scenery's own json. A copy built from that json therefore has it only if the pool carries it
    // over from the template.
    auto* copy = dynamic_cast<SceneObject*>(manager.objectFromPool(1, ObjectType::Scene));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->sectionTransition) << "and so do its copies, which are built from the file";

    // A link to an unknown name is refused when the text is read, before a manager could try to
    // bind it.
    json bad = c;
    bad["templates"]["Scene"][1]["components"][1]["linkedPlatforms"][0]["platform"] = "Road_Z";
    EXPECT_FALSE(WorldTemplates::FromText(bad.dump(), "test")) << "a rule must name a template";
}

TEST(Sections, HowEachModeChooses) {
    engine::Runtime rt;
    auto& root = engine::GameObject::create("World");
    auto& history = root.addComponent<InfiniteObjectHistory>();
    history.init(2);
    auto& sections = root.addComponent<SectionSelection>();
    auto& generator = root.addComponent<InfiniteObjectGenerator>();
    EXPECT_EQ(sections.getSection(12345, false), 0) << "mode None";

    sections.sectionSelectionType = SectionSelectionType::Linear;
    // Both segments contain 1000 and the earlier one answers, so section 1 begins just beyond it,
    // at 1000.5.
    sections.sectionList.values = {{0, 0, 1000, 0, true}, {1000, 1, 2000, 1, true}};
    sections.start();
    EXPECT_EQ(sections.getSection(1000, false), 0);
    EXPECT_EQ(sections.getSection(1000.5f, false), 1);
    EXPECT_EQ(sections.getSection(2000, false), 1);
    EXPECT_EQ(sections.getSection(400, true), 0) << "scenery reads with its own cursor";
    sections.reset();
    EXPECT_EQ(sections.getSection(10, false), 0);

    sections.sectionSelectionType = SectionSelectionType::ProbabilityRandom;
    sections.startSection = 3;
    sections.endSection = 5;
    sections.sectionList = DistanceValueList(DistanceValue(0, 0, 0, 0, false));
    sections.start();
    // Section 0 lies outside the range 3 to 5. It stays because the range matters only once a draw
    // succeeds, and with a chance of 0 none does.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sections.getSection(100.0f * i, false), 0) << "chance 0 keeps it";
    // A chance of 1.01 lies above any draw between 0 and 1, so each call picks a new section.
    sections.sectionList = DistanceValueList(DistanceValue(0, 1.01f, 0, 0, false));
    sections.start();
    std::set<int> drawn;
    // The end section is included in the range. If the three are equally likely, the odds that 40
    // draws miss one of them are about 3 * (2/3)^40, or 3 in ten million.
    for (int i = 0; i < 40; ++i) drawn.insert(sections.getSection(10, false));
    EXPECT_EQ(drawn, (std::set<int>{3, 4, 5})) << "chance 1 draws on every platform";
    sections.sectionSelectionType = SectionSelectionType::ProbabilityLoop;
    // The chance list from the previous mode is still in place, so each call steps on by one: 4 to
    // 5, then round to 3.
    sections.activePlatformSection = 4;
    EXPECT_EQ(sections.getSection(10, false), 5);
    EXPECT_EQ(sections.getSection(10, false), 3) << "after the last, the first";
    EXPECT_EQ(sections.getSection(10, true), -1) << "scenery follows its platform; there is none";

    // A change of section owes a transition piece until one is laid on that chain.
    sections.useSectionTransitions = true;
    sections.sectionSelectionType = SectionSelectionType::Linear;
    // The list still holds the single value 1.01, which Linear mode now reads as a section number,
    // cut to 1. That differs from the previous section 0, so a transition is owed.
    sections.start();
    history.addTotalDistance(1500, ObjectLocation::Center, false, 0);
    generator.setupSection(ObjectLocation::Center, false);
    EXPECT_EQ(generator.spawnData.section, 1);
    EXPECT_TRUE(generator.spawnData.sectionTransition);
    EXPECT_EQ(generator.spawnData.prevSection, 0);
    // Recording the piece settles the debt. The next setupSection() uses up the record: it makes 1
    // the previous section and clears the spawned flag, ready for the next change.
    history.didSpawnSectionTranition(ObjectLocation::Center, false);
    generator.setupSection(ObjectLocation::Center, false);
    EXPECT_FALSE(generator.spawnData.sectionTransition);
    EXPECT_EQ(history.getPreviousSection(ObjectLocation::Center, false), 1);
    EXPECT_FALSE(history.hasSpawnedSectionTransition(ObjectLocation::Center, false));
}
