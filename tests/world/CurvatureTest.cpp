// The road's bend: the fixed curve, the easing of the near curve by frame time, when the wandering
// runs, and the chain of presets it walks.
#include <vector>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "engine/Log.h"
#include "engine/render/Shader.h"
#include "world/InfiniteGenerator/CurvatureController.h"

namespace {

using namespace worldtest;
using engine::Vector4;

json config(const std::string& name, Vector4 nearCurve, Vector4 farCurve) {
    return {{"name", name},
            {"nearCurve", {nearCurve.x, nearCurve.y, nearCurve.z, nearCurve.w}},
            {"farCurve", {farCurve.x, farCurve.y, farCurve.z, farCurve.w}}};
}

// Presets far apart so each is told by its near curve; the far curves carry the preset's number.
json controller(bool staticCurve, float curveSpeed = 10, float minWait = 25, float maxWait = 35) {
    // No activeCurve is written, so the controller begins on its default, which the static test
    // finds to be RightTop.
    return {
        {"name", "CurvatureController"},
        {"components",
         json::array({{{"kind", "CurvatureController"},
                       {"curveSpeed", curveSpeed},
                       {"minWaitTime", minWait},
                       {"maxWaitTime", maxWait},
                       {"staticCurve", staticCurve},
                       {"curveConfigs", json::array({config("RightTop", {100, 40, 0, 0}, {0, 0, 0, 0}),
                                                     config("RightBottom", {100, -40, 0, 0}, {1, 0, 0, 0}),
                                                     config("LeftBottom", {-100, -40, 0, 0}, {2, 0, 0, 0}),
                                                     config("LeftTop", {-100, 40, 0, 0}, {3, 0, 0, 0})})},
                       {"staticCurveConfig", config("Static", {7, 3, 0, 0}, {9, 9, 9, 0})}}})}};
}

// Builds a small track around one controller description and gives the tests switches for running
// and pausing. What the controller sends is read back from the shader globals.
struct Bend {
    std::unique_ptr<Track> track;
    CurvatureController* curve = nullptr;

    explicit Bend(const json& scene, uint64_t seed = 1) {
        json c = smallCatalogue();
        // Assigning sceneObjects replaces the catalogue's whole list, so the section selection and
        // the generator have to be listed again beside the controller.
        c["sceneObjects"] = json::array(
            {{{"name", "SectionSelection"}, {"components", json::array({{{"kind", "SectionSelection"}}})}},
             generatorObject(),
             scene});
        track = Track::Fixture(fixtureLevel(), seed, {}, c);
        auto found = track->rt->findObjectsOfType<CurvatureController>();
        // Stays null when the scene yields no controller, which is why the tests assert on curve
        // before using it.
        curve = found.empty() ? nullptr : found.front();
    }
    void run(bool on) {
        track->game->gameActive = on;
        track->game->shouldPlayerRun = on;
    }
    // Sets the flag and also raises the event, so code that reads the one and code that listens
    // for the other both learn of the pause.
    void pause(bool paused) {
        track->game->_gamePaused = paused;
        track->game->onPauseGame.Invoke(paused);
    }
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) track->rt->step(dt);
    }
    // Shader globals are shared by the whole process and not held per Bend, so a value read here
    // is whatever was sent last.
    static Vector4 nearGlobal() { return engine::Shader::getGlobalVector("_NearCurve"); }
    static Vector4 farGlobal() { return engine::Shader::getGlobalVector("_FarCurve"); }
};

} // namespace

TEST(Curvature, AStaticCurveHoldsThroughARun) {
    Bend b(controller(true));
    ASSERT_TRUE(b.curve);
    EXPECT_EQ(Bend::nearGlobal(), Vector4(7, 3, 0, 0)) << "the start step sends the fixed curve";
    EXPECT_EQ(Bend::farGlobal(), Vector4(9, 9, 9, 0));
    b.run(true);
    // 120 seconds of running is well past the longest wait of 35, so a controller that wandered
    // would have changed its preset by now.
    b.frames(120, 1);
    EXPECT_EQ(Bend::nearGlobal(), Vector4(7, 3, 0, 0));
    EXPECT_EQ(b.curve->activeCurve, CurveTypes::RightTop);
    EXPECT_FLOAT_EQ(b.curve->timer, 0);
}

// k = frame time x curveSpeed / 200, at most 1: the near curve moves that fraction of the way.
TEST(Curvature, TheNearCurveEasesByTheFrameTime) {
    // From 1 s at speed 10, k is 10 / 200 = 0.05; 2 s at speed 400 would give 4 and is held to 1,
    // so the curve cannot shoot past its preset. Speed 0 leaves it still.
    const struct {
        double dt;
        float speed;
        float k;
    } cases[] = {{1, 10, 0.05f}, {0.5, 10, 0.025f}, {0.1, 40, 0.02f}, {1, 200, 1}, {2, 400, 1}, {1, 0, 0}};
    for (const auto& c : cases) {
        // Waits of 1000 s keep the preset from changing within the single frame being measured.
        Bend b(controller(false, c.speed, 1000, 1000));
        ASSERT_TRUE(b.curve);
        // RightBottom is chosen because its far curve is 1, 0, 0, 0; the one of RightTop is all
        // zero and would not show that anything was sent.
        b.curve->activeCurve = CurveTypes::RightBottom;
        b.curve->nearCurve = {0, 0, 0, 0};
        b.run(true);
        b.frames(1, c.dt);
        const Vector4 n = Bend::nearGlobal();
        // The near curve starts from zero, so the result is simply the preset times k: at 0.05, x
        // is 5 and y is -2.
        EXPECT_NEAR(n.x, 100 * c.k, 1e-4f) << c.dt << " s at speed " << c.speed;
        EXPECT_NEAR(n.y, -40 * c.k, 1e-4f) << c.dt << " s at speed " << c.speed;
        EXPECT_EQ(n.z, 0);
        EXPECT_EQ(n.w, 0);
        EXPECT_EQ(Bend::farGlobal(), Vector4(1, 0, 0, 0)) << "the far curve jumps to the preset";
        if (c.k == 1) {
            EXPECT_EQ(n.x, 100) << "a long enough frame lands on the preset exactly";
            EXPECT_EQ(n.y, -40);
        }
    }
}

// Before a run, after it, paused, or with the hero's controller off, nothing moves and the timer
// stands; once running, it moves again.
TEST(Curvature, TheWanderingRunsOnlyDuringAnUnpausedRun) {
    // Equal bounds make the wait exactly 5 s, so the moment of the change can be foretold.
    Bend b(controller(false, 10, 5, 5));
    ASSERT_TRUE(b.curve);
    b.curve->nearCurve = {0, 0, 0, 0};
    // Steps 20 seconds, four times the wait, so a timer that crept on would also change the
    // preset. The values are read afresh at each call, since the curve has moved between calls.
    const auto still = [&](const char* why) {
        const Vector4 before = Bend::nearGlobal();
        const float timer = b.curve->timer;
        const CurveTypes curve = b.curve->activeCurve;
        b.frames(20, 1);
        EXPECT_EQ(Bend::nearGlobal(), before) << why;
        EXPECT_EQ(b.curve->timer, timer) << why;
        EXPECT_EQ(b.curve->activeCurve, curve) << why;
    };
    still("before a run");
    b.run(true);
    // run(true) sets both flags and this takes one back, which separates an active game from a
    // running hero.
    b.track->game->shouldPlayerRun = false;
    still("the hero not running");
    b.run(true);
    b.frames(2, 1);
    EXPECT_FLOAT_EQ(b.curve->timer, 2);
    b.pause(true);
    still("paused");
    b.pause(false);
    b.track->hero->setEnabled(false);
    still("the hero's controller off");
    b.track->hero->setEnabled(true);
    b.run(false);
    still("after the run");
    b.run(true);
    // Three more seconds on top of the earlier two reach the wait of 5. The 20 second halts in
    // between must not count, or the change would have come sooner.
    b.frames(3, 1);
    EXPECT_EQ(b.curve->activeCurve, CurveTypes::RightBottom) << "the wait ran out after 5 s of running";
    EXPECT_FLOAT_EQ(b.curve->timer, 0);
}

TEST(Curvature, EachWaitIsDrawnBetweenItsBounds) {
    Bend b(controller(false, 10, 25, 35));
    ASSERT_TRUE(b.curve);
    b.run(true);
    float elapsed = 0;
    int changes = 0;
    // Thirty waits of at most 35 s need about 2100 frames of half a second, so 3000 is ample and
    // still ends the loop if no change ever comes.
    for (int i = 0; i < 3000 && changes < 30; ++i) {
        // Read before the frame, because a change draws the next wait at once and would overwrite
        // the one being checked.
        const float wait = b.curve->waitTime;
        EXPECT_GE(wait, 25);
        EXPECT_LE(wait, 35);
        const CurveTypes before = b.curve->activeCurve;
        b.frames(1, 0.5);
        elapsed += 0.5f;
        if (b.curve->activeCurve != before) {
            // The change can only fall on a frame, so it may come up to one frame of 0.5 s after
            // the wait has run out.
            EXPECT_NEAR(elapsed, wait, 0.5f + 1e-3f);
            elapsed = 0;
            ++changes;
        }
    }
    EXPECT_EQ(changes, 30);
}

// The chain RightTop, RightBottom, LeftBottom, LeftTop: the ends step inward; each middle preset
// draws from its own bag of six signs, so in every six departures it goes each way three times.
TEST(Curvature, TheChainOfPresetsWithItsBags) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        Bend b(controller(false), seed);
        ASSERT_TRUE(b.curve);
        std::vector<int> fromRight, fromLeft;
        std::vector<CurveTypes> walk;
        for (int i = 0; i < 240; ++i) {
            const CurveTypes from = b.curve->activeCurve;
            // Called directly, without frames or a run, so only the choice of preset is tested and
            // not the timing.
            b.curve->ChangeCurve();
            const CurveTypes to = b.curve->activeCurve;
            walk.push_back(to);
            const int step = static_cast<int>(to) - static_cast<int>(from);
            ASSERT_EQ(std::abs(step), 1) << "one preset along the chain";
            if (from == CurveTypes::RightTop) {
                EXPECT_EQ(to, CurveTypes::RightBottom);
            }
            if (from == CurveTypes::LeftTop) {
                EXPECT_EQ(to, CurveTypes::LeftBottom);
            }
            // Departures from each middle preset are kept apart, since each has its own bag; mixed
            // together, groups of six would not balance.
            if (from == CurveTypes::RightBottom) fromRight.push_back(step);
            if (from == CurveTypes::LeftBottom) fromLeft.push_back(step);
        }
        for (const auto* draws : {&fromRight, &fromLeft}) {
            // Twelve draws are two full bags, so the balance is checked across a refill as well.
            ASSERT_GE(draws->size(), 12u) << seed;
            // Only complete groups of six are judged; a bag still partly drawn at the end of the
            // walk need not be even yet.
            for (size_t cycle = 0; cycle + 6 <= draws->size(); cycle += 6) {
                int up = 0;
                for (size_t i = cycle; i < cycle + 6; ++i) up += (*draws)[i] > 0;
                EXPECT_EQ(up, 3) << "seed " << seed << ", cycle from " << cycle;
            }
        }
        // The same seed walks the same chain.
        Bend again(controller(false), seed);
        for (CurveTypes expected : walk) {
            again.curve->ChangeCurve();
            ASSERT_EQ(again.curve->activeCurve, expected) << seed;
        }
    }
}

TEST(Curvature, PresetsThatDoNotCoverTheFourCurvesAreRefusedWhereTheyAreRead) {
    const struct {
        // Serves both as the description of the case and as the text that must appear in the log,
        // so rewording the loader's message means changing it here too.
        const char* why;
        std::function<void(json&)> spoil;
    } cases[] = {
        {"one preset per curve type", [](json& c) { c["curveConfigs"].erase(3); }},
        {"a curve is four numbers",
         [](json& c) {
             c["curveConfigs"][1]["nearCurve"] = {1, 2, 3};
         }},
        {"no such curve type", [](json& c) { c["activeCurve"] = 4; }},
    };
    for (const auto& c : cases) {
        // Each case spoils its own copy of a valid scene, so the single altered entry is the only
        // reason for the refusal.
        json scene = controller(false);
        c.spoil(scene["components"][0]);
        json catalogue = smallCatalogue();
        catalogue["sceneObjects"] = json::array({scene});
        engine::LogCapture log;
        // The loader reports bad presets by returning an empty result and logging why, before any
        // world is built from them.
        EXPECT_FALSE(WorldTemplates::FromText(catalogue.dump(), "bent catalogue")) << c.why;
        EXPECT_TRUE(log.contains(c.why)) << log.text();
    }
}

TEST(Curvature, TheShippedWorldWandersOverItsFourPresets) {
    auto t = Track::Shipped();
    auto found = t->rt->findObjectsOfType<CurvatureController>();
    ASSERT_EQ(found.size(), 1u);
    CurvatureController* c = found.front();
    EXPECT_FALSE(c->staticCurve);
    ASSERT_EQ(c->curveConfigs.size(), 4u);
    // Right presets bend one way, left ones the other; top and bottom likewise.
    const auto& p = c->curveConfigs;
    // A negative product means opposite signs, and a zero on either side fails as well. The order
    // is RightTop, RightBottom, LeftBottom, LeftTop, so 0 with 3 and 1 with 2 compare right with
    // left, while 0 with 1 and 3 with 2 compare top with bottom.
    EXPECT_LT(p[0].nearCurve.x * p[3].nearCurve.x, 0);
    EXPECT_LT(p[1].nearCurve.x * p[2].nearCurve.x, 0);
    EXPECT_LT(p[0].nearCurve.y * p[1].nearCurve.y, 0);
    EXPECT_LT(p[3].nearCurve.y * p[2].nearCurve.y, 0);
}
