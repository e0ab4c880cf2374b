// The daily challenge screen against a loopback timer service: the tiles and the day's payment by the
// streak, the letters in their colours, the countdown and its asking again (at once on a whole hour,
// after a real-time pause when nothing is left), the refresh at a run's end and the doubling video.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/VXAdmobManager.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "platform/AdNetworkSdk.h"
#include "platform/BannerSdk.h"
#include "progression/DailyChallengePanel.h"
#include "progression/DailyChallengeReward.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "screens/DispatcherFixture.h"
#include "services/Analytics/VXPluginsNative.h"
#include "support/AdsOnline.h"
#include "support/TestHttpServer.h"

namespace {

using namespace dispatchertest;
using Status = DailyRewardSubPanel::PanelStatus;

// The base constructor has already built the scene when this one runs, and this destructor runs
// before the base tears it down, so panel and the static reward panel are handled while their
// objects live.
class DailyScreen : public DispatcherInRun {
protected:
    DailyScreen() {
        // The handler runs on the server's own thread while the test steps frames, so the request
        // count and the reply are touched only under the mutex. It copies the reply out and sends
        // it after releasing the lock. The pattern takes every GET path, so the count covers
        // whatever the screen asks for.
        server.server().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            {
                std::lock_guard lock(mutex);
                ++requests;
                body = reply;
            }
            res.set_header("Connection", "close");
            res.set_content(body, "application/json");
        });
        EXPECT_TRUE(server.start());
        DailyChallengeTimerSettings settings;
        settings.baseUrl = server.url("/");
        settings.gameId = "00112233445566778899aabbccddeeff00112233";
        settings.timeoutSeconds = 2;
        // The settings are static and read by the timer code, so they are replaced before a test
        // opens the screen and put back by the destructor.
        DailyChallengeTimerSettings::Set(settings);
        online(true);
        // 3599000 ms is 59 minutes 59 seconds. A whole hour here would set the screen asking again
        // at once, and the tests that count requests would no longer start from a steady state.
        Answer("3599000");
        panel = at("DailyChallenge")->getComponent<DailyChallengePanel>();
    }
    ~DailyScreen() override {
        DailyChallengeTimerSettings::Set(builtIn);
        // The reward panel is a static handle. Clearing it here keeps the next test from starting
        // with one that belonged to this scene.
        DailyChallengePanel::m_TodayRewardPanel.reset();
        // Reachability is kept by the application, not by the fixture, so a test that went offline
        // must not leave it so for the next.
        online(true);
    }

    static void online(bool on) {
        engine::Application::setInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalArea
                                                        : engine::NetworkReachability::NotReachable);
    }
    // The time left travels as a string of milliseconds, so "7199000" means 01:59:59. The new
    // reply serves requests handled from now on; a countdown already running on the screen is not
    // touched by it.
    void Answer(const std::string& remaining) {
        const nlohmann::json body = {
            {"status", "ok"},
            {"timerData", {{"timeId", 7}, {"startDateTime", "1773446400000"}, {"timeRemaining", remaining}}}};
        std::lock_guard lock(mutex);
        reply = body.dump();
    }
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    // The saved day: streak, word, letters picked up and the claim flag.
    void Day(int days, const std::string& word, const std::string& picked, int claimed = 0) {
        // Only the saved values change here. The screen takes them up when it is refreshed or
        // opened, or at a run's end, so each test follows this with one of those.
        engine::Prefs::setInt("TodayDayCount", days);
        engine::Prefs::setString("_ActiveDailyChallengeWord_En", word);
        engine::Prefs::setString("_ActiveDailyChallengePickedUpWord", picked);
        engine::Prefs::setInt("DailyChallenge_Claimed", claimed);
    }
    void open() { gui->showGUI(GUIState::DailyChallenge); }
    std::vector<Status> tiles() const {
        std::vector<Status> out;
        for (const auto& tile : panel->m_DailyRewardSubPanelList) out.push_back(tile->m_PanelStatus());
        return out;
    }
    std::string left() const { return panel->m_TimeLeft->text(); }
    // The cell must exist, since the result is dereferenced without a check. The tests use indexes
    // 0 to 10, including cells that are inactive.
    engine::ui::Label& letter(int i) const {
        return *at("DailyChallenge/Letters/Letter " + std::to_string(i))->getComponent<engine::ui::Label>();
    }
    // Moves through both states without playing a run. Entering EndGame from InGame is what makes
    // the day's reward be looked at and, if it is finished, shown and paid.
    void endRun() {
        gui->showGUI(GUIState::InGame);
        gui->showGUI(GUIState::EndGame);
    }
    // Searches everything captured since the last clear, so a test that repeats a toast has to
    // clear the log first.
    bool toasted(const std::string& text) const { return log.contains("Toast: " + text); }
    // Timer answers and videos finish after some frames, so tests wait for a condition here
    // instead of stepping a fixed number. The result is false when the condition was never met.
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(rt, done); }

    // Initialised before the constructor body runs, so it holds the settings as they were before
    // the loopback address replaced them.
    const DailyChallengeTimerSettings builtIn = DailyChallengeTimerSettings::Get();
    std::mutex mutex;
    std::string reply;
    int requests = 0;
    // After what its handler writes, so it stops before those go.
    testsupport::TestHttpServer server;
    DailyChallengePanel* panel = nullptr;
    engine::LogCapture log;
};

TEST_F(DailyScreen, TheStreakSetsTheTilesAndTheRunsEndPaysTodaysReward) {
    // The streak picks today's tile, counted from zero. With 2 days, tiles 0 and 1 are claimed,
    // tile 2 is today's and the rest are locked. With 9 days there are only five tiles, so the
    // last one stays today's and pays its 3 boxes.
    const struct {
        int days;
        std::vector<Status> tiles;
        int coins, boxes;
        std::string toast;
    } cases[] = {
        {0,
         {Status::FINISHED, Status::LOCKED, Status::LOCKED, Status::LOCKED, Status::LOCKED},
         0,
         1,
         "CONGRATULATIONS! YOU GOT 1 MYSTERY BOX"},
        {2,
         {Status::CLAIMED, Status::CLAIMED, Status::FINISHED, Status::LOCKED, Status::LOCKED},
         1000,
         0,
         "CONGRATULATIONS! YOU GOT1000 COINS"},
        {9,
         {Status::CLAIMED, Status::CLAIMED, Status::CLAIMED, Status::CLAIMED, Status::FINISHED},
         0,
         3,
         "CONGRATULATIONS! YOU GOT 3 MYSTERY BOX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        // Without this a toast from an earlier case could satisfy the check of a later one.
        log.clear();
        // The letters are picked in another order than the word has them; the day still counts as
        // finished.
        Day(c.days, "JOY", "OJY");
        // Boxes are compared as a total, so they start from zero in each case, while coins are
        // compared by the difference from the amount read below.
        data->SetNumOfMysteryBoxCollected(0);
        const int coins = data->GetTotalCoins();
        panel->RefreshTodayReward();
        EXPECT_EQ(tiles(), c.tiles);
        endRun();
        EXPECT_TRUE(shown("DailyChallengeReward"));
        EXPECT_EQ(data->GetTotalCoins() - coins, c.coins);
        EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), c.boxes);
        EXPECT_TRUE(toasted(c.toast));
        EXPECT_EQ(shown("DailyChallengeReward/Coins"), c.coins > 0);
        EXPECT_EQ(shown("DailyChallengeReward/SafeBox"), c.boxes > 0);
        // The claim is saved when the reward is paid, not when the player leaves the panel, which
        // is still open at this point.
        EXPECT_EQ(engine::Prefs::getInt("DailyChallenge_Claimed", 0), 1);
        EXPECT_EQ(DailyChallengePanel::m_TodayRewardPanel->m_PanelStatus(), Status::CLAIMED);

        // Paid once: the next run's end goes on past the reward.
        gui->HideDailyChallengeRewardPanel();
        // The saved day is not written again in between, so the claim flag alone keeps this second
        // end from paying.
        endRun();
        EXPECT_FALSE(shown("DailyChallengeReward"));
        EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), c.boxes);
        gui->showGUI(GUIState::MainMenu);
    }
    // The run's end asked the timer service nothing.
    EXPECT_EQ(Requests(), 0);
}

TEST_F(DailyScreen, AFinishedDayOfflineOrWithoutAWordOpensNoReward) {
    // Each case breaks one condition of the reward: all letters found, online, a saved word, not
    // yet claimed. Offline gives NONE even with every letter found, so it is told apart from a day
    // that merely lacks letters.
    const struct {
        const char* name;
        bool online;
        std::string word, picked;
        int claimed;
        Status today;
    } cases[] = {
        {"online, letters missing", true, "JOY", "J", 0, Status::UNLOCKED},
        {"offline, finished", false, "JOY", "JOY", 0, Status::NONE},
        {"no saved word", true, "", "", 0, Status::NONE},
        {"claimed", true, "JOY", "JOY", 1, Status::CLAIMED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        online(c.online);
        Day(1, c.word, c.picked, c.claimed);
        const int coins = data->GetTotalCoins();
        // Nothing refreshes the panel between saving the day and this call, so the status checked
        // next is the one the run's end worked out itself.
        endRun();
        EXPECT_EQ(DailyChallengePanel::m_TodayRewardPanel->m_PanelStatus(), c.today);
        EXPECT_FALSE(shown("DailyChallengeReward"));
        EXPECT_EQ(data->GetTotalCoins(), coins);
        gui->showGUI(GUIState::MainMenu);
    }
}

TEST_F(DailyScreen, PickedUpLettersLightOnePlaceEach) {
    // The colours are read from the panel, so the test checks which colour a cell gets and not its
    // exact shade.
    const engine::Color tint = panel->m_TintColor, lit = panel->m_LetterColor;
    // The flags go by the place in the word, not by the order of picking. For APPLE with "PPA" the
    // two P light places 1 and 2 and the A lights place 0.
    const struct {
        std::string word, picked;
        std::vector<bool> lit;
    } cases[] = {
        {"APPLE", "AP", {true, true, false, false, false}},
        {"APPLE", "PPA", {true, true, true, false, false}},
        // A letter twice in the word lights the place of each pick, not a second copy of the first.
        {"AAB", "AB", {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + " " + c.picked);
        Day(0, c.word, c.picked);
        panel->RefreshTodayReward();
        for (size_t i = 0; i < c.word.size(); ++i) {
            const engine::ui::Label& cell = letter(static_cast<int>(i));
            EXPECT_TRUE(cell.gameObject().activeSelf());
            EXPECT_EQ(cell.text(), std::string(1, c.word[i]));
            EXPECT_EQ(cell.color(), c.lit[i] ? lit : tint) << i;
            EXPECT_EQ(cell.applyGradient(), c.lit[i]) << i;
        }
        // The first cell past the word must be hidden. After APPLE the next word has three
        // letters, so cell 3, lit up for use by the earlier case, has to be switched off again.
        EXPECT_FALSE(letter(static_cast<int>(c.word.size())).gameObject().activeSelf());
        // The width stays the same for words of three and of five letters.
        EXPECT_EQ(panel->LetterGrid->cellWidth(), 80);
    }
}

TEST_F(DailyScreen, AFinishedDayShowsTheNextDaysWordOnceTheDayIsKnown) {
    Day(0, "JOY", "JOY");
    panel->RefreshTodayReward();
    // No timer answer in this launch: the next day's word is unknown.
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(letter(i).gameObject().activeSelf()) << i;
    EXPECT_EQ(panel->m_CompleteChallengeIn->text(), "NEXT CHALLENGE IN");

    // The screen's first ask fixes the day; the letters are drawn as the screen opens.
    open();
    // The label leaves its zeros only when an answer has come in, so this waits for the day to be
    // known.
    ASSERT_TRUE(pump([&] { return left() != "00:00:00"; }));
    // The first opening drew the letters before the answer was there. Closing and opening again
    // draws them with the day known.
    gui->hideDailyChallenge();
    open();
    const std::string next = game->NextDayWord();
    ASSERT_FALSE(next.empty());
    for (size_t i = 0; i < next.size(); ++i) {
        const engine::ui::Label& cell = letter(static_cast<int>(i));
        EXPECT_TRUE(cell.gameObject().activeSelf());
        EXPECT_EQ(cell.text(), std::string(1, next[i]));
        // The next day's letters carry their own colour and outline, which sets them apart from
        // both lit and missing letters of today's word.
        EXPECT_EQ(cell.color(), panel->m_DisableColor);
        EXPECT_EQ(cell.effect(), engine::ui::LabelEffect::Outline8);
    }
}

TEST_F(DailyScreen, TheCountdownShowsHoursModuloADay) {
    // The first case is 90061 seconds, or 25 hours, 1 minute and 1 second; the full day drops out
    // and 01:01:01 remains. Negative time is shown as zero and never with a minus sign.
    const struct {
        int ms;
        const char* text;
    } cases[] = {{90061000, "01:01:01"},
                 {7200000, "02:00:00"},
                 {7199000, "01:59:59"},
                 {-5, "00:00:00"},
                 {59000, "00:00:59"}};
    for (const auto& c : cases) EXPECT_EQ(DailyChallengePanel::CountdownText(c.ms), c.text) << c.ms;
    EXPECT_EQ(DailyChallengePanel::GetDoubleDigitNumber(9), "09");
    EXPECT_EQ(DailyChallengePanel::GetDoubleDigitNumber(10), "10");
}

TEST_F(DailyScreen, AWholeHourAsksAgainAtOnceAndOtherTimesCountDown) {
    Answer("7200000");
    open();
    // The count rises with the server still giving the same whole hour, so each answer leads
    // straight to another request.
    ASSERT_TRUE(pump([&] { return Requests() >= 3; })) << "a whole hour left asks again instead of counting";
    EXPECT_EQ(left(), "02:00:00");

    Answer("7199000");
    ASSERT_TRUE(pump([&] { return left() == "01:59:59"; }));
    // The server counts a request before it replies, so the one that brought 01:59:59 is already
    // in this number.
    const int asked = Requests();
    // Ten frames of 0.1 seconds make one second, which takes both labels from 01:59:59 to 01:59:58
    // with no further request.
    step(10, 0.1);
    EXPECT_EQ(left(), "01:59:58");
    EXPECT_EQ(panel->m_TimeLeftChallengeComplete->text(), "01:59:58");
    EXPECT_EQ(Requests(), asked);
}

TEST_F(DailyScreen, NothingLeftAsksAgainOnlyEveryThirtySecondsWhileShown) {
    // With no network the time left stays at nothing, which puts the screen on its slow repeat.
    online(false);
    open();
    step(1, 0.5);
    // Asks are counted by the errors they log.
    const auto asked = [&] { return log.count("TAPI - Timer API error"); };
    EXPECT_EQ(asked(), 1u);
    EXPECT_EQ(left(), "00:00:00");
    // 28.5 seconds have now passed since opening, just short of the pause; the three seconds after
    // that carry it past 30 and bring the second ask.
    step(28, 1.0);
    EXPECT_EQ(asked(), 1u);
    step(3, 1.0);
    EXPECT_EQ(asked(), 2u);
    // Five minutes more: one request per half minute, not one per frame.
    step(300, 1.0);
    // 300 seconds hold ten pauses of 30, which with the two asks before makes 12. One either way
    // is allowed for where the frames fall.
    EXPECT_GE(asked(), 11u);
    EXPECT_LE(asked(), 13u);

    gui->hideDailyChallenge();
    const size_t closed = asked();
    // Two minutes would bring about four more asks if the hidden screen went on counting.
    step(120, 1.0);
    EXPECT_EQ(asked(), closed);
}

TEST_F(DailyScreen, TheDoubleVideoPaysTodaysRewardAgain) {
    testsupport::AdsOnline ads;
    auto& network = platform::Services::current().desktopAds();
    if (!network.isInitialized()) network.init("app-key");
    // A streak of 2 makes today's reward 1000 coins, the amount that each step below adds.
    Day(2, "JOY", "JOY");

    // Without a video the button stays hidden.
    network.setRewardedFill(false);
    // Gives the ad code frames to notice the changed fill before the reward panel decides about
    // its button.
    step(2);
    endRun();
    EXPECT_TRUE(shown("DailyChallengeReward"));
    EXPECT_FALSE(shown("DailyChallengeReward/Double"));
    ASSERT_EQ(engine::ui::press(at("DailyChallengeReward/Continue")), engine::ui::PressResult::Pressed);
    gui->showGUI(GUIState::MainMenu);

    network.setRewardedFill(true);
    step(2);
    // The first run's end already claimed the day. Taking the flag back lets the same reward be
    // paid again, now with a video on offer.
    engine::Prefs::setInt("DailyChallenge_Claimed", 0);
    // Read after the first payment, so the sums below count only the second reward and its
    // doubling.
    const int coins = data->GetTotalCoins();
    // The doubling has a limited count and uses up one. It must be above zero here, or the test
    // would have nothing to spend.
    const int allowance = game->Daily_Challenge_Reward_Double_count();
    ASSERT_GT(allowance, 0);
    endRun();
    ASSERT_TRUE(shown("DailyChallengeReward/Double"));
    EXPECT_EQ(data->GetTotalCoins(), coins + 1000);

    ASSERT_EQ(engine::ui::press(at("DailyChallengeReward/Double")), engine::ui::PressResult::Pressed);
    // The coins come only after the video has run, so the frames go on until they arrive: 1000
    // from the run's end and 1000 from the doubling.
    ASSERT_TRUE(pump([&] { return data->GetTotalCoins() == coins + 2000; }));
    EXPECT_FALSE(shown("DailyChallengeReward/Double"));
    EXPECT_EQ(game->Daily_Challenge_Reward_Double_count(), allowance - 1);
    EXPECT_TRUE(toasted("Reward Doubled"));
    EXPECT_EQ(at("DailyChallengeReward/HUD/Coins")->getComponent<engine::ui::Label>()->text(),
              std::to_string(coins + 2000));
}

TEST_F(DailyScreen, TheContinueButtonGoesOnToTheResultScreen) {
    Day(1, "JOY", "JOY");
    endRun();
    ASSERT_TRUE(shown("DailyChallengeReward"));
    // The second day's reward adds no mystery box, so the count stays at zero although the panel
    // opened.
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 0);
    ASSERT_EQ(engine::ui::press(at("DailyChallengeReward/Continue")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("DailyChallengeReward"));
    EXPECT_TRUE(shown("EndGame"));
}

} // namespace

namespace {

TEST_F(DailyScreen, TheMenusDailyButtonOpensTheScreenOnlyOnline) {
    // One button serves both presses; pressAs gives it the value to act on.
    GUIClickEventReceiver& button = testButton(*root, ClickType::NONE);
    online(false);
    sound.quiet();
    pressAs(button, ClickType::DailyChallengeClick);
    EXPECT_FALSE(shown("DailyChallenge"));
    EXPECT_TRUE(shown("FullyUpgraded")) << "the offline message";
    EXPECT_EQ(sound.taps(), 0) << "the command ends before its closing sound";
    // The popup flag is static. It is cleared and the message closed by hand, so that the online
    // press starts with no popup open.
    GUIManager::ispopupOn = false;
    gui->ShowFullyUpgradePopup(false);

    online(true);
    // Silences the pool again, so the single tap counted below belongs to this press.
    sound.quiet();
    pressAs(button, ClickType::DailyChallengeClick);
    EXPECT_TRUE(shown("DailyChallenge"));
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_EQ(sound.taps(), 1);
    EXPECT_EQ(at("DailyChallenge")->getComponent<GUIClickEventReceiver>()->clickType,
              ClickType::BackFromDailyChallenge);
    EXPECT_EQ(panel->Back_Btn->clickType, ClickType::BackFromDailyChallenge);
    // This is the constructor's 3599000 ms reaching the label.
    ASSERT_TRUE(pump([&] { return left() == "00:59:59"; })) << left();
}

} // namespace

namespace {

TEST_F(DailyScreen, TodaysRewardPictureFocusAndTheBannerOnHide) {
    // The picture follows today's tile: 0 and 2 days point to the first and third, and 6 days is
    // past the end and so takes the fifth.
    const struct {
        int days;
        const char* picture;
    } cases[] = {{0, "SafeBox"}, {2, "Coins"}, {6, "SuperBox"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        Day(c.days, "JOY", "J");
        // Closing first makes each case go through a real opening, where the picture is chosen
        // from the day just saved.
        gui->hideDailyChallenge();
        open();
        step(2);
        for (const char* picture : {"SafeBox", "Coins", "SuperBox"})
            EXPECT_EQ(shown(std::string("DailyChallenge/TodayReward/") + picture),
                      std::string(picture) == c.picture)
                << picture;
    }

    // Each of the three openings asks once. Waiting for all of them keeps a late one from being
    // taken for the request made on focus.
    ASSERT_TRUE(pump([&] { return Requests() >= 3; }));
    const int asked = Requests();
    panel->onApplicationFocus(true);
    EXPECT_TRUE(pump([&] { return Requests() == asked + 1; })) << "focus regained asks the timer again";

    platform::BannerSdk& banners = platform::Services::current().banners();
    VXAdmobManager::Instance().ShowAdMobBanner("Banner_PopUps", platform::BannerPosition::Bottom);
    step(2);
    const std::string view = VXAdmobManager::AdUnitFor("Banner_PopUps");
    // Makes sure the banner was up, or the check after hiding would prove nothing.
    ASSERT_TRUE(banners.isBannerVisible(view));
    gui->hideDailyChallenge();
    step(1);
    EXPECT_FALSE(banners.isBannerVisible(view));
}

} // namespace
