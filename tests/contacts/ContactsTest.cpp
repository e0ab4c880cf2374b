// Contacts during a run on the fixed-step runtime, over the real save data, world, screens and a hero
// and pursuer from small templates: the obstacle decision, the revive offer and its countdown, the end
// of the run, pickups, letters, moving obstacles and portals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "progression/DailyChallengePanel.h"
#include "progression/MissionManager.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "support/BareTemplates.h"
#include "support/ShippedData.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/Collectible.h"
#include "world/InfiniteObjects/JumpCoinGroup.h"
#include "world/InfiniteObjects/MovingObstacleObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PortalObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/WorldScene.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using json = nlohmann::ordered_json;

void defineKinds() {
    CharacterTemplates::DefineKinds();
}

using testsupport::characterTemplate;
using testsupport::pursuerTemplate;

// Each test gets its own runtime and its own scene, since gtest builds a fresh fixture per test.
// Tests then act on game state directly and advance time by stepping the runtime, so what happens
// between two step() calls belongs to the same frame.
class ContactsTest : public ::testing::Test {
protected:
    ContactsTest() {
        // These two statics and the stored preference are not tied to the scene built below, so
        // they are put back to known values before any object is created.
        GameManager::m_freepowerupCount = 0;
        GUIManager::ispopupOn = false;
        engine::Prefs::setInt("tutorial", 0);
        defineKinds();
        GameObject& dataObject = GameObject::create("DataManager");
        data = &dataObject.addComponent<DataManager>();
        data->m_datahandler = DataTables::LoadDataHandler();
        dataObject.addComponent<CharacterManager>().characters = {characterTemplate("Hero")};
        GameObject::create("StaticData").addComponent<StaticData>().setTables(DataTables::LoadStaticData());
        game = &GameObject::create("GameManager").addComponent<GameManager>();
        game->prefabs = {pursuerTemplate()};
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<engine::AudioListener>();
        // AudioManager::SourceCount gives the number, so the camera keeps matching the manager if
        // that constant changes.
        for (int i = 0; i < AudioManager::SourceCount; ++i) camera.addComponent<engine::AudioSource>();
        camera.addComponent<CameraController>();
        auto& audio = GameObject::create("AudioManager").addComponent<AudioManager>();
        audio.backgroundMusic_Menu = engine::AudioClip::create("menu", 60);
        audio.backgroundMusic_InGame = engine::AudioClip::create("run", 90);
        audio.bossFightBG = engine::AudioClip::create("boss", 90);
        gui = InterfaceLayout::Load()->getComponent<GUIManager>();
        GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
        GameObject::create("InputController").addComponent<InputController>();
        GameObject::create("MissionManager").addComponent<MissionManager>();
        WorldScene::Build();
        // Ten frames of 0.1 s: one second for the new objects to come up before the test body gets
        // control.
        step(10);
    }

    // Every frame is 0.1 s, so the frame counts in the tests read as tenths of a second: step(29)
    // is 2.9 s.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // Brings the game into an active run and then pins the values the contact rules depend on. A
    // failed ASSERT here leaves this helper and not the calling test, because gtest's fatal
    // assertions return from the current function.
    void startRun() {
        game->restartGame(true);
        step(2);
        ASSERT_TRUE(game->gameActive);
        // Set after the restart, so the tests work with these numbers whatever the templates and
        // the restart put there. With 1 s of stumble and frames of 0.1 s, two contacts made
        // without a step between them fall into the same window.
        hero().stumbleDuration = 1;
        hero().maxCollisions = 0;
        pursuer().visibleDuration = 5;
        pursuer().ResetApproachTime();
        // Contacts are called directly below: the track's own obstacles stay out of the way.
        hero().blinkPlayer = false;
    }
    // These look the object up at each call instead of caching it. hero() and pursuer() go through
    // the GameManager's pointers, so both must be set by then; startRun() is the first to use
    // them.
    PlayerController& hero() { return *game->playerController; }
    ChaseController& pursuer() { return *game->chaseController; }
    PowerUpManager& powerUps() { return *PowerUpManager::instance; }

    // Builds an obstacle at a world position and leaves it in the scene, which keeps it; the
    // reference is for the test to poke at. No collider is added here, so tests call the contact
    // methods themselves or, as the whole-run test does, add a collider of their own.
    ObstacleObject& makeObstacle(const std::string& name, Vector3 position, ObstacleType type,
                                 Vector3 bounds = {1, 1, 1}) {
        GameObject& object = GameObject::create(name);
        object.setLayer(engine::LayerMask::nameToLayer("Obstacle"));
        object.transform().setPosition(position);
        auto& obstacle = object.addComponent<ObstacleObject>();
        obstacle.m_obstacletype = type;
        obstacle.stumbleBoundSize = bounds;
        return obstacle;
    }

    // Has to stay the first member: it is constructed before the constructor body creates any
    // object, and destroyed after the members below it. The three pointers refer to components of
    // scene objects and own nothing.
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
};

// ---- the contact decision --------------------------------------------------------------------------

enum class Outcome { Ignored, Stumble, PursuerUp, Crash };

// One row of the decision table. The rows are filled by position, so a new or reordered field
// means touching every row. Both offsets are added to the hero's position at the time of the
// contact, which keeps rows valid wherever the run has taken the hero.
struct ContactCase {
    const char* name;
    ObstacleType type;
    Vector3 obstacleOffset; // from the hero
    Vector3 contactOffset;  // from the hero
    bool jumping;
    PowerUpTypes powerUp;
    bool pursuerInView;
    Outcome expected;
};

class ContactDecisionTest : public ContactsTest, public ::testing::WithParamInterface<ContactCase> {};

// Sets up one row, makes a single direct call to obstacleCollision() and reads the outcome back
// from the state it leaves: a running revive coroutine, a stumbling hero, or a pursuer that has
// just come into view.
TEST_P(ContactDecisionTest, DecidesTheHit) {
    const ContactCase& c = GetParam();
    startRun();
    const Vector3 at = hero().transform().position();
    ObstacleObject& obstacle = makeObstacle("Barrier", at + c.obstacleOffset, c.type);
    hero().isJumping = c.jumping;
    powerUps().activePowerUp = c.powerUp;
    if (c.pursuerInView) pursuer().approach();
    // Read after approach(), so a row that starts with the pursuer in view can't be reported as
    // PursuerUp; it has to end as a crash, a stumble or an ignored contact.
    const bool inViewBefore = pursuer().isVisible();

    game->obstacleCollision(&obstacle, at + c.contactOffset);

    Outcome got = Outcome::Ignored;
    // The order of these checks matters. A stumble also brings the pursuer up, so isStumbling must
    // be asked before the pursuer's visibility, or a stumble with the pursuer out of view would
    // read as PursuerUp.
    if (game->reviveCoroutine.running())
        got = Outcome::Crash;
    else if (hero().isStumbling)
        got = Outcome::Stumble;
    else if (!inViewBefore && pursuer().isVisible())
        got = Outcome::PursuerUp;
    // Cast to int so that a failure prints plain numbers; the streamed name tells which row
    // failed.
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.expected)) << c.name;
    if (c.expected == Outcome::Crash) {
        EXPECT_FALSE(game->gameActive);
    }
    // A contact that counts in any way records the obstacle's name, even when it just brings the
    // pursuer up. For ignored contacts the name is left unchecked.
    if (c.expected != Outcome::Ignored) {
        EXPECT_EQ(game->obstacleName, "Barrier");
    }
}

// Offsets for the table, measured against the default bounds of size 1. With no centre offset, an
// obstacle at Ahead spans x from -0.5 to 0.5 around the hero's line, so x 0 is inside and the hit
// is head-on.
constexpr Vector3 Ahead{0, 0, 2};
// Here the obstacle spans x from 1.0 to 2.0, which leaves the hero and the contact at x 0 outside,
// so the hit counts as one from the side.
constexpr Vector3 Beside{1.5f, 0, 2};
constexpr Vector3 Here{0, 0, 0};
// Half a unit above the hero's position. In the table this height turns a contact with a
// JUMP_SLIDE obstacle into a stumble, while a MUST_AVOID one still crashes.
constexpr Vector3 High{0, 0.5f, 0};
constexpr Vector3 InsideZ{0, 0, 2};

// Neighbouring rows mostly differ in one field, so a failure points at one rule. The rows with a
// protecting power-up keep the pursuer in view, where a head-on hit crashes, so a lost protection
// shows as Crash instead of Ignored. The coin doubler row runs with the pursuer out of view, so
// there a hit that counts shows as PursuerUp.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactDecisionTest,
    ::testing::Values(ContactCase{"head-on, pursuer out of view", ObstacleType::MUST_AVOID, Ahead, Here,
                                  false, PowerUpTypes::None, false, Outcome::PursuerUp},
                      ContactCase{"head-on, pursuer in view", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::None, true, Outcome::Crash},
                      ContactCase{"side, not jumpable", ObstacleType::MUST_AVOID, Beside, Here, false,
                                  PowerUpTypes::None, true, Outcome::Stumble},
                      ContactCase{"side, jumpable, on the ground", ObstacleType::JUMP_ONLY, Beside, Here,
                                  false, PowerUpTypes::None, true, Outcome::Stumble},
                      ContactCase{"side, jumpable, jumping inside z", ObstacleType::JUMP_ONLY, Beside,
                                  InsideZ, true, PowerUpTypes::None, true, Outcome::Crash},
                      ContactCase{"side, jumpable, jumping outside z", ObstacleType::JUMP_ONLY, Beside, Here,
                                  true, PowerUpTypes::None, true, Outcome::Stumble},
                      ContactCase{"graze over a jumpable", ObstacleType::JUMP_SLIDE, Ahead, High, true,
                                  PowerUpTypes::None, true, Outcome::Stumble},
                      ContactCase{"high contact, not jumpable", ObstacleType::MUST_AVOID, Ahead, High, true,
                                  PowerUpTypes::None, true, Outcome::Crash},
                      ContactCase{"invincible", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::Invincibility, true, Outcome::Ignored},
                      ContactCase{"speed boost", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::SpeedIncrease, true, Outcome::Ignored},
                      ContactCase{"head start", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::HeadStart, true, Outcome::Ignored},
                      ContactCase{"mega head start", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::MegaHeadStart, true, Outcome::Ignored},
                      ContactCase{"revive grace", ObstacleType::MUST_AVOID, Ahead, Here, false,
                                  PowerUpTypes::Revive, true, Outcome::Ignored},
                      ContactCase{"coin magnet protects nothing", ObstacleType::MUST_AVOID, Ahead, Here,
                                  false, PowerUpTypes::CoinMagnet, true, Outcome::Crash},
                      ContactCase{"coin doubler protects nothing", ObstacleType::MUST_AVOID, Ahead, Here,
                                  false, PowerUpTypes::DoubleCoin, false, Outcome::PursuerUp}));

// The first side hit is a plain stumble. No frame is stepped before the second, so it lands inside
// the 1 s window and crashes, although the same kind of contact on its own would be another
// stumble.
TEST_F(ContactsTest, ASecondHitInTheStumbleWindowIsHardAndBumpsOnce) {
    startRun();
    const Vector3 at = hero().transform().position();
    ObstacleObject& side = makeObstacle("Side", at + Beside, ObstacleType::MUST_AVOID);
    game->obstacleCollision(&side, at);
    ASSERT_TRUE(hero().isStumbling);
    EXPECT_EQ(hero().getCurrentSlotPosition(), SlotPosition::Left) << "pushed away from the obstacle's side";
    EXPECT_TRUE(pursuer().isVisible()) << "a stumble brings the pursuer up";

    // Placed from the hero's position as it is now, so this contact comes from the side like the
    // first one and the stumble window is what makes the difference.
    ObstacleObject& again =
        makeObstacle("Again", hero().transform().position() + Beside, ObstacleType::MUST_AVOID);
    game->obstacleCollision(&again, hero().transform().position());
    EXPECT_TRUE(game->reviveCoroutine.running()) << "within the window every contact is hard";
    EXPECT_TRUE(game->pushed);
}

// Tries a contact before any run has started, then one under each protecting flag on its own.
TEST_F(ContactsTest, NothingCountsOutsideARunOrInGodModeOrWhileBlinking) {
    ObstacleObject& obstacle = makeObstacle("Barrier", {0, 0, 5}, ObstacleType::MUST_AVOID);
    game->obstacleCollision(&obstacle, {0, 0, 4});
    EXPECT_FALSE(game->reviveCoroutine.running());
    startRun();
    // Round 0 has god mode on and blinking off, round 1 the reverse, so neither flag can hide a
    // failure of the other.
    for (int which = 0; which < 2; ++which) {
        game->godMode = which == 0;
        hero().blinkPlayer = which == 1;
        // With the pursuer in view a head-on contact would crash, so a revive coroutine that isn't
        // running shows that the flag stopped the contact.
        pursuer().approach();
        game->obstacleCollision(&obstacle, hero().transform().position());
        EXPECT_FALSE(game->reviveCoroutine.running()) << which;
    }
}

// ---- the obstacle's own trigger ----------------------------------------------------------------------

TEST_F(ContactsTest, TheObstacleTriggerSettlesWhatTheWorldDecides) {
    // Goes through onTriggerEnter() instead of obstacleCollision(), so it covers the filters the
    // obstacle applies before the game decides. The harmless contacts come first and are checked
    // together; one that crashes follows.
    startRun();
    GameObject& heroObject = hero().gameObject();
    auto& heroCollider = heroObject.addComponent<engine::BoxCollider>();
    GameObject& magnetObject = GameObject::create("Magnet");
    magnetObject.setLayer(engine::LayerMask::nameToLayer("CoinMagnet"));
    auto& magnet = magnetObject.addComponent<engine::BoxCollider>();
    // Puts the game in the state where a head-on contact crashes. Otherwise a contact let through
    // by mistake could pass as the pursuer merely coming up.
    pursuer().approach();

    // Anything but the hero's own collider, NONE-typed obstacles and the ramp never hurt.
    makeObstacle("Ghost", {0, 0, 3}, ObstacleType::NONE).onTriggerEnter(heroCollider);
    // A type that hurts, met by a collider on the CoinMagnet layer: what is tested is who touches
    // the obstacle.
    makeObstacle("Barrier", {0, 0, 3}, ObstacleType::MUST_AVOID).onTriggerEnter(magnet);
    // The same hurting type with the hero's own collider, so it is the object's name that spares
    // the hero here. Renaming the piece would change the result.
    makeObstacle("TruckSlantedPlatform", {0, 0, 3}, ObstacleType::MUST_AVOID).onTriggerEnter(heroCollider);
    makeObstacle("17_Box", {0, 0, 3}, ObstacleType::JUMP_ONLY).onTriggerEnter(heroCollider);
    // Stays on for the rest of the test. It lets the hero pass SLIDE_ONLY and JUMP_SLIDE
    // obstacles, and the last contact shows that it does not help against JUMP_ONLY.
    hero().isSliding = true;
    makeObstacle("Low", {0, 0, 3}, ObstacleType::SLIDE_ONLY).onTriggerEnter(heroCollider);
    makeObstacle("LowHigh", {0, 0, 3}, ObstacleType::JUMP_SLIDE).onTriggerEnter(heroCollider);
    // One check is enough for all the calls above: no frame has been stepped, so a revive
    // coroutine started by any of them would still be running.
    EXPECT_FALSE(game->reviveCoroutine.running());
    EXPECT_TRUE(game->gameActive);

    // Sliding does not pass a jump-only obstacle.
    makeObstacle("High", {0, 0, 3}, ObstacleType::JUMP_ONLY).onTriggerEnter(heroCollider);
    // This also proves the setup: the same hero, collider and pursuer do produce a crash, so the
    // quiet results above come from the filters.
    EXPECT_TRUE(game->reviveCoroutine.running());
}

// The contact would be a crash in a normal run, as the pursuer is in view. With showTutorial set
// it starts the rewind instead and no revive is offered.
TEST_F(ContactsTest, InTheTutorialEveryContactRewinds) {
    startRun();
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    game->showTutorial = true;
    pursuer().approach();
    makeObstacle("Barrier", {0, 0, 3}, ObstacleType::MUST_AVOID).onTriggerEnter(heroCollider);
    EXPECT_TRUE(game->goBackinTutorial);
    EXPECT_FALSE(game->reviveCoroutine.running());
    // Four frames are 0.4 s, one frame beyond the rewind's 0.3 s, so the check does not hang on
    // rounding at the exact end.
    step(4);
    EXPECT_FALSE(game->goBackinTutorial) << "the rewind lasts 0.3 s";
}

// The limits are the object's position plus the bound's centre, with half the size to each side,
// in world coordinates. With size 0, x holds just 2 + 0.5 = 2.5 and z just 5 - 1 = 4. With size 2,
// x runs from 1.5 to 3.5 and z from 3 to 5, so 5.01 is out. The halves used here are exact in
// binary, which is why the edges can be tested for equality.
TEST_F(ContactsTest, BoundsAreInclusiveAndZeroSizedBoundsHoldOnePoint) {
    ObstacleObject& o = makeObstacle("B", {2, 0, 5}, ObstacleType::MUST_AVOID, {0, 0, 0});
    o.stumbleBoundCenter = {0.5f, 0, -1};
    EXPECT_TRUE(o.CheckXBound(2.5f));
    EXPECT_FALSE(o.CheckXBound(2.5001f));
    EXPECT_TRUE(o.CheckZBound(4));
    o.stumbleBoundSize = {2, 0, 2};
    EXPECT_TRUE(o.CheckXBound(1.5f));
    EXPECT_TRUE(o.CheckXBound(3.5f));
    EXPECT_FALSE(o.CheckZBound(5.01f));
}

// ---- the revive offer ------------------------------------------------------------------------------

TEST_F(ContactsTest, TheOfferOpensAfterItsDelayAndTimesOutIntoTheResult) {
    // Follows one offer from the end of the running to the result screen: the delay, the open
    // panel, the frozen time and the timeout.
    startRun();
    // Fixes the countdown at 3 s so that the frame counts below can be worked out.
    game->ReviveTimer = 3;
    game->gameOver(GameOverType::Pit, true, {}, true);
    EXPECT_FALSE(game->gameActive);
    EXPECT_FALSE(hero().bDeathAnimatPlaying) << "a pit has no death animation";
    // gameOver() stops the running at once, but the offer waits for its delay, so it must still be
    // closed in this same frame.
    EXPECT_FALSE(game->isReviveActive);
    step(10); // revivePanelDelay 1 s
    ASSERT_TRUE(game->isReviveActive);
    EXPECT_EQ(game->ReviveNeedCount, 1);
    ASSERT_NE(gui->revivePanel.get(), nullptr);
    EXPECT_TRUE(gui->revivePanel->activeSelf());

    // The countdown runs on game time: it stands still while time is frozen.
    engine::Time::setTimeScale(0);
    // Fifty frames would be 5 s at normal speed, more than the whole countdown, so an offer that
    // is still open shows that frozen time was not counted.
    step(50);
    EXPECT_TRUE(game->isReviveActive);
    engine::Time::setTimeScale(1);

    // 2.9 s of the 3 s have been counted here, so the offer must still be open. The two frames
    // after it bring the count to 3.1 s, past the limit with a frame to spare.
    step(29);
    EXPECT_TRUE(game->isReviveActive) << "not yet at 3 s";
    EXPECT_FALSE(game->IsRunOver());
    step(2);
    EXPECT_FALSE(game->isReviveActive);
    EXPECT_TRUE(game->IsRunOver());
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    EXPECT_FALSE(gui->revivePanel->activeSelf());
}

TEST_F(ContactsTest, ClearReviveTimerEndsTheRunOnTheNextFrame) {
    startRun();
    game->gameOver(GameOverType::Wall, true, {}, true);
    // 1.1 s, one frame more than the 1 s delay before the panel opens. Most of the offer tests
    // below wait this long.
    step(11);
    ASSERT_TRUE(game->isReviveActive);
    // Clearing the timer does not end the run by itself; the countdown has to run one more frame,
    // hence the single step before the check.
    game->ClearReviveTimer();
    step();
    EXPECT_TRUE(game->IsRunOver());
}

TEST_F(ContactsTest, AWatchedVideoHoldsTheCountdown) {
    startRun();
    game->gameOver(GameOverType::Wall, true, {}, true);
    step(11);
    // Set after the offer has opened. The flag then holds the countdown for the 6 s that follow,
    // so the offer does not expire while a video plays.
    game->m_watchingRetryVideo = true;
    step(60);
    EXPECT_TRUE(game->isReviveActive);
    EXPECT_FALSE(game->IsRunOver());
}

// Seven revives in one run, the third paid by video. The token price doubles from 1 to 8 and then
// stays at 10, and the video neither costs tokens nor raises the next price.
TEST_F(ContactsTest, TokenRevivesCostMoreEachTimeAndAVideoReviveIsFree) {
    startRun();
    // UpdateReviveCount() takes a change, not a total, so adding the difference brings the stock
    // to exactly 100. The six paid revives cost 1 + 2 + 4 + 8 + 10 + 10 = 35, so the tokens can't
    // run out.
    data->UpdateReviveCount(100 - data->GetReviveCount());
    const int expected[] = {1, 2, 4, 8, 10, 10};
    int spent = 0;
    for (int i = 0; i < 7; ++i) {
        game->gameOver(GameOverType::Wall, true, {}, true);
        step(11);
        ASSERT_TRUE(game->isReviveActive) << i;
        const bool byVideo = i == 2;
        if (!byVideo) {
            // Round 2 is the video and has no entry in the list, so later rounds look one place
            // back: round 3 reads index 2 and expects 4, round 6 reads index 5 and expects 10.
            const int price = expected[i < 2 ? i : i - 1];
            EXPECT_EQ(game->ReviveNeedCount, price) << i;
            spent += price;
        }
        ASSERT_TRUE(game->ActivateRevive(byVideo));
        step(2);
        EXPECT_TRUE(game->gameActive);
        EXPECT_FALSE(game->isReviveActive);
        // Checked in the video round too, where spent has not grown, which is what shows that a
        // video revive is free.
        EXPECT_EQ(data->GetReviveCount(), 100 - spent) << i;
        // Clears whatever power-up the revive left active, so that the next round starts without
        // one.
        powerUps().deactivatePowerUp();
    }
}

// Asks for a revive at three wrong moments: with no offer, during the delay and after the run is
// over. Each time the answer must be false, with no effect on the run or the tokens.
TEST_F(ContactsTest, AReviveIsGrantedOnlyWhileTheOfferIsOpen) {
    startRun();
    data->UpdateReviveCount(10 - data->GetReviveCount());
    EXPECT_FALSE(game->ActivateRevive(true)) << "no offer at all";
    game->gameOver(GameOverType::Wall, true, {}, true);
    // Half a second into the 1 s delay. The six frames stepped later add up to 1.1 s, when the
    // offer is open and its timer can be cleared.
    step(5);
    EXPECT_FALSE(game->ActivateRevive(true)) << "the offer is still on its delay";
    step(6);
    game->ClearReviveTimer();
    step();
    ASSERT_TRUE(game->IsRunOver());
    // A video's reward that arrives after the countdown ended the run.
    EXPECT_FALSE(game->ActivateRevive(true));
    // Two more frames, so that a revive that was refused but still took effect later would show as
    // an active game or a changed screen.
    step(2);
    EXPECT_FALSE(game->gameActive);
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    EXPECT_EQ(data->GetReviveCount(), 10);
}

TEST_F(ContactsTest, ATokenReviveNeedsTheTokens) {
    startRun();
    // Subtracting the current count leaves exactly 0 tokens, below even the first price of 1.
    data->UpdateReviveCount(-data->GetReviveCount());
    game->gameOver(GameOverType::Wall, true, {}, true);
    step(11);
    EXPECT_FALSE(game->ActivateRevive(false));
    // A refusal for lack of tokens leaves the offer open instead of ending the run, so the player
    // can still choose something else.
    EXPECT_TRUE(game->isReviveActive);
}

// Both calls come in the same frame, as two quick refusals would. The play count shows how often
// the run was closed, and it must go up by one, not two.
TEST_F(ContactsTest, RefusingTwiceInOneFrameEndsTheRunOnce) {
    startRun();
    const int plays = data->getPlayCount();
    game->gameOver(GameOverType::Wall, true, {}, true);
    step(11);
    game->RemoveRevive(GameOverType::Wall, false, {}, false);
    game->RemoveRevive(GameOverType::Wall, false, {}, false);
    EXPECT_EQ(data->getPlayCount(), plays + 1);
}

// Plays the same ending twice, with the mission screen not due and then due. gameOver_2() is
// called directly, so there is no revive offer to wait for.
TEST_F(ContactsTest, ARunCompletingAMissionEndsOnTheMissionScreenOnlyWhenItIsDue) {
    for (bool due : {false, true}) {
        startRun();
        MissionManager::LoadMissionCompletePanel = due;
        MissionManager::instance->bAnyMissionCompletedInThisRun = true;
        game->gameOver_2(GameOverType::Wall);
        EXPECT_EQ(gui->guiState, due ? GUIState::MissionComplete : GUIState::EndGame);
        // The flag must be cleared on both paths, or the next run would start as if it had already
        // completed a mission.
        EXPECT_FALSE(MissionManager::instance->bAnyMissionCompletedInThisRun);
    }
    // A static outlives this fixture, so it is put back for the tests that run afterwards.
    MissionManager::LoadMissionCompletePanel = false;
}

// ---- coins and pickups -----------------------------------------------------------------------------

TEST_F(ContactsTest, ACoinFliesToTheHeroAndCountsOnceWithItsMultiplier) {
    startRun();
    GameObject& coinObject = GameObject::create("Coin");
    // One unit up and 6 ahead, so the coin has a way to travel and collection is not over at the
    // moment of contact.
    coinObject.transform().setPosition(hero().transform().position() + Vector3{0, 1, 6});
    auto& coin = coinObject.addComponent<CoinObject>();
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    step();
    powerUps().activePowerUp = PowerUpTypes::DoubleCoin;
    const int before = data->getLevelCoins();
    // A stay contact is reported again for as long as the colliders overlap, so the second call
    // stands for the usual case. It must not restart the flight or count the coin again.
    coin.onTriggerStay(heroCollider);
    coin.onTriggerStay(heroCollider);
    EXPECT_TRUE(coin.collect);
    // The doubler is active at the contact, so the coin is already worth 2 before it reaches the
    // hero. The level total is checked later, after 3 s of flight time.
    EXPECT_EQ(coin.coinValue, 2);
    step(20);
    powerUps().activePowerUp = PowerUpTypes::None;
    step(10);
    // collect is true while the coin is on its way and false again afterwards, which shows that
    // the flight has ended.
    EXPECT_FALSE(coin.collect);
    EXPECT_EQ(data->getLevelCoins(), before + 2);
}

// For the token, the pot and the track's own pickups the pattern is a magnet contact that must not
// count, a hero contact that must, and a second hero contact that must not count again. The box
// made by pickup() leaves out the magnet.
TEST_F(ContactsTest, EachPickupCountsOnceAndOnlyForTheHero) {
    startRun();
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    GameObject& magnetObject = GameObject::create("Magnet");
    magnetObject.setLayer(engine::LayerMask::nameToLayer("CoinMagnet"));
    auto& magnet = magnetObject.addComponent<engine::BoxCollider>();
    // The type is set before the frame is stepped, so the object's first frame already runs with
    // it. The contacts then follow by hand.
    auto pickup = [&](PowerUpTypes type) -> PowerUpObject& {
        GameObject& object = GameObject::create("Pickup");
        auto& p = object.addComponent<PowerUpObject>();
        p.powerUpType = type;
        step();
        return p;
    };

    const int tokens = data->GetReviveCount();
    PowerUpObject& token = pickup(PowerUpTypes::Revive);
    token.onTriggerEnter(magnet);
    EXPECT_EQ(data->GetReviveCount(), tokens) << "the magnet's volume takes no token";
    token.onTriggerEnter(heroCollider);
    token.onTriggerEnter(heroCollider);
    EXPECT_EQ(data->GetReviveCount(), tokens + 1);

    const int boxes = data->GetNumOfMysteryBoxCollected();
    PowerUpObject& box = pickup(PowerUpTypes::MysteryBox);
    // Set after pickup() has stepped its frame and read back without another, so a change could
    // come from the box contacts alone. The shield at the end of the test does reset this distance
    // to 0.
    data->SetCumulativeDistanceMovedForMission_NoPowerUps(50);
    box.onTriggerEnter(heroCollider);
    box.onTriggerEnter(heroCollider);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxes + 1);
    EXPECT_FLOAT_EQ(data->GetCumulativeDistanceMovedForMission_NoPowerUps(), 50) << "a box leaves it alone";

    const int pots = game->maktiCollected();
    PowerUpObject& pot = pickup(PowerUpTypes::Dovuv);
    pot.onTriggerEnter(magnet);
    pot.onTriggerEnter(heroCollider);
    pot.onTriggerEnter(heroCollider);
    EXPECT_EQ(game->maktiCollected(), pots + 1);

    // The same for the track's own token, box and festival-item pickups.
    auto& token2 = GameObject::create("Token").addComponent<Collectible>();
    auto& box2 = GameObject::create("Box").addComponent<Collectible>();
    box2.collectibleType = CollectibleType::safeBox;
    auto& festival = GameObject::create("Modak").addComponent<FestivalItem>();
    game->activeFestival = Festival::Ganesha;
    const int tokensNow = data->GetReviveCount();
    const int boxesNow = data->GetNumOfMysteryBoxCollected();
    const int modaks = game->modakCollected();
    // The magnet goes first, where a wrongly taken pickup would be used up or counted, then the
    // hero twice. Each counter must end exactly one higher.
    for (engine::Collider* by : {&magnet, &heroCollider, &heroCollider}) {
        token2.onTriggerEnter(*by);
        box2.onTriggerEnter(*by);
        festival.onTriggerEnter(*by);
    }
    EXPECT_EQ(data->GetReviveCount(), tokensNow + 1);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxesNow + 1);
    EXPECT_EQ(game->modakCollected(), modaks + 1);

    PowerUpObject& shield = pickup(PowerUpTypes::Invincibility);
    shield.onTriggerEnter(heroCollider);
    EXPECT_EQ(powerUps().activePowerUp, PowerUpTypes::Invincibility);
    EXPECT_FLOAT_EQ(data->GetCumulativeDistanceMovedForMission_NoPowerUps(), 0);
}

// ---- the day's letters -----------------------------------------------------------------------------

TEST_F(ContactsTest, LettersFillTheWordAndAStrayLetterIsIgnored) {
    // The word has a repeated letter on purpose: two pickups of A must fill two different boxes.
    data->SetActiveDailyChallengeWord_En("ABA");
    data->SetActiveDailyChallengePickedUpWord("");
    startRun();
    // The launch's own word (the timer's, or its fallback) is what the track lays.
    game->DailyChallengeWord = "ABA";
    InfiniteObjectGenerator& generator = *InfiniteObjectGenerator::instance;
    generator.isLetterBoxFilled.fill(false);
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    // The letter is carried by the end of the mesh name, so QEV_PU_alphabets_A gives A and plain
    // QEV_PU gives none. The obstacle type is NONE, which on its own does not hurt.
    auto letter = [&](const std::string& mesh) {
        ObstacleObject& o = makeObstacle("21_Letter1(Clone)", {0, 0, 3}, ObstacleType::NONE);
        o.gameObject().addComponent<engine::MeshFilter>().mesh = mesh;
        o.onTriggerEnter(heroCollider);
    };
    letter("QEV_PU_alphabets_A");
    EXPECT_EQ(data->GetActiveDailyChallengePickedUpWord(), "A");
    // Z is not in the word and the next mesh names no letter at all; both must leave the picked-up
    // text as it was.
    letter("QEV_PU_alphabets_Z");
    letter("QEV_PU");
    EXPECT_EQ(data->GetActiveDailyChallengePickedUpWord(), "A") << "stray letters are not taken";
    // Box 1 belongs to B, which has not been picked up yet, so neither the first A nor the stray
    // letters may have filled it.
    EXPECT_FALSE(generator.isLetterBoxFilled[1]);
    letter("QEV_PU_alphabets_A");
    letter("QEV_PU_alphabets_B");
    // The text keeps the order of the pickups, so it reads AAB although the word is ABA. A
    // finished word is told by its filled boxes, not by comparing the two strings.
    EXPECT_EQ(data->GetActiveDailyChallengePickedUpWord(), "AAB");
    EXPECT_TRUE(generator.isLetterBoxFilled[0] && generator.isLetterBoxFilled[1] &&
                generator.isLetterBoxFilled[2]);
    EXPECT_FALSE(game->reviveCoroutine.running()) << "letters never hurt";
}

// Follows the strip from the first letter to the finished word. Letters taken through
// ObstacleObject and through DailyChallengeLetter share the same word and the same row, but give
// the cells a different width.
TEST_F(ContactsTest, APickedUpLetterRedrawsTheStripAndAFinishedWordShowsItsReward) {
    data->SetActiveDailyChallengeWord_En("ABA");
    data->SetActiveDailyChallengePickedUpWord("");
    startRun();
    game->DailyChallengeWord = "ABA";
    InfiniteObjectGenerator& generator = *InfiniteObjectGenerator::instance;
    generator.isLetterBoxFilled.fill(false);
    // Points the generator at the grid of the real panel, so that the redraw lands in the row
    // inspected below.
    generator.DailyChallengeGrid = gui->DailyChallengePanelGrid;
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    // The strip is the grid's first child, so the grid must already have a child here; front() has
    // no result for an empty list.
    engine::GameObject& row =
        gui->DailyChallengePanelGrid->gameObject().transform().children().front()->gameObject();
    // Looks the label up at each call, so a check after a redraw sees the row as it is then.
    const auto cell = [&](size_t i) {
        return row.transform().children()[i]->gameObject().getComponent<engine::ui::Label>();
    };

    ObstacleObject& first = makeObstacle("21_Letter1(Clone)", {0, 0, 3}, ObstacleType::NONE);
    first.gameObject().addComponent<engine::MeshFilter>().mesh = "QEV_PU_alphabets_A";
    first.onTriggerEnter(heroCollider);
    EXPECT_TRUE(gui->DailyChallengeNotificationPanel->activeSelf());
    // The first A goes to cell 0, although cell 2 also waits for an A: equal letters are filled
    // from the left.
    EXPECT_EQ(cell(0)->color(), DailyChallengePanel::LetterColor);
    EXPECT_TRUE(cell(0)->applyGradient());
    // Cells still missing show their letter in the tint colour with an outline and no gradient.
    // std::string(1, "ABA"[i]) makes a one-letter string: B for cell 1, A for cell 2.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(cell(i)->text(), std::string(1, "ABA"[i]));
        EXPECT_EQ(cell(i)->color(), DailyChallengePanel::TintColor);
        EXPECT_EQ(cell(i)->effect(), engine::ui::LabelEffect::Outline);
        EXPECT_FALSE(cell(i)->applyGradient());
    }
    // The word has three letters, so the row's fourth cell must be hidden.
    EXPECT_FALSE(cell(3)->gameObject().activeSelf());
    EXPECT_EQ(row.getComponent<engine::ui::Grid>()->cellWidth(), 80);
    EXPECT_TRUE(gui->DailyChallenge_CalenderIcon->activeSelf());
    EXPECT_FALSE(gui->isRoutineRunning("waitforDailyChallengeCompletePanel"));

    // The copies laid as pickups draw wider cells; the last letter sends the word's reward on.
    const auto pickup = [&](const std::string& mesh) {
        GameObject& object = GameObject::create("21_Letter2(Clone)");
        object.addComponent<engine::MeshFilter>().mesh = mesh;
        object.addComponent<DailyChallengeLetter>().onTriggerEnter(heroCollider);
    };
    pickup("QEV_PU_alphabets_A");
    // 90 here against 80 after the obstacle contact above: the width follows the kind of object
    // that was picked up last.
    EXPECT_EQ(row.getComponent<engine::ui::Grid>()->cellWidth(), 90);
    // The second A skips the filled cell 0 and lights cell 2. B is still missing, so the reward
    // must not start yet.
    EXPECT_EQ(cell(2)->color(), DailyChallengePanel::LetterColor);
    EXPECT_FALSE(gui->isRoutineRunning("waitforDailyChallengeCompletePanel"));
    pickup("QEV_PU_alphabets_B");
    EXPECT_EQ(data->GetActiveDailyChallengePickedUpWord(), "AAB");
    EXPECT_EQ(cell(1)->color(), DailyChallengePanel::LetterColor);
    // B fills the last open cell, and that same contact starts the reward routine; no frame is
    // needed in between.
    EXPECT_TRUE(gui->isRoutineRunning("waitforDailyChallengeCompletePanel"));
}

// ---- moving obstacles ------------------------------------------------------------------------------

TEST_F(ContactsTest, AResumeMovesOnlyTheObstaclesThatWereMoving) {
    // A pause has to remember which obstacles were moving. Simply switching all of them on again
    // at resume would set the idle one off as well.
    startRun();
    auto make = [&](float startDistance) -> MovingObstacleObject& {
        GameObject& object = GameObject::create("Car");
        // 200 units ahead is 40000 as a squared distance, far above the idle car's threshold of 1,
        // so it has no reason to start during the frame stepped below.
        object.transform().setPosition(hero().transform().position() + Vector3{0, 0, 200});
        auto& car = object.addComponent<MovingObstacleObject>();
        car.startMoveSquaredDistance = startDistance;
        car.forwardSpeed = 1;
        return car;
    };
    MovingObstacleObject& driving = make(0);
    // The driving car is set moving by hand, so the test does not depend on the distance rule to
    // start it.
    driving.moving = true;
    MovingObstacleObject& idle = make(1);
    step();
    game->pauseGame(true, false, false);
    EXPECT_FALSE(driving.moving);
    game->pauseGame(false, false, false);
    EXPECT_TRUE(driving.moving);
    EXPECT_FALSE(idle.moving) << "an idle one stays idle";
}

// ---- portals ---------------------------------------------------------------------------------------

TEST_F(ContactsTest, PortalsStartAndEndTheFightOnceEach) {
    // Portals act by position in their own frame update: one fires when it lies behind a running
    // hero. The test moves the portals instead of waiting for the hero to reach them.
    startRun();
    // Placed 5 ahead of the hero, so a new portal counts as not passed until the test moves it.
    auto portal = [&](StartNodeType type) -> PortalObject& {
        GameObject& object = GameObject::create("Portal");
        object.transform().setPosition(hero().transform().position() + Vector3{0, 0, 5});
        auto& p = object.addComponent<PortalObject>();
        p.portalType = type;
        return p;
    };
    PortalObject& entry = portal(StartNodeType::PortalEntry);
    game->shouldPlayerRun = false;
    // One unit behind the hero, so the portal counts as passed and shouldPlayerRun is the one
    // thing holding it back.
    entry.transform().setPosition(hero().transform().position() - Vector3{0, 0, 1});
    step();
    EXPECT_FALSE(game->isBossFightActive) << "nothing while the hero does not run";
    game->shouldPlayerRun = true;
    step();
    EXPECT_TRUE(game->isBossFightActive);
    EXPECT_EQ(game->bossFightCount, 1);
    // The entry is still behind the hero for these frames, so the count would climb if it fired on
    // each of them.
    step(3);
    EXPECT_EQ(game->bossFightCount, 1) << "once per placement";
    // Taken out of play before the exit is tested, so it can't start another fight.
    entry.deactivate();

    PortalObject& exit = portal(StartNodeType::PortalExit);
    // A frame with the exit still ahead of the hero, to show that the fight ends on passing it and
    // not on its appearing.
    step();
    EXPECT_TRUE(game->isBossFightActive) << "not passed yet";
    exit.transform().setPosition(hero().transform().position() - Vector3{0, 0, 1});
    step();
    EXPECT_FALSE(game->isBossFightActive);

    PortalObject& regular = portal(StartNodeType::Regular);
    regular.transform().setPosition(hero().transform().position() - Vector3{0, 0, 1});
    step();
    EXPECT_FALSE(regular.playerEntered);
}

} // namespace

namespace {

// ---- a whole run -----------------------------------------------------------------------------------

TEST_F(ContactsTest, ARunFromItsStartToTheResultAndARestart) {
    // From the menu a run starts the way Restart starts one.
    game->restartGame(true);
    // Waits for the run's start-up coroutine, but for 200 frames or 20 s at most, so a start that
    // hangs fails at the ASSERT instead of looping for good.
    for (int i = 0; i < 200 && game->GoAheadCoroutine.running(); ++i) step();
    ASSERT_TRUE(game->gameActive);
    hero().maxCollisions = 1;
    // Three seconds of ordinary running on the generated track, which the run must survive before
    // the wall is set up.
    step(30);
    EXPECT_TRUE(game->gameActive);
    EXPECT_FALSE(game->IsRunOver());

    // The scripted crash: a wall right on the hero, met through the engine's own trigger contacts.
    auto& heroCollider = hero().gameObject().addComponent<engine::BoxCollider>();
    // The wall's collider is the trigger and the hero's is solid. No contact method is called in
    // this test; the runtime has to report the overlap while stepping.
    heroCollider.setIsTrigger(false);
    ObstacleObject& wall =
        makeObstacle("Wall", hero().transform().position(), ObstacleType::MUST_AVOID, {3, 3, 3});
    auto& wallCollider = wall.gameObject().addComponent<engine::BoxCollider>();
    wallCollider.setIsTrigger(true);
    // Blinking and several power-ups make the game ignore contacts, so both are cleared right
    // before the frames in which the hero meets the wall.
    hero().blinkPlayer = false;
    powerUps().activePowerUp = PowerUpTypes::None;
    step(2);
    EXPECT_FALSE(game->gameActive) << "the wall ended the running";
    // A wall plays the death animation, unlike the pit in the offer test above.
    EXPECT_TRUE(hero().bDeathAnimatPlaying);

    // Nobody takes the offer: it times out into the result.
    for (int i = 0; i < 100 && !game->IsRunOver(); ++i) step();
    // The loop above also stops after 100 frames, so this check tells a finished run from one that
    // merely used up its 10 s.
    ASSERT_TRUE(game->IsRunOver());
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    EXPECT_EQ(data->getCollisionCount(), 1);

    // Removed before the restart, so the new run can't run into it again.
    wall.gameObject().destroy();
    game->restartGame(true);
    step(2);
    EXPECT_TRUE(game->gameActive);
    EXPECT_FALSE(game->IsRunOver());
    EXPECT_EQ(game->ReviveUsedCount, 0);
}

} // namespace

namespace {

// Needs no runtime or scene, as ArcFor() works from its arguments alone. It covers the normal arc,
// the launcher, each zero input and the fixed speed used without a hero.
TEST(CoinArc, FollowsTheJumpAndAZeroGivesNoArc) {
    // At 20 per second, launch speed 10 and gravity 30: 0.6667 s in the air over 13.33, 8 coins.
    const auto arc = JumpCoinGroup::ArcFor(2, 0.1f, true, 10, 30, false, 1);
    EXPECT_FLOAT_EQ(arc.speed, 20);
    ASSERT_EQ(arc.offsets.size(), 8u);
    // The flight time split over the 8 coins: 0.6667 / 8 = 0.0833 s. Coin 0 sits at the take-off
    // point and coin 7 at 0.583 s, so no coin lies on the landing point itself.
    const float dt = (2.0f * 10 / 30) / 8;
    for (size_t i = 0; i < arc.offsets.size(); ++i) {
        const float t = dt * static_cast<float>(i);
        EXPECT_NEAR(arc.offsets[i].z, 20 * t, 1e-4f);
        // Height under constant gravity, where 15 is half of 30. Coin 4 is the top of the arc: at
        // t = 0.3333, y = 3.333 - 1.667 = 1.667 and z = 6.667.
        EXPECT_NEAR(arc.offsets[i].y, 10 * t - 15 * t * t, 1e-4f);
    }
    // A launcher stretches the arc 0.9 further and skips the coin on the launcher itself.
    const auto launched = JumpCoinGroup::ArcFor(2, 0.1f, true, 10, 30, true, 1);
    // Still 8 coins, because the arc is longer but its first place is dropped. A first z above 0
    // shows that no coin sits on the launcher.
    EXPECT_EQ(launched.offsets.size(), 8u);
    EXPECT_GT(launched.offsets.front().z, 0);

    struct Zero {
        const char* what;
        float perFrame, frameTime, velocity, gravity, fraction;
    };
    // Each entry zeroes one input and keeps the others normal. Frame time and gravity would be
    // divisors in a plain calculation, so the results are checked for infinity and NaN.
    for (const Zero z : {Zero{"frame time", 2, 0, 10, 30, 1}, Zero{"speed", 0, 0.1f, 10, 30, 1},
                         Zero{"launch speed", 2, 0.1f, 0, 30, 1}, Zero{"gravity", 2, 0.1f, 10, 0, 1},
                         Zero{"fraction", 2, 0.1f, 10, 30, 0}}) {
        const auto a =
            JumpCoinGroup::ArcFor(z.perFrame, z.frameTime, true, z.velocity, z.gravity, true, z.fraction);
        EXPECT_TRUE(std::isfinite(a.speed) && std::isfinite(a.gravity)) << z.what;
        // Passes trivially when there are no offsets; the checks below pin down when the list must
        // be empty.
        for (const auto& o : a.offsets) EXPECT_TRUE(std::isfinite(o.y) && std::isfinite(o.z)) << z.what;
    }
    // Without a launcher, zero launch speed, zero gravity or zero frame time each give no coins at
    // all, not a single coin or a flat row.
    EXPECT_TRUE(JumpCoinGroup::ArcFor(2, 0.1f, true, 0, 30, false, 1).offsets.empty());
    EXPECT_TRUE(JumpCoinGroup::ArcFor(2, 0.1f, true, 10, 0, false, 1).offsets.empty());
    EXPECT_TRUE(JumpCoinGroup::ArcFor(2, 0, true, 10, 30, false, 1).offsets.empty());
    // The third argument is false, so the zero speed and frame time are not used. At 17 per second
    // the 0.6667 s flight covers 11.33, which gives 7 coins instead of 8.
    EXPECT_EQ(JumpCoinGroup::ArcFor(0, 0, false, 10, 30, false, 1).offsets.size(), 7u)
        << "no hero: 17 per second";
}

} // namespace
