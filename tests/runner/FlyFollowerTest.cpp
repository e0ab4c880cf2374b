// The flight followers copy the hero and mirror its lane changes in the air; the animation event
// receiver runs the callbacks of the entry a clip names.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "runner/FollowersSupport.h"
#include "runner/Player/AnimationEventReciever.h"
#include "runner/Player/FlyFollowerTemplates.h"
#include "runner/Player/PlayerFlyFollower.h"
#include "runner/Player/SolvaniDuravekFollower.h"

namespace {

using followers::Followers;

// Reads the follower file as one string. Nothing is checked here: a file that cannot be opened
// gives an empty string, and the caller's count of followers is what fails.
std::string shippedFollowers() {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/data/" + std::string(FlyFollowerTemplates::FileName));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The support scene is declared before the profiles, so its runtime exists when SetUp builds the
// followers and is destroyed after the profiles are.
class FlyFollowers : public ::testing::Test {
protected:
    Followers s;
    std::vector<FlyFollowerProfile> profiles;
    std::vector<std::string> triggers;

    // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests can index
    // two profiles and use their animators without checking again.
    void SetUp() override {
        profiles = FlyFollowerTemplates::BuildScene();
        ASSERT_EQ(profiles.size(), 2u);
        for (const FlyFollowerProfile& p : profiles) ASSERT_TRUE(p.animator) << p.name;
        ASSERT_NE(engine::GameObject::find("PlayerFlyFollower")->getComponent<PlayerFlyFollower>(), nullptr);
        ASSERT_NE(engine::GameObject::find("SolvaniDuravekFollower")->getComponent<SolvaniDuravekFollower>(),
                  nullptr);
        s.frames(1);
    }

    // The index follows the order of the built profiles: 0 is the PlayerFlyFollower and 1 the
    // SolvaniDuravekFollower, which the test of the disabled follower relies on.
    std::string stateOf(size_t i) const { return profiles[i].animator->currentStateName(); }
};

// The hero component is disabled in this scene, so onGround keeps the value set here and no
// landing or jump of its own can change it between frames.
TEST_F(FlyFollowers, OnlyLaneChangesInTheAirReachThem) {
    s.hero->onGround = true;
    s.hero->changeSlots(true);
    s.frames(2);
    for (size_t i = 0; i < profiles.size(); ++i) EXPECT_EQ(stateOf(i), "Fly") << profiles[i].name;

    // The same kind of call now reaches both followers, and one frame is enough for their state
    // machines to enter the strafe state. The argument false means left and true means right.
    s.hero->onGround = false;
    s.hero->changeSlots(false);
    s.frames(1);
    for (size_t i = 0; i < profiles.size(); ++i) EXPECT_EQ(stateOf(i), "FlyLeft") << profiles[i].name;
    // 40 frames are about 0.67 s, which gives the first strafe time to play before the opposite
    // one is asked for.
    s.frames(40);
    s.hero->changeSlots(true);
    s.frames(1);
    for (size_t i = 0; i < profiles.size(); ++i) EXPECT_EQ(stateOf(i), "FlyRight") << profiles[i].name;
}

TEST_F(FlyFollowers, ADisabledFollowerLeavesTheEvent) {
    // The count is compared with itself rather than with a fixed number, so other listeners of the
    // hero's event do not matter.
    const size_t joined = s.hero->FlyStrafe.Count();
    // Disabling must remove exactly one listener. The other follower stays joined and still
    // answers the lane change below.
    engine::GameObject::find("PlayerFlyFollower")->getComponent<PlayerFlyFollower>()->setEnabled(false);
    EXPECT_EQ(s.hero->FlyStrafe.Count(), joined - 1);
    s.hero->onGround = false;
    s.hero->changeSlots(false);
    s.frames(1);
    EXPECT_EQ(stateOf(0), "Fly") << "the disabled follower";
    EXPECT_EQ(stateOf(1), "FlyLeft");
}

// Two things are kept apart: the position is copied in each case, while the playback speed goes
// from 1 to 0 and back with the pause.
TEST_F(FlyFollowers, UnderAPauseTheyStandStillButKeepCopyingTheHero) {
    s.startRun();
    s.hero->transform().setPosition({2.5f, 4, 0});
    // One frame is enough for the copy to arrive in full, so the followers do not ease toward the
    // hero.
    s.frames(1);
    for (const FlyFollowerProfile& p : profiles) {
        EXPECT_EQ(p.animator->transform().position(), engine::Vector3(2.5f, 4, 0)) << p.name;
        EXPECT_EQ(p.animator->speed(), 1) << p.name;
    }
    // The helper also checks that the time scale is 0, so the next frame runs with no game time
    // passing. A copy scaled by game time would leave the followers at the old place.
    s.pause(true);
    s.hero->transform().setPosition({-2.5f, 5, 0});
    s.frames(1);
    for (const FlyFollowerProfile& p : profiles) {
        EXPECT_EQ(p.animator->transform().position(), engine::Vector3(-2.5f, 5, 0)) << p.name;
        EXPECT_EQ(p.animator->speed(), 0) << p.name;
    }
    s.pause(false);
    // The playback speed is read a frame after the pause ends, not straight after the event.
    s.frames(1);
    for (const FlyFollowerProfile& p : profiles) EXPECT_EQ(p.animator->speed(), 1) << p.name;
}

TEST(FlyFollowerFile, RefusesAFollowerWithoutItsParts) {
    engine::Runtime rt;
    std::string error;
    // The shipped text is read first, to show that a complete file passes and that the refusals
    // below come from what each text lacks.
    EXPECT_EQ(FlyFollowerTemplates::Read(shippedFollowers(), error).size(), 2u) << error;
    // In order: a follower without an animator, an animator without a follower component, an
    // object where the list belongs, and text that is not complete JSON.
    for (
        const char* text :
        {R"({"followers": [{"name": "A", "components": [{"kind": "PlayerFlyFollower"}]}]})",
         R"({"followers": [{"name": "A", "components": [{"kind": "Animator", "controller": {"states": [{"name": "Fly", "length": 1}]}}]}]})",
         R"({"followers": {}})", "[1, 2"}) {
        // Cleared for each text, so a message left by the one before cannot satisfy the check.
        error.clear();
        EXPECT_TRUE(FlyFollowerTemplates::Read(text, error).empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The number passed is a zero-based index into the entries. Index 1 runs both callbacks of "Bow"
// in their order, while 2, one past the end, and -1 run nothing.
TEST(AnimationEventRecieverTest, PlaysTheNamedEntryAndIgnoresOthers) {
    engine::Runtime rt;
    engine::GameObject& object = engine::GameObject::create("Dancer");
    auto& receiver = object.addComponent<AnimationEventReciever>();
    std::vector<std::string> heard;
    receiver.events = {
        {"Step", {[&heard] { heard.push_back("step"); }}},
        {"Bow", {[&heard] { heard.push_back("bow"); }, [&heard] { heard.push_back("wave"); }}}};
    receiver.PlayEvent(1);
    receiver.PlayEvent(2);
    receiver.PlayEvent(-1);
    EXPECT_EQ(heard, (std::vector<std::string>{"bow", "wave"}));

    // A clip's event reaches it through the animator.
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip clip("Dance", 1);
    // The event fires 0.5 s into a clip of 1 s, and its number arguments are zero, so it runs
    // entry 0, "Step".
    clip.addEvent({"PlayEvent", 0.5f, 0, 0, ""});
    controller->addState("Dance", clip);
    object.addComponent<engine::Animator>().setController(controller);
    heard.clear();
    // 40 steps are about 0.67 s: past the event at 0.5 s but short of the clip's end, so it is
    // heard exactly once.
    for (int i = 0; i < 40; ++i) rt.step(1.0 / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"step"}));
}

} // namespace
