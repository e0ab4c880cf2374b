// The live-ops variables, launch counters and daily video allowances on a real runtime: each launch
// is a new GameManager waking over the same saved values, the remote document is set by the test,
// and the tamper-resistant clock is the desktop stand-in set to chosen days.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/GameManager.h"
#include "core/Utils/DateTimeBinary.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRoot.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "ui/InterfaceLayout.h"

namespace {

namespace gv = VXPlugins::GameVariables;
using engine::Prefs;

// Local ticks of a calendar moment.
int64_t ticksAt(int year, unsigned month, unsigned day, int hour = 12, int minute = 0) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Day 0 is the first day of year 1, so midnight on that day is 0 ticks.
    const sys_days first = year_month_day{std::chrono::year(1), January, std::chrono::day(1)};
    const int64_t days = (date - first).count();
    // A tick is 100 nanoseconds, so a second has 10,000,000. Noon adds 12 * 3600 = 43,200 seconds,
    // or 432,000,000,000 ticks, far beyond 32 bits, hence the LL constants.
    return days * DateTimeBinary::TicksPerDay + (hour * 3600LL + minute * 60LL) * 10'000'000LL;
}

// The saved remaining counts of the eight daily allowances. Each fills to 10 as long as no remote
// cap says otherwise.
const char* const CountKeys[] = {"Retry_count",
                                 "Coin_multiplier_count",
                                 "Boost_count",
                                 "Free_Coins_count",
                                 "Daily_Challenge_Reward_Double_count",
                                 "Safe_Box_Reward_Double_count",
                                 "Free_Tokens_Store_count",
                                 "Speed_Up_MysteryBox_count"};

// Gives each test its own Runtime, while saved values carry over from one launch() to the next
// inside a test. The Runtime is a member, so it is up before the constructor body creates objects
// and reaches for the clock.
class LiveOpsTest : public ::testing::Test {
protected:
    LiveOpsTest() {
        // Static fields outlive both the controller and the Runtime, so what an earlier test left
        // in them is cleared by hand.
        GameManager::GameLaunchCount = 0;
        GameManager::isAdShowLaunchSession = false;
        setRemote({});
        clock().setUtcOffsetSeconds(0);
        // A fixed noon with no zone offset keeps the day-change tests independent of the machine's
        // own date.
        clock().set(ticksAt(2026, 3, 10));
        engine::GameObject& data = engine::GameObject::create("DataManager");
        // Made once, before any controller. launch() destroys only the GameManager's object, so
        // this one stays through all launches of a test.
        data.addComponent<DataManager>().m_datahandler = DataTables::LoadDataHandler();
    }
    // The document pointer is static as well, and the next test must not find this one's
    // variables.
    ~LiveOpsTest() override { gv::GameVariableAPI::state().jsonSchema.reset(); }

    static platform::DesktopTamperResistantClock& clock() {
        return platform::Services::current().desktopClock();
    }
    // Each value goes in as JSON text, even a number, so the readers have to parse it. A call
    // replaces the whole document: a variable not named in it is missing afterwards.
    static void setRemote(const std::map<std::string, std::string>& variables) {
        auto schema = std::make_shared<gv::JsonSchema>();
        std::map<std::string, nlohmann::ordered_json> values;
        for (const auto& [key, text] : variables) values[key] = text;
        schema->gameVariables = values;
        gv::GameVariableAPI::state().jsonSchema = schema;
    }
    // Only the reachability changes. The document stays set, so an offline test can show that its
    // values are ignored.
    static void setOnline(bool online) {
        engine::Application::setInternetReachability(online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
    }
    // One launch of the main scene's controller over the saved values.
    GameManager& launch() {
        // The old controller is destroyed, and the engine gets a step to finish that before the
        // next one is made. A reference from an earlier launch() must not be used after this
        // point.
        if (game_) {
            game_->gameObject().destroy();
            rt.step(0.1);
        }
        // The wake step runs while the component is added, since the tests read its results
        // straight after launch() without a step between.
        game_ = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        return *game_;
    }

    engine::Runtime rt;
    // Belongs to its game object in the runtime, so nothing here deletes it. Null until the first
    // launch.
    GameManager* game_ = nullptr;
};

TEST_F(LiveOpsTest, RemoteValuesAreTakenAndSavedAndAnOfflineLaunchKeepsThem) {
    setRemote({{"FreePowerupCount", "5"},
               {"CostumeChangeAllowed", "1"},
               {"MissionSkipBasePrice", "900"},
               {"MissionSkipDifference", "50"},
               {"MysteryBoxSpeedUpTime", "1800"},
               {"Free_Coins", "400"},
               {"Free_Tokens", "4"},
               {"FBLoingLaunchSession", "3"},
               {"DailyLeaderBoard", "1"},
               {"ReviveTimer", "6"},
               {"Boost_cap", "7"}});
    GameManager& online = launch();
    struct Row {
        const char* key;
        // A pointer to member lets one table check both controllers, the online one and the
        // offline one that follows it.
        int GameManager::*field;
        int value;
    };
    // Retry_cap is not in the document. Its default of 10 appears in the field and is saved all
    // the same.
    const Row rows[] = {{"FreePowerupCount", &GameManager::FreePowerUpFrequency, 5},
                        {"CostumeChangeAllowed", &GameManager::costumeChangeAllowed, 1},
                        {"MissionSkipBasePrice", &GameManager::MissionSkipBasePrice, 900},
                        {"MissionSkipDifference", &GameManager::MissionSkipDifference, 50},
                        {"MysteryBoxSpeedUpTime", &GameManager::mysteryboxSpeedUpTime, 1800},
                        {"Free_Coins", &GameManager::freeCoins, 400},
                        {"Free_Tokens", &GameManager::freeTokens, 4},
                        {"DailyLeaderBoard", &GameManager::DailyLeaderBoard, 1},
                        {"ReviveTimer", &GameManager::ReviveTimer, 6},
                        {"Boost_cap", &GameManager::Boost_cap, 7},
                        {"Retry_cap", &GameManager::Retry_cap, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(online.*row.field, row.value);
        EXPECT_EQ(Prefs::getInt(row.key, -1), row.value);
    }
    EXPECT_EQ(online.FBLoingLaunchSession, 3);
    EXPECT_TRUE(online.IsCostumeChangeAllowed());

    // Offline, and the server has moved on: the saved values stand, except the login-gift spacing,
    // which is never saved.
    setRemote({{"FreePowerupCount", "9"}, {"ReviveTimer", "1"}});
    setOnline(false);
    GameManager& offline = launch();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // The new document says 9 for FreePowerupCount and 1 for ReviveTimer, but offline the
        // saved 5 and 6 must come back.
        EXPECT_EQ(offline.*row.field, row.value);
    }
    EXPECT_EQ(offline.FBLoingLaunchSession, 0);
}

TEST_F(LiveOpsTest, AFirstLaunchOfflineUsesTheBuiltInDefaults) {
    setOnline(false);
    setRemote({{"ReviveTimer", "9"}});
    GameManager& game = launch();
    EXPECT_EQ(game.FreePowerUpFrequency, 3);
    EXPECT_EQ(game.ReviveTimer, 3);
    EXPECT_EQ(game.MissionSkipBasePrice, 1500);
    EXPECT_EQ(game.freeTokens, 2);
    EXPECT_FALSE(game.IsCostumeChangeAllowed());
    EXPECT_FALSE(Prefs::hasKey("ReviveTimer")) << "an offline read stores nothing";
    // The allowances are saved even offline, unlike the variables, so a player without a
    // connection starts with full counts.
    for (const char* key : CountKeys) EXPECT_EQ(Prefs::getInt(key, -1), 10) << key;
}

TEST_F(LiveOpsTest, ARemoteNumberThatDoesNotReadLeavesTheDefaultAndTheWakeGoesOn) {
    setRemote(
        {{"ReviveTimer", "soon"}, {"Free_Tokens", ""}, {"FreePowerupCount", "12abc"}, {"Free_Coins", "300"}});
    engine::LogCapture log;
    GameManager& game = launch();
    // A word, an empty text and "12abc" all leave the default; the last is not cut down to 12. The
    // sound Free_Coins beside them is still taken, so one bad variable does not spoil the rest.
    EXPECT_EQ(game.ReviveTimer, 3);
    EXPECT_EQ(game.freeTokens, 2) << "an empty text leaves the default";
    EXPECT_EQ(game.FreePowerUpFrequency, 3);
    EXPECT_EQ(game.freeCoins, 300);
    EXPECT_TRUE(log.contains("ReviveTimer is not a whole number"));
    EXPECT_EQ(game.m_KelmAdFrequencyList.size(), 4u) << "the wake step went on to the spacing table";
}

TEST_F(LiveOpsTest, AChangedCapRefillsItsAllowanceAtOnceAndAnUnchangedOneLeavesIt) {
    launch();
    EXPECT_EQ(Prefs::getInt("Retry_count", -1), 10);
    // Both counts are put below the cap of 10, so a refill of either would show. They are saved,
    // which is how they reach the next controller.
    game_->Retry_count(4);
    game_->Boost_count(2);

    // The new cap is compared with the one saved by the launch before. From 10 to 15 is a change
    // and fills to 15; 15 again finds the 14 left after one use; 6 is a change once more and gives
    // 6, although 13 were left.
    struct Step {
        const char* retryCap;
        int retryCount;
        bool switched;
    };
    // Raised, unchanged, lowered, all on the same day; one video is used after each launch.
    for (const Step& step : {Step{"15", 15, true}, Step{"15", 14, false}, Step{"6", 6, true}}) {
        SCOPED_TRACE(step.retryCap);
        setRemote({{"Retry_cap", step.retryCap}});
        engine::LogCapture log;
        launch();
        EXPECT_EQ(game_->Retry_count(), step.retryCount);
        EXPECT_EQ(log.contains("Switching Key : Retry_cap"), step.switched);
        EXPECT_EQ(game_->Boost_count(), 2) << "an unchanged cap leaves today's remaining count";
        game_->Retry_count(game_->Retry_count() - 1);
    }
}

TEST_F(LiveOpsTest, TheAllowancesRefillOnTheFirstLaunchOfEachNewDayOfTheClock) {
    launch();
    const std::string stamp = Prefs::getString("LastPlayedStamp", "");
    ASSERT_FALSE(stamp.empty()) << "the first launch stamps today";
    // The saved number carries a kind next to its ticks, and this one must say local time, since
    // reading it back depends on that.
    EXPECT_EQ(DateTimeBinary::DecodeKind(std::stoll(stamp)), DateTimeBinary::Kind::Local);

    struct Day {
        const char* what;
        int64_t now;
        bool refilled;
    };
    // What counts is another calendar day, not 24 hours: from 23:59 to 00:01 is two minutes and
    // refills, while 18:00 on the same day does not. A clock set back lands on another day too and
    // refills.
    const Day days[] = {
        {"later the same day", ticksAt(2026, 3, 10, 23, 59), false},
        {"just past midnight", ticksAt(2026, 3, 11, 0, 1), true},
        {"the same day again", ticksAt(2026, 3, 11, 18), false},
        {"clock set back a day", ticksAt(2026, 3, 10, 18), true},
        {"a week on", ticksAt(2026, 3, 17, 9), true},
    };
    // The order of the rows matters, because each launch is compared with the stamp left by the
    // one before.
    for (const Day& day : days) {
        SCOPED_TRACE(day.what);
        // 1 is neither empty nor full, so a refill to 10 and an untouched count cannot be
        // confused.
        for (const char* key : CountKeys) Prefs::setInt(key, 1);
        clock().set(day.now);
        launch();
        for (const char* key : CountKeys) EXPECT_EQ(Prefs::getInt(key, -1), day.refilled ? 10 : 1) << key;
        // The stamp ends on the clock's day in every case, also when that day is earlier than the
        // last.
        EXPECT_EQ(DateTimeBinary::Day(GameManager::lastPlayedStamp), DateTimeBinary::Day(day.now));
    }
}

TEST_F(LiveOpsTest, TheDayStampIsALocalTimeReadBackInTheCurrentZone) {
    clock().setUtcOffsetSeconds(5 * 3600 + 1800);
    clock().set(ticksAt(2026, 3, 10, 2, 0));
    launch();
    const int64_t saved = std::stoll(Prefs::getString("LastPlayedStamp", "0"));
    // 02:00 at five and a half hours ahead is 20:30 UTC on the day before. The mask takes off the
    // kind, leaving ticks that can be compared.
    EXPECT_EQ(saved & DateTimeBinary::TicksMask, ticksAt(2026, 3, 9, 20, 30)) << "saved as its UTC instant";

    // The player flies west: the stamp reads back as the evening before in the new zone, the same
    // calendar date as the clock's now, so nothing refills.
    clock().setUtcOffsetSeconds(-4 * 3600);
    // Four hours behind UTC, the saved 20:30 reads as 16:30, ten minutes before this moment. Had
    // the stamp kept its old local date, it would look like another day and refill without cause.
    clock().set(ticksAt(2026, 3, 9, 16, 40));
    for (const char* key : CountKeys) Prefs::setInt(key, 0);
    launch();
    // The stamp keeps 16:30 and does not move to 16:40: a launch on the same day leaves it alone.
    EXPECT_EQ(GameManager::lastPlayedStamp, ticksAt(2026, 3, 9, 16, 30));
    EXPECT_EQ(Prefs::getInt("Retry_count", -1), 0);
}

// A stamp that cannot be read is treated like a missing one: counts go from 0 to 10, and the
// clock's present time becomes the stamp, so the next launch has a sound one to compare with.
TEST_F(LiveOpsTest, ADamagedDayStampStartsAgainWithFullAllowances) {
    Prefs::setString("LastPlayedStamp", "not a date");
    for (const char* key : CountKeys) Prefs::setInt(key, 0);
    engine::LogCapture log;
    launch();
    EXPECT_TRUE(log.contains("LastPlayedStamp does not read"));
    for (const char* key : CountKeys) EXPECT_EQ(Prefs::getInt(key, -1), 10) << key;
    EXPECT_EQ(GameManager::lastPlayedStamp, ticksAt(2026, 3, 10));
}

TEST_F(LiveOpsTest, LaunchCountersCountFromTheFirstLaunchAfterInstall) {
    GameManager& first = launch();
    EXPECT_EQ(Prefs::getInt("LaunchCount", -1), 1);
    EXPECT_EQ(Prefs::getInt("LaunchCountSessions", -1), 1);
    // The saved counter is already 1 at this point. Field and saved counter agree only from the
    // second launch on, where both are 2.
    EXPECT_EQ(first.LaunchCountSessions, 0) << "the field stays 0 on the very first launch";
    ASSERT_TRUE(DataManager::instance);
    EXPECT_TRUE(DataManager::instance->OnUpdateFirstLaunchPopUpShown()) << "a new player never sees it";

    // An update over an older version that had counted launches but never showed the notice. A
    // launch without screens cannot show it, and keeps it for one that can.
    DataManager::instance->OnUpdateFirstLaunchPopUpShown(false);
    GameManager& second = launch();
    // The step gives the notice its chance to appear. With no screens loaded, it must leave the
    // shown flag unset.
    rt.step(0.1);
    EXPECT_EQ(Prefs::getInt("LaunchCount", -1), 2);
    EXPECT_EQ(second.LaunchCountSessions, 2);
    EXPECT_FALSE(DataManager::instance->OnUpdateFirstLaunchPopUpShown()) << "not spent unseen";

    // The main scene's order: the controller wakes, then the screens; the notice is up once they are.
    launch();
    engine::GameObject* ui = InterfaceLayout::Load();
    ASSERT_NE(ui, nullptr);
    const engine::ui::UIRoot* screen = ui->getComponent<engine::ui::UIRoot>();
    ASSERT_NE(screen, nullptr);
    const std::string notice = "The game has been updated";
    // Not up yet: loading the screens alone does not bring the notice, the step below does.
    EXPECT_EQ(screen->dump().find(notice), std::string::npos);
    rt.step(0.1);
    EXPECT_NE(screen->dump().find(notice), std::string::npos) << screen->dump();
    EXPECT_TRUE(DataManager::instance->OnUpdateFirstLaunchPopUpShown());

    // Its own button closes it, and the next launch does not show it again.
    EXPECT_EQ(engine::ui::press(screen->findObject("UpdateNotice/Close")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(screen->dump().find(notice), std::string::npos);
    // The screens are still loaded, so a second notice would have somewhere to appear.
    launch();
    rt.step(0.1);
    EXPECT_EQ(screen->dump().find(notice), std::string::npos) << "once only";
}

TEST_F(LiveOpsTest, AnEmptyRemoteTextNeverReplacesTheShareLink) {
    const ShareSettings builtIn = ShareSettings::Get();
    struct Case {
        const char* what;
        bool online;
        const char* saved;
        const char* remote; // null: the variable is missing
        std::string expected;
    };
    // Online, a remote text that is not empty comes first, then the saved link, then the built-in
    // one. Offline the remote text is not considered at all.
    const Case cases[] = {
        {"remote wins", true, "https://saved/link", "https://remote/link", "https://remote/link"},
        {"empty remote", true, "https://saved/link", "", "https://saved/link"},
        {"missing remote", true, "", nullptr, builtIn.shareLink},
        {"empty remote, nothing saved", true, "", "", builtIn.shareLink},
        {"offline", false, "https://saved/link", "https://remote/link", "https://saved/link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setOnline(c.online);
        // A launch may have changed the saved link, so each case writes its own before it starts.
        Prefs::setString("FShareLink", c.saved);
        // The remote image is empty in each case and none is saved, so the built-in image must
        // come out whatever happens to the link.
        std::map<std::string, std::string> remote{{"FShareImage", ""}};
        if (c.remote) remote["FShareLink"] = c.remote;
        setRemote(remote);
        launch();
        EXPECT_EQ(GameManager::FShareLink(), c.expected);
        EXPECT_EQ(GameManager::FShareImage(), builtIn.shareImage);
    }
}

TEST_F(LiveOpsTest, InterstitialSpacingByPlacement) {
    setRemote({{"Main_Menu", "30"}, {"Store", "12.5"}, {"Exit", ""}, {"Result_Screen", "often"}});
    GameManager& game = launch();
    ASSERT_EQ(game.m_KelmAdFrequencyList.size(), 4u);
    // Only the first two have a number that reads; an empty text and a word both leave the spacing
    // at 3. The list order is fixed, and the code below uses index 0 for Main_Menu and 1 for
    // Store.
    const std::pair<ePlacement, float> expected[] = {{ePlacement::Main_Menu, 30},
                                                     {ePlacement::Store, 12.5f},
                                                     {ePlacement::Exit, 3},
                                                     {ePlacement::Result_Screen, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(game.m_KelmAdFrequencyList[i].m_Placement, expected[i].first) << i;
        EXPECT_FLOAT_EQ(game.m_KelmAdFrequencyList[i].Adfrequency, expected[i].second) << i;
        EXPECT_EQ(game.m_KelmAdFrequencyList[i].LastInterstitialTime, 0) << i;
    }
    EXPECT_TRUE(game.ShowKelmAdsOnFrequency("Main_Menu")) << "never shown yet";

    // Engine time has to move on before it is stored, because a last time of 0 stands for an
    // advert that was never shown.
    for (int i = 0; i < 100; ++i) rt.step(0.1); // 10 s of engine time
    game.m_KelmAdFrequencyList[0].LastInterstitialTime = engine::Time::time();
    game.m_KelmAdFrequencyList[1].LastInterstitialTime = engine::Time::time();
    // 200 steps of 0.1 make 20 seconds: too short for a spacing of 30, long enough for 12.5.
    for (int i = 0; i < 200; ++i) rt.step(0.1);
    EXPECT_FALSE(game.ShowKelmAdsOnFrequency("Main_Menu")) << "20 s of 30";
    EXPECT_TRUE(game.ShowKelmAdsOnFrequency("Store")) << "20 s of 12.5";
    // A placement that is not in the table gets a no, not the default spacing.
    EXPECT_FALSE(game.ShowKelmAdsOnFrequency("Nowhere"));

    game.m_KelmAdFrequencyList.clear();
    EXPECT_FALSE(game.ShowKelmAdsOnFrequency("Store")) << "an empty table is built and says no";
    EXPECT_EQ(game.m_KelmAdFrequencyList.size(), 4u);

    setOnline(false);
    // The document still holds 30 and 12.5, but offline the rebuilt table goes back to 3
    // throughout: spacings are not kept from an earlier online launch.
    game.KelmVariableInit();
    for (const KelmAdFrequency& entry : game.m_KelmAdFrequencyList) EXPECT_FLOAT_EQ(entry.Adfrequency, 3);
}

TEST_F(LiveOpsTest, TheConsecutiveLaunchRuleComparesWithTheLaunchCount) {
    for (int i = 0; i < 3; ++i) launch();
    ASSERT_EQ(Prefs::getInt("LaunchCount", 0), 3);
    struct Case {
        const char* remote;
        int before;
        bool answer;
        int after;
    };
    // With three launches counted, 2 says yes and 3 says no, so the count has to be above the
    // remote number; both store the 3. An empty text says yes and a missing variable no, and
    // neither touches the stored count, so 7 stays 7.
    const Case cases[] = {{"2", 0, true, 3}, {"3", 0, false, 3}, {"", 7, true, 7}, {nullptr, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "missing");
        if (c.remote)
            setRemote({{"AdsOnConsecutiveLaunch", c.remote}});
        else
            setRemote({});
        // The static count would otherwise carry over from the case before.
        GameManager::GameLaunchCount = c.before;
        EXPECT_EQ(GameManager::isAdShownCheckForGameLaunchCount(), c.answer);
        EXPECT_EQ(GameManager::isAdShowLaunchSession, c.answer);
        EXPECT_EQ(GameManager::GameLaunchCount, c.after);
    }
}

} // namespace
