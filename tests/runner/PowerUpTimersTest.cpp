// The power-up timers on the fixed-step runtime: the ordinary slot's blink timeline through pauses,
// replacement, the flights' closing phase, and the special slot over a running power-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "runner/Boss/AIBrain.h"
#include "runner/HeroTestSupport.h"
#include "runner/PowerUps/PowerUpData.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/UpgradeData.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

using herotest::Frame;

namespace {

constexpr float Tolerance = 2.5f * static_cast<float>(Frame);

struct PowerUps : ::testing::Test {
    void SetUp() override {
        h = herotest::Hero::Shipped();
        upgrades = &engine::GameObject::create("UpgradeData").addComponent<UpgradeData>();
        {
            engine::Runtime::WakeBatch batch(*h->rt);
            specials =
                &engine::GameObject::create("SpecialPowerUpManager").addComponent<SpecialPowerUpManager>();
            specials->specialPowerUpData = std::make_shared<SpecialPowerUpData>();
        }
        enemy = &engine::GameObject::create("Boss").addComponent<AIBrain>();
        h->game->enemy = enemy;
        pigeon = &engine::GameObject::create("Pigeon");
        h->game->movingPigeon = pigeon;
        h->frames(1);
        h->startRun();
        h->settle();
        // Level 0 of every upgrade row: magnet, doubler, shield, speed boost, jet pack.
        const int seconds[] = {8, 9, 10, 6, 7};
        for (int row = 0; row < 5; ++row) {
            upgrades->upgradeDataItem.at(row).currentUpgradeLevel = 0;
            upgrades->upgradeDataItem.at(row).duration.at(0) = seconds[row];
        }
        SpecialPowerUpSaveData& catalogue = specials->specialPowerUpData->data;
        catalogue.hoverBoards.at(0).linkedPowerUp = PowerUpTypes::None;
        catalogue.hoverBoards.at(0).upgradeDuration = {15};
        catalogue.headStarts.at(0).upgradeDuration = {5};
        catalogue.megaHeadStarts.at(0).upgradeDuration = {8};
        catalogue.hoverBoards.at(0).currentLevel = 0;
        catalogue.headStarts.at(0).currentLevel = 0;
        catalogue.megaHeadStarts.at(0).currentLevel = 0;
        specials->activeHoverBoard(0);
        specials->activeHeadStart(0);
        specials->activeMegaHeadStart(0);
        ASSERT_FLOAT_EQ(h->hero->Blink_Time, 2);
    }

    // A new world for the next case of a table.
    void fresh() {
        h.reset();
        SetUp();
    }

    PowerUpManager& manager() { return *h->powerUps; }
    // Timelines are read on the unscaled clock: a pause stops game time, and a deadline that a pause
    // moved would show as a shift of the whole timeline.
    float now() const { return engine::Time::unscaledTime(); }
    void pick(PowerUpTypes type) { h->game->activatePowerUp(type, true); }
    void pause(bool paused) {
        h->game->_gamePaused = paused;
        h->game->onPauseGame.Invoke(paused);
        EXPECT_EQ(engine::Time::timeScale(), paused ? 0 : 1) << "a real pause";
    }
    // Steps until the condition holds, for at most `limit` seconds; the game time when it did, or -1.
    float until(const std::function<bool()>& condition, float limit = 30) {
        const float end = now() + limit;
        while (now() < end) {
            if (firstBlink < 0 && blinking()) firstBlink = now();
            if (condition()) return now();
            h->frames(1);
        }
        return condition() ? now() : -1;
    }
    void run(float seconds) {
        until([] { return false; }, seconds);
    }
    bool blinking() const { return h->hero->blinkPlayer; }
    bool slotIs(PowerUpTypes type) { return manager().activePowerUp == type; }
    bool magnetOn() const {
        engine::GameObject* trigger = h->hero->coinMagnetTrigger.get();
        return h->game->isCoinMagnetActivated || (trigger && trigger->activeSelf());
    }

    std::unique_ptr<herotest::Hero> h;
    // When until() first saw the hero blink.
    float firstBlink = -1;
    UpgradeData* upgrades = nullptr;
    SpecialPowerUpManager* specials = nullptr;
    AIBrain* enemy = nullptr;
    engine::GameObject* pigeon = nullptr;
};

} // namespace

// A 10 s shield blinks from 8.1 s to 10.1 s, then blinks out for 2 s more. A pause freezes what is
// left; one during the final blink restarts a full blink on resume.
TEST_F(PowerUps, ShieldBlinkTimelineThroughPauses) {
    struct Case {
        const char* name;
        float pauseAt; // seconds after the pickup; < 0: no pause
        float pauseFor;
        float blinkFrom;
        float endAt;
    } cases[] = {
        {"no pause", -1, 0, 8.1f, 10.1f},
        {"pause in the first wait", 4, 3, 11.1f, 13.1f},
        {"pause right after the pickup", 0.5f, 1, 9.1f, 11.1f},
        {"pause during the final blink", 9, 3, 8.1f, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const float start = now();
        firstBlink = -1;
        pick(PowerUpTypes::Invincibility);
        ASSERT_TRUE(slotIs(PowerUpTypes::Invincibility));
        EXPECT_FLOAT_EQ(manager().activePowerUpData.duration, 10);
        if (c.pauseAt >= 0) {
            run(c.pauseAt);
            const bool blinkedBefore = blinking();
            pause(true);
            EXPECT_FALSE(manager().m_pauseCheck);
            pause(true); // a second pause changes nothing
            EXPECT_NEAR(manager().activePowerUpData.duration, 10 - c.pauseAt, Tolerance);
            run(c.pauseFor);
            EXPECT_TRUE(slotIs(PowerUpTypes::Invincibility)) << "the timer is frozen";
            EXPECT_EQ(blinking(), blinkedBefore);
            pause(false);
            pause(false);
        }
        const float endAt = until([this] { return slotIs(PowerUpTypes::None); });
        EXPECT_NEAR(firstBlink - start, c.blinkFrom, Tolerance);
        EXPECT_NEAR(endAt - start, c.endAt, Tolerance);
        // The normal end: the boss runs far and the hero blinks out for Blink_Time.
        EXPECT_EQ(enemy->activeState(), AIStates::RunFar);
        EXPECT_TRUE(blinking());
        const float blinkOut = until([this] { return !blinking(); });
        EXPECT_NEAR(blinkOut - endAt, 2, Tolerance);
    }
}

// A new pickup ends the running one normally; the same kind again starts over from full.
TEST_F(PowerUps, ReplacementAndSameKindRestart) {
    pick(PowerUpTypes::CoinMagnet);
    ASSERT_TRUE(magnetOn());
    pigeon->setActive(true);
    run(3);
    pick(PowerUpTypes::Invincibility);
    EXPECT_FALSE(magnetOn()) << "the magnet's own end ran";
    EXPECT_FALSE(pigeon->activeSelf());
    EXPECT_TRUE(slotIs(PowerUpTypes::Invincibility));
    EXPECT_FLOAT_EQ(manager().activePowerUpData.duration, 10);

    run(5);
    pick(PowerUpTypes::SpeedIncrease);
    EXPECT_EQ(enemy->lastState, AIStates::RunFar) << "the shield's end sent the boss far first";
    EXPECT_EQ(enemy->activeState(), AIStates::RunClose);
    EXPECT_TRUE(blinking()) << "the shield blinks out";
    EXPECT_TRUE(slotIs(PowerUpTypes::SpeedIncrease));

    const float start = now();
    run(4);
    pick(PowerUpTypes::SpeedIncrease);
    const float restart = now();
    const float endAt = until([this] { return slotIs(PowerUpTypes::None); });
    EXPECT_GT(restart - start, 3.9f);
    EXPECT_NEAR(endAt - restart, 6.1f, Tolerance) << "restarted from its full duration";
}

TEST_F(PowerUps, DurationsOfTheFixedAndUntabledKinds) {
    struct Case {
        PowerUpTypes type;
        float seconds;
    } cases[] = {
        {PowerUpTypes::DoubleCoin, 9}, {PowerUpTypes::HeadStart, 5}, {PowerUpTypes::MegaHeadStart, 10},
        {PowerUpTypes::Revive, 2.1f},  {PowerUpTypes::MegaCoin, 1},  {PowerUpTypes::HoverBoard, 12},
        {PowerUpTypes::Modak, 16},     {PowerUpTypes::JetPack, 7},   {PowerUpTypes::Dovuv, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        pick(c.type);
        EXPECT_TRUE(slotIs(c.type));
        EXPECT_FLOAT_EQ(manager().activePowerUpData.duration, c.seconds);
        manager().StopPowerUps();
        EXPECT_TRUE(slotIs(PowerUpTypes::None));
    }
    // A level past the table lasts nothing: the doubler ends at once.
    upgrades->upgradeDataItem.at(1).currentUpgradeLevel = 6;
    pick(PowerUpTypes::DoubleCoin);
    EXPECT_FLOAT_EQ(manager().activePowerUpData.duration, 0);
    EXPECT_NE(until([this] { return slotIs(PowerUpTypes::None); }, 0.1f), -1);
}

// The jet pack flies its duration, glides 2.5 s and blinks 2 s; a pause during the glide restarts
// the glide on resume, with the front cleared and the wings switched off again.
TEST_F(PowerUps, JetPackClosingPhaseThroughAPause) {
    const float start = now();
    pick(PowerUpTypes::JetPack);
    EXPECT_TRUE(h->hero->ActivateWings);
    const float landed = until([this] { return !h->hero->ActivateWings; });
    EXPECT_NEAR(landed - start, 7, Tolerance);
    run(1);
    pause(true);
    run(2);
    // Something put the wings back while paused: the restarted phase takes them off again.
    h->hero->ActivateWings = true;
    pause(false);
    const float resumed = now();
    EXPECT_NE(until([this] { return !h->hero->ActivateWings; }, 0.1f), -1);
    const float blinkFrom = until([this] { return blinking(); });
    const float endAt = until([this] { return slotIs(PowerUpTypes::None); });
    EXPECT_NEAR(blinkFrom - resumed, 2.5f, Tolerance);
    EXPECT_NEAR(endAt - resumed, 4.5f, Tolerance);
}

// A special power-up over a running one ends it through its own end steps first, without the
// blink-out, so nothing of it is left on and its timer cannot end the special's slot later.
TEST_F(PowerUps, EachSpecialKindOverARunningMagnet) {
    struct Case {
        SpecialPowerUpTypes kind;
        PowerUpTypes linked;
        PowerUpTypes slotAfter;
    } cases[] = {
        {SpecialPowerUpTypes::HeadStart, PowerUpTypes::None, PowerUpTypes::HeadStart},
        {SpecialPowerUpTypes::MegaHeadStart, PowerUpTypes::None, PowerUpTypes::MegaHeadStart},
        {SpecialPowerUpTypes::HoverBoard, PowerUpTypes::None, PowerUpTypes::None},
        {SpecialPowerUpTypes::HoverBoard, PowerUpTypes::DoubleCoin, PowerUpTypes::DoubleCoin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        fresh();
        SpecialPowerUpSaveData& catalogue = specials->specialPowerUpData->data;
        catalogue.hoverBoards.at(0).linkedPowerUp = c.linked;
        catalogue.headStarts.at(0).upgradeDuration = {10};
        catalogue.megaHeadStarts.at(0).upgradeDuration = {10};
        pick(PowerUpTypes::CoinMagnet);
        pigeon->setActive(true);
        run(2);
        manager().ActivateSpecialPowerUp(c.kind);
        EXPECT_FALSE(magnetOn());
        EXPECT_FALSE(pigeon->activeSelf());
        EXPECT_TRUE(slotIs(c.slotAfter));
        EXPECT_FALSE(blinking()) << "no blink-out";
        EXPECT_FALSE(manager().isRoutineRunning("runPowerUp"));
        // Past the magnet's own end: nothing ends the special's slot early.
        run(6.5f);
        EXPECT_TRUE(slotIs(c.slotAfter));
        EXPECT_EQ(manager().activeSpecialPowerUp, c.kind);
        EXPECT_FALSE(blinking());
    }
}

// The flights land before a special power-up takes over.
TEST_F(PowerUps, FlightsLandWhenASpecialStarts) {
    for (PowerUpTypes flight : {PowerUpTypes::JetPack, PowerUpTypes::Dovuv}) {
        SCOPED_TRACE(static_cast<int>(flight));
        fresh();
        pick(flight);
        run(1);
        ASSERT_TRUE(h->hero->ActivateWings);
        manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart);
        EXPECT_FALSE(h->hero->ActivateWings);
        EXPECT_TRUE(h->hero->internalMeshObject->activeSelf());
        EXPECT_TRUE(slotIs(PowerUpTypes::HeadStart));
        run(9);
        EXPECT_FALSE(h->hero->ActivateWings);
    }
}

// A pickup during a special head start replaces what the slot holds without the normal end of a head
// start: no blink-out, the boss stays, the head start goes on.
TEST_F(PowerUps, PickupDuringASpecialHeadStart) {
    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart);
    enemy->activeState(AIStates::RunClose);
    run(1);
    pick(PowerUpTypes::CoinMagnet);
    EXPECT_FALSE(blinking());
    EXPECT_EQ(enemy->activeState(), AIStates::RunClose);
    EXPECT_TRUE(slotIs(PowerUpTypes::CoinMagnet));
    EXPECT_EQ(manager().activeSpecialPowerUp, SpecialPowerUpTypes::HeadStart);
    EXPECT_TRUE(h->generator->_SpawnEmptyPlatform) << "still without obstacles";
    // The magnet has the special's duration and no timer: it ends with the head start.
    EXPECT_FLOAT_EQ(manager().activePowerUpData.duration, 5);
    const float endAt = until([this] { return manager().activeSpecialPowerUp == SpecialPowerUpTypes::None; });
    EXPECT_NE(endAt, -1);
    EXPECT_TRUE(slotIs(PowerUpTypes::None));
    EXPECT_FALSE(magnetOn());
}

// Obstacles stay off until respawnOriginalOffset before the end; paused frames count for nothing.
TEST_F(PowerUps, HeadStartObstaclesReturnAtTheOffset) {
    struct Case {
        const char* name;
        float pauseAt;
        float pauseFor;
    } cases[] = {{"unpaused", -1, 0}, {"paused a second", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        manager().respawnOriginalOffset = 1.4f;
        const float start = now();
        manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart);
        EXPECT_TRUE(h->generator->_SpawnEmptyPlatform);
        EXPECT_TRUE(slotIs(PowerUpTypes::HeadStart));
        EXPECT_FLOAT_EQ(manager().activeSpecialPowerUpData.duration, 5);
        if (c.pauseAt >= 0) {
            run(c.pauseAt);
            h->game->_gamePaused = true;
            run(c.pauseFor);
            h->game->_gamePaused = false;
        }
        const float back = until([this] { return !h->generator->_SpawnEmptyPlatform; });
        const float endAt =
            until([this] { return manager().activeSpecialPowerUp == SpecialPowerUpTypes::None; });
        const float paused = c.pauseAt >= 0 ? c.pauseFor : 0;
        EXPECT_NEAR(back - start, 3.6f + paused, Tolerance);
        EXPECT_NEAR(endAt - start, 5 + paused, Tolerance);
        EXPECT_TRUE(slotIs(PowerUpTypes::None));
    }
}

// A festival flight under a special power-up keeps its own timer, and a pause leaves it what it had.
TEST_F(PowerUps, FestivalFlightUnderASpecialResumesWithItsRemainder) {
    // Game time well past zero, so a start time left unrecorded would show.
    run(20);
    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HoverBoard);
    const float start = now();
    pick(PowerUpTypes::Dovuv);
    ASSERT_TRUE(slotIs(PowerUpTypes::Dovuv));
    run(3);
    pause(true);
    EXPECT_NEAR(manager().activePowerUpData.duration, 7, Tolerance);
    run(2);
    pause(false);
    const float landed = until([this] { return !h->hero->ActivateWings; });
    EXPECT_NEAR(landed - start, 12, Tolerance);
}

TEST_F(PowerUps, ImmediateEndsAndReset) {
    // StopPowerUps: no blink-out, no boss change, the collider back upright.
    pick(PowerUpTypes::HeadStart);
    EXPECT_EQ(h->hero->capsuleCollider->direction(), 2);
    EXPECT_EQ(manager().activePowerUpData_distance, h->data->GetHeadStartPowerupDistance());
    enemy->activeState(AIStates::Battle);
    manager().StopPowerUps();
    EXPECT_TRUE(slotIs(PowerUpTypes::None));
    EXPECT_FALSE(blinking());
    EXPECT_EQ(enemy->activeState(), AIStates::Battle);
    EXPECT_EQ(h->hero->capsuleCollider->direction(), 1);
    manager().StopPowerUps();

    // reset at a new run ends both slots and their timers.
    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::MegaHeadStart);
    manager().reset();
    EXPECT_EQ(manager().activeSpecialPowerUp, SpecialPowerUpTypes::None);
    EXPECT_TRUE(slotIs(PowerUpTypes::None));
    EXPECT_FALSE(h->powerUps->isRoutineRunning("RunSpecialPowerUp"));

    // deactivatePowerUpHeadStart: at once, without the blink.
    pick(PowerUpTypes::MegaHeadStart);
    manager().deactivatePowerUpHeadStart();
    EXPECT_TRUE(slotIs(PowerUpTypes::None));
    EXPECT_FALSE(blinking());
    EXPECT_EQ(h->hero->capsuleCollider->direction(), 1);
    run(12);
    EXPECT_TRUE(slotIs(PowerUpTypes::None));

    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::None);
    EXPECT_EQ(manager().activeSpecialPowerUp, SpecialPowerUpTypes::None);
}

TEST(PowerUpData, AccessorsAndUpperCaseName) {
    PowerUpData item;
    EXPECT_EQ(item.getProductName(), "");
    EXPECT_EQ(item.getCurrentStatus(), 0);
    item.setProductName("Head Start");
    item.setGoal(750);
    item.setCurrentStatus(3);
    item.setDrop(0.5f);
    EXPECT_EQ(item.getProductName(), "HEAD START");
    EXPECT_EQ(item.getGoal(), 750);
    EXPECT_EQ(item.getCurrentStatus(), 3);
    EXPECT_FLOAT_EQ(item.getDrop(), 0.5f);
}
