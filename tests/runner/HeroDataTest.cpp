// The characters' templates and the road curves the hero follows, as data: what the shipped files
// hold, and the faults refused where they are read.
#include <cmath>

#include "HeroTestSupport.h"
#include "engine/Resources.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/PlatformObject.h"

using engine::TemplateJson;
using herotest::Frame;
using herotest::Hero;

namespace {

// Each call parses the file anew, so a caller may spoil its copy freely. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value; without the text an empty
// object is returned.
TemplateJson shippedCharacters() {
    engine::Runtime rt(Hero::shippedData(1));
    auto text = engine::Resources::loadText(CharacterTemplates::FileName);
    EXPECT_TRUE(text);
    return TemplateJson::parse(text ? *text : "{}");
}

// Finds the component by its kind, so its place in the list does not matter. The reference points
// into the caller's document, so edits through it change that document, which must outlive it.
TemplateJson& heroOf(TemplateJson& doc, int character) {
    for (auto& c : doc["characters"][character]["components"])
        if (c["kind"] == "PlayerController") return c;
    // An exception leaves the test as failed, where a made-up reference would hide that the file
    // has no such component.
    throw std::runtime_error("no hero");
}

} // namespace

// Builds each character from its template instead of only reading the data, so references between
// its parts are checked as they stand on a live object.
TEST(HeroData, TheShippedCharactersHoldARun) {
    engine::Runtime rt(Hero::shippedData(1));
    auto templates = CharacterTemplates::Current();
    ASSERT_EQ(templates->characters.size(), 5u);
    ASSERT_TRUE(templates->pursuer);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The index is zero-based and the names start at 1: index 0 is "Character_1".
        EXPECT_EQ(templates->characters[i]->name(), "Character_" + std::to_string(i + 1));
        engine::GameObject& object = engine::instantiate(*templates->characters[i]);
        auto* hero = object.getComponent<PlayerController>();
        auto* animator = object.getComponent<engine::Animator>();
        // Fatal, since the checks below use the hero and the animator without testing them again.
        ASSERT_TRUE(hero && animator && object.getComponent<PlayerAnimation>());
        for (const auto& [name, kind] : CharacterTemplates::RequiredParameters())
            EXPECT_TRUE(animator->hasParameter(name)) << name;
        // A negative index means the state is missing. The death pulse is held until this state is
        // entered, so a controller without it could not end the pulse.
        EXPECT_GE(animator->controller()->stateIndex("BackwardDeath"), 0);
        EXPECT_TRUE(hero->collisionParticleSystem && hero->coinMagnetTrigger && hero->internalMeshObject);
        EXPECT_EQ(hero->powerUpEffectsList.size(), 9u);
    }
    engine::GameObject& pursuer = engine::instantiate(*templates->pursuer);
    EXPECT_TRUE(pursuer.getComponent<ChaseController>());
}

// Each case damages one thing in an otherwise whole document and names a piece of the message
// expected for it. Moving the third speed piece from 1500 to 1600, for example, leaves 1500 to
// 1600 without a speed.
TEST(HeroData, CharacterFilesThatCannotHoldARunAreRefused) {
    const struct {
        const char* why;
        std::function<void(TemplateJson&)> spoil;
        const char* says;
    } cases[] = {
        {"four characters", [](TemplateJson& d) { d["characters"].erase(4); }, "one per character type"},
        {"no jump", [](TemplateJson& d) { heroOf(d, 1)["jumpHeight"] = 0; }, "jumpHeight"},
        {"gravity upward", [](TemplateJson& d) { heroOf(d, 2)["gravity"] = 5; }, "gravity"},
        {"no slide time", [](TemplateJson& d) { heroOf(d, 0).erase("slideDuration"); }, "slideDuration"},
        {"a gap in the speeds",
         [](TemplateJson& d) { heroOf(d, 0)["forwardSpeeds"]["values"][2]["startDistance"] = 1600; },
         "starts at 1600"},
        {"speeds that end",
         [](TemplateJson& d) {
             auto& values = heroOf(d, 3)["forwardSpeeds"]["values"];
             // The last piece is the open one that holds the speed for ever. Without it the curve
             // stops at a finite distance, and a long run would go past its end.
             values.erase(values.size() - 1);
         },
         "without a last open piece"},
        {"no death state",
         [](TemplateJson& d) {
             // The state is removed together with the transitions into it. If those stayed, the
             // file could be refused for a transition to an unknown state before the missing state
             // itself was noticed.
             auto& states = d["controllers"]["Hero"]["states"];
             for (size_t i = 0; i < states.size(); ++i)
                 if (states[i]["name"] == "BackwardDeath") {
                     states.erase(i);
                     // The loop stops after the erase, since the entries behind it have moved down
                     // by one.
                     break;
                 }
             auto& transitions = d["controllers"]["Hero"]["transitions"];
             // Walks from the back, so an erase only moves entries already looked at. The test i--
             // > 0 ends the loop before the unsigned index can wrap below zero.
             for (size_t i = transitions.size(); i-- > 0;)
                 if (transitions[i]["to"] == "BackwardDeath") transitions.erase(i);
         },
         "no state \"BackwardDeath\""},
        {"a parameter of the wrong kind",
         [](TemplateJson& d) {
             // The name stays and only the kind changes, which shows that a parameter must match
             // in both.
             for (auto& p : d["controllers"]["Hero"]["parameters"])
                 if (p["name"] == "OnGround") p["type"] = "Trigger";
         },
         "\"OnGround\" must be a Bool"},
        {"an unknown controller",
         [](TemplateJson& d) { d["characters"][0]["components"][2]["controller"] = "Villain"; }, "Villain"},
        {"no pursuer", [](TemplateJson& d) { d.erase("pursuer"); }, "no pursuer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy for each case, so that faults do not add up from one to the next.
        TemplateJson doc = shippedCharacters();
        c.spoil(doc);
        // Both streams are captured, so the check does not depend on which of them the log writes
        // to.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto read = CharacterTemplates::FromText(doc.dump(), "test");
        const std::string log =
            testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_FALSE(read);
        // Being refused is not enough: the message must name this case's fault, or a file turned
        // down for some other reason would pass.
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
    }
    // The undamaged document goes through the same dump and read and is accepted, so the refusals
    // above do not come from the round trip.
    EXPECT_TRUE(CharacterTemplates::FromText(shippedCharacters().dump(), "test"));
}

// A curve needs two more control points than it has segments, as segment i reaches point i + 2.
// Three segments therefore need five points, and four are too few. The map must also hold at least
// one entry and must not fall.
TEST(HeroData, RoadCurvesShortOfTheirSegmentsAreRefusedAtLoad) {
    const struct {
        const char* why;
        int points;
        std::vector<float> map;
        bool holds;
    } cases[] = {
        {"three segments, five points", 5, {0.3f, 0.6f, 0.9f}, true},
        {"three segments, four points", 4, {0.3f, 0.6f, 0.9f}, false},
        {"no segments", 5, {}, false},
        {"a falling map", 5, {0.3f, 0.2f, 0.9f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Runtime rt;
        TemplateJson catalogue =
            TemplateJson::parse(R"({"templates": {"Platform": [{"name": "Bend", "layer": "Platform",
            "components": [{"kind": "PlatformObject", "curveLength": 0.9}, {"kind": "PlatformAppearanceRules"},
                           {"kind": "AppearanceProbability",
                            "occurProbabilities": {"values": [{"startDistance": 0, "startValue": 1}]}}]}]}})");
        auto& platform = catalogue["templates"]["Platform"][0]["components"][0];
        platform["controlPoints"] = TemplateJson::array();
        for (int i = 0; i < c.points; ++i) platform["controlPoints"].push_back({0, 0, 10.0f * i});
        platform["curveIndexDistanceMap"] = c.map;
        // An empty result means the whole catalogue was refused, not just the one platform left
        // out.
        EXPECT_EQ(WorldTemplates::FromText(catalogue.dump(), "test").has_value(), c.holds);
    }
}

// The check at load cannot cover data altered afterwards, so the hero must keep to the segments
// the points can serve each time it reads the curve.
TEST(HeroData, APlatformChangedAfterLoadKeepsTheCurveInsideItsData) {
    auto h = Hero::Shipped();
    h->startRun();
    // Lets the hero find the platform it stands on before that platform's data is replaced.
    h->frames(10);
    PlatformObject* platform = h->hero->platformObject.get();
    ASSERT_TRUE(platform);
    platform->controlPoints = {{0, 0, 0}, {0, 0, 10}, {2, 0, 20}, {0, 0, 30}};
    // A map longer than the points can serve.
    platform->curveIndexDistanceMap = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    platform->curveLength = 1;
    // Index 4 fits the map's five entries, but segment 4 would need control point 6. Four points
    // serve only segments 0 and 1, so the index has to come down to 1 at most.
    h->hero->curveDistanceMapIndex = 4;
    // The distances cover the start, the part beyond the second map entry at 0.4, and a point past
    // the curve's length of 1.
    for (float d : {0.0f, 0.3f, 0.7f, 0.95f, 2.0f}) {
        const engine::Vector3 p = h->hero->getCurvePoint(d, true);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        EXPECT_LE(h->hero->curveDistanceMapIndex, 1) << "segments reach control point 3, the last";
    }
    // The end of the last segment it can serve is the last control point.
    const engine::Vector3 end = platform->transform().transformPoint({0, 0, 30});
    // A distance of 2 is twice the curve's length and is held at the curve's end instead of
    // running on beyond it.
    const engine::Vector3 p = h->hero->getCurvePoint(2.0f, true);
    EXPECT_NEAR(p.x, end.x, 1e-3f);
    EXPECT_NEAR(p.z, end.z, 1e-3f);
}
