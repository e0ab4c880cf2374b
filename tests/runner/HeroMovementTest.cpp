// The hero on the fixed-step runtime, as the shipped first character on the shipped track: lanes,
// jump, slide, stumble and how they meet, pause in the middle of a timed move.
#include <cmath>

#include "HeroTestSupport.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "world/InfiniteGenerator/WorldTemplates.h"

using herotest::Frame;
using herotest::Hero;

namespace {

// Builds a fresh world for each test, starts a run, calls the hero's move methods between frames
// and reads back his flags, position, capsule and animator. Time passes through frames(n), at 1/60
// s a step, so a duration is checked as a frame count just short of it and another just past it. A
// call changes flags and counters at once, while movement and animation states follow in later
// frames, so the same check before and after a step proves different things. The hero is let
// settle on the road before a grounded jump or slide is tried.
float capsuleHeight(const Hero& h) {
    return h.hero->gameObject().getComponent<engine::CapsuleCollider>()->height();
}

} // namespace

// The presses run on one hero, so each row starts in the lane the row before left him in;
// reordering rows changes what they test. A press at an edge keeps the lane and must not raise the
// strafe flag.
TEST(HeroMovement, LanesChangeOneAtATimeAndStopAtBothEdges) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    const struct {
        bool right;
        SlotPosition expected;
        bool moves;
    } presses[] = {
        {false, SlotPosition::Left, true},  {false, SlotPosition::Left, false},
        {true, SlotPosition::Center, true}, {true, SlotPosition::Right, true},
        {true, SlotPosition::Right, false}, {false, SlotPosition::Center, true},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(std::string(p.right ? "right" : "left") + " to " +
                     std::to_string(static_cast<int>(p.expected)));
        const float before = h->position().x;
        h->hero->changeSlots(p.right);
        EXPECT_EQ(h->hero->getCurrentSlotPosition(), p.expected);
        // Only a real lane change plays the strafe.
        const char* pulse = p.right ? "RunRightStrafe" : "RunLeftStrafe";
        // No frame has run since the press, so this reads what changeSlots itself set. On a
        // refused press the flag is false because the second of frames in the row before let the
        // earlier strafe end.
        EXPECT_EQ(h->animator->getBool(pulse), p.moves);
        h->frames(1);
        // The enumerator's number serves as a lane number, with lanes 2.5 apart and the centre
        // lane at x = 0. Renumbering SlotPosition would break this product.
        const float target = 2.5f * static_cast<float>(static_cast<int>(p.expected));
        EXPECT_FLOAT_EQ(h->hero->lerpStrafeVector.x, target);
        if (p.moves) {
            // Smoothed: part of the way after one frame, there within a second.
            EXPECT_GT(std::fabs(h->position().x - before), 0.01f);
            // Together with the check above, this rules out both a hero who has not moved and one
            // who snaps to the new lane within a single frame.
            EXPECT_GT(std::fabs(h->position().x - target), 0.01f);
        }
        h->frames(60);
        EXPECT_NEAR(h->position().x, target, 0.01f);
        EXPECT_FALSE(h->animator->getBool(pulse)) << "the strafe pulse ends";
    }
}

TEST(HeroMovement, AJumpRisesFallsAndLandsOnceItsSpeedHasFallenBelowHalfTheJumpHeight) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    // Taken after settling, so the peak and the landing are measured from the standing height and
    // not from the entry pose.
    const float ground = h->position().y;
    // The total is compared as a difference, while the centre-lane count below is expected to be
    // exactly 1 and so has to start at 0 in a fresh world.
    const int jumps = h->data->GetJumpCount();
    h->hero->jump(false);
    EXPECT_TRUE(h->hero->isJumping);
    EXPECT_TRUE(h->hero->isJumpPending);
    EXPECT_EQ(h->data->GetJumpCount(), jumps + 1);
    EXPECT_EQ(h->data->GetCentreJumpCount(), 1);

    float peak = ground;
    int frames = 0;
    bool variantSeen = false;
    // The limit of 120 frames is 2 s, about three times the expected flight, so a hero who never
    // lands fails the timing check instead of hanging the test.
    while (h->hero->isJumping && frames < 120) {
        h->frames(1);
        ++frames;
        peak = std::max(peak, h->position().y);
        const std::string& state = h->animator->currentStateName();
        // Either jump clip is accepted, and it is looked for in each frame because the state may
        // have changed by the time the hero lands.
        variantSeen = variantSeen || state == "RunJump1" || state == "RunJump2";
        if (frames == 2) {
            // A second press in the air does nothing.
            const float speed = h->hero->jumpSpeed;
            h->hero->jump(false);
            EXPECT_FLOAT_EQ(h->hero->jumpSpeed, speed);
        }
    }
    // Jump height 9.5 and gravity -28: the apex about 1.6 above the road, the landing once the jump
    // speed is below -4.75: here when it is back on the road, about 0.68 s after the press.
    EXPECT_NEAR(peak - ground, 9.5f * 9.5f / (2 * 28), 0.12f);
    // 19 / 28 is 0.679 s, or 40.7 frames. The tolerance of 0.04 s lets a landing after 39 to 43
    // whole frames pass.
    EXPECT_NEAR(frames * Frame, 2 * 9.5 / 28, 0.04);
    EXPECT_NEAR(h->position().y, ground, 1e-3f);
    EXPECT_TRUE(variantSeen);
    h->frames(30);
    EXPECT_EQ(h->animator->currentStateName(), "Run");
}

// Runs each row through both entry points, jump and AutoJump, which must agree. The last two rows
// show that a head start outranks the other rules: it refuses a direct press, and a trigger even
// with autoJump on.
TEST(HeroMovement, JumpsAreGated) {
    const struct {
        const char* why;
        bool fromTrigger;
        bool autoJump;
        bool godMode;
        PowerUpTypes active;
        bool jumps;
    } cases[] = {
        {"a press", false, false, false, PowerUpTypes::None, true},
        {"a trigger without auto jump", true, false, false, PowerUpTypes::None, false},
        {"a trigger with auto jump", true, true, false, PowerUpTypes::None, true},
        {"a trigger in god mode", true, false, true, PowerUpTypes::None, true},
        {"a trigger under a shield", true, false, false, PowerUpTypes::Invincibility, true},
        {"a press during a head start", false, false, false, PowerUpTypes::HeadStart, false},
        {"a trigger during a mega head start", true, true, false, PowerUpTypes::MegaHeadStart, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto h = Hero::Shipped();
        h->startRun();
        h->settle();
        h->hero->autoJump = c.autoJump;
        h->game->godMode = c.godMode;
        // The slot is written directly instead of activating the power-up, so the row tests how
        // the gate reads the slot and not the effects of a real activation.
        h->powerUps->activePowerUp = c.active;
        h->hero->jump(c.fromTrigger);
        EXPECT_EQ(h->hero->isJumping, c.jumps);
        // Cleared by hand because no frame runs in between. Otherwise a row that had just jumped
        // would still read true below, whatever AutoJump did.
        h->hero->isJumping = false;
        h->hero->AutoJump(c.fromTrigger, 12, AutoJumperType::Trampoline);
        EXPECT_EQ(h->hero->isJumping, c.jumps);
        if (c.jumps) {
            EXPECT_FLOAT_EQ(h->hero->jumpSpeed, 12);
        }
    }
}

// The checks fall on either side of two deadlines, 0.75 s (frame 45) and 0.87 s (just past frame
// 52): frame 41 is still sliding, frame 47 is in the run transition and frame 55 is past both.
TEST(HeroMovement, ASlideLastsItsDurationThenTheRunTransitionAndRestoresTheCapsule) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    h->hero->slide();
    EXPECT_TRUE(h->hero->isSlideGoingOn());
    // Half the running height of 1.3, already in force before a frame has run, so slide() itself
    // changes the shape.
    EXPECT_FLOAT_EQ(capsuleHeight(*h), 0.65f);
    EXPECT_EQ(h->data->GetSlideCount(), 1);
    EXPECT_EQ(h->data->GetCentreSlideCount(), 1);
    h->frames(1);
    EXPECT_EQ(h->animator->currentStateName(), "RunSlide1");
    // A second slide while sliding is refused.
    h->hero->slide();
    EXPECT_EQ(h->data->GetSlideCount(), 1);

    // 0.75 s of slide, then 0.12 s of run transition.
    h->frames(40);
    EXPECT_TRUE(h->hero->isSliding);
    EXPECT_TRUE(h->animator->getBool("RunSlide1"));
    h->frames(6);
    EXPECT_TRUE(h->hero->isSliding) << "the run transition runs before the slide ends";
    EXPECT_FALSE(h->animator->getBool("RunSlide1")) << "the run animation cleared the slide";
    h->frames(8);
    EXPECT_FALSE(h->hero->isSliding);
    EXPECT_FLOAT_EQ(capsuleHeight(*h), 1.3f);
}

TEST(HeroMovement, ASlideInTheAirCutsTheJumpAndAJumpFromASlideKeepsSliding) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    h->hero->jump(false);
    // Six frames are 0.1 s, well before the apex at 9.5 / 28 = 0.34 s. The hero would still be
    // rising here, so the fall checked below can only come from the slide cutting the jump.
    h->frames(6);
    ASSERT_TRUE(h->hero->inAir());
    const float high = h->position().y;
    h->hero->slide();
    EXPECT_FALSE(h->hero->isJumping) << "the jump is cut at once";
    EXPECT_TRUE(h->animator->getBool("RunSlide2"));
    h->frames(3);
    EXPECT_LT(h->position().y, high) << "and the hero falls";

    auto g = Hero::Shipped();
    g->startRun();
    g->settle();
    g->hero->slide();
    // Five frames are 0.08 s of a 0.75 s slide, so the slide is still going when the jump is
    // pressed. The two flags may then be true together, and the animator shows the jump.
    g->frames(5);
    g->hero->jump(false);
    EXPECT_TRUE(g->hero->isJumping);
    EXPECT_TRUE(g->hero->isSliding);
    g->frames(1);
    EXPECT_EQ(g->animator->currentStateName(), "RunJump1");
}

TEST(HeroMovement, ASlideTooHighIsCancelledAndTheHeroKeepsItsRunningShape) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    // Still grounded from the last frame, but 3.5 above the road: the slide starts and is cancelled
    // at once.
    h->hero->transitionHeight(-3.5f);
    h->hero->slide();
    EXPECT_FALSE(h->hero->isSliding);
    EXPECT_FLOAT_EQ(capsuleHeight(*h), 1.3f);
    // Half of the height of 1.3, which keeps the lower end of the capsule at the hero's origin.
    // Restoring the height without the centre would leave the shape off the ground or sunk into
    // it.
    EXPECT_EQ(h->hero->gameObject().getComponent<engine::CapsuleCollider>()->center().y, 0.65f);
}

TEST(HeroMovement, AStumbleSlowsTheHeroForItsDurationAndRefusesASecond) {
    auto h = Hero::Shipped();
    h->startRun();
    h->frames(30);
    // forwardSpeed is the distance covered in one frame, so dividing by the frame time gives units
    // per second, the measure in which the stumble takes off 3.
    const float before = h->hero->forwardSpeed / static_cast<float>(Frame);
    EXPECT_TRUE(h->hero->stumbleOnCollision({1, 0, 0}, "Barrel"));
    EXPECT_EQ(h->hero->stumbleObstacleName, "Barrel");
    EXPECT_FALSE(h->hero->stumbleOnCollision({1, 0, 0}, "Cart"));
    h->frames(1);
    EXPECT_NEAR(h->hero->forwardSpeed / Frame, before - 3, 0.05);
    // 88 frames, with the one above, make 89, one short of the 90 frames in a 1.5 s stumble. The
    // two after that carry it past the end.
    h->frames(60 * 3 / 2 - 2);
    EXPECT_TRUE(h->hero->isStumbling);
    h->frames(2);
    EXPECT_FALSE(h->hero->isStumbling);
    EXPECT_TRUE(h->hero->stumbleObstacleName.empty());
    h->frames(1);
    EXPECT_NEAR(h->hero->forwardSpeed / Frame, before, 0.1);

    // With no duration a stumble is refused outright. The previous one has already ended, so this
    // false does not come from the rule against a second stumble.
    h->hero->stumbleDuration = 0;
    EXPECT_FALSE(h->hero->stumbleOnCollision({1, 0, 0}, "Barrel"));
}

// The shipped slide barrier stands where a running hero's head is and reaches above a jump: only a
// slide gets under it.
TEST(HeroMovement, OnlyASlideGetsUnderTheHighBarrier) {
    // Twenty frames are 0.333 s, next to the jump's apex at 0.339 s, so that row tests the highest
    // point the hero reaches.
    const struct {
        const char* posture;
        int framesIntoIt; // -1: running
        bool slide;
        bool meets;
    } cases[] = {
        {"running", -1, false, true}, {"sliding", 2, true, false}, {"at a jump's top", 20, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posture);
        auto h = Hero::Shipped();
        h->startRun();
        h->settle();
        if (c.framesIntoIt >= 0) {
            if (c.slide)
                h->hero->slide();
            else
                h->hero->jump(false);
            h->frames(c.framesIntoIt);
        }
        const engine::Template* barrier = nullptr;
        for (const engine::Template& t :
             WorldTemplates::Current()->templates[static_cast<size_t>(ObjectType::Obstacle)])
            if (t.name() == "Barrier_High") barrier = &t;
        ASSERT_NE(barrier, nullptr);
        // Laid on the road at the hero's spot; in god mode a contact ends nothing, so only the shapes
        // are tested.
        h->game->godMode = true;
        engine::GameObject& copy = engine::instantiate(*barrier);
        engine::Vector3 at = h->position();
        // The barrier stands on the road whatever the hero's height; keeping his y would lift it
        // with him in the jump row.
        at.y = 0;
        copy.transform().setPosition(at);
        h->frames(1);
        // Confirms that the posture outlasted the frame the contacts needed; a slide that had
        // ended would test the running shape instead.
        ASSERT_EQ(h->hero->isSliding, c.slide);
        const auto& physics = h->rt->module<engine::PhysicsWorld>();
        EXPECT_EQ(physics.inContact(*h->hero->capsuleCollider, *copy.getComponent<engine::BoxCollider>()),
                  c.meets)
            << "hero at " << h->position().y;
    }
}

TEST(HeroMovement, APausedSlideGoesOnForItsRemainingTime) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    h->hero->slide();
    h->frames(18); // 0.3 s
    h->game->onPauseGame.Invoke(true);
    EXPECT_FALSE(h->hero->enabled());
    EXPECT_FLOAT_EQ(h->animator->speed(), 0);
    // Two seconds is far longer than the whole slide, so a timer that kept counting through the
    // pause would have ended it.
    h->frames(120);
    EXPECT_TRUE(h->hero->isSliding);
    h->game->onPauseGame.Invoke(false);
    EXPECT_TRUE(h->hero->enabled());
    // 0.45 s of slide left, then the run transition.
    h->frames(27 + 6);
    EXPECT_TRUE(h->hero->isSliding);
    h->frames(6);
    EXPECT_FALSE(h->hero->isSliding);
}

TEST(HeroMovement, ResetPutsTheHeroBackToACleanRun) {
    auto h = Hero::Shipped();
    h->startRun();
    h->frames(30);
    h->hero->changeSlots(true);
    h->hero->slide();
    h->hero->stumbleOnCollision({1, 0, 0}, "Barrel");
    // Five frames leave the lane change, the slide and the stumble all under way, so reset() has
    // to break off each of them.
    h->frames(5);
    h->hero->reset();
    EXPECT_EQ(h->hero->currentSlotPosition, SlotPosition::Center);
    EXPECT_FALSE(h->hero->isSliding || h->hero->isStumbling || h->hero->isJumping);
    EXPECT_EQ(h->hero->totalMoveDistance, 0);
    EXPECT_FLOAT_EQ(capsuleHeight(*h), 1.3f);
    // Compared exactly and before another frame runs: the lane change must be dropped at once, not
    // eased back to the centre.
    EXPECT_EQ(h->position().x, 0);
    EXPECT_EQ(h->position().z, 10.5f);
    EXPECT_EQ(h->hero->curveTime, -1);
    EXPECT_FALSE(h->hero->platformObject);
}

TEST(HeroMovement, BlinkingTogglesTheMeshEveryFewFramesAndAHeldHeroIsHidden) {
    auto h = Hero::Shipped();
    h->startRun();
    h->settle();
    engine::GameObject* mesh = h->hero->internalMeshObject.get();
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->activeSelf());
    h->hero->ActivatePlayerBlink();
    h->frames(11);
    EXPECT_TRUE(mesh->activeSelf());
    h->frames(1);
    EXPECT_FALSE(mesh->activeSelf()) << "every 12 frames, whatever the frame time";
    h->frames(12);
    EXPECT_TRUE(mesh->activeSelf());
    h->frames(12);
    EXPECT_FALSE(mesh->activeSelf());
    // Called in a hidden phase, so ending the blink must show the mesh itself and not leave it as
    // the last toggle did.
    h->hero->DeActivatePlayerBlink(1);
    EXPECT_TRUE(mesh->activeSelf());
    h->frames(30);
    EXPECT_TRUE(mesh->activeSelf());

    h->hero->Blink_Frequency = 0;
    h->hero->ActivatePlayerBlink();
    h->frames(30);
    EXPECT_TRUE(mesh->activeSelf()) << "a frequency of 0 never toggles";
    h->hero->DeActivatePlayerBlink(0);

    h->game->shouldPlayerRun = false;
    h->frames(1);
    EXPECT_FALSE(mesh->activeSelf());
}
