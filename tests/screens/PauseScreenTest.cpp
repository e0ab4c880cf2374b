// The pause screen against a loopback timer service: the countdown and its re-requests, the day's
// letters, the mission widget with its badges and skips, and the next reward picture.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/ProgressBar.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "progression/MissionManager.h"
#include "screens/DispatcherFixture.h"
#include "services/Analytics/VXPluginsNative.h"
#include "support/TestHttpServer.h"
#include "ui/Panel/PausePanel.h"

namespace {

using namespace dispatchertest;

// What the loopback timer service answers, and how often it was asked.
struct TimerService {
    // Starts the server first, then points the timer settings at its address, and ends with a
    // default answer so that even a request sent before any test calls Answer gets a valid reply.
    TimerService() {
        // The pattern matches every path, so each GET counts as a timer request. The handler
        // shares status, body and requests with the test's own code, hence the lock around all
        // three.
        server.server().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++requests;
            res.set_header("Connection", "close");
            res.status = status;
            res.set_content(body, "application/json");
        });
        EXPECT_TRUE(server.start());
        DailyChallengeTimerSettings settings;
        settings.baseUrl = server.url("/");
        settings.timeoutSeconds = 2;
        // These settings are global to the process. The destructor puts the earlier ones back, so
        // later tests do not call a server that has gone.
        DailyChallengeTimerSettings::Set(settings);
        Answer(3723000);
    }
    ~TimerService() { DailyChallengeTimerSettings::Set(builtIn); }
    // Takes milliseconds. 3723000 is 3723 seconds, that is 1 hour, 2 minutes and 3 seconds, which
    // the panel writes as 01:02:03.
    void Answer(long long remaining) { Answer(200, std::to_string(remaining)); }
    // The remaining time goes out as a JSON string, so a test can also send text that is no
    // number. Status and body change under one lock, so no request gets the new status with the
    // old body.
    void Answer(int code, const std::string& remaining) {
        const nlohmann::json reply = {{"status", "ok"},
                                      {"timerData",
                                       {{"timezone", "Asia/Kolkata"},
                                        {"interval", 86400000},
                                        {"timeId", 500},
                                        {"startDateTime", "1773446400000"},
                                        {"endDateTime", "1773532800000"},
                                        {"timeRemaining", remaining},
                                        {"currentDateTime", "1773500000000"}}}};
        std::lock_guard lock(mutex);
        status = code;
        body = reply.dump();
    }
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

    // Initialised before the constructor body runs, so it holds the settings from before this
    // service replaced them.
    DailyChallengeTimerSettings builtIn = DailyChallengeTimerSettings::Get();
    std::mutex mutex;
    int status = 200;
    std::string body;
    int requests = 0;
    // After what its handler writes, so it stops before those go.
    testsupport::TestHttpServer server;
};

// The analytics service's events travel over the phone bridge.
struct Bridge {
    Bridge() {
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
    }
    ~Bridge() { VXAndroidNativeManager::ResetForNewLaunch(); }
};

// The fixture holds the scene as a member instead of deriving from it, because the timer service
// has to exist before the scene is built. Tests change the data, call open() and then read labels,
// sprites and bars from the panel.
class PauseScreen : public ::testing::Test {
protected:
    // The service answers before the scene's own launch request goes out.
    struct Scene : DispatcherInRun {
        // An empty body makes the gtest fixture concrete, so it can be a plain member. The using
        // lines open its members to the tests. gtest runs SetUp and TearDown only on the test
        // object itself, not on this member.
        void TestBody() override {}
        using DispatcherInRun::at;
        using DispatcherInRun::data;
        using DispatcherInRun::game;
        using DispatcherInRun::gui;
        using DispatcherInRun::rt;
        using DispatcherInRun::shown;
        using DispatcherInRun::step;
    };

    PauseScreen() {
        missions = &GameObject::create("MissionManager").addComponent<MissionManager>();
        // Far enough above the scene's level for the mission widget to show. The test near the
        // last level overrides it.
        missions->maxLevel = 51;
        scene.step(1);
    }
    // Both values are static and outlive the fixture. Resetting them here also covers a test that
    // stops at a failed ASSERT while it is offline.
    ~PauseScreen() override {
        MissionManager::LoadMissionCompletePanel = false;
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    }

    // Declaration order matters: the timer is built before the scene and destroyed after it, so
    // the scene has a service to talk to for its whole life.
    TimerService timer;
    Scene scene;
    Bridge bridge;
    MissionManager* missions = nullptr;

    PausePanel& panel() { return *PausePanel::instance; }
    std::string text(const std::string& path) {
        return scene.at(path)->getComponent<engine::ui::Label>()->text();
    }
    std::string timeLeft() { return text("Pause/Daily/NotComplete/TimeLeft"); }
    // Closing first makes each call a new showing, even if the menu is already open. No step runs
    // here, so a test can look at the panel before any answer has been taken in. The ASSERT leaves
    // only this helper, not the calling test.
    void open() {
        scene.gui->TogglePauseMenu(false);
        scene.gui->TogglePauseMenu(true);
        ASSERT_TRUE(PausePanel::instance);
    }
    // Steps until the timer has answered and the panel has written its countdown.
    void answered(int requestsBefore) {
        // Pass a count read before the action that sends the request. If it is read later, the
        // request may already be included and the wait would look for one more.
        ASSERT_TRUE(testsupport::pumpUntil(scene.rt, [&] { return timer.Requests() > requestsBefore; }));
        // The count goes up in the handler, before the reply has reached the game, so a few more
        // steps are needed for the panel to take it in.
        scene.step(3);
    }
    // Real seconds pass in steps of 0.1 s while the world stands still.
    void realSeconds(double seconds) { scene.step(static_cast<int>(seconds * 10 + 0.5)); }
    // The count is a running total, so tests that care about one action compare it with a value
    // taken beforehand.
    size_t analytics(const std::string& name) const {
        return platform::Services::current().desktopAnalytics().count(name);
    }
    // Replaces the mission in the slot. Completion is set apart from progress, so a test can build
    // a done mission with a goal of zero. The returned reference stays valid while activeMissions
    // holds that mission.
    Mission& plain(size_t slot, int goal, int progress, bool done) {
        auto mission = std::make_shared<Mission>();
        mission->id = "Plain_" + std::to_string(slot);
        mission->missionGoal = goal;
        mission->CurrentProgress = progress;
        mission->MarkCompleteStatus(done);
        (*missions->activeMissions)[slot] = mission;
        return *mission;
    }
    // A badge counts as lit only by its sprite name; any other sprite reads as unlit.
    std::vector<bool> badges() {
        std::vector<bool> lit;
        for (const auto& badge : panel().Progress_badges)
            lit.push_back(badge->spriteName() == "Indian-patch");
        return lit;
    }
    void resetBadges() {
        for (const auto& badge : panel().Progress_badges) badge->setSpriteName("badge_locked");
    }
};

TEST_F(PauseScreen, TheCountdownShowsTheTimersAnswerAndCountsOnRealTime) {
    timer.Answer(3723000);
    int before = timer.Requests();
    open();
    EXPECT_EQ(timeLeft(), "00:00:00") << "before the answer";
    answered(before);
    EXPECT_EQ(timeLeft(), "01:02:03");
    EXPECT_EQ(text("Pause/Daily/Complete/TimeLeft"), "01:02:03");
    // With game time frozen, the countdown can move on only if it follows real time.
    engine::Time::setTimeScale(0);
    realSeconds(1);
    EXPECT_EQ(timeLeft(), "01:02:02");
    realSeconds(2);
    EXPECT_EQ(timeLeft(), "01:02:00");
    // Three seconds of counting down sent nothing more: the one request came from opening the
    // panel.
    EXPECT_EQ(timer.Requests(), before + 1);
}

TEST_F(PauseScreen, AWholeHourAsksTheTimerAgainAtOnce) {
    // 3600 seconds leave zero minutes and zero seconds beside the hour. The panel writes 01:00:00
    // but asks again instead of counting down.
    timer.Answer(3600000);
    const int before = timer.Requests();
    open();
    answered(before);
    EXPECT_EQ(timeLeft(), "01:00:00");
    // 3599 seconds is 00:59:59, so the label shows that the second answer was used, and there are
    // minutes and seconds to count again.
    timer.Answer(3599000);
    ASSERT_TRUE(testsupport::pumpUntil(
        scene.rt, [&] { return timer.Requests() >= before + 2; }, 1))
        << "no countdown from a whole hour: a new request";
    scene.step(3);
    EXPECT_EQ(timeLeft(), "00:59:59");
}

TEST_F(PauseScreen, WithNoTimeToCountTheTimerIsAskedAgainAfterThirtySecondsAndLevelsUpOnce) {
    // A completed set: each showing opens the level-up popup.
    for (size_t i = 0; i < 3; ++i) plain(i, 10, 10, true);
    // Cleared first so that the count is exactly three, whatever the scene had left there.
    scene.data->ResetCurrentMissionsCompleted();
    scene.data->IncrementCurrentMissionsCompleted(3);
    ASSERT_TRUE(missions->IsLevelUp());
    struct Case {
        const char* what;
        bool online;
        int status;
        std::string remaining;
    };
    // Each case breaks one thing only: the 500 carries a valid time, the unreadable time comes
    // with a 200, and the offline case has a good answer waiting.
    const Case cases[] = {{"a failed request", true, 500, "3723000"},
                          {"a time that is no whole number", true, 200, "soon"},
                          {"offline", false, 200, "3723000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer.Answer(c.status, c.remaining);
        engine::Application::setInternetReachability(c.online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        const size_t levelUps = analytics("level_Up");
        const int before = timer.Requests();
        open();
        engine::Time::setTimeScale(0);
        scene.step(5);
        if (c.online) answered(before);
        EXPECT_EQ(timeLeft(), "00:00:00");
        const int asked = timer.Requests();
        // 25 seconds stay below the thirty-second wait, so the count must not move. The pump that
        // follows runs on until the retry arrives.
        realSeconds(25);
        EXPECT_EQ(timer.Requests(), asked) << "no request over and over";
        if (c.online) {
            ASSERT_TRUE(testsupport::pumpUntil(
                scene.rt, [&] { return timer.Requests() == asked + 1; }, 10));
            // Another 29 seconds after the first retry is still too early for the second, which
            // shows that the wait starts afresh each time.
            realSeconds(29);
            EXPECT_EQ(timer.Requests(), asked + 1);
            ASSERT_TRUE(testsupport::pumpUntil(
                scene.rt, [&] { return timer.Requests() == asked + 2; }, 10));
        } else {
            // Longer than the retry wait, so the level-up check below also covers the offline case
            // past that point.
            realSeconds(40);
        }
        EXPECT_EQ(analytics("level_Up"), levelUps + 1) << "the popup opens on showing, not on re-requests";
        EXPECT_TRUE(scene.shown("LevelUpPopup"));
        // Popup, time scale and menu are put back so that the next case begins with a fresh
        // showing and running time.
        scene.gui->ShowLevelUpPopup(false);
        engine::Time::setTimeScale(1);
        scene.gui->TogglePauseMenu(false);
    }
    // Online again with a time to count: the countdown runs.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    timer.Answer(3723000);
    const int before = timer.Requests();
    open();
    answered(before);
    EXPECT_EQ(timeLeft(), "01:02:03");
}

TEST_F(PauseScreen, EachShowingSendsOneRunPauseAndAFocusGainAsksTheTimerAgain) {
    const size_t before = analytics("Run_Pause");
    const int asked = timer.Requests();
    open();
    answered(asked);
    // Staying open for many steps must add neither a Run_Pause event nor a timer request.
    scene.step(40);
    EXPECT_EQ(analytics("Run_Pause"), before + 1);
    EXPECT_EQ(timer.Requests(), asked + 1);
    scene.rt.setApplicationFocus(false);
    scene.rt.setApplicationFocus(true);
    answered(asked + 1);
    EXPECT_EQ(timer.Requests(), asked + 2);
    EXPECT_EQ(analytics("Run_Pause"), before + 1) << "a focus gain is no new showing";
    open();
    EXPECT_EQ(analytics("Run_Pause"), before + 2);
}

TEST_F(PauseScreen, PickedUpLettersAreMarkedOnceEach) {
    struct Case {
        const char* picked;
        std::vector<bool> marked;
        const char* progress;
    };
    // Each picked letter uses up one slot. For the word AAB, one A marks only the first slot, a
    // second A marks the next, and B goes straight to the third.
    for (const Case& c : {Case{"", {false, false, false}, "0/3"}, Case{"A", {true, false, false}, "1/3"},
                          Case{"AA", {true, true, false}, "2/3"}, Case{"B", {false, false, true}, "1/3"}}) {
        SCOPED_TRACE(c.picked);
        // Word and picked letters are set before open(), because the slots are checked right after
        // the showing, without a step.
        scene.data->SetActiveDailyChallengeWord_En("AAB");
        scene.data->SetActiveDailyChallengePickedUpWord(c.picked);
        open();
        std::vector<bool> marked;
        const auto& slots = scene.at("Pause/Daily/Letters")->transform().children();
        for (size_t i = 0; i < 3; ++i) {
            auto* slot = slots[i]->gameObject().getComponent<engine::ui::Label>();
            EXPECT_TRUE(slot->gameObject().activeSelf());
            EXPECT_EQ(slot->text(), std::string(1, "AAB"[i]));
            // A marked slot has the letter colour and the gradient together; an unmarked one has
            // the tint colour and no gradient.
            marked.push_back(slot->color() == panel().m_LetterColor);
            EXPECT_EQ(slot->applyGradient(), marked.back());
            if (!marked.back()) {
                EXPECT_EQ(slot->color(), panel().m_TintColor);
            }
        }
        EXPECT_FALSE(slots[3]->gameObject().activeSelf()) << "slots past the word are hidden";
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(text("Pause/Daily/Progress"), c.progress);
    }
}

TEST_F(PauseScreen, AWordLongerThanTheGridFillsTheSlotsThereAre) {
    // Twelve letters for ten slots: the last slot holds J, the tenth letter, and K and L are left
    // out with a log message.
    scene.data->SetActiveDailyChallengeWord_En("ABCDEFGHIJKL");
    scene.data->SetActiveDailyChallengePickedUpWord("");
    engine::LogCapture log;
    open();
    const auto& slots = scene.at("Pause/Daily/Letters")->transform().children();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[9]->gameObject().getComponent<engine::ui::Label>()->text(), "J");
    EXPECT_TRUE(log.contains("has more letters than the 10 slots"));
}

TEST_F(PauseScreen, TheBadgesLightAtTheirThresholds) {
    struct Case {
        const char* what;
        int goal[3];
        int progress[3];
        bool done[3];
        std::vector<bool> lit;
    };
    // The value is the mean of the three missions' shares. 10/10, 2/10 and 0 give 1.2 / 3 = 0.40,
    // which already lights the second badge. 2097/10000 alone gives 0.2097 / 3 = 0.0699, which is
    // too little for the first.
    const Case cases[] = {
        {"0.40 exactly", {10, 10, 10}, {10, 2, 0}, {true, false, false}, {true, true, false}},
        {"0.0699", {10000, 10, 10}, {2097, 0, 0}, {false, false, false}, {false, false, false}},
        {"all done", {10, 10, 10}, {10, 10, 10}, {true, true, true}, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < 3; ++i) plain(i, c.goal[i], c.progress[i], c.done[i]);
        open();
        // The panel lives on between cases, so badges lit earlier are cleared and the lit ones
        // must come from the UpdateWidgetPanel call below.
        resetBadges();
        panel().UpdateWidgetPanel();
        EXPECT_EQ(badges(), c.lit);
        scene.gui->ShowLevelUpPopup(false);
    }
}

TEST_F(PauseScreen, AGoalOfZeroFillsTheBarOfADoneMissionAndLeavesAnOpenOneEmpty) {
    // A goal of zero gives no share to divide, so completion decides: the done mission fills its
    // bar, while the open one stays at zero despite a progress of 3.
    plain(0, 0, 0, true);
    plain(1, 0, 3, false);
    Mission& coins = plain(2, 300, 0, false);
    // With this id the progress shown comes from the coins in the scene's data, not from the
    // mission's own progress, which is 0 here: 150 of 300 fills half the bar.
    coins.id = "Collect_300C_Single";
    scene.data->addToCoins(150);
    open();
    const auto bar = [this](size_t k) { return panel().Mission_Progress[k]->value(); };
    EXPECT_EQ(bar(0), 1.0f);
    EXPECT_EQ(bar(1), 0.0f);
    EXPECT_FLOAT_EQ(bar(2), 0.5f);
    EXPECT_EQ(text("Pause/MissionWidget/Mission 0/Info"), "0/0");
    EXPECT_EQ(text("Pause/MissionWidget/Mission 2/Info"), "150/300");
    EXPECT_TRUE(scene.shown("Pause/MissionWidget/Mission 0/CheckMark"));
    EXPECT_FALSE(scene.shown("Pause/MissionWidget/Mission 0/Skip"));
    EXPECT_TRUE(scene.shown("Pause/MissionWidget/Mission 1/Skip"));
}

TEST_F(PauseScreen, TheNextRewardPictureFollowsTheDayCount) {
    struct Case {
        int days;
        const char* shown; // none when null
    };
    for (const Case& c : {Case{0, "SafeBox"}, Case{2, "Coins"}, Case{7, "SuperBox"}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.days);
        scene.data->SetTotalDaysForDailyChallenge(c.days);
        open();
        scene.step(2);
        // All three pictures are checked, so the others must be hidden too. The null test comes
        // first because a std::string must not be built from a null pointer.
        for (const char* picture : {"SafeBox", "Coins", "SuperBox"})
            EXPECT_EQ(scene.shown(std::string("Pause/Daily/Rewards/") + picture),
                      c.shown && std::string(c.shown) == picture)
                << picture;
    }
}

TEST_F(PauseScreen, NearTheLastLevelTheMissionWidgetGivesWay) {
    // Two levels below the maximum is already close enough for the widget to be replaced by the
    // other panel and the progress bar to read zero.
    missions->maxLevel = scene.data->GetProgressionLevel() + 2;
    open();
    EXPECT_FALSE(scene.shown("Pause/MissionWidget"));
    EXPECT_TRUE(scene.shown("Pause/MoreMissions"));
    EXPECT_EQ(panel().m_Progressbar->value(), 0.0f);
}

TEST_F(PauseScreen, ASkipAtExactlyItsPriceSucceedsAndAShortBalanceOnlyOffersCoins) {
    plain(0, 10, 1, false);
    plain(1, 10, 2, false);
    plain(2, 10, 10, true);
    open();
    const int cost = scene.gui->GetSkipCost();
    EXPECT_EQ(text("Pause/MissionWidget/Mission 0/Cost"), std::to_string(cost));

    // One coin short: the buy-more-coins popup and nothing charged.
    scene.data->adjustTotalCoins(cost - 1 - scene.data->GetTotalCoins());
    ASSERT_EQ(engine::ui::press(*scene.at("Pause/MissionWidget/Mission 1/Skip")),
              engine::ui::PressResult::Pressed);
    EXPECT_EQ(scene.data->GetTotalCoins(), cost - 1);
    EXPECT_FALSE(missions->getMission(1)->IsCompleted());
    EXPECT_TRUE(GUIManager::ispopupOn);
    // The popup and its static flag are cleared by hand so that the second press starts with no
    // popup open.
    if (engine::GameObject* popup = GUIManager::PopupObject.get()) popup->setActive(false);
    GUIManager::ispopupOn = false;

    scene.data->adjustTotalCoins(1);
    const int skipped = scene.data->GetTotalSkippedMission();
    // Drops earlier bridge calls, so the event read below must come from the second press.
    VXPluginsNative::ClearCalls();
    ASSERT_EQ(engine::ui::press(*scene.at("Pause/MissionWidget/Mission 1/Skip")),
              engine::ui::PressResult::Pressed);
    EXPECT_EQ(scene.data->GetTotalCoins(), 0);
    EXPECT_EQ(scene.data->GetTotalSkippedMission(), skipped + 1);
    const auto sent = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args[0], "Mission_Skip");
    // The argument is optional; a missing one becomes an empty string and fails the search instead
    // of being dereferenced.
    EXPECT_NE(sent->args[1].value_or("").find("Plain_1"), std::string::npos) << "the skipped mission's id";
    EXPECT_EQ(sent->args[3], std::to_string(cost));
    EXPECT_EQ(sent->args[4], "0");
    // A total of one covers both presses: the refused skip sent no such event.
    EXPECT_EQ(analytics("Mission_Skip"), 1u);
}

} // namespace
