// The hero's late step: the speed by distance with its modifiers, the distance handed to the world's
// mover (the only mover of the track) and counted, turns at the junction (with the follow camera
// coming round behind), and runs repeated from a seed.
#include <cmath>

#include "HeroTestSupport.h"
#include "engine/Time.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Player/CameraController.h"
#include "world/InfiniteObjects/PlatformObject.h"

using herotest::Frame;
using herotest::Hero;

namespace {

float speedNow(const Hero& h) {
    return h.hero->forwardSpeed / static_cast<float>(Frame);
}

// Runs until the hero stands on a junction; false when none comes within a minute.
bool runToJunction(Hero& h) {
    for (int i = 0; i < 3600; ++i) {
        h.frames(1);
        if (h.hero->abovePlatform(true)) return true;
    }
    return false;
}

float yawOf(engine::Quaternion q) {
    const engine::Vector3 f = q * engine::Vector3::forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

} // namespace

TEST(HeroForwardMotion, TheSpeedFollowsTheCurveAtEveryDistance) {
    auto h = Hero::Shipped();
    h->startRun();
    h->frames(1);
    // The shipped curve: 14 to 16.5 over the first 500, to 19 by 1500, to 22 by 4000, to 25 by 10000,
    // then 25 for ever.
    const struct {
        float distance;
        float speed;
    } table[] = {{0, 14},       {250, 15.25f}, {500, 16.5f}, {1000, 17.75f}, {4000, 22},
                 {7000, 23.5f}, {10000, 25},   {10001, 25},  {250000, 25},   {5e6f, 25}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.distance);
        h->hero->totalMoveDistance = row.distance;
        h->hero->SetForwardSpeed();
        EXPECT_NEAR(speedNow(*h), row.speed, 1e-3f);
        // The run animation follows: speed and where it lies between the curve's slowest and fastest.
        EXPECT_NEAR(h->animator->getFloat("Speed"), row.speed, 1e-3f);
        EXPECT_NEAR(h->animator->speed(), std::clamp((row.speed - 13) / 7 * 0.5f + 1.1f, 0.0f, 2.0f), 1e-4f);
    }
}

TEST(HeroForwardMotion, ModifiersAndOverridesOfTheSpeed) {
    const struct {
        const char* why;
        std::function<void(Hero&)> set;
        float speed; // at distance 0, where the curve gives 14
    } cases[] = {
        {"plain", [](Hero&) {}, 14},
        {"stumbling", [](Hero& h) { h.hero->isStumbling = true; }, 11},
        {"speed boost", [](Hero& h) { h.powerUps->activePowerUp = PowerUpTypes::SpeedIncrease; }, 20},
        {"head start", [](Hero& h) { h.powerUps->activePowerUp = PowerUpTypes::HeadStart; }, 26},
        {"mega head start", [](Hero& h) { h.powerUps->activePowerUp = PowerUpTypes::MegaHeadStart; }, 32},
        {"jet pack",
         [](Hero& h) {
             h.powerUps->activePowerUp = PowerUpTypes::JetPack;
             h.hero->currentFlyingSpeed = 13.8f;
         },
         13.8f},
        {"finishing attack", [](Hero& h) { h.hero->rurarAttackMode = true; }, 16},
        {"slowed world wins over the attack",
         [](Hero& h) {
             h.hero->rurarAttackMode = true;
             h.hero->slowDownWorld = true;
         },
         4},
        {"revive in progress", [](Hero& h) { h.game->isReviveActive = true; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto h = Hero::Shipped();
        h->startRun();
        c.set(*h);
        h->hero->SetForwardSpeed();
        EXPECT_NEAR(speedNow(*h), c.speed, 1e-3f);
    }

    // A boss fight runs the animation at 23 whatever the speed.
    auto h = Hero::Shipped();
    h->startRun();
    h->game->isBossFightActive = true;
    h->hero->SetForwardSpeed();
    EXPECT_NEAR(speedNow(*h), 14, 1e-3f);
    EXPECT_FLOAT_EQ(h->animator->getFloat("Speed"), 23);
}

TEST(HeroForwardMotion, TheDistanceCountedIsTheDistanceTheWorldMoved) {
    auto h = Hero::Shipped();
    h->startRun();
    double moved = 0;
    for (int i = 0; i < 600; ++i) {
        h->frames(1);
        moved += h->generator->delta.magnitude();
        // The world moves only by the hero's distance of the frame.
        ASSERT_NEAR(h->generator->delta.magnitude(), h->hero->forwardSpeed, 1e-5f);
    }
    EXPECT_NEAR(h->hero->GetTotalMovedDistance(), moved, 1e-2);
    EXPECT_NEAR(h->hero->GetTotalMovedDistance(), h->generator->CurrentMovingDistance, 1e-2);
    // About ten seconds from 14 upward.
    EXPECT_GT(h->hero->totalMoveDistance, 140);
    EXPECT_LT(h->hero->totalMoveDistance, 150);
    EXPECT_NEAR(h->data->totalMovedDistanceForMission, h->hero->totalMoveDistance, 1e-2);
    EXPECT_NEAR(h->data->GetCumulativeDistanceMoved_LifeTime(), h->hero->totalMoveDistance, 1e-2);
    EXPECT_NEAR(h->data->GetCumulativeDistanceMovedForMission(), h->hero->totalMoveDistance, 1e-2);

    // With the hero held, the world stands still.
    h->game->shouldPlayerRun = false;
    const float before = h->generator->CurrentMovingDistance;
    h->frames(30);
    EXPECT_EQ(h->generator->CurrentMovingDistance, before);
    h->game->shouldPlayerRun = true;
    // An offer that has just opened: its countdown has most of its time left.
    h->game->isReviveActive = true;
    h->game->reviveShownTime = engine::Time::time();
    h->frames(30);
    EXPECT_EQ(h->generator->CurrentMovingDistance, before);
}

TEST(HeroForwardMotion, TheHeroTurnsAtTheJunctionAndTheTrackMovesTheNewWay) {
    auto h = Hero::Shipped();
    h->startRun();
    ASSERT_TRUE(runToJunction(*h));
    PlatformObject* junction = h->hero->platformObject.get();
    ASSERT_TRUE(junction->rightTurn);
    const engine::Vector3 right = junction->transform().right();
    EXPECT_TRUE(h->hero->turn(true, true));
    EXPECT_NEAR(h->generator->moveDirection.x, right.x, 1e-4f);
    EXPECT_NEAR(h->generator->moveDirection.z, right.z, 1e-4f);
    EXPECT_NEAR(yawOf(h->hero->targetRotation), yawOf(engine::Quaternion::lookRotation(right)), 1e-2f);
    // A second turn within the prevention time is refused.
    EXPECT_FALSE(h->hero->turn(false, true));

    // The body turns by 12 degrees a frame while 45 or more are left, more slowly after (3 to 12 by
    // what is left), whatever the frame time.
    float yaw = yawOf(h->hero->transform().rotation());
    for (int i = 0; i < 30; ++i) {
        h->frames(1);
        const float now = yawOf(h->hero->transform().rotation());
        const float left = 90 - yaw;
        const float limit = 3 + 9 * std::min(1.0f, left / 45);
        EXPECT_NEAR(now - yaw, std::min(left, limit), 0.05f) << "frame " << i;
        yaw = now;
    }
    EXPECT_NEAR(yaw, 90, 1e-2f);

    // The track runs on along the new heading.
    const float before = h->generator->CurrentMovingDistance;
    h->frames(60);
    EXPECT_GT(h->generator->CurrentMovingDistance, before + 10);
    EXPECT_NEAR(h->generator->delta.normalized().x, right.x, 1e-3f);
}

// The camera's modes are authored for a road along world forward; after the junction the road runs
// along another axis and the camera comes round behind the hero to look down it.
TEST(HeroForwardMotion, AfterTheJunctionTheCameraLooksAlongTheHerosHeading) {
    auto h = Hero::Shipped();
    CameraController* camera = CameraController::CreateRig().getComponent<CameraController>();
    ASSERT_NE(camera, nullptr);
    h->frames(1);
    camera->SetReferences();
    camera->startGame(true);
    h->startRun();
    ASSERT_TRUE(runToJunction(*h));
    ASSERT_TRUE(h->hero->turn(true, true));
    h->frames(180);

    const engine::Vector3 heading = BossTrack::Heading();
    ASSERT_GT(std::fabs(heading.x), 0.99f) << "the road runs along x now";
    auto flat = [](engine::Vector3 v) {
        v.y = 0;
        return v.normalized();
    };
    const engine::Vector3 look = flat(camera->transform().rotation() * engine::Vector3::forward());
    EXPECT_GT(engine::Vector3::dot(look, heading), 0.99f) << "it looks down the road, not across it";
    const engine::Vector3 toHero = flat(h->position() - camera->transform().position());
    EXPECT_GT(engine::Vector3::dot(toHero, heading), 0.95f) << "it stands behind the hero";
}

TEST(HeroForwardMotion, ASwipeBeforeTheJunctionTurnsAtTheTriggerOnlyWithinTheGracePeriod) {
    for (float wait : {0.3f, 0.7f}) {
        SCOPED_TRACE(wait);
        auto h = Hero::Shipped();
        h->startRun();
        // Frames before the junction, the swipe is remembered and refused.
        h->frames(280);
        ASSERT_FALSE(h->hero->abovePlatform(true));
        EXPECT_FALSE(h->hero->turn(true, true));
        // Without the grace period, the trigger's own turn waits for the swipe.
        h->hero->turnRequestTime = engine::Time::time() - wait;
        ASSERT_TRUE(runToJunction(*h));
        h->hero->turnRequestTime = engine::Time::time() - wait;
        const bool turned = h->hero->turn(false, false);
        EXPECT_EQ(turned, wait <= h->hero->turnGracePeriod);
        if (turned) {
            // Above the junction the trigger turns its own way.
            const engine::Vector3 right = h->hero->platformObject->transform().right();
            EXPECT_NEAR(h->generator->moveDirection.x, -right.x, 1e-4f);
        }
    }
}

TEST(HeroForwardMotion, ARunIsRepeatedFromItsSeed) {
    const auto play = [](uint64_t seed) {
        auto h = Hero::Shipped(seed);
        h->startRun();
        std::vector<float> trace;
        for (int second = 0; second < 12; ++second) {
            for (int i = 0; i < 60; ++i) {
                h->frames(1);
                const int frame = second * 60 + i;
                if (frame % 45 == 10) h->hero->changeSlots(frame % 90 == 10);
                if (frame % 70 == 30) h->hero->jump(false);
                if (frame % 130 == 60) h->hero->slide();
                if (h->hero->abovePlatform(true)) h->hero->turn(h->hero->platformObject->rightTurn, true);
            }
            trace.push_back(h->hero->totalMoveDistance);
            trace.push_back(h->position().x);
            trace.push_back(h->position().y);
            trace.push_back(h->generator->moveDirection.x);
        }
        return trace;
    };
    EXPECT_EQ(play(7), play(7));
}

TEST(HeroForwardMotion, AfterATurnTheLanesLieAlongTheNewRoad) {
    auto h = Hero::Shipped();
    h->startRun();
    ASSERT_TRUE(runToJunction(*h));
    ASSERT_TRUE(h->hero->turn(true, true));
    h->frames(60);
    // The hero has moved across onto the new road's centre lane, and runs on it.
    const float centre = h->hero->targetPosition.z;
    EXPECT_NEAR(h->position().z, centre, 0.01f);
    EXPECT_TRUE(h->hero->onGround);
    const float x = h->position().x;
    // Heading along +x, the right lane lies toward -z.
    h->hero->changeSlots(true);
    h->frames(60);
    EXPECT_NEAR(h->position().z, centre - 2.5f, 0.01f);
    EXPECT_NEAR(h->position().x, x, 0.01f);
    EXPECT_TRUE(h->hero->onGround);
}

TEST(HeroForwardMotion, OnACurveTheHeroFollowsTheRoadAndTakesItsHeadingAfter) {
    auto h = Hero::Shipped(3);
    h->startRun();
    bool curved = false;
    float bend = 0;
    for (int i = 0; i < 60 * 90; ++i) {
        h->frames(1);
        PlatformObject* p = h->hero->platformObject.get();
        if (p && h->hero->abovePlatform(true)) h->hero->turn(p->rightTurn, true);
        if (p && p->curveLength > 0) {
            curved = true;
            EXPECT_TRUE(h->hero->followCurve);
            EXPECT_TRUE(h->hero->onGround);
            const engine::Vector3 d = h->generator->moveDirection;
            const engine::Vector3 straight = p->transform().forward();
            bend = std::max(bend, std::fabs(d.x * straight.z - d.z * straight.x));
        } else if (curved && p) {
            break;
        }
    }
    ASSERT_TRUE(curved) << "a curve within 90 s of the seed's run";
    // The track bent along the curve, then the hero took the next platform's heading.
    EXPECT_GT(bend, 0.05f);
    EXPECT_EQ(h->hero->curveTime, -1);
    EXPECT_FALSE(h->hero->followCurve);
    const engine::Vector3 forward = h->hero->platformObject->transform().forward();
    EXPECT_NEAR(h->generator->moveDirection.x, forward.x, 1e-4f);
    EXPECT_NEAR(h->generator->moveDirection.z, forward.z, 1e-4f);
}
