// The villain runner: its lane choice per entered platform, distance keeping, dodging, lane changes,
// slide across a pause and its frame on the road at the hero.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/FollowersSupport.h"
#include "runner/VillainAI/AICharacterController.h"
#include "runner/VillainAI/VillainAIController.h"
#include "runner/VillainAI/VillainScene.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

using followers::Followers;

std::string shippedVillain() {
    // Returned as raw text rather than as a built villain, because the last test edits it before
    // building. A file that cannot be opened gives an empty string here, with no error of its own.
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/data/" + std::string(VillainScene::FileName));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- lane choice ------------------------------------------------------------------------------------

struct LaneCase {
    // Doubles as the failure message, since all the cases run in one test.
    const char* what;
    SlotPosition current;
    // Indices count from left to right, row by row: 1 to 3 are the first row, 4 to 6 the second, 7
    // to 9 the third. So 1, 4 and 7 are all in the left lane, and 6 is the right lane of the
    // second row.
    std::vector<std::pair<int, ObstacleType>> obstacles; // PositionIndex, type
    SlotPosition expected;
};

constexpr auto L = SlotPosition::Left;
constexpr auto C = SlotPosition::Center;
constexpr auto R = SlotPosition::Right;
constexpr auto Avoid = ObstacleType::MUST_AVOID;
constexpr auto Jump = ObstacleType::JUMP_ONLY;

// The cases fix an order of preference. An empty lane of its own wins, then an empty neighbour,
// the left one first, even if its own lane could be jumped. Failing that it stays where a jump is
// enough, then takes the nearest open lane, and with nothing open it stays. An obstacle in row
// three keeps a lane from being empty but does not block it: index 8 sends the villain from the
// centre to the empty right lane, while 7, 8 and 9 together leave it where it is.
TEST(VillainLaneChoice, PicksALaneForEachEnteredPlatform) {
    const std::vector<LaneCase> cases = {
        {"its own lane is empty", C, {{1, Avoid}, {3, Avoid}}, C},
        {"no obstacles at all", L, {}, L},
        {"the empty neighbour", C, {{1, Jump}, {4, Jump}, {8, Jump}}, R},
        {"the first empty neighbour", C, {{2, Jump}}, L},
        {"its lane can be jumped", C, {{1, Jump}, {2, Jump}, {3, Jump}}, C},
        {"the one open lane, two away", L, {{1, Avoid}, {2, Avoid}, {3, Jump}}, R},
        {"row two blocks too", C, {{4, Avoid}, {5, Avoid}, {6, Jump}}, R},
        {"row three does not block", C, {{7, Avoid}, {8, Avoid}, {9, Avoid}}, C},
        {"two open: the one next to it", L, {{1, Avoid}, {2, Jump}, {3, Jump}}, C},
        {"nothing open", C, {{1, Avoid}, {2, Avoid}, {3, Avoid}}, C},
    };
    engine::Runtime rt;
    for (const LaneCase& c : cases) {
        // A new platform for each case, so no obstacle of an earlier case is counted in a later
        // one.
        engine::GameObject& road = engine::GameObject::create("Platform");
        PlatformObject& platform = road.addComponent<PlatformObject>();
        for (const auto& [index, type] : c.obstacles) {
            ObstacleObject& obstacle = engine::GameObject::create("Obstacle").addComponent<ObstacleObject>();
            obstacle.PositionIndex = index;
            obstacle.m_obstacletype = type;
            // The list is what ties an obstacle to its platform here. The obstacles get no parent
            // and no position, so the lane and row can come only from PositionIndex.
            platform.m_ObstacledataList.push_back({&obstacle});
        }
        // Both steps are static and work on plain data, so the choice is tested without building a
        // villain: first the platform is reduced to the state of its lanes, then a lane is picked
        // from that and the current one.
        const auto lanes = VillainAIController::AnalyseObstacles(platform);
        EXPECT_EQ(VillainAIController::ChooseLane(c.current, lanes), c.expected) << c.what;
    }
}

// ---- the runner on a bare scene ----------------------------------------------------------------------

class VillainRunner : public ::testing::Test {
protected:
    // Supplies the hero, the game and the clock that the villain follows. Its until() takes a
    // point in time, not a duration, which is why the tests add their waits to a stored start
    // time.
    Followers s;
    // These three point into the built scene and own nothing. They are set in SetUp, which stops
    // at the first one missing.
    VillainAIController* villain = nullptr;
    AICharacterController* legs = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        std::string error;
        // Build returns null and fills in the error when it refuses the text, so the message is
        // printed with the failed assert.
        villain = VillainScene::Build(shippedVillain(), error);
        ASSERT_NE(villain, nullptr) << error;
        legs = villain->gameObject().getComponent<AICharacterController>();
        animator = villain->gameObject().getComponent<engine::Animator>();
        ASSERT_NE(legs, nullptr);
        ASSERT_NE(animator, nullptr);
        villain->startGame();
        // Shared by every villain runner, so by every test too.
        VillainAIController::IsVillainStanding = false;
        VillainAIController::t = 0;
        // With the hero's target at the origin, the villain's local z can be read directly as its
        // distance ahead and its local x as its offset across the lanes.
        s.hero->targetPosition = engine::Vector3::zero();
    }

    // A road under everything, its top at height 0.
    void ground() {
        engine::GameObject& road = engine::GameObject::create("Ground");
        road.setLayer(engine::LayerMask::nameToLayer("Platform"));
        auto& box = road.addComponent<engine::BoxCollider>();
        box.setSize({20, 1, 400});
        // Centred half its height of 1 below zero, which brings the top face to exactly 0. The
        // length of 400 reaches 200 units to either side of the origin, so the villain does not
        // run off it.
        box.setCenter({0, -0.5f, 0});
    }
    engine::Vector3 local() const { return villain->transform().localPosition(); }
};

TEST_F(VillainRunner, KeepFarDistanceHeadsForSixtyOverItsTime) {
    villain->setEnabled(true);
    // Placed before the call, because the change starts from wherever the villain stands at that
    // moment.
    villain->transform().setLocalPosition({0, 0, 20});
    villain->KeepFarDistance(2);
    EXPECT_FLOAT_EQ(villain->prev_distance, 20) << "from the actual distance";
    // From 20 to 60 in 2 s is 20 units a second, so after 1 s it should be at 40. The tolerance of
    // 0.5 covers about one frame of travel, a third of a unit at 60 frames a second.
    s.until(1.0f);
    EXPECT_NEAR(local().z, 40, 0.5f);
    s.until(2.05f);
    EXPECT_FLOAT_EQ(local().z, 60);
    EXPECT_FLOAT_EQ(villain->currentdistance, 60);
    s.frames(30);
    EXPECT_FLOAT_EQ(local().z, 60) << "held there once the change is over";
}

TEST_F(VillainRunner, AJumpOnlyObstacleProbedTwiceMakesItJumpOnce) {
    ground();
    villain->transform().setLocalPosition({0, 0, 10});
    // Called after the villain has been placed 10 ahead; the crate at 16 then stands 6 units in
    // front of it.
    villain->ResetVar(false);
    engine::GameObject& crate = engine::GameObject::create("Crate");
    crate.setLayer(engine::LayerMask::nameToLayer("Obstacle"));
    crate.transform().setPosition({0, 0.5f, 16});
    auto& box = crate.addComponent<engine::BoxCollider>();
    box.setSize({1, 1, 1});
    // A trigger, so the crate can be found by the probe without being a solid body in the
    // villain's way.
    box.setIsTrigger(true);
    ObstacleObject& obstacle = crate.addComponent<ObstacleObject>();
    obstacle.PositionIndex = 2;
    obstacle.m_obstacletype = ObstacleType::JUMP_ONLY;

    int jumps = 0;
    bool wasJumping = false;
    float highest = 0;
    // The crate stays ahead: the probe meets it on every frame, landed or not.
    for (int i = 0; i < 240; ++i) {
        s.frames(1);
        // Counts the moments when the flag goes up, not the frames it stays up, so one long jump
        // is one jump.
        if (legs->isJumping && !wasJumping) ++jumps;
        wasJumping = legs->isJumping;
        highest = std::max(highest, local().y);
    }
    // The 240 frames leave time to land and to be probed again on the ground. A villain that
    // jumped at every probe would have started a second jump by then.
    EXPECT_EQ(jumps, 1);
    EXPECT_GT(highest, 1) << "it left the ground";
    EXPECT_TRUE(legs->onGround) << "and landed";
    EXPECT_NEAR(local().y, 0, 1e-3);
}

TEST_F(VillainRunner, ATwoLaneChangeInTheAirGoesThroughTheCentreWithTheFlyStrafe) {
    // No road is laid in this test, so nothing puts the villain back on the ground and the strafe
    // has to be the flying one.
    legs->onGround = false;
    legs->changeSlots(SlotPosition::Left);
    s.frames(30);
    ASSERT_EQ(legs->getCurrentSlotPosition(), SlotPosition::Left);

    // The target is two lanes away. The slot moves to the centre within this call, and the second
    // half follows later by itself, with no further request.
    legs->changeSlots(SlotPosition::Right);
    EXPECT_EQ(legs->getCurrentSlotPosition(), SlotPosition::Center) << "the centre first";
    EXPECT_TRUE(animator->getBool("FlyRightStrafe"));
    EXPECT_FALSE(animator->getBool("RunRightStrafe"));
    const float changed = engine::Time::time();
    // Waits for the second half but gives up after one second, so a change stuck in the centre
    // fails the timing check instead of looping for ever.
    while (legs->getCurrentSlotPosition() != SlotPosition::Right && engine::Time::time() < changed + 1)
        s.frames(1);
    // The second half comes 0.25 s after the request, give or take one and a half frames of 1/60
    // s.
    EXPECT_NEAR(engine::Time::time() - changed, 0.25f, 1.5f / 60);
    EXPECT_TRUE(animator->getBool("FlyRightStrafe"));
    EXPECT_FALSE(animator->getBool("RunRightStrafe"));
    s.frames(60);
    EXPECT_NEAR(local().x, 2.5f, 1e-3) << "it reached the right lane";
}

// 0.25 s of a 0.75 s slide, a long pause, then the remaining 0.5 s and the run transition.
TEST_F(VillainRunner, ASlideKeepsItsRemainderAcrossAPause) {
    ground();
    s.startRun();
    legs->slide();
    ASSERT_TRUE(legs->isSliding);
    const float started = engine::Time::time();
    s.until(started + 0.25f);
    s.pause(true);
    EXPECT_FALSE(legs->enabled());
    // Two seconds of pause, longer than a whole slide of 0.75 s. A slide that simply compared
    // clock times would be over before the run resumes.
    s.frames(120);
    s.pause(false);
    const float resumed = engine::Time::time();
    s.until(resumed + 0.45f);
    EXPECT_TRUE(legs->isSliding) << "the remainder is still running";
    // The 0.5 s left of the slide, 0.12 s for the transition and 0.05 s of slack make 0.67 s. That
    // is still short of 0.75 s, so a slide started afresh on resuming would be caught as still
    // going on.
    s.until(resumed + 0.5f + 0.12f + 0.05f);
    EXPECT_FALSE(legs->isSliding) << "the remainder was kept, not the full slide";
    EXPECT_NEAR(villain->gameObject().getComponent<engine::CapsuleCollider>()->height(), 1.3f, 1e-6);
}

// After a junction the hero's heading turns; the villain keeps its distance and lanes along it.
TEST_F(VillainRunner, ItKeepsItsDistanceAndLaneAlongTheHerosHeadingAfterAJunction) {
    villain->transform().setLocalPosition({0, 0, 30});
    villain->ResetVar(false);
    legs->changeSlots(SlotPosition::Right);
    s.frames(60);
    ASSERT_NEAR(villain->transform().position().z, 30, 1e-3);

    // A quarter turn about the vertical axis takes forward from +z to +x and right from +x to -z.
    // The villain, 30 ahead and 2.5 to the right, must therefore end up at x = 30 and z = -2.5.
    s.hero->targetRotation = engine::Quaternion::euler(0, 90, 0);
    s.frames(2);
    const engine::Vector3 at = villain->transform().position();
    EXPECT_NEAR(at.x, 30, 1e-3) << "ahead along the new heading";
    EXPECT_NEAR(at.z, -2.5f, 1e-3) << "still in the right lane of the new heading";
}

// Bound to the run's start: at its spawn point with the cut-scene's objects shown, then 1.5 s later
// those are hidden and it heads for 60 ahead over 2 s.
TEST_F(VillainRunner, TheRunsStartPutsItAtItsSpawnAndSendsItAhead) {
    engine::GameObject& staged = engine::GameObject::create("Staged");
    // Hidden before the start, so that finding it active afterwards shows that the start itself
    // brought it up.
    staged.setActive(false);
    s.game->m_NarationShambhala = {&staged};
    // Bound before the event is raised; the start is raised by hand here, and a villain bound
    // later would miss it.
    VillainScene::Bind(*s.game, *villain);
    // Deliberately away from the spawn point, so the 40 below cannot be a leftover of the previous
    // position.
    villain->transform().setLocalPosition({0, 0, 5});
    s.game->onStartGamePlay.Invoke();
    EXPECT_FLOAT_EQ(local().z, 40);
    EXPECT_TRUE(staged.activeSelf());
    const float started = engine::Time::time();
    s.until(started + 1.45f);
    EXPECT_TRUE(staged.activeSelf());
    EXPECT_FLOAT_EQ(local().z, 40);
    s.until(started + 1.55f);
    EXPECT_FALSE(staged.activeSelf());
    // The 1.5 s of waiting and the 2 s of travel end at 3.5 s, so by 3.6 s the whole way from 40
    // to 60 is behind it.
    s.until(started + 3.6f);
    EXPECT_FLOAT_EQ(local().z, 60);
}

TEST(VillainRunnerFile, RefusesARunnerWithoutItsPartsOrWithBadValues) {
    engine::Runtime rt;
    std::string error;
    const std::string shipped = shippedVillain();
    // The untouched file has to build first; otherwise every refusal below could have a cause that
    // has nothing to do with the edit.
    ASSERT_NE(VillainScene::Build(shipped, error), nullptr) << error;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"gravity\": -30", "\"gravity\": 30"},
             {"\"slideDuration\": 0.75", "\"slideDuration\": 0"},
             {"\"visibleDistance\": 60", "\"visibleDistance\": -1"},
             {"\"kind\": \"VillainAIController\"", "\"kind\": \"Nothing\""},
             {"\"villain\"", "\"hero\""}}) {
        std::string text = shipped;
        const size_t at = text.find(from);
        // Makes sure the edit really takes place. If the shipped value is changed one day, the row
        // fails here by name instead of testing nothing.
        ASSERT_NE(at, std::string::npos) << from;
        // Replaces the first occurrence only; the rest of the file stays as shipped.
        text.replace(at, from.size(), to);
        // Emptied before each build, so the message checked below belongs to this refusal and not
        // to the row before.
        error.clear();
        EXPECT_EQ(VillainScene::Build(text, error), nullptr) << to;
        EXPECT_FALSE(error.empty()) << to;
    }
}

} // namespace
