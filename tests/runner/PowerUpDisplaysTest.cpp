// The power-ups' displays on the fixed-step runtime: the hover-board gauge that times a ride, the
// top-left icon and ring through pauses and replacements, the consumable buttons around a flight, the
// festival bar's level, the boss reward, the boss's finishing sequence and the special models'
// visuals on the hero.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIMotor.h"
#include "runner/Boss/EnemyVFXManager.h"
#include "runner/HeroTestSupport.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/UpgradeData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteObjects/PortalObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using engine::GameObject;
using herotest::Frame;

namespace {

// Checks the power-up displays against a clock that keeps running through pauses, so time spent
// paused is added to each expected end. The fixture builds a small panel and display by hand
// around the shipped hero, then overwrites the shipped durations and stock with known values.
// Tests start a power-up through the game, the power-up manager or a button press, step frames
// with run() or until(), and compare the display with what the manager and hero report. Loops that
// need a clean world call fresh(), which replaces the runtime and refills the fixture's pointers,
// so settings have to be made after it.
constexpr float Tolerance = 2.5f * static_cast<float>(Frame);
constexpr float RideSeconds = 6;
constexpr float RefillSeconds = 4;

GameObject& child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    o.setActive(active);
    return o;
}

// Holds raw pointers into the scene owned by h. SetUp fills them all again, which is what lets
// fresh() run it a second time within one test.
struct Displays : ::testing::Test {
    void SetUp() override {
        h = herotest::Hero::Shipped();
        upgrades = &GameObject::create("UpgradeData").addComponent<UpgradeData>();
        {
            // The batch ends with this scope, after specialPowerUpData is assigned, so the manager
            // has its catalogue by then.
            engine::Runtime::WakeBatch batch(*h->rt);
            specials = &GameObject::create("SpecialPowerUpManager").addComponent<SpecialPowerUpManager>();
            specials->specialPowerUpData = std::make_shared<SpecialPowerUpData>();
        }
        h->game->enemy = &GameObject::create("Boss").addComponent<AIBrain>();
        h->game->movingPigeon = &GameObject::create("Pigeon");
        // The panels are built and given one frame before the run starts, so they are in the scene
        // when the start of the run reaches them.
        buildPanel();
        buildDisplay();
        h->frames(1);
        h->startRun();
        h->settle();
        // The five durations differ, so a display that reads the wrong row shows a wrong time. The
        // tests below rely on 8 s for the magnet, 10 s for the shield and 7 s for the jet pack.
        const int seconds[] = {8, 9, 10, 6, 7};
        for (int row = 0; row < 5; ++row) {
            upgrades->upgradeDataItem.at(row).currentUpgradeLevel = 0;
            upgrades->upgradeDataItem.at(row).duration.at(0) = seconds[row];
        }
        SpecialPowerUpSaveData& catalogue = specials->specialPowerUpData->data;
        catalogue.hoverBoardRefillDuration = RefillSeconds;
        // All boards get the same plain ride, so the choice of board does not affect the timing. A
        // test that wants a linked power-up or another length changes board 0 afterwards.
        for (SpecialPowerUps& board : catalogue.hoverBoards) {
            board.linkedPowerUp = PowerUpTypes::None;
            board.upgradeDuration = {RideSeconds};
            board.currentLevel = 0;
        }
        catalogue.headStarts.at(0).upgradeDuration = {5};
        catalogue.headStarts.at(0).currentLevel = 0;
        specials->activeHoverBoard(0);
        specials->activeHeadStart(0);
        stock(1, 1, 1, 1, 2);
        ASSERT_TRUE(InGameRightPanel::instance);
        ASSERT_TRUE(TopLeftPanel::instance);
    }

    // Wires the buttons through pointers to members, so one loop fills both handles of each row.
    // The buttons start hidden; enablePowerUps is what shows those in stock.
    void buildPanel() {
        GameObject& root = GameObject::create("InGameRight");
        panel = &root.addComponent<InGameRightPanel>();
        const struct {
            const char* name;
            engine::Handle<GameObject> InGameRightPanel::*button;
            engine::Handle<engine::ui::Label> InGameRightPanel::*count;
        } rows[] = {
            {"Shield", &InGameRightPanel::shieldbtn, &InGameRightPanel::shieldcount},
            {"Magnet", &InGameRightPanel::magnetbtn, &InGameRightPanel::magnetcount},
            {"SpeedBoost", &InGameRightPanel::speedboostbtn, &InGameRightPanel::speedboostcount},
            {"DoubleCoin", &InGameRightPanel::doublecoinbtn, &InGameRightPanel::doublecoincount},
            {"HoverBoard", &InGameRightPanel::hoverBoardButton, &InGameRightPanel::hoverBoardCount},
        };
        for (const auto& row : rows) {
            GameObject& button = child(root, row.name, false);
            button.addComponent<engine::ui::Button>();
            // The hover board's button goes without the click receiver that the other four carry.
            if (std::string(row.name) != "HoverBoard") button.addComponent<GUIClickEventReceiver>();
            panel->*row.button = &button;
            panel->*row.count = &child(button, "Count").addComponent<engine::ui::Label>();
        }
        fill = &child(*panel->hoverBoardButton, "Fill").addComponent<engine::ui::Sprite>();
        panel->HoverBoard_FillTex = fill;
    }

    void buildDisplay() {
        GameObject& root = GameObject::create("InGameLeft");
        display = &root.addComponent<TopLeftPanel>();
        GameObject& timer = child(root, "Timer", false);
        display->Timer_object = &timer;
        GameObject& icon = child(timer, "Icon");
        icon.addComponent<engine::ui::Sprite>();
        display->powerup_icon = &icon;
        GameObject& bar = child(timer, "Bar");
        ring = &bar.addComponent<engine::ui::Sprite>();
        display->Timer_bar = &bar;
        GameObject& multiplier = child(root, "Multiplier");
        multiplier.addComponent<engine::ui::Label>();
        display->Multiplier = &multiplier;
        display->rewardLabel = &child(root, "Reward").addComponent<engine::ui::Label>();
        GameObject& holder = child(root, "FestivalBar", false);
        display->fillHolder = &holder;
        festFill = &child(holder, "Fill").addComponent<engine::ui::Sprite>();
        display->festFillBar = festFill;
        GameObject& attackBar = child(root, "SpecialAttack", false);
        display->rurarFillBar = &attackBar.addComponent<engine::ui::ProgressBar>();
        display->collectionLabel = &child(holder, "Count").addComponent<engine::ui::Label>();
        // These ranges fix the festival bar's arithmetic: a level f gives a height of 200 f and a
        // y of -100 + 100 f. At 3 of 10 that is a height of 60 at y -70.
        display->fillMin = 0;
        display->fillMax = 200;
        display->minHeight = -100;
        display->maxHeight = 0;
    }

    void fresh() {
        // The old runtime is destroyed before SetUp builds the next, so two worlds never overlap.
        // Pointers and references taken earlier in the test are stale from here on.
        h.reset();
        SetUp();
    }

    // Sets absolute counts through calls that take a change: going from 2 boards to 1 passes -1.
    // The starting stock therefore does not matter.
    void stock(int shields, int magnets, int boosts, int doublers, int boards) {
        DataManager& d = *h->data;
        d.UpdateShieldCount(shields - d.GetShieldCount());
        d.UpdateMagnetCount(magnets - d.GetMagnetCount());
        d.UpdateSpeedBoostCount(boosts - d.GetSpeedBoostCount());
        d.UpdateCoinDoublerCount(doublers - d.GetCoinDoublerCount());
        d.UpdateHoverBoardCount(boards - d.GetHoverBoardCount());
    }

    PowerUpManager& manager() { return *h->powerUps; }
    // Timelines are read on the unscaled clock: a pause stops game time, and a deadline that a pause
    // moved would show as a shift of the whole timeline.
    float now() const { return engine::Time::unscaledTime(); }
    void pick(PowerUpTypes type) { h->game->activatePowerUp(type, true); }
    void pause(bool paused) {
        // The flag is set before the event goes out, so a listener that looks at it sees the new
        // state.
        h->game->_gamePaused = paused;
        h->game->onPauseGame.Invoke(paused);
        EXPECT_EQ(engine::Time::timeScale(), paused ? 0 : 1) << "a real pause";
    }
    // Steps frames until the condition holds and returns the time it was first seen, or -1 once
    // limit seconds have gone by. The condition is tested before the first step, so one that
    // already holds costs no frame, and once more after the last step.
    float until(const std::function<bool()>& condition, float limit = 30) {
        const float end = now() + limit;
        while (now() < end) {
            if (condition()) return now();
            h->frames(1);
        }
        return condition() ? now() : -1;
    }
    void run(float seconds) {
        // The condition never holds, so this steps for the whole time and the -1 is dropped.
        until([] { return false; }, seconds);
    }
    // now() moves on by the length of the pause, so a caller that times something across it has to
    // add these seconds.
    void pausedFor(float seconds) {
        pause(true);
        run(seconds);
        pause(false);
    }
    bool riding() const { return h->powerUps->activeSpecialPowerUp == SpecialPowerUpTypes::HoverBoard; }
    GameObject& boardButton() { return *panel->hoverBoardButton; }
    bool pressable() { return boardButton().getComponent<engine::ui::Button>()->pressable(); }
    // Reads the button's own active flag; a hidden parent does not make this false.
    bool shown(engine::Handle<GameObject> InGameRightPanel::*button) {
        return (panel->*button)->activeSelf();
    }
    std::string iconName() { return display->powerup_icon->getComponent<engine::ui::Sprite>()->spriteName(); }
    bool magnetOn() const { return h->game->isCoinMagnetActivated; }

    std::unique_ptr<herotest::Hero> h;
    UpgradeData* upgrades = nullptr;
    SpecialPowerUpManager* specials = nullptr;
    InGameRightPanel* panel = nullptr;
    TopLeftPanel* display = nullptr;
    engine::ui::Sprite* fill = nullptr;
    engine::ui::Sprite* ring = nullptr;
    engine::ui::Sprite* festFill = nullptr;
};

} // namespace

// The gauge is what ends a ride: it counts unpaused frames only, then refills before the board may
// be spent again; the last board in stock leaves the button hidden instead.
TEST_F(Displays, TheGaugeTimesARideAndItsRefill) {
    struct Case {
        const char* name;
        int boards;
        bool refills;
    } cases[] = {{"boards left", 2, true}, {"the last board", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // No magnets are in stock, so the test also sees a button that stays hidden when
        // enablePowerUps shows the others.
        stock(1, 0, 1, 0, c.boards);
        panel->enablePowerUps();
        ASSERT_TRUE(boardButton().activeSelf());
        EXPECT_EQ(panel->hoverBoardCount->text(), std::to_string(c.boards));
        EXPECT_FALSE(shown(&InGameRightPanel::magnetbtn)) << "none in stock";

        const float start = now();
        ASSERT_EQ(engine::ui::press(boardButton()), engine::ui::PressResult::Pressed);
        EXPECT_EQ(h->data->GetHoverBoardCount(), c.boards - 1);
        EXPECT_EQ(panel->hoverBoardCount->text(), std::to_string(c.boards - 1));
        EXPECT_TRUE(riding());
        EXPECT_TRUE(h->hero->IsHoverboardActive);
        EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn));
        EXPECT_TRUE(boardButton().activeSelf()) << "the button stays through the ride";
        EXPECT_FALSE(pressable());

        run(2);
        // depletionTimer is the share of the ride already spent, here 2 / 6 = 0.33. It reaches 1
        // at the end of the ride and goes back to 0 over the refill.
        EXPECT_NEAR(panel->depletionTimer, 2 / RideSeconds, 0.02f);
        const float before = panel->depletionTimer;
        pausedFor(3);
        EXPECT_FLOAT_EQ(panel->depletionTimer, before) << "paused frames spend nothing";
        EXPECT_NEAR(fill->fillAmount(), before, 0.001f);

        const float endAt = until([this] { return !riding(); });
        // 6 s of riding and 3 s of pause make 9 s. The tolerance of 2.5 frames, about 0.042 s,
        // leaves room for the frame in which the end is noticed.
        EXPECT_NEAR(endAt - start, RideSeconds + 3, Tolerance);
        EXPECT_FALSE(h->hero->IsHoverboardActive);
        EXPECT_TRUE(manager().activePowerUp == PowerUpTypes::None);
        EXPECT_TRUE(shown(&InGameRightPanel::shieldbtn)) << "the buttons come back with the ride's end";
        h->frames(2);
        if (!c.refills) {
            EXPECT_FALSE(boardButton().activeSelf());
            continue;
        }
        EXPECT_TRUE(boardButton().activeSelf());
        EXPECT_FALSE(pressable()) << "refilling";
        EXPECT_EQ(engine::ui::press(boardButton()), engine::ui::PressResult::NotPressable);
        // The refill starts from a full bar: two frames of a 4 s refill take off less than 0.01.
        EXPECT_GT(fill->fillAmount(), 0.9f);
        const float refilled = until([this] { return pressable(); });
        EXPECT_NEAR(refilled - endAt, RefillSeconds, Tolerance);
        EXPECT_FLOAT_EQ(panel->depletionTimer, 0);
        EXPECT_FLOAT_EQ(panel->refillTimer, 0);
        // This press spends the second board and proves that both timers were cleared, since a
        // leftover value would keep the button shut or shorten the ride.
        EXPECT_EQ(engine::ui::press(boardButton()), engine::ui::PressResult::Pressed) << "a second ride";
        EXPECT_TRUE(riding());
    }
}

// A board put away before the gauge is spent (an obstacle it absorbed) ends the ride at once; a
// board's linked power-up rides along and ends with it; a model of no length ends its ride at once
// rather than dividing by its duration.
TEST_F(Displays, ARideEndsEarlyOrWithItsLinkedPowerUp) {
    struct Case {
        const char* name;
        PowerUpTypes linked;
        float endEarlyAt; // < 0: the gauge runs out
        float seconds;
    } cases[] = {{"put away after 1 s", PowerUpTypes::None, 1, RideSeconds},
                 {"with a magnet", PowerUpTypes::CoinMagnet, -1, RideSeconds},
                 {"of no length", PowerUpTypes::None, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Has to follow fresh(), because SetUp gives each board no linked power-up and a ride of 6
        // s.
        specials->specialPowerUpData->data.hoverBoards.at(0).linkedPowerUp = c.linked;
        specials->specialPowerUpData->data.hoverBoards.at(0).upgradeDuration = {c.seconds};
        panel->enablePowerUps();
        const float start = now();
        panel->ActivateHoverBoard();
        EXPECT_EQ(magnetOn(), c.linked == PowerUpTypes::CoinMagnet);
        if (c.endEarlyAt >= 0) {
            run(c.endEarlyAt);
            manager().DeactivateSpecialPowerUp();
            // Only 1 s of the 6 was used, so the gauge jumps from about 0.17 to 1. The refill then
            // starts from a fully spent gauge, as after a whole ride.
            EXPECT_FLOAT_EQ(panel->depletionTimer, 1) << "putting the board away spends the gauge";
            h->frames(2);
            EXPECT_FALSE(riding());
            EXPECT_GT(panel->refillTimer, 0) << "refilling at once";
            continue;
        }
        const float endAt = until([this] { return !riding(); });
        // For the ride of no length this asks for an end within 2.5 frames of the press.
        EXPECT_NEAR(endAt - start, c.seconds, Tolerance);
        EXPECT_FALSE(magnetOn());
        EXPECT_TRUE(manager().activePowerUp == PowerUpTypes::None);
    }
    // A press during a head start does nothing.
    fresh();
    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart);
    panel->ActivateHoverBoard();
    // Still the stock of 2 from SetUp: the refused press must not cost a board.
    EXPECT_EQ(h->data->GetHoverBoardCount(), 2);
    EXPECT_EQ(manager().activeSpecialPowerUp, SpecialPowerUpTypes::HeadStart);
}

// The gauge stops with the panel's object and, shown again during the ride, goes on from where it was.
TEST_F(Displays, AGaugeHiddenMidRideGoesOnWhereItWas) {
    panel->enablePowerUps();
    const float start = now();
    panel->ActivateHoverBoard();
    run(2);
    // Hiding the object stops the routine that counts the ride, and with it the only thing that
    // would end the ride. The 3 s hidden are therefore added to the expected end, as a pause would
    // be.
    panel->gameObject().setActive(false);
    EXPECT_FALSE(panel->isRoutineRunning("HoverBoardFillUpdate"));
    run(3);
    EXPECT_TRUE(riding()) << "nothing else ends a ride";
    panel->gameObject().setActive(true);
    const float endAt = until([this] { return !riding(); });
    EXPECT_NEAR(endAt - start, RideSeconds + 3, Tolerance);

    // Forced off (the store, a portal): the gauge stops and the button is pressable again, hidden.
    fresh();
    panel->enablePowerUps();
    panel->ActivateHoverBoard();
    run(1);
    panel->ForceDisableHoverBoard();
    EXPECT_FALSE(boardButton().activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    // Shown by hand only to ask whether it can be pressed. Without the reset in
    // ForceDisableHoverBoard it would come back still locked by the broken-off ride.
    boardButton().setActive(true);
    EXPECT_TRUE(pressable());
}

// The top-left icon follows the slot: its ring empties over the duration and not while paused, a
// replacement restarts it, the end clears it; a power-up under a special one changes no icon.
TEST_F(Displays, TheIconAcrossPausesAndReplacements) {
    stock(1, 1, 1, 1, 0);
    panel->enablePowerUps();
    pick(PowerUpTypes::Invincibility);
    EXPECT_EQ(iconName(), "shop_shield");
    EXPECT_TRUE(display->ispowerupActive);
    EXPECT_FLOAT_EQ(display->ActivePowerup_duration, 10);
    EXPECT_TRUE(display->Timer_object->activeSelf());
    EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn)) << "a power-up hides the buttons";
    // Half of the shield's 10 s, so the ring stands at 0.5, and it must still do so after the
    // pause.
    run(5);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.01f);
    pausedFor(3);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.01f);

    // Picked with 5 s of the shield left. The ring has to take the magnet's 8 s from full and not
    // carry on from one half.
    pick(PowerUpTypes::CoinMagnet);
    EXPECT_EQ(iconName(), "shop_coinmagnet");
    EXPECT_FLOAT_EQ(display->ActivePowerup_duration, 8);
    h->frames(1);
    EXPECT_GT(ring->fillAmount(), 0.99f) << "the ring starts over";
    until([this] { return manager().activePowerUp == PowerUpTypes::None; });
    EXPECT_FALSE(display->ispowerupActive);
    EXPECT_TRUE(shown(&InGameRightPanel::magnetbtn)) << "the magnet's end brings the buttons back";
    // The flag clears together with the slot, but the timer object is hidden by the display's next
    // frame.
    h->frames(1);
    EXPECT_FALSE(display->Timer_object->activeSelf());

    manager().ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart);
    EXPECT_EQ(iconName(), "Headstart");
    EXPECT_FLOAT_EQ(display->ActivePowerup_duration, 5);
    // The doubler runs beneath the head start, so the icon and the 5 s shown stay those of the
    // special power-up.
    pick(PowerUpTypes::DoubleCoin);
    EXPECT_EQ(iconName(), "Headstart");
    EXPECT_FLOAT_EQ(display->ActivePowerup_duration, 5);
    until([this] { return manager().activeSpecialPowerUp == SpecialPowerUpTypes::None; });
    EXPECT_FALSE(display->ispowerupActive);

    pick(PowerUpTypes::SpeedIncrease);
    // Unlike a power-up running out, stopping them all leaves the buttons hidden. They are brought
    // back below to show that this also holds with an empty slot.
    manager().StopPowerUps();
    EXPECT_FALSE(display->ispowerupActive);
    EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn));
    panel->enablePowerUps();
    manager().StopPowerUps();
    EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn)) << "even with nothing in the slot";
}

// The jet pack hides the buttons for the flight; its icon goes when the closing blink starts and the
// buttons come back when it ends.
TEST_F(Displays, TheButtonsAroundAJetPackFlight) {
    panel->enablePowerUps();
    const float start = now();
    pick(PowerUpTypes::JetPack);
    EXPECT_EQ(iconName(), "Shop_Jepack");
    EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn));
    const float cleared = until([this] { return !display->ispowerupActive; });
    // The jet pack's own 7 s come from SetUp. The icon goes 2.5 s after that, at 9.5 s, and the
    // buttons return 2 s later, at 11.5 s.
    EXPECT_NEAR(cleared - start, 7 + 2.5f, Tolerance);
    EXPECT_FALSE(shown(&InGameRightPanel::shieldbtn));
    const float back = until([this] { return shown(&InGameRightPanel::shieldbtn); });
    EXPECT_NEAR(back - start, 7 + 2.5f + 2, Tolerance);
    EXPECT_TRUE(manager().activePowerUp == PowerUpTypes::None);
}

TEST(TopLeftPanelValues, TheMultiplierShown) {
    struct Case {
        float scoreMult;
        int level;
        const char* shown;
    } cases[] = {{2, 40, "60"}, {1, 40, "30"}, {1, 3, "4"}, {2.5f, 2, "7.5"}, {-1, 3, "0"}, {2, 9, "20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(TopLeftPanel::MultiplierText(TopLeftPanel::MultiplierValue(c.scoreMult, c.level)), c.shown);
    }
}

// A festival flight's landing sets the bar at the saved count's level at once and shows it; a
// collection target of 0 leaves the bar empty.
TEST_F(Displays, TheFestivalBarAfterALanding) {
    struct Case {
        Festival festival;
        int target;
        int count;
        int height;
        float y;
    } cases[] = {
        {Festival::Santa, 10, 13, 60, -70},
        {Festival::Diwali, 4, 6, 100, -50},
        {Festival::Santa, 0, 5, 0, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        fresh();
        FestivalSaveData& config = h->game->festivalsConfig.data;
        config.dovuvData.collectionTarget = c.target;
        config.modakData.collectionTarget = c.target;
        h->game->activeFestival = c.festival;
        h->game->maktiCollected(c.count);
        h->game->modakCollected(c.count);
        // Switched off and on again once the festival, target and counts are set, so the display
        // starts up with them.
        display->gameObject().setActive(false);
        display->gameObject().setActive(true);
        pick(PowerUpTypes::Dovuv);
        EXPECT_EQ(iconName(), "4xCoin");
        until([this] { return !h->hero->ActivateWings; });
        EXPECT_TRUE(display->fillHolder->activeSelf());
        EXPECT_EQ(festFill->height(), c.height);
        EXPECT_FLOAT_EQ(festFill->transform().localPosition().y, c.y);
    }
}

// The finishing attack's end shows the reward at once and pays it into the run 2 s later.
TEST_F(Displays, TheBossRewardIsPaidTwoSecondsLater) {
    const int reward = LevelDesignHelper::instance->levelDesign.rezudazaCanvasData.reward;
    const int coins = h->data->levelCoins;
    h->hero->AttackEnd();
    EXPECT_EQ(display->rewardLabel->text(), "+" + std::to_string(reward));
    // The checks at 1.9 s and 2.1 s close in on the 2 s delay from both sides; the label changes
    // at once but the coins must not.
    run(1.9f);
    EXPECT_EQ(h->data->levelCoins, coins);
    run(0.2f);
    EXPECT_EQ(h->data->levelCoins, coins + reward);
}

// Closing in for the hit, thrown to the dead point with the levitation off, carried back while
// defeated (not while paused), up again with full health at the visible point, then falling back to
// the near point.
TEST_F(Displays, TheBossFinishingSequence) {
    GameObject& object = GameObject::create("FightingBoss");
    AIMotor& motor = object.addComponent<AIMotor>();
    EnemyVFXManager& effects = object.addComponent<EnemyVFXManager>();
    GameObject& levitation = child(object, "Levitation");
    GameObject& revive = child(object, "Revive", false);
    GameObject& attachment = child(object, "Attachment");
    effects.leviationEffect = &levitation;
    effects.reviveEffect = &revive;
    effects.bossfightAttachments = {&attachment};
    // The brain is added last, when the motor, the effects and the objects they point to are
    // already in place.
    AIBrain& boss = object.addComponent<AIBrain>();
    h->game->enemy = &boss;
    object.transform().setPosition({0, 0, motor.battlePoint});
    // Given a size other than 1 so that the return to normal scale at the dead point can be seen.
    object.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    const auto z = [&object] { return object.transform().position().z; };

    h->hero->StartAttack();
    EXPECT_EQ(boss.activeState(), AIStates::PreRurarHit);
    // An exact comparison: the boss has to land on the point itself, not merely come near it. A
    // boss that never does gives -1 after 5 s.
    EXPECT_NE(until([&] { return z() == motor.rurarPoint; }, 5), -1);
    run(0.5f);
    EXPECT_FLOAT_EQ(z(), motor.rurarPoint) << "held at the point";

    h->game->bDisableControlsAfterCollision = true;
    h->hero->ExecuteAttack();
    EXPECT_EQ(boss.activeState(), AIStates::FlyAway);
    EXPECT_FALSE(levitation.activeSelf());
    EXPECT_FALSE(h->game->bDisableControlsAfterCollision);
    run(0.5f);
    const float thrown = z();
    EXPECT_GT(thrown, motor.rurarPoint);
    pause(true);
    run(1);
    EXPECT_FLOAT_EQ(z(), thrown) << "a paused boss stays where it is";
    pause(false);

    // Health is taken away while the boss is in the air, which sends him to Dead at the end of the
    // throw. Standing up again has to restore it.
    boss.currentHealth = 0;
    EXPECT_NE(until([&] { return boss.activeState() == AIStates::Dead; }, 10), -1);
    EXPECT_FLOAT_EQ(z(), motor.deadPoint);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1);
    EXPECT_FALSE(attachment.activeSelf());
    EXPECT_NE(until([&] { return boss.activeState() == AIStates::Stand; }, 20), -1);
    EXPECT_FLOAT_EQ(z(), motor.visiblePoint);
    EXPECT_FLOAT_EQ(boss.currentHealth, boss.health);
    EXPECT_TRUE(revive.activeSelf());
    EXPECT_NE(until([&] { return z() == motor.nearPoint; }, 20), -1);
    // The extra half second shows that he stops at the near point instead of passing through it.
    run(0.5f);
    EXPECT_FLOAT_EQ(z(), motor.nearPoint);
    EXPECT_EQ(boss.activeState(), AIStates::Stand);
}

// The special-attack bar climbs at one unit of the boss's health per second, holds still under a
// pause, and launches the finishing attack once when it is full.
TEST_F(Displays, TheSpecialAttackBarFillsToTheHealthLost) {
    AIBrain& boss = *h->game->enemy;
    engine::ui::ProgressBar& bar = *display->rurarFillBar;
    // With a health of 10, one unit per second moves the bar by a tenth each second, which gives
    // the times below.
    boss.health = 10;
    boss.currentHealth = 10;
    h->game->isBossFightActive = false;
    display->UpdateRurarFill();
    EXPECT_FALSE(bar.gameObject().activeSelf()) << "no bar outside a fight";

    h->game->isBossFightActive = true;
    boss.currentHealth = 5;
    display->UpdateRurarFill();
    EXPECT_TRUE(bar.gameObject().activeSelf());
    // Half of the health is lost, (10 - 5) / 10. After 2 s the bar is at 0.2 of the way there, and
    // it needs 5 s in all to reach it.
    EXPECT_FLOAT_EQ(display->rurarFillTarget, 0.5f);
    run(2);
    EXPECT_NEAR(bar.value(), 0.2f, 0.02f);
    const float held = bar.value();
    pausedFor(3);
    EXPECT_FLOAT_EQ(bar.value(), held);
    run(4);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f) << "stops at the target";
    EXPECT_FALSE(display->isRurarAttackActive);

    boss.currentHealth = 0;
    const float start = now();
    // Starting from 0.5, the bar needs 5 more seconds. The launch hides it and sets the target
    // back to 0.
    display->UpdateRurarFill();
    const float full = until([&] { return display->isRurarAttackActive; }, 10);
    ASSERT_NE(full, -1);
    EXPECT_NEAR(full - start, 5, 0.1f) << "the second half at the same rate";
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(display->rurarFillTarget, 0);

    // The boss still has no health, so this call would start another fill if the attack under way
    // did not block it.
    display->UpdateRurarFill();
    run(1);
    EXPECT_FALSE(bar.gameObject().activeSelf()) << "ignored until the fight ends";
    EXPECT_FLOAT_EQ(display->rurarFillTarget, 0);
    h->hero->reset();
    EXPECT_FALSE(display->isRurarAttackActive) << "the next run's fights fill the bar again";
}

// The exit portal ends the finishing attack, so the next fight's bar fills again, and hides the bar.
// After a junction "passed" is measured along the road the hero runs, not along the world's z.
TEST_F(Displays, TheExitPortalEndsTheFinishingAttackOnAnyRoad) {
    const engine::Quaternion west = engine::Quaternion::angleAxis(-90, engine::Vector3::up());
    // Turns the road heading without moving the hero. Along a heading of -x, the offset (2, 0, 5)
    // measures -2, so the portal counts as passed, though its z is 5 ahead.
    h->hero->targetRotation = west;
    const engine::Vector3 hero = h->hero->transform().position();
    engine::GameObject& object = GameObject::create("Portal");
    // Two units behind the hero on a road heading west, yet ahead of it in world z.
    object.transform().setPosition(hero + engine::Vector3{2, 0, 5});
    object.addComponent<PortalObject>().portalType = StartNodeType::PortalExit;
    // The fight, the attack and the bar are switched on by hand so that one frame of the portal
    // can be seen to clear all three.
    h->game->isBossFightActive = true;
    display->isRurarAttackActive = true;
    display->rurarFillBar->gameObject().setActive(true);
    h->frames(1);
    EXPECT_FALSE(h->game->isBossFightActive);
    EXPECT_FALSE(display->isRurarAttackActive);
    EXPECT_FALSE(display->rurarFillBar->gameObject().activeSelf());
}

// A second fight in the same run fills again once the first has been cleared, and a boss with no
// health leaves the bar empty rather than dividing by it.
TEST_F(Displays, TheSpecialAttackBarInALaterFightAndWithoutHealth) {
    AIBrain& boss = *h->game->enemy;
    engine::ui::ProgressBar& bar = *display->rurarFillBar;
    h->game->isBossFightActive = true;
    // With a health of 4 the bar is full in 4 s, well inside the 10 s limit.
    boss.health = 4;
    boss.currentHealth = 0;
    display->UpdateRurarFill();
    ASSERT_NE(until([&] { return display->isRurarAttackActive; }, 10), -1);

    // Clears the state by hand between the fights. While isRurarAttackActive is set, a call to
    // UpdateRurarFill is ignored.
    display->isRurarAttackActive = false;
    bar.setValue(0);
    boss.currentHealth = 0;
    display->UpdateRurarFill();
    EXPECT_NE(until([&] { return display->isRurarAttackActive; }, 10), -1) << "the second fight ends too";

    display->isRurarAttackActive = false;
    bar.setValue(0);
    // The share lost would be 0 / 0 here. The bar must stay at 0 and, as it never fills, launch no
    // attack.
    boss.health = 0;
    display->UpdateRurarFill();
    run(1);
    EXPECT_FLOAT_EQ(bar.value(), 0);
    EXPECT_FALSE(display->isRurarAttackActive);
}

// The festival bar: each item moves it up one step; the item that completes a fill pays out at the
// end of the fill animation, which a pause holds back.
TEST_F(Displays, TheFestivalBarFillsAndPaysOut) {
    struct Case {
        Festival festival;
        bool pots;
    } cases[] = {{Festival::Diwali, false}, {Festival::Janmasthami, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.festival));
        fresh();
        FestivalSaveData& config = h->game->festivalsConfig.data;
        config.dovuvData.collectionTarget = 5;
        config.modakData.collectionTarget = 5;
        config.modakData.rewardAmount = 100;
        config.dovuvData.fillDuration = 1;
        config.modakData.fillDuration = 1;
        h->game->activeFestival = c.festival;
        // Takes the run's total, not the number just picked up, so the calls below go 3, 4, 5. The
        // festival decides which of the two counters drives the bar.
        const auto collect = [&](int count) {
            if (c.pots)
                h->game->maktiCollected(count);
            else
                h->game->modakCollected(count);
        };
        collect(3);
        display->gameObject().setActive(false);
        display->gameObject().setActive(true);
        display->fillHolder->setActive(true);
        run(1.2f);
        // 3 of 5 on a bar of 200 is 120, and one more item adds 40. The 1.2 s waited covers the 1
        // s fill animation.
        EXPECT_EQ(festFill->height(), 120);
        EXPECT_EQ(display->collectionLabel->text(), "3/5");

        collect(4);
        run(1.2f);
        EXPECT_EQ(festFill->height(), 160);
        EXPECT_EQ(display->collectionLabel->text(), "4/5");

        const int coins = h->data->levelCoins;
        collect(5);
        EXPECT_EQ(display->collectionLabel->text(), "5/5");
        // The two festivals pay differently: pots start the Dovuv flight at once, the other items
        // announce 100 coins that arrive when the fill ends.
        if (c.pots) {
            EXPECT_EQ(h->powerUps->activePowerUp, PowerUpTypes::Dovuv);
        } else {
            EXPECT_EQ(display->rewardLabel->text(), "+100");
        }
        // Twice the length of the fill, so a payout timed by a clock that ignores pauses would
        // show up here.
        pausedFor(2);
        EXPECT_EQ(h->data->levelCoins, coins) << "nothing paid while paused";
        run(1.2f);
        EXPECT_EQ(display->collectionLabel->text(), "0/5");
        EXPECT_EQ(festFill->height(), 0);
        if (c.pots) {
            // The flight begun by the pots has taken the bar's place, so it is hidden, and no
            // coins are checked for this festival.
            EXPECT_FALSE(display->fillHolder->activeSelf());
        } else {
            EXPECT_EQ(h->data->levelCoins, coins + 100);
        }
    }
}

// The label counts whole items, whatever the float steps of the bar make of them.
TEST_F(Displays, TheCollectionLabelShowsWholeItems) {
    FestivalSaveData& config = h->game->festivalsConfig.data;
    // Sevenths have no exact float value, so a label cut down from the bar's level could come out
    // one item short.
    config.modakData.collectionTarget = 7;
    h->game->activeFestival = Festival::Ganesha;
    display->gameObject().setActive(false);
    display->gameObject().setActive(true);
    for (int count : {1, 3, 5, 6}) {
        h->game->modakCollected(count);
        run(0.5f);
        EXPECT_EQ(display->collectionLabel->text(), std::to_string(count) + "/7");
    }
    // Marked with a text the display would not write itself, so any update by mistake would
    // replace it.
    h->game->activeFestival = Festival::IndependenceDay;
    display->collectionLabel->setText("x");
    h->game->modakCollected(2);
    run(0.5f);
    EXPECT_EQ(display->collectionLabel->text(), "x") << "a festival without items leaves the bar alone";
}

// Each hero we ship wears a visual for every special model the game sells, in the same order.
TEST(HeroSpecialVisuals, EachHeroHasOnePerModelOfTheCatalogue) {
    // Templates are instantiated into a live runtime, so it has to exist first. No game or run is
    // needed here.
    engine::Runtime rt(herotest::Hero::shippedData(1));
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) +
                                       "/data/MorvantaGamesData/game_variable_api_files/cdn_files/" +
                                       SpecialPowerUpData::FileName);
    ASSERT_TRUE(text);
    const auto shipped = nlohmann::json::parse(*text);
    auto templates = CharacterTemplates::Current();
    ASSERT_FALSE(templates->characters.empty());
    for (const auto& character : templates->characters) {
        SCOPED_TRACE(character->name());
        const PlayerController* hero = engine::instantiate(*character).getComponent<PlayerController>();
        const struct {
            const char* list;
            const std::vector<SpecialPowerUpsRefData>& refs;
        } kinds[] = {{"hoverBoards", hero->hoverBoardRefs},
                     {"headStarts", hero->headStartRefs},
                     {"megaHeadStarts", hero->megaHeadStartRefs}};
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.list);
            const auto& models = shipped.at(kind.list);
            // Stops before the loop below, which indexes the hero's list by the catalogue's
            // length.
            ASSERT_EQ(kind.refs.size(), models.size());
            for (size_t i = 0; i < models.size(); ++i) {
                // Compared position by position, because a selection is an index into the hero's
                // list; the same names in another order would show the wrong model.
                EXPECT_EQ(kind.refs[i].name, models[i].at("name").get<std::string>());
                EXPECT_TRUE(kind.refs[i].linkedGameObject);
                EXPECT_TRUE(kind.refs[i].linkedVFX);
            }
        }
    }
}

// A ride shows the selected board and its effect alone, and puts them away at its end.
TEST_F(Displays, ARideShowsTheSelectedBoard) {
    // The last of the three boards, so a hero that ignored the selection and showed the first
    // would fail.
    specials->activeHoverBoard(2);
    panel->ActivateHoverBoard();
    const auto& refs = h->hero->hoverBoardRefs;
    ASSERT_EQ(refs.size(), 3u);
    for (size_t i = 0; i < refs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(refs[i].linkedGameObject->activeSelf(), i == 2);
        EXPECT_EQ(refs[i].linkedVFX->activeSelf(), i == 2);
    }
    until([this] { return !riding(); });
    EXPECT_FALSE(refs[2].linkedGameObject->activeSelf());
    EXPECT_FALSE(refs[2].linkedVFX->activeSelf());
    // The object that holds the board is put away too, not just the selected model and its effect.
    EXPECT_FALSE(h->hero->_HoverBoard->activeSelf());
}
