/*
 * Steps a small scene with a hero and a pursuer frame by frame and checks where the pursuer
 * stands, which clips play and whether it counts as visible. Its place follows two timed windows,
 * a preview counted from startTime and an approach counted from approachTime, while isVisible
 * looks at the approach alone. Tests of an approach first run to six seconds after the start, so
 * that the preview is over and the pursuer waits at its hidden place. Others cover what overrides
 * or shifts this: slopes, a revive, a pause, the catch and a hero in the air.
 */
#include <gtest/gtest.h>

#include "FollowersSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

using engine::Vector3;
using followers::Followers;

namespace {

// Where the fixture's pursuer waits out of sight and where it runs in view, the hero at the origin.
constexpr Vector3 Hidden{0, 0, -20};
// The small lift of 0.1 is added to whatever height the pursuer follows, so the height tests below
// build on InView.y.
constexpr Vector3 InView{0, 0.1f, -3};

// A full distance in space, so a drift in height or to the side fails a check as well as a wrong
// depth.
float gap(const ChaseController& c, Vector3 p) {
    return (c.transform().position() - p).magnitude();
}

} // namespace

TEST(PursuerStart, SpawnPoseStickAndClips) {
    Followers run;
    // Before the run starts the pursuer stands at -30, farther back than the place where it later
    // hides.
    EXPECT_EQ(run.pursuer->transform().position(), Vector3(0, 0, -30));
    EXPECT_FALSE(run.pursuer->Dozidezev_Stick->activeSelf());
    EXPECT_EQ(run.pursuer->platformLayer, engine::LayerMask::getMask({"Platform", "PlatformJump", "Floor"}));
    run.startRun();
    EXPECT_TRUE(run.pursuer->Dozidezev_Stick->activeSelf());
    EXPECT_TRUE(run.pursuerClips->isPlaying("Run"));
    run.pursuer->Snooze();
    EXPECT_TRUE(run.pursuerClips->isPlaying("Snooze"));
    EXPECT_FALSE(run.pursuerClips->isPlaying("Run"));
}

// The preview after a run starts brings the pursuer into view, but only the approach window makes a
// head-on hit end the run: isVisible ignores the preview.
TEST(PursuerWindows, ThePreviewShowsItWithoutMakingItVisible) {
    Followers run;
    run.startRun();
    const float start = run.pursuer->startTime;
    EXPECT_FALSE(run.pursuer->isVisible());
    // The preview ends two seconds after the start, so this looks just before its end.
    run.until(start + 1.8f);
    EXPECT_LT(gap(*run.pursuer, InView), 1e-3f) << "in view during the preview";
    EXPECT_FALSE(run.pursuer->isVisible());
    run.until(start + 2.0f);
    // One more frame lets it take its first step back. A step is half a unit, to about -3.5, and
    // the margin of 0.4 accepts that but not standing still.
    run.frames(1);
    EXPECT_LT(run.pursuer->transform().position().z, InView.z - 0.4f)
        << "dropping back once the preview is over";
    run.until(start + 6);
    EXPECT_LT(gap(*run.pursuer, Hidden), 1e-3f);
}

TEST(PursuerWindows, AnApproachIsVisibleForItsDuration) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    ASSERT_LT(gap(*run.pursuer, Hidden), 1e-3f);
    run.pursuer->approach();
    const float at = run.pursuer->approachTime;
    EXPECT_TRUE(run.pursuer->isVisible());
    // Straight moves at 0.5 a frame, then the smoothed last half unit.
    run.frames(34);
    EXPECT_GT(gap(*run.pursuer, InView), 0.1f);
    run.frames(40);
    EXPECT_LT(gap(*run.pursuer, InView), 1e-3f);
    // The window lasts five seconds from approachTime; these two checks sit on either side of its
    // end.
    run.until(at + 4.9f);
    EXPECT_TRUE(run.pursuer->isVisible());
    run.until(at + 5);
    EXPECT_FALSE(run.pursuer->isVisible());
    run.frames(1);
    EXPECT_LT(run.pursuer->transform().position().z, InView.z - 0.4f);
}

TEST(PursuerWindows, WithMaxCollisionsOneApproachKeepsItInView) {
    Followers run;
    // With this set, staying in view and being visible come apart: long after the window has
    // closed the pursuer still runs behind the hero, yet isVisible is false.
    run.hero->maxCollisions = 2;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    EXPECT_LT(gap(*run.pursuer, Hidden), 1e-3f) << "no approach yet";
    run.pursuer->approach();
    run.until(run.pursuer->approachTime + 30);
    EXPECT_FALSE(run.pursuer->isVisible());
    EXPECT_LT(gap(*run.pursuer, InView), 1e-3f);
}

TEST(PursuerWindows, ASlopeHidesItWhileTheWindowRunsOn) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    run.pursuer->approach();
    run.until(run.pursuer->approachTime + 2);
    ASSERT_LT(gap(*run.pursuer, InView), 1e-3f);
    run.standOn(0, PlatformSlope::Up);
    run.frames(1);
    EXPECT_LT(run.pursuer->transform().position().z, InView.z - 0.4f);
    // The slope changes only where the pursuer stands. The window is a matter of time, so a hit on
    // the slope still finds it visible.
    EXPECT_TRUE(run.pursuer->isVisible());
    run.standOn(0, PlatformSlope::None);
    // The approach has not run out yet, so leaving the slope brings the pursuer back without a new
    // call.
    run.frames(60);
    EXPECT_LT(gap(*run.pursuer, InView), 1e-3f);
}

TEST(PursuerWindows, AReviveClosesTheApproachAndOpensThePreview) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    run.pursuer->approach();
    run.frames(30);
    run.pursuer->ResetApproachTime();
    EXPECT_FALSE(run.pursuer->isVisible());
    // Setting the time to minus the duration puts the end of the window at time zero, so it is
    // closed at any game time. Zero would leave it open early in a game.
    EXPECT_FLOAT_EQ(run.pursuer->approachTime, -run.pursuer->visibleDuration);
    // The preview starts again from now, so the pursuer is seen behind the revived hero without
    // counting as visible.
    EXPECT_FLOAT_EQ(run.pursuer->startTime, engine::Time::time());
    run.until(run.pursuer->startTime + 1.9f);
    EXPECT_LT(gap(*run.pursuer, InView), 1e-3f);
    run.until(run.pursuer->startTime + 6);
    EXPECT_LT(gap(*run.pursuer, Hidden), 1e-3f);
}

// Frames go on behind the pause menu while game time stands still; a window open at the pause keeps
// what it had left.
TEST(PursuerPause, FrozenAndTheWindowsKeepTheirRemainder) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    run.pursuer->approach();
    // One of the five seconds is used before the pause, so four are left; the checks at 3.9 and
    // 4.1 seconds after resuming lie on either side of that.
    run.until(run.pursuer->approachTime + 1);
    const Vector3 held = run.pursuer->transform().position();
    run.pause(true);
    EXPECT_FALSE(run.pursuer->enabled());
    EXPECT_FALSE(run.pursuerClips->enabled());
    EXPECT_FLOAT_EQ(run.pursuer->pauseTime, engine::Time::time());
    run.frames(600);
    EXPECT_EQ(run.pursuer->transform().position(), held);
    run.pause(false);
    EXPECT_TRUE(run.pursuer->enabled());
    EXPECT_TRUE(run.pursuerClips->enabled());
    const float resumed = engine::Time::time();
    run.until(resumed + 3.9f);
    EXPECT_TRUE(run.pursuer->isVisible());
    run.until(resumed + 4.1f);
    EXPECT_FALSE(run.pursuer->isVisible());

    // A closed window stays closed however long the pause.
    run.pause(true);
    run.frames(600);
    run.pause(false);
    EXPECT_FALSE(run.pursuer->isVisible());
    run.frames(1);
    EXPECT_LT(run.pursuer->transform().position().z, InView.z - 0.4f);
}

TEST(PursuerCatch, ItRunsUpCloseAndPlaysTheCatch) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    run.pursuer->gameOver(GameOverType::DuckObstacle, nullptr);
    EXPECT_TRUE(run.pursuer->bGameOver);
    EXPECT_TRUE(run.pursuerClips->isPlaying("Catch"));
    int shouts = 0;
    // Goes through all audio sources on the camera and counts matches, so a shout started twice
    // fails as well as a missing one.
    for (engine::AudioSource* source : run.camera->gameObject().getComponents<engine::AudioSource>())
        if (source->isPlaying() && source->clip() && source->clip()->name() == "OldMan_Shouting_Accident")
            ++shouts;
    EXPECT_EQ(shouts, 1) << "the accident shout";
    const Vector3 close{-0.1f, 0, -1.6f};
    const Vector3 before = run.pursuer->transform().position();
    run.frames(1);
    // The catch run is twice as fast as the approach. From -20 to -1.6 takes about 19 frames, and
    // 31 are run in all.
    EXPECT_NEAR(gap(*run.pursuer, before), 1, 1e-4f) << "one unit a frame";
    run.frames(30);
    EXPECT_LT(gap(*run.pursuer, close), 1e-3f);

    run.pursuer->reset();
    EXPECT_EQ(run.pursuer->transform().position(), Vector3(0, 0, -30));
    EXPECT_FALSE(run.pursuer->bGameOver);
    EXPECT_FALSE(run.pursuer->gameActive);
    run.pause(true);
    EXPECT_TRUE(run.pursuer->enabled()) << "the reset left the pause event";
}

// While the hero is in the air the pursuer keeps to the ground beneath it.
TEST(PursuerHeight, TheAirborneRayHoldsItOnThePlatform) {
    Followers run;
    engine::GameObject& ground = engine::GameObject::create("Ground");
    // The layer has to be one of those in platformLayer, or the ray would not find this box.
    ground.setLayer(engine::LayerMask::nameToLayer("Platform"));
    ground.transform().setPosition({0, 0.5f, -3});
    // The box is centred at 0.5 and one unit high, so its top is at 1. It reaches from -13 to 7 in
    // depth, which covers the place in view.
    ground.addComponent<engine::BoxCollider>().setSize({8, 1, 20});
    run.startRun();
    // Keeps the pursuer in view after the preview ends, since the frames below run past those two
    // seconds.
    run.pursuer->approach();
    run.until(run.pursuer->startTime + 1.8f);
    run.hero->transform().setPosition({0, 3, 0});
    run.hero->onGround = false;
    run.frames(60);
    // 1 for the platform plus the lift of 0.1, although the hero is at 3. Once the hero is on the
    // ground again, the pursuer follows the hero's own height to 3.1.
    EXPECT_NEAR(run.pursuer->transform().position().y, 1 + InView.y, 1e-4f);
    run.hero->onGround = true;
    run.frames(60);
    EXPECT_NEAR(run.pursuer->transform().position().y, 3 + InView.y, 1e-3f);
}

namespace {
// Stands in for the frame step of a hero spawned after the pursuer.
struct FrameMover : engine::Component {
    engine::Transform* target = nullptr;
    void update() override { target->setPosition(target->position() + Vector3(1, 0, 0)); }
};
} // namespace

TEST(PursuerHeight, FollowsTheHerosFrameStepOfTheSameFrame) {
    Followers run;
    run.startRun();
    run.until(run.pursuer->startTime + 6);
    ASSERT_LT(gap(*run.pursuer, Hidden), 1e-3f);
    engine::GameObject::create("Mover").addComponent<FrameMover>().target = &run.hero->transform();
    run.frames(1);
    // A pursuer that moved before this update would still see the hero at 0 and stay there.
    // Reaching 0.5 in the first frame shows that its step comes after the hero's.
    EXPECT_NEAR(run.pursuer->transform().position().x, 0.5f, 1e-4f) << "half a unit toward the moved hero";
}

TEST(PursuerHeight, TransitionHeightLowersIt) {
    Followers run;
    run.pursuer->transform().setPosition({1, 5, -10});
    // The height is taken off the current position: 5 - 4 = 1, with the other two axes unchanged.
    run.pursuer->transitionHeight(4);
    EXPECT_EQ(run.pursuer->transform().position(), Vector3(1, 1, -10));
}

TEST(PursuerHeading, TurnsToTheHerosYawAtItsRate) {
    Followers run;
    run.startRun();
    run.hero->transform().setEulerAngles({20, 90, 0});
    run.frames(1);
    // Four degrees in one frame, so 90 take 23 frames; the 31 run here are enough. The hero's
    // pitch of 20 must not carry over.
    EXPECT_NEAR(run.pursuer->transform().eulerAngles().y, 4, 1e-2f);
    run.frames(30);
    const Vector3 e = run.pursuer->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-2f);
    EXPECT_NEAR(e.x, 0, 1e-2f) << "no pitch";
}
