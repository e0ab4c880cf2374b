// The track's triggers: what each contact does and from whom it counts, and the tutorial played
// through to its end on the shipped track.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "HeroTestSupport.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "runner/LapPercentage.h"
#include "runner/Triggers/TrackTriggers.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "savedata/SaveDataTestSupport.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

// A collider on the named layer, as the other side of a contact.
engine::Collider& toucher(const char* layer, const char* tag = "Untagged") {
    // The contact tests hand this collider straight to a trigger's enter or exit handler, so the
    // object is never placed and no overlap has to be simulated. What the triggers tell apart is
    // the layer, which is why it is looked up by name here; the tag stays "Untagged" unless a
    // caller passes another.
    engine::GameObject& o = engine::GameObject::create(std::string("Toucher ") + layer);
    o.setLayer(engine::LayerMask::nameToLayer(layer));
    o.setTag(tag);
    return o.addComponent<engine::SphereCollider>();
}

} // namespace

// With one side open the random number is ignored: 0.2 and 0.8 give the same answer. With both
// open the limit is 0.5 and belongs to the left, so 0.5 goes left and 0.51 goes right. With
// neither open the answer is reversed, 0.5 right and 0.51 left, and those two rows pin that down.
TEST(TurnTrigger, AOneWayTurnGoesItsWayAndAJunctionChoosesAtRandom) {
    const struct {
        float random;
        bool left, right, goesRight;
    } table[] = {{0.2f, false, true, true},  {0.8f, false, true, true},   {0.2f, true, false, false},
                 {0.8f, true, false, false}, {0.5f, true, true, false},   {0.51f, true, true, true},
                 {0.5f, false, false, true}, {0.51f, false, false, false}};
    for (const auto& row : table)
        EXPECT_EQ(TurnTrigger::ChooseRight(row.random, row.left, row.right), row.goesRight)
            << "random " << row.random << " left " << row.left << " right " << row.right;
}

class TrackTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the shipped hero is built, its run is started, and settling comes
        // last, so each test begins with a hero already running rather than in the middle of its
        // start.
        h = herotest::Hero::Shipped();
        h->startRun();
        h->settle();
    }
    // Puts a trigger on an object of its own at the default place. That is enough because the
    // tests call its handlers themselves instead of steering the hero into it.
    template <class T> T& onTrack(const char* name) {
        return engine::GameObject::create(name).addComponent<T>();
    }
    std::unique_ptr<herotest::Hero> h;
};

TEST_F(TrackTriggersTest, ATurnTriggerSendsTheHeroOncePerPass) {
    engine::GameObject& junction = engine::GameObject::create("Junction");
    PlatformObject& platform = junction.addComponent<PlatformObject>();
    platform.rightTurn = true;
    engine::GameObject& zone = engine::GameObject::create("TurnZone");
    // The parent is set before the trigger is added, and the trigger is given no platform by hand.
    // The link checked below can therefore only have been found through the hierarchy.
    zone.transform().setParent(&junction.transform());
    TurnTrigger& trigger = zone.addComponent<TurnTrigger>();
    h->frames(1);
    EXPECT_EQ(trigger.platform.get(), &platform) << "its platform is its parent's";

    engine::Collider& hero = toucher("Player");
    engine::Collider& coin = toucher("Coin");
    // The coin is tried at both ends of a pass. Here it must not use up the trigger before the
    // hero comes, and its exit further down must not re-arm the trigger while the hero is still
    // inside, which would allow a second turn in one pass.
    trigger.onTriggerEnter(coin);
    EXPECT_FALSE(trigger.hasTurned) << "only the hero's layer counts";
    trigger.onTriggerEnter(hero);
    EXPECT_TRUE(trigger.hasTurned);
    trigger.onTriggerExit(coin);
    EXPECT_TRUE(trigger.hasTurned);
    trigger.onTriggerExit(hero);
    EXPECT_FALSE(trigger.hasTurned) << "leaving re-arms it";
    // Entered once more so that hasTurned is true before the zone is switched off. Without this
    // the flag would still be false from the exit above, and the check after reactivation would
    // prove nothing.
    trigger.onTriggerEnter(hero);
    zone.setActive(false);
    zone.setActive(true);
    EXPECT_FALSE(trigger.hasTurned) << "a reused trigger starts armed";
}

TEST_F(TrackTriggersTest, APitEndsTheRunWhateverProtectsTheHero) {
    DeathTrigger& pit = onTrack<DeathTrigger>("Pit");
    // Invincibility is active and has had a frame to take effect before any contact, so the death
    // below happens in spite of it.
    h->game->activatePowerUp(PowerUpTypes::Invincibility, true);
    h->frames(1);
    // The magnet's contact comes first, while the collision flag is still down. In the other order
    // a flag raised by the hero would hide whether the magnet had raised it too.
    pit.onTriggerEnter(toucher("CoinMagnet"));
    EXPECT_FALSE(h->game->bDisableControlsAfterCollision) << "the magnet's volume is not the hero";
    pit.onTriggerEnter(toucher("Player"));
    EXPECT_TRUE(h->game->bDisableControlsAfterCollision);
    // The end is recorded as a pit and not as an obstacle hit: the type says Pit, the wait for a
    // frame is set, and the obstacle reference stays empty.
    EXPECT_EQ(h->game->Revive_GameoverType, GameOverType::Pit);
    EXPECT_TRUE(h->game->Revive_WaitForFrame);
    EXPECT_FALSE(h->game->Revive_obstacle);
}

TEST_F(TrackTriggersTest, MissionTriggersCountTheHerosFeats) {
    DataManager& data = *h->data;
    // The pipe trigger keeps its default mission type, so this test also fixes that default as the
    // pipe slide. The taxi trigger is switched to the jump over a moving obstacle.
    MissionTrigger& pipe = onTrack<MissionTrigger>("Pipe");
    MissionTrigger& taxi = onTrack<MissionTrigger>("Taxi");
    taxi.missionTriggerType = MissionTrigger::MissionTriggerType::JumpOverMovingObstacle;
    // Both counts are read before any contact and compared relatively, so the test does not depend
    // on what the loaded save already holds.
    const int pipes = data.GetSlidePipeCount(), taxis = data.GetTaxiJumpCount();
    engine::Collider& hero = toucher("Player");

    pipe.onTriggerEnter(hero);
    EXPECT_EQ(data.GetSlidePipeCount(), pipes) << "only a sliding hero slides from a pipe";
    // The slide is requested, given a frame, and then asserted. If the hero failed to slide, the
    // test stops here instead of blaming the trigger for a count that did not move.
    h->hero->slide();
    h->frames(1);
    ASSERT_TRUE(h->hero->isSlideGoingOn());
    pipe.onTriggerEnter(hero);
    EXPECT_EQ(data.GetSlidePipeCount(), pipes + 1);
    EXPECT_EQ(engine::Prefs::getInt("pipeSlideCount", 0), pipes + 1) << "saved";

    // The same trigger gets a contact from the AI layer first and must leave the count alone; the
    // hero's contact then adds exactly one.
    taxi.onTriggerEnter(toucher("AI"));
    EXPECT_EQ(data.GetTaxiJumpCount(), taxis);
    taxi.onTriggerEnter(hero);
    EXPECT_EQ(data.GetTaxiJumpCount(), taxis + 1);
}

TEST_F(TrackTriggersTest, AJumpTriggerJumpsOnlyAHeroThatMayJumpByItself) {
    JumpTrigger& mark = onTrack<JumpTrigger>("JumpMark");
    mark.onTriggerEnter(toucher("Player"));
    // Two frames pass after each contact before the hero is looked at, in the negative case as
    // well, so a jump that begins a frame late would still be noticed.
    h->frames(2);
    EXPECT_FALSE(h->hero->inAir()) << "no auto-jump, no protective power-up";
    h->hero->autoJump = true;
    mark.onTriggerEnter(toucher("Player"));
    h->frames(2);
    // Either sign is accepted: the hero may already be off the ground or may just have been marked
    // as jumping.
    EXPECT_TRUE(h->hero->inAir() || h->hero->isJumping);
}

// A fresh player runs the tutorial track from the start of a run to its last trigger.
class TutorialRun : public savedatatest::SaveDataTest {};

// Plays the tutorial in one go, in steps of 0.1 s, and then checks what its end leaves behind: the
// notice, the saved flags, the pause button and a run that goes on. The later checks rely on the
// earlier ones, so the preconditions are asserts that stop the test.
TEST_F(TutorialRun, TheLastTriggerEndsTheTutorial) {
    Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
    ASSERT_TRUE(dm().getTutorialState()) << "a fresh save owes the tutorial";
    GameManager* game = GameManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    ASSERT_TRUE(game && gui);
    // One second for the menu before the run is restarted with the tutorial.
    Step(10);
    game->restartGame(true);
    ASSERT_TRUE(game->showTutorial);
    // The trigger name and the four completion flags are static and may still hold values from an
    // earlier test in the same process. Cleared here, they can only be filled by this run, which
    // is what the checks at the end depend on.
    TutorialTrigger::TriggerName.clear();
    for (bool* done : {&ObstacleObject::Up_Complete, &ObstacleObject::Down_Complete,
                       &ObstacleObject::Left_Complete, &ObstacleObject::Right_Complete})
        *done = false;

    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    ASSERT_TRUE(generator && generator->TutorialArrow) << "the generator holds the interface's arrow";
    engine::GameObject& arrow = *generator->TutorialArrow;
    const auto* clips = arrow.getComponent<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    // A clip missing from the arrow is reported by name here, before the run, instead of showing
    // up later as a lower number of clips played.
    for (const char* clip : {"Anim_Arrow_Left", "Anim_Arrow_Right", "Anim_Arrow_Up", "Anim_Arrow_Down"})
        EXPECT_NE(clips->state(clip), nullptr) << clip;

    int frames = 0;
    // A set, because a clip is seen playing on many steps in a row. A clip that lasts ten steps
    // still counts once, so the "at least two" below means two different directions.
    std::set<std::string> played;
    bool arrowShown = false;
    // Ends when the tutorial does, or after 1200 steps, which is 120 s of play. The cap keeps a
    // hero that never reaches the last trigger from hanging the test.
    for (; frames < 1200 && game->showTutorial; ++frames) {
        Step();
        // Remembered across steps, since the arrow is hidden again by the end and its state after
        // the loop could not show that it had ever been visible.
        arrowShown = arrowShown || arrow.activeSelf();
        for (const char* clip : {"Anim_Arrow_Left", "Anim_Arrow_Right", "Anim_Arrow_Up", "Anim_Arrow_Down"})
            if (clips->isPlaying(clip)) played.insert(clip);
    }
    ASSERT_FALSE(game->showTutorial) << "the hero reached the end within " << frames / 10 << " s";
    EXPECT_TRUE(arrowShown) << "the steps showed the arrow";
    EXPECT_GE(played.size(), 2u) << "the steps played it: " << testing::PrintToString(played);
    EXPECT_FALSE(arrow.activeSelf()) << "the end hides it";

    // The notice is shown for 5 s of real time, even with the game's clock stopped.
    ASSERT_TRUE(gui->missionNotificationPanel && gui->missionNotificationText);
    EXPECT_TRUE(gui->missionNotificationPanel->activeSelf());
    EXPECT_EQ(gui->missionNotificationText->text(), "Tutorial Completed");
    // Stopped before the waiting begins: a notice timed by the game's clock would never run out
    // now and would fail the second check. 48 steps of 0.1 s stay just under the 5 s, and three
    // more go just over.
    engine::Time::setTimeScale(0);
    Step(48);
    EXPECT_TRUE(gui->missionNotificationPanel->activeSelf()) << "4.8 s";
    Step(3);
    EXPECT_FALSE(gui->missionNotificationPanel->activeSelf()) << "5.1 s";
    // The clock has to run again before the wait for the start-up offer further down, and the
    // scale should not stay at zero for whatever runs next.
    engine::Time::setTimeScale(1);
    EXPECT_EQ(TutorialTrigger::TriggerName, "TutorialTriggerEnd(Clone)");
    EXPECT_FALSE(dm().getTutorialState());
    // The default passed here is 1, the opposite of what is expected, so a key that was never
    // written fails the check. The achievement below is read with a default of 0 for the same
    // reason.
    EXPECT_EQ(engine::Prefs::getInt("tutorial", 1), 0);
    EXPECT_TRUE(gui->pauseButton && gui->pauseButton->activeSelf()) << "the run can be paused from now on";
    EXPECT_TRUE(ObstacleObject::Up_Complete && ObstacleObject::Down_Complete &&
                ObstacleObject::Left_Complete && ObstacleObject::Right_Complete)
        << "every step was passed on the way";
    EXPECT_EQ(engine::Prefs::getInt("gpgs_complete_tutorial", 0), 1) << "the games service's achievement";

    // The run goes on past the tutorial: its start-up offer comes 1.5 s later.
    for (int i = 0; i < 40 && game->GoAheadCoroutine.running(); ++i) Step();
    // The loop above allows 40 steps, or 4 s, well beyond the 1.5 s needed, so a coroutine still
    // running here is stuck and not merely late.
    EXPECT_FALSE(game->GoAheadCoroutine.running());
    EXPECT_TRUE(game->gameActive);
}

TEST(TutorialTriggerPlace, TheLastTriggerSitsSevenUnitsAheadTheOthersAtTheirDistance) {
    engine::Runtime rt;
    for (const auto& [name, distance] :
         {std::pair{"TutorialTriggerEnd(Clone)", 7.0f}, {"TutorialTriggerUp(Clone)", 25.0f}}) {
        engine::GameObject& o = engine::GameObject::create(name);
        // A position unlike the expected one in all three axes: for the ending trigger, x and y
        // must be cleared and z must become 7. The check follows with no frame in between, so the
        // placing has to happen while the component is being added.
        o.transform().setLocalPosition({1, 2, 3});
        TutorialTrigger& trigger = o.addComponent<TutorialTrigger>();
        EXPECT_EQ(o.transform().localPosition(), engine::Vector3(0, 0, distance)) << name;
        // The field reads 25 on both objects, so the 7 of the ending trigger comes from its name
        // and not from a changed distance.
        EXPECT_EQ(trigger._TriggerDistance, 25);
    }
}

// The lap widget of the in-run display, shown over the shipped interface.
class LapWidget : public savedatatest::SaveDataTest {
protected:
    void SetUp() override {
        Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
        GUIManager* gui = GUIManager::instance.get();
        ASSERT_TRUE(gui && gui->inGameLeftPanel) << "the shipped interface has the in-run display";
        Step(10); // the menu has settled
        // The panel is switched on before the widget is looked up, and one test below checks a
        // click type that is set by this showing.
        gui->inGameLeftPanel->setActive(true);
        laps = LapPercentage::instance.get();
        ASSERT_NE(laps, nullptr) << "the in-run display carries the lap widget";
        ASSERT_TRUE(laps->Filler_Sprite && laps->Percentage && laps->Lapcount);
    }
    // Puts the run's distance and score at d.
    void At(int d) { dm().RunDistance_Pref = d - dm().getScore(false); }
    // Set once the display is up; the widget belongs to the interface, not to the fixture.
    LapPercentage* laps = nullptr;
};

// The laps done are the whole lengths in the distance, and the remainder gives the share: 6500 of
// 6000 is one lap and 500 over, a fill of 0.083 and "8%". The percentage is cut, not rounded, so
// 5999 of 6000 reads "99%". A length of 0 shows zeros throughout instead of dividing by it.
TEST_F(LapWidget, ShowsTheShareOfTheLapItsFillAndTheLapsDone) {
    const struct {
        int d, length;
        const char* percent;
        float fill;
        const char* count;
    } table[] = {{6500, 6000, "8%", 500.0f / 6000, "1"},
                 {0, 6000, "0%", 0, "0"},
                 {5999, 6000, "99%", 5999.0f / 6000, "0"},
                 {12000, 6000, "0%", 0, "2"},
                 {150, 200, "75%", 0.75f, "0"},
                 {6500, 0, "0%", 0, "0"}};
    GUIManager& gui = *GUIManager::instance;
    for (const auto& row : table) {
        // Length and distance are both in place before the step, so the widget's next update sees
        // the whole row and not a mix with the previous one.
        gui.distanceforlap = row.length;
        At(row.d);
        Step();
        EXPECT_EQ(laps->Percentage->text(), row.percent) << row.d << " of " << row.length;
        EXPECT_NEAR(laps->Filler_Sprite->fillAmount(), row.fill, 1e-4) << row.d << " of " << row.length;
        EXPECT_EQ(laps->Lapcount->text(), row.count) << row.d << " of " << row.length;
    }
}

TEST_F(LapWidget, ItsButtonShowsTheLapNotice) {
    const auto* button = laps->gameObject().getComponent<GUIClickEventReceiver>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->clickType, ClickType::LapNotification) << "set when the display was shown";
}

TEST_F(LapWidget, ALapIsBankedOnceWhenTheRunPassesWhatTheLifetimeDistancePaidFor) {
    // The distances below are chosen for this length: 6500 is one lap and 500 over, 12500 is two
    // laps and 500 over. Another shipped length would make them meaningless, so the test stops
    // here.
    ASSERT_EQ(GUIManager::instance->distanceforlap, 6000);
    DataManager& data = dm();
    const int forMission = data.GetLapCountForMission();

    At(6500);
    // Three steps with the distance unchanged: a lap banked on each update would show up as three.
    Step(3);
    EXPECT_EQ(laps->NoOfLaps_InGame, 1);
    // Despite its name this holds the distance into the current lap, 500 units, and not a
    // percentage.
    EXPECT_FLOAT_EQ(laps->_LapPercentage, 500);
    EXPECT_EQ(data.GetLapcount(), 1);
    EXPECT_EQ(data.GetLapCountForMission(), forMission + 1) << "banked once over three frames";
    EXPECT_EQ(engine::Prefs::getInt("LapCount_", 0), 1);

    // A player whose lifetime distance already holds a lap is not paid for the first again.
    data.UpdateTotalDistanceCovered(30000);
    At(12500);
    Step(3);
    EXPECT_EQ(laps->NoOfLaps_InGame, 2);
    EXPECT_EQ(data.GetLapcount(), 2);
    EXPECT_EQ(data.GetLapCountForMission(), forMission + 2);
    data.UpdateTotalDistanceCovered(30000);
    Step(3);
    // Asked directly once the lifetime distance has been raised again while the run still stands
    // at two laps: there is no new lap to report, and the mission count must not have moved during
    // the three steps either.
    EXPECT_FALSE(laps->CheckLapComplete());
    EXPECT_EQ(data.GetLapCountForMission(), forMission + 2);
}
