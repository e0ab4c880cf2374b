// The analytics service's events as they leave the game: every operation's event name and its
// parameter map exactly (names, order and kinds of value), read from the text handed to the bridge.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "runner/Characters/CharacterManager.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"

namespace {

using FA = FirebaseAnalyticsManager;
using R = PowerUpDataManager::eRewardType;

// One event as sent. Parameters are kept as text so that a comparison also sees key order and the
// kind of each number: 0 and 0.0 are different strings.
struct Sent {
    std::string name;
    // The parameters as the bridge received them, compact.
    std::string parameters;
};

// Fixture with its own runtime on the project's data folder. It puts a DataManager in place,
// because the events take the level, run number and letter count from it, and leaves out the
// character roster, so the character number shows its default unless a test adds one.
class AnalyticsEvents : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        rt = std::make_unique<engine::Runtime>(settings);
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        // The obstacle name is a static that outlives the runtime. It is cleared before and after
        // each test so that a name set by one cannot turn up in another's run-complete event.
        VXAnalyticsManager::LastCollidedObstacleName.clear();
        // The component is created after the runtime it lives in, and data merely points to it.
        // The frame that follows lets it start before a test changes its values.
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        rt->step(0.1);
    }
    void TearDown() override {
        VXAnalyticsManager::LastCollidedObstacleName.clear();
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    // Collects the events from the bridge's call record in the order they were made. A call counts
    // when it has at least three arguments and the second and third are texts, the event name and
    // the parameters; other calls are skipped silently.
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const auto& call : platform::Services::current().bridge().calls()) {
            if (call.member != "logFirebaseEvent" || call.args.size() < 3) continue;
            const auto* name = std::get_if<std::string>(&call.args[1]);
            const auto* values = std::get_if<std::string>(&call.args[2]);
            // Parsing and dumping again removes spacing without sorting the keys, so { "b": 1,
            // "a": 2 } becomes {"b":1,"a":2}. Text that is not valid JSON throws here and fails
            // the test.
            if (name && values) out.push_back({*name, nlohmann::ordered_json::parse(*values).dump()});
        }
        return out;
    }
    // Clears the record first, so events sent during set-up or by an earlier row do not count. If
    // the action sends none or several, the returned name says how many, for example "(2 events)",
    // and the caller's name check fails with that number in its message.
    Sent only(const std::function<void()>& send) {
        platform::Services::current().bridge().clearCalls();
        send();
        const auto events = sent();
        return events.size() == 1 ? events[0] : Sent{"(" + std::to_string(events.size()) + " events)", ""};
    }

    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
};

TEST_F(AnalyticsEvents, EveryOperationSendsExactlyItsParametersInOrderAndKind) {
    // Level 0, the first day of the daily challenge, run 7, no run state: the defaults show.
    data->RunNumber(7);
    // These values are deliberately not zero or empty, so 7, 3 and Barrier_02 in the expected
    // texts prove that the events read the live state.
    data->SetDailyLettersCount(3);
    VXAnalyticsManager::LastCollidedObstacleName = "Barrier_02";

    // One operation with the exact event it must send. The first field only labels a failure.
    struct Row {
        const char* what;
        std::function<void()> send;
        const char* event;
        const char* parameters;
    };
    // Points that are easy to break: the generic call sends an enumeration as its number, while
    // the legal, shop and home events send its name. A tutorial stage of None or outside the
    // enumeration gives an empty text. Box reward counts and ages travel as text, with 17.9 cut to
    // "17". The run distance is 0.0 in the run-start and boss events but a whole 0 in pause and
    // complete.
    const std::vector<Row> table = {
        {"bare", [] { FA::SendAnalyticEvent("Anything"); }, "Anything", "{}"},
        {"one text", [] { FA::SendAnalyticEvent("E", "p", std::string("v")); }, "E", R"({"p":"v"})"},
        {"one number", [] { FA::SendAnalyticEvent("E", "p", 2.5); }, "E", R"({"p":2.5})"},
        {"one enumeration", [] { FA::SendAnalyticEvent("E", "p", A_ShopStages::Upgrades); }, "E",
         R"({"p":2})"},
        {"the caller's map",
         [] {
             // The keys are added in reverse alphabetical order, so a map that sorted them on the
             // way out would be noticed.
             nlohmann::ordered_json map = nlohmann::ordered_json::object();
             map["z"] = 1;
             map["a"] = "x";
             FA::SendAnalyticEvent("E", map);
         },
         "E", R"({"z":1,"a":"x"})"},
        {"FTUE jump", [] { FA::SendAnalyticEvent_FTUE(A_TutorialStage::Jump); }, "FTUE",
         R"({"FTUETap":"1_Jump"})"},
        {"FTUE skid", [] { FA::SendAnalyticEvent_FTUE(A_TutorialStage::Skid); }, "FTUE",
         R"({"FTUETap":"2_Skid"})"},
        {"FTUE left", [] { FA::SendAnalyticEvent_FTUE(A_TutorialStage::Left); }, "FTUE",
         R"({"FTUETap":"3_Left"})"},
        {"FTUE right", [] { FA::SendAnalyticEvent_FTUE(A_TutorialStage::Right); }, "FTUE",
         R"({"FTUETap":"4_Right"})"},
        {"FTUE none", [] { FA::SendAnalyticEvent_FTUE(A_TutorialStage::None); }, "FTUE", R"({"FTUETap":""})"},
        {"FTUE outside", [] { FA::SendAnalyticEvent_FTUE(static_cast<A_TutorialStage>(9)); }, "FTUE",
         R"({"FTUETap":""})"},
        {"legal", [] { FA::SendAnalyticEvent_LegalStage(A_LegalStage::TermsConditions); }, "Agreement",
         R"({"AgreementTap":"TermsConditions"})"},
        {"shop", [] { FA::SendAnalyticEvent_ShopStage(A_ShopStages::Boosters); }, "Shop",
         R"({"ShopTap":"Boosters"})"},
        {"home", [] { FA::SendAnalyticEvent_HomeTap(A_HomeTap::GPGS); }, "Home", R"({"HomeTap":"GPGS"})"},
        {"achievement", [] { FA::SendAnalyticEvent_unlock_achievement("a-1"); }, "unlock_achievement",
         R"({"achievement_id":"a-1"})"},
        {"consent", [] { FA::SendAnalyticEvent_UserConsent_Accept(); }, "UserConsent_Accept", "{}"},
        {"tutorial begin", [] { FA::SendAnalyticEvent_tutorial_begin(); }, "tutorial_begin", "{}"},
        {"tutorial complete", [] { FA::SendAnalyticEvent_tutorial_complete(); }, "tutorial_complete", "{}"},
        {"skip", [] { FA::SendAnalyticsEvent_MissionSkip(2, "MissionComplete"); }, "Mission_Skip",
         R"({"LevelNum":1,"MissionNum":2,"PanelAccess":"MissionComplete","RunNumber":7})"},
        {"level up", [] { FA::SendAnalyticsEvent_LevelUp(); }, "level_Up", R"({"level":1})"},
        {"spin", [] { FA::SendAnalyticsEvent_Spinwheel("Coin", "Collect"); }, "Spinwheel",
         R"({"LevelNum":1,"SpinRewardType":"Coin","SpinwheelRewardAction":"Collect"})"},
        {"daily challenge", [] { FA::SendAnalyticsEvent_DailyChallenge(); }, "DailyChallenge",
         R"({"LevelNum":1,"RunNumber":7,"DayCount":"Day1"})"},
        {"select content", [] { FA::SendAnalyticsEvent_select_content("character", "CHARACTER_2"); },
         "select_content", R"({"content_type":"character","item_id":"CHARACTER_2"})"},
        {"upgrade", [] { FA::SendAnalyticsEvent_PowerupUpgrade("COIN MAGNET", 3, "Successful"); },
         "PowerupUpgrade",
         R"({"LevelNum":1,"RunNumber":7,"ItemName":"COIN MAGNET","Upgrade_Level":3,"Status":"Successful"})"},
        {"boss start", [] { FA::SendAnalyticsEvent_Boss_Fight_Start(); }, "Boss_Fight_Start",
         R"({"LevelNum":1,"RunNumber":7,"CharSelection":0,"RunDistance":0.0,"BossFightCount":0})"},
        {"boss end", [] { FA::SendAnalyticsEvent_Boss_Fight_End(FA::A_BossFightStatus::Failed); },
         "Boss_Fight_End",
         R"({"LevelNum":1,"RunNumber":7,"CharSelection":0,"RunDistance":0.0,"BossFightCount":0,)"
         R"("BossFightDistance":0.0,"BossFightStatus":1})"},
        {"run start", [] { FA::SendAnalyticsEvent_Run_Start(); }, "Run_Start",
         R"({"LevelNum":1,"RunNumber":7,"CharSelection":0,"RunDistance":0.0,"RevivesUsed":0})"},
        {"run pause", [] { FA::SendAnalyticsEvent_Run_Pause(); }, "Run_Pause",
         R"({"LevelNum":1,"RunNumber":7,"CharSelection":0,"RunDistance":0,"RevivesUsed":0})"},
        {"run complete", [] { FA::SendAnalyticsEvent_Run_Complete(); }, "Run_Complete",
         R"({"LevelNum":1,"RunNumber":7,"CharSelection":0,"RunDistance":0,"RevivesUsed":0,)"
         R"("LastObstacle":"Barrier_02","LetterCollected":3,"BossFightCount":0})"},
        {"free power-up", [] { FA::SendAnalyticsEvent_FreePowerUp("Continue", "Magnet"); }, "FreePowerUp",
         R"({"UserTap":"Continue","ItemName":"Magnet"})"},
        {"watch ad", [] { FA::SendAnalyticsEvent_Watch_Ad("Rewarded", "Free_Coins"); }, "Watch_Ad",
         R"({"LevelNum":1,"AdType":"Rewarded","PlacementName":"Free_Coins","RunNumber":7})"},
        {"box open", [] { FA::SendAnalyticsEvent_SBOpen("FREE_BOX", "Coin", 250); }, "SBOpen",
         R"({"LevelNum":1,"RunNumber":7,"AccessedPanel":"FREE_BOX","MBRewardType":"Coin","MBRewardCount":"250"})"},
        {"box collected", [] { FA::SendAnalyticsEvent_SBCollected("InGame"); }, "SBCollected",
         R"({"LevelNum":1,"RunNumber":7,"MBSource":"InGame"})"},
        {"age 17.9", [] { FA::SendAnalyticEvent_User_Age(17.9f, false); }, "User_Age",
         R"({"Age":"17","is_minor":"False"})"},
        {"age minor", [] { FA::SendAnalyticEvent_User_Age(12.0f, true); }, "User_Age",
         R"({"Age":"12","is_minor":"True"})"},
    };
    // The rows share one runtime and one set of game data, so a row that changed the level or run
    // number would alter what later rows send.
    for (const Row& row : table) {
        const Sent event = only(row.send);
        EXPECT_EQ(event.name, row.event) << row.what;
        EXPECT_EQ(event.parameters, row.parameters) << row.what;
    }
}

// Stored values count from zero and sent ones from one: level 4 goes out as 5, and two finished
// days make the current one Day3.
TEST_F(AnalyticsEvents, LevelsCountFromOneAndTheDailyDayFromTheDaysDone) {
    data->SetProgressionLevel(4);
    data->SetTotalDaysForDailyChallenge(2);
    EXPECT_EQ(only([] { FA::SendAnalyticsEvent_LevelUp(); }).parameters, R"({"level":5})");
    const std::string daily = only([] { FA::SendAnalyticsEvent_DailyChallenge(); }).parameters;
    // Parsed with the sorting JSON type, as key order does not matter here. The at() call throws
    // if the field is absent, so a missing parameter also fails the test.
    EXPECT_EQ(nlohmann::json::parse(daily).at("LevelNum"), 5);
    EXPECT_EQ(nlohmann::json::parse(daily).at("DayCount"), "Day3");
}

TEST_F(AnalyticsEvents, CharSelectionIsTheRostersCurrentCharacterNotTheOlderLinesSelection) {
    // A decoy: DataManager's own selection is 4, so a 4 in any event would show that it was read
    // in place of the roster's.
    data->setSelectedCharacter(4);
    // The saved choice is written before the roster is created, and a frame is run, so that the
    // roster can pick it up when it starts.
    engine::Prefs::setString("CUR_CHAR", "CHARACTER_3");
    engine::GameObject::create("CharacterManager").addComponent<CharacterManager>();
    rt->step(0.1);
    // Stops the test if the roster did not take the saved choice, since the checks below would
    // then say nothing about where the number comes from.
    ASSERT_EQ(CharacterManager::instance->CurrentSelChar(), CharacterType::CHARACTER_3);
    for (const auto& send : std::vector<std::function<void()>>{
             [] { FA::SendAnalyticsEvent_Run_Start(); }, [] { FA::SendAnalyticsEvent_Run_Pause(); },
             [] { FA::SendAnalyticsEvent_Run_Complete(); }, [] { FA::SendAnalyticsEvent_Boss_Fight_Start(); },
             [] { FA::SendAnalyticsEvent_Boss_Fight_End(FA::A_BossFightStatus::Success); }}) {
        // CHARACTER_3 is sent as 2 because the characters are numbered from zero. Without a roster
        // these same events send 0, as the big table shows.
        const Sent event = only(send);
        EXPECT_EQ(nlohmann::json::parse(event.parameters).at("CharSelection"), 2) << event.name;
    }
}

// The sent names are a fixed vocabulary that often differs from the enumerator, such as SPEEDBOOST
// becoming SuperSpeed, so they cannot be derived from it. NONE, MAX and a value outside the
// enumeration give an empty name.
TEST_F(AnalyticsEvents, RewardNamesCoverEveryKindAndNothingElse) {
    const std::vector<std::pair<R, const char*>> names = {
        {R::NONE, ""},
        {R::COINS, "Coin"},
        {R::SHIELD, "Shield"},
        {R::SPEEDBOOST, "SuperSpeed"},
        {R::HEADSTART, "Headstart"},
        {R::COIN_MAGNET, "Magnet"},
        {R::COIN_DOUBLER, "DoubleCoin"},
        {R::SCORE_BOOSTER, "ScoreBooster"},
        {R::MEGAHEADSTART, "MegaHeadstart"},
        {R::PREMIUM_CURRENCY, "Token"},
        {R::CAP, "CharTokens"},
        {R::MAX, ""},
        {static_cast<R>(-3), ""},
    };
    for (const auto& [kind, name] : names) EXPECT_EQ(FA::GetRewardName(kind), name) << static_cast<int>(kind);
}

// The drop is seen at the bridge: no call is recorded, so the helper reports zero events, even
// though a parameter was given.
TEST_F(AnalyticsEvents, AnEmptyNameIsDropped) {
    EXPECT_EQ(only([] { FA::SendAnalyticEvent("", "p", 1); }).name, "(0 events)");
}

} // namespace
