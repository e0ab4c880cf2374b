/*
 * Checks how the camera trails the running hero: the height level it takes, its speed, its shake,
 * its pauses and the poses it returns to. Each test builds its own Followers rig, sets the hero,
 * platform, power-up or camera state by hand and then runs frames, as the camera works out its
 * target during a frame. Many checks read relativeTargetPosition, the point the camera heads for,
 * because its real position may still be catching up. The shake tests measure on the engine's
 * clock and allow two frames of slack at the end.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "FollowersSupport.h"

using followers::Followers;
using CameraStates = CameraController::CameraStates;
using CameraLevelTypes = CameraController::CameraLevelTypes;
using engine::Vector3;

namespace {

// Smallest difference between two angles in degrees.
float angleGap(float a, float b) {
    // The remainder lies in [0, 360), and a gap above 180 is shorter the other way round. For 350
    // and 10 the difference of 340 becomes 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

} // namespace

// The ground level's raise height (1.0) and the truck level's lowering height (2.5) leave a gap, so
// running along a vehicle's top, jumping off it or landing beside it does not flick the camera.
TEST(CameraLevels, RaiseAndLowerWithAGap) {
    Followers run;
    run.startRun();
    struct Step {
        const char* what;
        float platform; // top of the platform under the hero; below 0 for none
        PlatformSlope slope;
        float heroY;
        CameraLevelTypes level;
    };
    // The order matters, because each step starts from the level the previous one left. A hero at
    // 3.0 or 2.5 over the road keeps the truck level, and only 2.4 drops below the lowering
    // height. A platform at exactly 1.0 neither raises the camera from the ground nor lets it down
    // from the truck level. A slope raises it at any height.
    const Step steps[] = {
        {"on the road", 0, PlatformSlope::None, 0, CameraLevelTypes::Ground},
        {"a low kerb", 0.9f, PlatformSlope::None, 0.9f, CameraLevelTypes::Ground},
        {"exactly at the raise height", 1.0f, PlatformSlope::None, 1.0f, CameraLevelTypes::Ground},
        {"on a truck", 1.5f, PlatformSlope::None, 1.5f, CameraLevelTypes::Truck},
        {"jumped off, still high", 0, PlatformSlope::None, 3.0f, CameraLevelTypes::Truck},
        {"at the lowering height", 0, PlatformSlope::None, 2.5f, CameraLevelTypes::Truck},
        {"back down", 0, PlatformSlope::None, 2.4f, CameraLevelTypes::Ground},
        {"a low slope raises it", 0.2f, PlatformSlope::Up, 0.2f, CameraLevelTypes::Truck},
        {"the slope keeps it up", 0.1f, PlatformSlope::Down, 0.1f, CameraLevelTypes::Truck},
        {"a platform at the raise height keeps it up", 1.0f, PlatformSlope::None, 1.0f,
         CameraLevelTypes::Truck},
        {"no platform, low", -1, PlatformSlope::None, 0, CameraLevelTypes::Ground},
    };
    for (const Step& s : steps) {
        if (s.platform < 0) {
            run.hero->platformObject = nullptr;
        } else {
            run.standOn(s.platform, s.slope);
        }
        // The hero's height is set apart from the platform's, which is how the steps put him in
        // mid-air above the road.
        run.hero->transform().setPosition({0, s.heroY, 0});
        run.frames(1);
        EXPECT_EQ(run.camera->ActiveLevel(), s.level) << s.what;
        // The target takes the new level's height in the same frame as the change; only the
        // camera's own movement toward it is gradual.
        const float expected = run.camera->levels[static_cast<size_t>(s.level)].targetHeight;
        EXPECT_FLOAT_EQ(run.camera->relativeTargetPosition.y, expected) << s.what;
    }
    // The last change went from the truck level to the ground, so the level before it is
    // remembered.
    EXPECT_EQ(run.camera->lastLevel, CameraLevelTypes::Truck);
}

TEST(CameraLevels, RocketIsNeverEntered) {
    Followers run;
    run.startRun();
    // Far above every height used in the steps, yet the camera must stay on the truck level for
    // several frames and not climb one further.
    run.standOn(30);
    run.hero->transform().setPosition({0, 30, 0});
    run.frames(5);
    EXPECT_EQ(run.camera->ActiveLevel(), CameraLevelTypes::Truck);
}

// The level-based mode follows at speed 5; a jet pack or the festival flight switches to the offset
// follow at speed 100, which is there in one frame; the state only returns once the hero is low again.
TEST(CameraFollow, SpeedAndStateByFlight) {
    struct Case {
        PowerUpTypes powerUp;
        CameraStates state;
        float speed;
    };
    // The coin magnet is here to show that a power-up without flight changes neither the state nor
    // the speed.
    const Case cases[] = {{PowerUpTypes::None, CameraStates::LevelBasedFollower, 5},
                          {PowerUpTypes::CoinMagnet, CameraStates::LevelBasedFollower, 5},
                          {PowerUpTypes::JetPack, CameraStates::OffsetBasedFollower, 100},
                          {PowerUpTypes::Dovuv, CameraStates::OffsetBasedFollower, 100}};
    for (const Case& c : cases) {
        Followers run;
        run.startRun();
        run.standOn(0);
        run.powerUps->activePowerUp = c.powerUp;
        // The hero is low in all cases, so the change to the offset follow can only come from the
        // power-up and not from his height.
        run.hero->transform().setPosition({1.5f, 0.5f, 0});
        const Vector3 before = run.camera->transform().position();
        run.frames(1);
        const auto& mode = run.camera->cameraModes[0];
        EXPECT_EQ(run.camera->ActiveState(), c.state) << static_cast<int>(c.powerUp);
        EXPECT_FLOAT_EQ(run.camera->moveSpeed, c.speed);
        const Vector3 target = run.camera->relativeTargetPosition;
        EXPECT_FLOAT_EQ(target.x, 1.5f + mode.positionOffset.x);
        EXPECT_FLOAT_EQ(target.z, mode.positionOffset.z);
        // One frame covers speed / 60 of the way: 5 gives about 0.083, while 100 gives 1.67, which
        // is cut to 1 and puts the camera on the target at once.
        const Vector3 expected = Vector3::lerp(before, target, std::min(1.0f, c.speed / 60));
        EXPECT_NEAR((run.camera->transform().position() - expected).magnitude(), 0, 1e-4f);
        // Only the offset follow takes its height from the hero. The level-based one uses the
        // level's fixed height, which the level tests check.
        if (c.state == CameraStates::OffsetBasedFollower) {
            EXPECT_NEAR(target.y, 0.5f + mode.positionOffset.y, 1e-5f);
        }
    }
}

TEST(CameraFollow, OffsetStateHoldsUntilTheHeroIsLow) {
    Followers run;
    run.startRun();
    run.standOn(0);
    run.powerUps->activePowerUp = PowerUpTypes::JetPack;
    run.hero->transform().setPosition({0, 12, 0});
    run.frames(1);
    run.powerUps->activePowerUp = PowerUpTypes::None;
    run.frames(1);
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::OffsetBasedFollower);
    // The speed drops as soon as the flight ends although the state stays, so the camera comes
    // down smoothly behind the falling hero.
    EXPECT_FLOAT_EQ(run.camera->moveSpeed, 5);
    run.hero->transform().setPosition({0, 1.9f, 0});
    run.frames(1);
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::LevelBasedFollower);
    EXPECT_EQ(run.camera->lastState, CameraStates::OffsetBasedFollower);
}

namespace {
// Stands in for the hero's late step, which moves the hero after every frame step.
struct LateMover : engine::Component {
    // Not owned, and it has to be set before the first frame, because lateUpdate uses it without a
    // check.
    engine::Transform* target = nullptr;
    void lateUpdate() override { target->setPosition(target->position() + Vector3(1, 0, 0)); }
};
} // namespace

// The camera's late step runs after the hero's, even though the rig is built before the hero spawns.
TEST(CameraFollow, FollowsTheHerosLateStepOfTheSameFrame) {
    Followers run;
    run.startRun();
    run.standOn(0);
    run.powerUps->activePowerUp = PowerUpTypes::JetPack;
    engine::GameObject::create("Mover").addComponent<LateMover>().target = &run.hero->transform();
    // The jet pack makes the target follow the hero's x directly. If the camera ran before the
    // mover, its target would be one whole unit behind and the exact comparison would fail.
    run.frames(2);
    const float heroX = run.hero->transform().position().x;
    EXPECT_FLOAT_EQ(run.camera->relativeTargetPosition.x,
                    heroX + run.camera->cameraModes[0].positionOffset.x);
}

TEST(CameraFollow, StandsStillOutsideARunAndInOtherStates) {
    Followers run;
    // The references are set but no run is started, so it is the missing run that holds the camera
    // and not a missing hero.
    run.camera->SetReferences();
    run.hero->transform().setPosition({1.5f, 3, 0});
    const Vector3 start = run.camera->transform().position();
    run.frames(10);
    EXPECT_EQ(run.camera->transform().position(), start) << "the hero is not running";

    // High above the road the level-based mode keeps the state it has.
    run.startRun();
    run.camera->SetState(CameraStates::Narrative);
    run.frames(10);
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::Narrative);
    EXPECT_EQ(run.camera->transform().position(), start);
}

TEST(CameraFollow, AnyOtherModeFollowsTheOffset) {
    Followers run;
    run.startRun();
    // A mode that is neither level-based nor offset-based is treated as the offset follow. The
    // hero is low here, so height is not what selects it.
    run.camera->cameraModes[0].defaultCameraType = CameraStates::Static;
    run.camera->SetState(CameraStates::Narrative);
    run.hero->transform().setPosition({0, 0.5f, 0});
    run.frames(1);
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::OffsetBasedFollower);
    EXPECT_NEAR(run.camera->relativeTargetPosition.y, 0.5f + run.camera->cameraModes[0].positionOffset.y,
                1e-5f);
}

TEST(CameraShake, DecaysWithinItsIntensityAndEndsAfterItsDuration) {
    Followers run;
    run.startRun();
    run.standOn(0);
    // Half a second lets the camera settle, so that the turns measured below come from the shake
    // and not from the follow.
    run.frames(30);
    const float start = engine::Time::time();
    run.camera->shake();
    ASSERT_TRUE(run.camera->isShaking);
    // The shake loses its intensity evenly: 2 degrees over 0.5 s is 4 degrees a second.
    EXPECT_FLOAT_EQ(run.camera->shakeDelta, 2 / 0.5f);
    const Vector3 base = run.camera->targetRotation.eulerAngles();
    bool moved = false;
    while (run.camera->isShaking) {
        // Read before the frame, because the frame lowers it. The rotation may turn by up to the
        // value the frame began with.
        const float intensity = run.camera->currentShakeIntensity;
        run.frames(1);
        const Vector3 e = run.camera->transform().eulerAngles();
        EXPECT_LE(angleGap(e.x, base.x), intensity + 1e-3f);
        EXPECT_LE(angleGap(e.y, base.y), intensity + 1e-3f);
        EXPECT_LE(angleGap(e.z, base.z), intensity + 1e-3f);
        // A camera that never moved would pass all the bounds above, so at least one visible turn
        // is required.
        moved = moved || angleGap(e.y, base.y) > 1e-3f;
        ASSERT_LT(engine::Time::time(), start + 1) << "the shake never ended";
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(engine::Time::time(), start + 0.5f);
    EXPECT_LT(engine::Time::time(), start + 0.5f + 2 * followers::Frame);
}

TEST(CameraShake, ASecondPushDoesNotRestartIt) {
    Followers run;
    run.startRun();
    run.frames(30);
    run.camera->shake();
    const float start = run.camera->shakeStartTime;
    run.frames(10);
    const float intensity = run.camera->currentShakeIntensity;
    // A second call during a shake is ignored. Both values are compared exactly, as even a small
    // restart would change them.
    run.camera->shake();
    EXPECT_EQ(run.camera->shakeStartTime, start);
    EXPECT_EQ(run.camera->currentShakeIntensity, intensity);
}

TEST(CameraShake, NoShakeWithoutIntensityOrDuration) {
    // Each of the two values is set to 0 in turn, in a new rig, since either one alone must
    // prevent the shake.
    for (bool noIntensity : {true, false}) {
        Followers run;
        run.startRun();
        (noIntensity ? run.camera->shakeIntensity : run.camera->shakeDuration) = 0;
        run.camera->shake();
        EXPECT_FALSE(run.camera->isShaking);
    }
}

// A shake paused part-way resumes with what it had left: the camera is still while paused and the
// shake ends its remaining 0.3 s after the resume.
TEST(CameraShake, APauseKeepsTheRemainingTime) {
    Followers run;
    run.startRun();
    run.standOn(0);
    run.frames(30);
    run.camera->shake();
    const float start = run.camera->shakeStartTime;
    // This uses 0.2 s of the 0.5 s and leaves about 0.3 s for after the pause.
    run.until(start + 0.2f);
    run.pause(true);
    EXPECT_FALSE(run.camera->enabled());
    EXPECT_FLOAT_EQ(run.specialAnimator->getFloat("Speed"), 0);
    const engine::Quaternion held = run.camera->transform().rotation();
    const float pausedAt = engine::Time::time();
    // A paused second is longer than what was left of the shake, so it would be over by now if
    // paused time counted.
    run.frames(60);
    EXPECT_EQ(run.camera->transform().rotation(), held);
    EXPECT_TRUE(run.camera->isShaking);
    run.pause(false);
    const float resumedAt = engine::Time::time();
    EXPECT_TRUE(run.camera->enabled());
    EXPECT_FLOAT_EQ(run.specialAnimator->getFloat("Speed"), 1);
    // The resume moves the start forward by the length of the pause. A shake begun at 10.0, paused
    // at 10.2 and resumed at 11.2 then counts from 11.0 and still has 0.3 s to run.
    EXPECT_NEAR(run.camera->shakeStartTime, start + (resumedAt - pausedAt), 1e-4f);
    while (run.camera->isShaking) {
        run.frames(1);
        ASSERT_LT(engine::Time::time(), resumedAt + 1);
    }
    const float left = engine::Time::time() - resumedAt;
    EXPECT_GT(left, 0.5f - (pausedAt - start) - 1e-4f);
    EXPECT_LT(left, 0.5f - (pausedAt - start) + 2 * followers::Frame);
}

TEST(CameraShake, AResumeWithoutAPauseMovesNothing) {
    Followers run;
    run.startRun();
    run.frames(30);
    run.camera->shake();
    const float start = run.camera->shakeStartTime;
    run.frames(10);
    // No pause came before this, so there is no length to add. A shift here would lengthen a shake
    // that was never interrupted.
    run.pause(false);
    EXPECT_EQ(run.camera->shakeStartTime, start);
}

TEST(CameraShake, TheRunsEndLeavesThePauseEvent) {
    Followers run;
    const size_t before = run.game->onPauseGame.Count();
    run.startRun();
    // The run has already started, so this is a second start. It must not subscribe the camera
    // again, or one pause would be handled twice.
    run.camera->startGame(true);
    EXPECT_EQ(run.game->onPauseGame.Count(), before + 2) << "the camera and the pursuer, once each";
    run.camera->gameOver(GameOverType::Wall);
    EXPECT_FALSE(run.camera->gameActive);
    // After the run's end the camera no longer listens, so the pause leaves it enabled.
    run.pause(true);
    EXPECT_TRUE(run.camera->enabled());
}

TEST(CameraPose, InGameTransformMatchesTheAuthoredPose) {
    Followers run;
    run.camera->SetReferences();
    EXPECT_TRUE(run.camera->isInGameTransform());

    // Angles outside [0, 360) name the same pose but never match the rotation's angles read back.
    run.camera->inGameRotation = {15, -10, 0};
    // The pose is taken over only by SetReferences, so it is called after each change. An angle of
    // -10 is read back as 350, and the comparison of the plain numbers fails.
    run.camera->SetReferences();
    EXPECT_FALSE(run.camera->isInGameTransform());
    run.camera->inGameRotation = {15, 350, 0};
    run.camera->SetReferences();
    EXPECT_TRUE(run.camera->isInGameTransform());

    // Looking at the hero replaces the run pose's rotation.
    run.startRun();
    run.camera->cameraModes[0].lookAtPlayer = true;
    // Standing to one side, the hero makes the camera turn toward him, away from the authored
    // rotation.
    run.hero->transform().setPosition({1.5f, 0, 0});
    run.frames(1);
    EXPECT_FALSE(run.camera->isInGameTransform());
}

TEST(CameraPose, PeepResetAndTheSpecialCamera) {
    Followers run;
    const Vector3 start = run.camera->transform().position();
    auto* mainCamera = run.camera->defaultCamera.get();
    auto* specialCamera = run.camera->specialCamera.get();
    auto* galaxy = run.camera->galaxy.get();
    EXPECT_EQ(run.camera->specialCamAnimator.get(), run.specialAnimator);

    run.camera->SetCamPositionForPeep();
    EXPECT_EQ(run.camera->transform().position(), Vector3(0.15f, -0.08f, 8.75f));

    // The two cameras are swapped and the galaxy goes with the special one, so exactly one camera
    // is on at a time.
    run.camera->SwitchMagicCamera(true);
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_TRUE(specialCamera->enabled());
    EXPECT_TRUE(galaxy->activeSelf());
    run.camera->PlayRurarZoom();
    run.frames(1);
    EXPECT_EQ(run.specialAnimator->currentStateName(), "RurarAttack");

    // The height and the enabled flag are spoilt by hand, on top of the peep position and the
    // special camera, so that reset has to restore each of them.
    run.camera->relativeTargetPosition.y = 9;
    run.camera->setEnabled(false);
    run.camera->reset();
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(specialCamera->enabled());
    EXPECT_FALSE(galaxy->activeSelf());
    EXPECT_EQ(run.camera->transform().position(), start);
    EXPECT_FLOAT_EQ(run.camera->relativeTargetPosition.y, run.camera->defaultCameraHeight);
    EXPECT_TRUE(run.camera->enabled());
}

TEST(CameraPose, SetStateRemembersThePreviousOne) {
    Followers run;
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::OffsetBasedFollower);
    run.camera->SetState(CameraStates::Narrative);
    // The repeated call must be ignored. Otherwise Narrative would be stored as its own
    // predecessor and the state to go back to would be lost.
    run.camera->SetState(CameraStates::Narrative);
    EXPECT_EQ(run.camera->ActiveState(), CameraStates::Narrative);
    EXPECT_EQ(run.camera->lastState, CameraStates::OffsetBasedFollower)
        << "setting the same state changes nothing";
    run.camera->SetState(CameraStates::LevelBasedFollower);
    EXPECT_EQ(run.camera->lastState, CameraStates::Narrative);
}
