// The layout bake runner: the agent's decisions from its casts, the motor's ground, jump and slide,
// the spawner laying each design on its own template, and the check's own save store.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Boss/AIAnimationController.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/LevelDesignSystem/BakeSpawner.h"
#include "world/LevelDesignSystem/BakerAgent.h"
#include "world/LevelDesignSystem/BakerMotor.h"
#include "world/LevelDesignSystem/LayoutBakeCheck.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using namespace worldtest;

namespace {

// One frame at 60 per second, in seconds; the tests also use it to turn frame counts into time.
constexpr double Frame = 1.0 / 60;
// Shipped templates.
constexpr int RoadShort = 0, RoadStraight = 1, RoadLong = 2, RoadSlopeUp = 3;
// Positions among the obstacle templates. They are counted apart from the platform ones, so 0
// means LowBarrier or RoadShort depending on the ObjectType passed to InstantiateObject.
constexpr int LowBarrier = 0, HighBarrier = 1, Wall = 2, LongTrain = 4, JumpSlide = 7;

// The shipped catalogue, one straight road from z 0 to 56.2 and the runner at its start; the runner
// does not run forward unless a test lets its late step do so.
struct BakeScene {
    // Owns the world; the raw pointers below refer to objects living in it and are valid only as
    // long as this scene is.
    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    InfiniteObjectManager* manager = nullptr;
    PlatformObject* road = nullptr;
    engine::GameObject* runner = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    BakerMotor* motor = nullptr;
    BakerAgent* agent = nullptr;

    explicit BakeScene(float laneX = 0, SlotPosition lane = SlotPosition::Center) {
        // The Runtime comes first because the GameObjects are created inside it, and the manager
        // must exist before it can lay the road.
        rt = std::make_unique<engine::Runtime>(shippedData());
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        manager = &engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
        road = dynamic_cast<PlatformObject*>(manager->InstantiateObject(RoadStraight, ObjectType::Platform));
        // A platform is placed by its centre, so half of 56.2 puts the road's start at z 0.
        road->orient({0, 0, 28.1f}, engine::Quaternion::identity());
        runner = &engine::GameObject::create("BakeRunner");
        // Starts 0.84 below the road surface on purpose; the settling frames must lift it to y 0,
        // which the motor test checks.
        runner->transform().setPosition({0, -0.84f, 2});
        capsule = &runner->addComponent<engine::CapsuleCollider>();
        capsule->setIsTrigger(true);
        capsule->setRadius(0.35f);
        capsule->setCenter(BakerMotor::COLLIDER_CENETR_NORMAL);
        runner->addComponent<AIAnimationController>();
        motor = &runner->addComponent<BakerMotor>();
        agent = &runner->addComponent<BakerAgent>();
        agent->mask = engine::LayerMask::getMask("Obstacle");
        // Switched off so that it takes no decisions while frames run; the tests call Checkpath()
        // themselves at a known moment.
        agent->setEnabled(false);
        rt->step(Frame);
        if (lane != SlotPosition::Center) {
            // The slot is changed first and the body then put on that lane directly, so the runner
            // does not spend the settling frames travelling sideways.
            motor->ChangeSlots(lane);
            runner->transform().setPosition({laneX, 0, 2});
        } else if (laneX != 0) {
            // Here the slot stays Center while the body stands elsewhere, which is how a test
            // begins between lanes.
            runner->transform().setPosition({laneX, 0, 2});
        }
        game->gameActive = true;
        game->shouldPlayerRun = true;
        // Lets the runner settle on the road with the run already active, before a test places
        // obstacles.
        frames(3);
    }

    // Takes z along the road from its start and converts it to the platform's own space, whose
    // origin is the middle: z 7 becomes -21.1. A failed ASSERT leaves only this helper, not the
    // calling test.
    void obstacle(int index, float x, float z) {
        auto* o = dynamic_cast<CollidableObject*>(manager->InstantiateObject(index, ObjectType::Obstacle));
        ASSERT_TRUE(o);
        o->transform().setParent(&road->transform(), false);
        o->transform().setLocalPosition({x, 0, z - 28.1f});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step(Frame);
    }
    engine::Vector3 at() const { return runner->transform().position(); }
};

} // namespace

// Each case lays obstacles around a runner at z 2, asks for one decision and reads it back from
// the motor.
TEST(BakerAgent, DecidesFromWhatItsCastsFindInTheThreeLanes) {
    enum class Act { None, Left, Right, Jump, Slide };
    struct Obstacle {
        int index;
        float x, z;
    };
    struct Case {
        const char* what;
        SlotPosition lane;
        std::vector<Obstacle> obstacles;
        Act expected;
    };
    const float L = -2.5f, C = 0, R = 2.5f;
    const Case cases[] = {
        {"a wall ahead with both sides open goes to the first open side",
         SlotPosition::Center,
         {{Wall, C, 7}},
         Act::Left},
        {"a wall ahead, the left lane walled too",
         SlotPosition::Center,
         {{Wall, C, 7}, {Wall, L, 8}},
         Act::Right},
        {"all three lanes walled",
         SlotPosition::Center,
         {{Wall, C, 7}, {Wall, L, 8}, {Wall, R, 8}},
         Act::None},
        {"a jumpable barrier in the left lane is a way past",
         SlotPosition::Center,
         {{Wall, C, 7}, {LowBarrier, L, 8}, {Wall, R, 8}},
         Act::Left},
        {"a train beside on the left closes that side",
         SlotPosition::Center,
         {{Wall, C, 7}, {LongTrain, L, 2}},
         Act::Right},
        {"a low barrier ahead is jumped", SlotPosition::Center, {{LowBarrier, C, 7}}, Act::Jump},
        {"a high barrier ahead is slid under", SlotPosition::Center, {{HighBarrier, C, 7}}, Act::Slide},
        {"a jump-or-slide barrier is slid under, not jumped",
         SlotPosition::Center,
         {{JumpSlide, C, 7}},
         Act::Slide},
        {"from the right lane a wall sends it to the centre", SlotPosition::Right, {{Wall, R, 7}}, Act::Left},
        {"from the left lane a wall sends it to the centre", SlotPosition::Left, {{Wall, L, 7}}, Act::Right},
        {"from the left lane with the centre walled beside it still goes right",
         SlotPosition::Left,
         {{Wall, L, 7}, {LongTrain, C, 2}},
         Act::Right},
        {"nothing within its reach", SlotPosition::Center, {{Wall, C, 12}}, Act::None},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps obstacles and motor state from leaking into the next. The
        // product relies on the slot values counting lanes from the centre, so Left stands at x
        // -2.5.
        BakeScene s(2.5f * static_cast<float>(c.lane), c.lane);
        for (const Obstacle& o : c.obstacles) s.obstacle(o.index, o.x, o.z);
        s.agent->Checkpath();
        // The motor's slot changes as soon as the decision is made, before the body moves, so no
        // frame is needed. Negative means left, positive right: going from Right to Center gives
        // -1.
        const int lane = static_cast<int>(s.motor->GetCurrentSlotPosition()) - static_cast<int>(c.lane);
        // A lane change is looked at first, so a jump or slide is reported only when the runner
        // kept its lane.
        const Act act = lane < 0             ? Act::Left
                        : lane > 0           ? Act::Right
                        : s.motor->isJumping ? Act::Jump
                        : s.motor->isSliding ? Act::Slide
                                             : Act::None;
        EXPECT_EQ(static_cast<int>(act), static_cast<int>(c.expected)) << c.what;
    }
}

TEST(BakerAgent, DecidesOnlyOnALaneAndNotWhileSliding) {
    struct Case {
        float x;
        bool decides;
    };
    // Lane spacing 2.5: less than 0.01 of it to the right of a lane still counts as on it.
    for (const Case c :
         {Case{0.5f, false}, Case{-2.5f + 0.02f, true}, Case{-2.5f - 0.02f, false}, Case{1.0f, false}}) {
        // At x -2.48 the runner is 0.02 right of the left lane, 0.008 of the spacing, so it
        // decides. At -2.52 it is on the wrong side of the lane, and 0.5 and 1.0 are 0.2 and 0.4
        // of the spacing away from the centre.
        BakeScene s(c.x, c.x < -1 ? SlotPosition::Left : SlotPosition::Center);
        // Set again because the constructor's frames may already have drawn the runner towards its
        // lane.
        s.runner->transform().setPosition({c.x, 0, 2});
        // The barrier stands straight ahead at the runner's own x, so when there is no jump it is
        // the lane rule that held it back, not an empty cast.
        s.obstacle(LowBarrier, c.x, 7);
        s.motor->targetPosition.x = c.x;
        s.agent->Checkpath();
        EXPECT_EQ(s.motor->isJumping, c.decides) << c.x;
    }
    // Standing, this wall would send the runner left, as the first case of the previous test
    // shows; while sliding it must keep its lane.
    BakeScene s;
    s.obstacle(Wall, 0, 7);
    s.motor->Slide();
    ASSERT_TRUE(s.motor->isSliding);
    s.agent->Checkpath();
    EXPECT_EQ(s.motor->GetCurrentSlotPosition(), SlotPosition::Center);
}

TEST(BakerMotor, GroundsJumpsAndSlides) {
    BakeScene s;
    EXPECT_FLOAT_EQ(s.at().y, 0) << "snapped from below onto the road";
    EXPECT_TRUE(s.motor->onGround);

    s.frames(2);
    s.motor->Jump();
    ASSERT_TRUE(s.motor->isJumping);
    float apex = 0;
    int air = 0;
    // The limit of 200 frames, over three seconds, ends the loop if the runner never lands; the
    // time check below then fails instead of the test hanging.
    while (s.motor->isJumping && air < 200) {
        s.frames(1);
        apex = std::max(apex, s.at().y);
        ++air;
    }
    // Speed 5 against gravity -15: up 0.83 and down again in two thirds of a second.
    EXPECT_NEAR(apex, 25.0f / 30.0f, 0.12f);
    // 2 x 5 / 15 is 0.667 s, or 40 frames. The tolerance of 0.1 s allows about six frames either
    // way for stepping and landing.
    EXPECT_NEAR(air * Frame, 2 * 5.0 / 15.0, 0.1);
    s.frames(2);
    EXPECT_FLOAT_EQ(s.at().y, 0) << "landed on the road, not under it";
    EXPECT_TRUE(s.motor->onGround);

    s.motor->Slide();
    ASSERT_TRUE(s.motor->isSliding);
    // The capsule shrinks from height 2 to 0.65 and its centre drops from 1 to 0.3, which is what
    // lets it pass under a high barrier. Both have to come back when the slide ends.
    EXPECT_FLOAT_EQ(s.capsule->height(), 0.65f);
    EXPECT_EQ(s.capsule->center(), (engine::Vector3{0, 0.3f, 0}));
    EXPECT_EQ(s.data->GetSlideCount(), 1);
    EXPECT_EQ(s.data->GetCentreSlideCount(), 1);
    s.motor->Jump();
    EXPECT_FALSE(s.motor->isJumping) << "no jump out of a slide";
    // 0.75 s is 45 frames; the two extra cover the truncation in the cast and the frame on which
    // the slide ends.
    s.frames(static_cast<int>(0.75 / Frame) + 2);
    EXPECT_FALSE(s.motor->isSliding);
    EXPECT_FLOAT_EQ(s.capsule->height(), 2);
    EXPECT_EQ(s.capsule->center(), (engine::Vector3{0, 1, 0}));

    // No slide without a run under way.
    s.game->gameActive = false;
    // The refused slide must leave the statistics alone too, so the count still stands at 1.
    s.motor->Slide();
    EXPECT_FALSE(s.motor->isSliding);
    EXPECT_EQ(s.data->GetSlideCount(), 1);

    // A lane change moves it sideways at no more than its sideways speed, onto the lane exactly.
    s.motor->ChangeSlots(true);
    s.frames(1);
    // 15 units a second for one frame is 0.25, a tenth of the lane spacing. Ten frames complete
    // the change, so the 20 stepped next would expose an overshoot. The move works even though
    // gameActive is now false.
    EXPECT_NEAR(s.at().x, 15 * Frame, 1e-4);
    s.frames(20);
    EXPECT_NEAR(s.at().x, 2.5f, 1e-4);
    s.motor->ChangeSlots(true);
    EXPECT_EQ(s.motor->GetCurrentSlotPosition(), SlotPosition::Right) << "held within the three lanes";
}

TEST(BakeSpawner, LaysEachDesignOnItsOwnTemplateEndToEnd) {
    BakeScene s;
    auto& level = engine::GameObject::create("Level").addComponent<LevelDesignHelper>();
    auto& spawner = engine::GameObject::create("BakeSpawner").addComponent<BakeSpawner>();
    spawner.infiniteObjectManager = s.manager;
    spawner.levelDesignHelper = &level;
    LevelDesign& d = level.levelDesign;
    d.platformDatas.clear();
    // Neither in template order nor without a gap: -1 marks a design with no platform, so an index
    // into the designs and an index into the laid platforms differ from there on.
    for (int t : {RoadShort, RoadSlopeUp, -1, RoadLong, RoadStraight}) {
        PlatformData p;
        p.name = "design " + std::to_string(t);
        p.platformObject = t;
        d.platformDatas.push_back(p);
    }
    // Design 3 is the long road; its wall is given relative to the platform's centre.
    d.platformDatas[3].obstacles = {Wall};
    d.platformDatas[3].obstaclePositions = {{2.5f, 0, 10}};
    PlatformGroupNodeData node;
    // These are positions in platformDatas, not template indices; the spawner has to look the
    // template up in each design.
    node.platforms = {0, 1, 2, 3, 4};
    node.scenes = {0, 0, 0, 0, 0};
    spawner.SpawnNode(node);

    ASSERT_EQ(spawner.laidPlatforms.size(), 4u) << "a design without a platform lays none";
    const int templates[] = {RoadShort, RoadSlopeUp, RoadLong, RoadStraight};
    // Laying begins at z 16 and each start adds the length of the platform before it: 28.1, 56.2,
    // then 84.3. The slope itself sits at height 0 and lifts only what follows it by 3.
    const float starts[] = {16, 16 + 28.1f, 16 + 28.1f + 56.2f, 16 + 28.1f + 56.2f + 84.3f};
    const float heights[] = {0, 0, 3, 3};
    for (size_t i = 0; i < 4; ++i) {
        const PlatformObject& p = *spawner.laidPlatforms[i];
        EXPECT_EQ(p.getLocalIndex(), templates[i]) << i;
        EXPECT_NEAR(spawner.laidStarts[i], starts[i], 1e-3) << i;
        EXPECT_NEAR(p.transform().position().y, heights[i], 1e-3) << i;
    }
    EXPECT_NEAR(spawner.roadEnd.z, starts[3] + 56.2f, 1e-3);
    EXPECT_NEAR(spawner.roadEnd.y, 3, 1e-3) << "after the rise of the slope";
    // The long road is third among the laid platforms although it is the fourth design, because
    // the one without a platform was passed over.
    const auto walls = spawner.laidPlatforms[2]->gameObject().getComponentsInChildren<CollidableObject>();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(walls[0]->transform().position().x, 2.5f, 1e-4);
    // The platform starts at 100.3 and its middle is 42.15 further on; the wall's local 10 then
    // puts it at z 152.45.
    EXPECT_NEAR(walls[0]->transform().position().z, starts[2] + 84.3f / 2 + 10, 1e-3);
}

TEST(LayoutBakeCheck, RunsOnAThrowAwaySaveStore) {
    DataFolder save;
    engine::RuntimeSettings settings = shippedData();
    // Names a real, empty folder as the save folder, so anything the check wrote to it would be
    // found below.
    settings.saveFolder = save.root.string();
    // Solo_WarmUp lays a high barrier: the runner slides under it.
    const LayoutBakeCheck::NodeResult r = LayoutBakeCheck::RunNode(settings, 2);
    EXPECT_EQ(r.name, "Solo_WarmUp");
    EXPECT_EQ(r.outcome, LayoutBakeCheck::Outcome::Passed) << r.detail;
    EXPECT_GE(r.slides, 1) << "the slides are counted as the hero's are";
    EXPECT_TRUE(fs::is_empty(save.root)) << "but never into the given save folder";
}

TEST(LayoutBakeCheck, ReportsWhereAndWhyANodeIsBlockedAndSkipsWhatCannotBeRunStraight) {
    DataFolder data;
    const fs::path shipped = fs::path(RUNNER_SOURCE_DIR) / "data";
    // Works on a copy, so the shipped data stays untouched; the altered level is written over the
    // copied one afterwards.
    fs::copy(shipped / "World", data.root / "World", fs::copy_options::recursive);
    json level = json::parse(std::ifstream(shipped / ShippedFolder / "LevelDesign.txt"));
    // Walls across all three lanes of the first node's second design.
    auto& walled = level["platformDatas"][3];
    // Index 2 is the wall template. One wall per lane at the same z leaves the agent no side to go
    // to.
    walled["obstacles"] = {2, 2, 2};
    walled["obstaclePositions"] = json::array({{{"x", -2.5}, {"y", 0}, {"z", 5}},
                                               {{"x", 0}, {"y", 0}, {"z", 5}},
                                               {{"x", 2.5}, {"y", 0}, {"z", 5}}});
    data.write(std::string(ShippedFolder) + "LevelDesign.txt", level.dump());

    const auto results = LayoutBakeCheck::Run(data.settings());
    ASSERT_EQ(results.size(), level["platformCanvasData"]["nodes"].size());
    EXPECT_EQ(results[0].outcome, LayoutBakeCheck::Outcome::Blocked);
    // The wall's near face, less the runner's radius, on the node's second platform.
    const std::string& detail = results[0].detail;
    // The message is compared in two fixed pieces because the distance between them is measured
    // and may vary slightly.
    const std::string head = "on platform 2 (Straight_Hurdle_Easy) ";
    const std::string tail = " along it: ran into Barrier_Wall(Clone) (MUST_AVOID) in the centre lane";
    ASSERT_EQ(detail.rfind(head, 0), 0u) << detail;
    // Makes certain that there is text between the two pieces; otherwise the substr calls below
    // could start out of range or overlap.
    ASSERT_GT(detail.size(), head.size() + tail.size()) << detail;
    EXPECT_EQ(detail.substr(detail.size() - tail.size()), tail) << detail;
    // stof reads the number after the head and stops at the first other character. 28.1 is the
    // middle of the platform, so a wall at local z 5, less its half depth and the runner's radius,
    // is met at 32.5.
    EXPECT_NEAR(std::stof(detail.substr(head.size())), 28.1f + 5 - 0.25f - 0.35f, 0.4f) << detail;
    // The next node must still pass, so being blocked in one neither stops the check nor affects
    // the one after it.
    EXPECT_EQ(results[1].outcome, LayoutBakeCheck::Outcome::Passed) << results[1].detail;
    // Collected in node order and compared as a whole, so an extra skipped node fails the test as
    // surely as a missing one.
    std::vector<std::string> skipped;
    for (const auto& r : results)
        if (r.outcome == LayoutBakeCheck::Outcome::Skipped) skipped.push_back(r.name + ": " + r.detail);
    EXPECT_EQ(skipped,
              (std::vector<std::string>{"Solo_Curves: platform Curve_Left_Coins is curved",
                                        "Combined_Curve_Run: platform Curve_Right_Coins is curved",
                                        "Portal_Entry: a portal node", "Portal_Exit: a portal node"}));
}
