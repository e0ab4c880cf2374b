// The leaderboard screen on the shipped interface, fed by the client from a loopback server: rows,
// styles, medals, the own row, the minor's row, the tabs, the loading panel and the show and hide steps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LeaderboardSupport.h"
#include "core/Utils/Globals.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "online/LeaderBoardPanel.h"
#include "online/LeaderBoardProfile.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"
#include "store/StorePanel.h"
#include "support/TestHttpServer.h"
#include "ui/Localization/LocalizationXML.h"

using leaderboardtest::Entry;
using leaderboardtest::FriendsReply;
using leaderboardtest::LeaderboardScene;
using Reply = leaderboardtest::LeaderboardServer::Reply;

// Asks the base scene for the full interface, so the board draws into real scene objects instead
// of a bare GUIManager. A test queues replies on the server, calls Open, presses tabs by their
// object path and reads the drawn rows back. The client advances with the frames, so the result of
// a request needs Step or PumpUntil, while a check placed straight after a press sees what the
// press itself did.
class LeaderboardScreen : public LeaderboardScene {
protected:
    LeaderboardScreen() : LeaderboardScene(true) {
        LocalizationXML::ReadXMLData();
        // The base constructor has already built the interface and set this handle. It would be
        // null if the interface held no panel, so the tests that read through it assert it first.
        panel = board->leaderBoardPanel.get();
        // The recorded calls are static and outlive a test. Clearing them after the scene is built
        // keeps events from earlier tests and from the building itself out of BoardEvents.
        VXPluginsNative::ClearCalls();
    }

    engine::GameObject* At(const std::string& path) const { return root->findObject(path); }
    // Returns the rows in the sibling order of the grid, which is the order the tests index them
    // by. The parameter hides the member of the same name, so board here is the name of a grid's
    // parent object such as "GlobalBoard".
    std::vector<LeaderBoardProfile*> Rows(const std::string& board) const {
        std::vector<LeaderBoardProfile*> out;
        for (engine::Transform* child : At("Leaderboard/" + board + "/Grid")->transform().children())
            out.push_back(child->gameObject().getComponent<LeaderBoardProfile>());
        return out;
    }
    static std::string Text(const engine::Handle<engine::ui::Label>& label) { return label->text(); }
    // Reads the medal object's own active flag, not that of its parents, so the answer stays the
    // same when the board around it is hidden.
    static bool MedalShown(const LeaderBoardProfile& row) {
        return row.medalImage->gameObject().activeSelf();
    }
    static bool Highlighted(const LeaderBoardProfile& row) { return row.highlightedImage->activeSelf(); }
    bool Loading() const { return gui->loadingPanel->activeSelf(); }
    void Open() {
        gui->ShowLeaderboards();
        Step();
    }
    void PressTab(const char* tab) { engine::ui::press(At(std::string("Leaderboard/Tabs/") + tab)); }
    // The "Leaderboards" events: their sub-event and first parameter.
    static std::vector<std::pair<std::string, std::string>> BoardEvents() {
        std::vector<std::pair<std::string, std::string>> out;
        // Keeps the calls in the order they were made. An argument that starts "Friends;3;"
        // becomes the pair {"Friends", "3"}; an absent second argument reads as empty text and
        // still adds a pair, so the event is counted.
        for (const auto& call : VXPluginsNative::Calls()) {
            if (call.entryPoint != "_SendEvent" || call.args.size() < 2 || call.args[0] != "Leaderboards")
                continue;
            std::stringstream fields(call.args[1].value_or(""));
            std::string sub, first;
            std::getline(fields, sub, ';');
            std::getline(fields, first, ';');
            out.emplace_back(sub, first);
        }
        return out;
    }
    // The key names the second, timed list in the reply. The tests here keep the default and so
    // fill the weekly board beside the global one.
    std::string GlobalReply(const nlohmann::json& global, const nlohmann::json& timed,
                            const char* key = "weekly") {
        return nlohmann::json{{"result", {{"global", global}, {key, timed}}}}.dump();
    }

    // The three pricing classes keep their state across tests. The reward test calls this first so
    // that no price list is loaded yet, and last so that its own list does not reach a later test.
    static void ResetPricing() {
        PricingPlugin::ResetForNewLaunch();
        Pricing::ResetForNewLaunch();
        PricingTool::ResetForNewLaunch();
    }

    LeaderBoardPanel* panel = nullptr;
};

TEST_F(LeaderboardScreen, AFriendsBoardOfSevenRowsStylesMedalsEventsAndTheOwnRow) {
    ASSERT_TRUE(panel);
    LogIn();
    nlohmann::json entries = nlohmann::json::array();
    // Ranks run from 1 to 7 with scores from 999 down to 993. The entry of rank 4 carries the
    // player's own id, so the row at index 3 is the one expected to be highlighted.
    for (int i = 1; i <= 7; ++i)
        entries.push_back(
            Entry(i == 4 ? PlayerId : "f" + std::to_string(i), "Friend", 1000 - i, i, Pic("p")));
    server.answer("getLeaderboardFriendsVX", {{200, FriendsReply(entries)}});
    Open();
    FetchFriends();
    Step();

    const auto rows = Rows("FriendsBoard");
    ASSERT_EQ(rows.size(), 7u) << "drawn while the screen is shown";
    const auto& colours = rows[0]->baseColorStlyes;
    ASSERT_EQ(colours.size(), 3u);
    // Indices into the three colours: the first five rows alternate between 0 and 1, and the last
    // two both take 2. Row 3 must therefore have colours[1] and row 5 colours[2].
    const std::vector<size_t> colourOf{0, 1, 0, 1, 0, 2, 2};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows go down in steps of 120, so row 3 sits at -360. These multiples are exact as
        // floats, which is why a plain equality is enough.
        EXPECT_EQ(rows[i]->transform().localPosition().y, -120.0f * static_cast<float>(i));
        EXPECT_EQ(rows[i]->baseImage->color(), colours[colourOf[i]]);
        EXPECT_EQ(MedalShown(*rows[i]), i < 3);
        if (i < 3) {
            EXPECT_EQ(rows[i]->medalImage->spriteName(), rows[i]->medalSpriteName[i]);
        }
        EXPECT_EQ(Text(rows[i]->rankLabel), std::to_string(i + 1));
        EXPECT_EQ(Highlighted(*rows[i]), i == 3) << "only the player's own row";
    }
    // The whole list is compared, so a second drawing of the same rows that sent its events again
    // would fail here, as would a change of order.
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 1; i <= 7; ++i) expected.emplace_back("Friends", std::to_string(i));
    EXPECT_EQ(BoardEvents(), expected);
    EXPECT_FALSE(Loading());
}

TEST_F(LeaderboardScreen, TheGlobalTabAsksOnceShowsThePlayerUnrankedAndTheLoadingPanelUntilTheBoardsArrive) {
    ASSERT_TRUE(panel);
    LogIn();
    // Neither entry belongs to the player, yet the board ends up with two rows: Kim's first and
    // the player's own unranked row second, in the place of Lu's. The half-second delay keeps the
    // request open during both presses and the loading checks.
    server.answer("getLeaderboardVX",
                  {{200,
                    GlobalReply(nlohmann::json::array({Entry("g1", "Kim Lee", 900, 1, Pic("k")),
                                                       Entry("g2", "Lu", 800, 2, Pic("l"))}),
                                nlohmann::json::array()),
                    0.5}});
    Open();
    EXPECT_FALSE(Loading());
    PressTab("Global");
    PressTab("Global");
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(At("Leaderboard/GlobalBoard")->activeSelf());
    EXPECT_FALSE(At("Leaderboard/FriendsBoard")->activeSelf());
    // The chosen tab wears the gray sprite and the one left behind the blue one.
    EXPECT_EQ(panel->globalTab_Tex->spriteName(), "GrayButton");
    EXPECT_EQ(panel->friendsTab_Tex->spriteName(), "BlueButton");
    ASSERT_TRUE(PumpUntil([this] { return Rows("GlobalBoard").size() == 2; }));
    EXPECT_EQ(server.posts("getLeaderboardVX").size(), 1u) << "the second press makes no request";
    EXPECT_FALSE(Loading());

    const auto rows = Rows("GlobalBoard");
    EXPECT_EQ(Text(rows[0]->nameLabel), "Kim");
    EXPECT_EQ(Text(rows[1]->rankLabel), "-");
    EXPECT_EQ(Text(rows[1]->scoreLabel), "-");
    EXPECT_FALSE(MedalShown(*rows[1])) << "an unranked row has no medal, even in the first three";
    EXPECT_TRUE(Highlighted(*rows[1]));

    // Once fetched, the tabs switch without asking again.
    PressTab("Weekly");
    // Gives a request wrongly started by the tab some frames to show up before the posts are
    // counted.
    Step(3);
    EXPECT_EQ(server.posts("getLeaderboardVX").size(), 1u);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Rows("WeeklyBoard").size(), 1u) << "an empty board shows the player's own row";
}

TEST_F(LeaderboardScreen, AFailedGlobalFetchLeavesTheLoadingPanelUntilTheFriendsTabAndAsksAgain) {
    ASSERT_TRUE(panel);
    // A queue with one reply repeats it, so the second request at the end of the test gets the
    // same 500.
    server.answer("getLeaderboardVX", {{500, "{}"}});
    Open();
    PressTab("Weekly");
    // The server records a post before it answers, so the count alone would be reached while the
    // client still waits. The flag must also have dropped before the failed state is checked.
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 1 && !board->fetchingGlobalList; }));
    Step(3);
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(Rows("WeeklyBoard").empty());
    PressTab("Friends");
    EXPECT_FALSE(Loading());
    // A failed fetch must not count as fetched: where a filled board would just be shown, this
    // press sends a second request.
    PressTab("Global");
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 2; }));
}

TEST_F(LeaderboardScreen, TheThirdTabIsCaptionedDailyOrWeekly) {
    ASSERT_TRUE(panel);
    for (const auto& [daily, id] : {std::pair{1, "Daily"}, std::pair{0, "Weekly"}}) {
        // The caption is checked after a fresh opening, so the setting has to change before Open
        // and the screen has to be hidden again before the next round.
        game->DailyLeaderBoard = daily;
        Open();
        EXPECT_EQ(Text(panel->weeklyTab_Label), Globals::GetText(id));
        // Without this, a text table that failed to load could make the comparison above pass with
        // two empty strings.
        EXPECT_FALSE(Globals::GetText(id).empty());
        gui->HideLeaderboard();
        Step();
    }
}

TEST_F(LeaderboardScreen, AMinorSeesOneRowOfTheirOwnAndNoFriendsRequest) {
    ASSERT_TRUE(panel);
    // Overrides the age of 20 set by the base constructor, and must come before Open because
    // opening is what would start the friends request. There is no login here: the row is made
    // from the local high score.
    AgeGate::AgeGateManager::Age(8);
    data->setHighScore(4200);
    Open();
    Step(3);
    const auto rows = Rows("FriendsBoard");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]->nameLabel), "ME");
    EXPECT_EQ(Text(rows[0]->scoreLabel), "4200");
    EXPECT_EQ(Text(rows[0]->rankLabel), "1");
    EXPECT_TRUE(MedalShown(*rows[0]));
    EXPECT_EQ(game->m_userID, "Me");
    EXPECT_TRUE(server.posts().empty());
}

TEST_F(LeaderboardScreen, ShowingAndHidingTheBannerRowsAndFetches) {
    ASSERT_TRUE(panel);
    LogIn();
    auto& banners = platform::Services::current().desktopBanners();
    // The two-second delay leaves the request unanswered when the screen is hidden, so that the
    // abort has something to stop.
    server.answer("getLeaderboardVX",
                  {{200, GlobalReply(nlohmann::json::array(), nlohmann::json::array()), 2.0}});
    // Fills the static friends list directly, so UpdateLeaderBoard has a row to draw without
    // waiting for a fetch.
    LeaderBoardManager::FacebookFriendDataList = {FBUserData{"f1", "Bo", 1, 10, "", nullptr}};
    Open();
    EXPECT_EQ(game->BannerAdPlacement, "Banner_Leaderboard");
    EXPECT_EQ(banners.calls().count("showBanner"), 1u);
    panel->UpdateLeaderBoard(LeaderBoardType::Friends);
    PressTab("Global");
    // The login's profile has asked for the friends' board as well.
    ASSERT_TRUE(PumpUntil([this] { return server.posts("getLeaderboardVX").size() == 1; }));
    EXPECT_TRUE(board->fetchingGlobalList);

    // Takes the count just before hiding, so destroyBanner calls made earlier do not matter and
    // exactly one more is required.
    const size_t destroyed = banners.calls().count("destroyBanner");
    gui->HideLeaderboard();
    Step();
    EXPECT_EQ(banners.calls().count("destroyBanner"), destroyed + 1);
    EXPECT_FALSE(board->fetchingGlobalList);
    EXPECT_TRUE(Rows("FriendsBoard").empty());
    EXPECT_EQ(LeaderBoardManager::FacebookFriendDataList.size(), 1u) << "the lists stay";
    // Thirty frames of 0.1 s are 3 s of game time, set against the reply's delay of 2 s.
    Step(30);
    EXPECT_TRUE(Rows("GlobalBoard").empty()) << "the aborted fetch draws nothing";

    // Without ads, no banner either way.
    data->SetAdRemoval(1);
    const size_t shows = banners.calls().count("showBanner");
    Open();
    gui->HideLeaderboard();
    EXPECT_EQ(banners.calls().count("showBanner"), shows);
}

TEST_F(LeaderboardScreen, TheLoginRewardIsOfferedOnlyWhileTheStoreExistsUnclaimedAndPaysOnce) {
    ResetPricing();
    LogIn();
    server.answer("getLeaderboardFriendsVX", {{200, FriendsReply({Entry("201", "Bo", 900, 1, Pic("b"))})}});
    const auto claims = [] {
        size_t n = 0;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == "Shop") ++n;
        return n;
    };
    const char* notPaid = "no login reward shown, nothing to pay";
    // Keeps the raw pointer because the handle is cleared next. Clearing it hides the store from
    // code that looks it up through instance, and the same object is put back afterwards.
    StorePanel* store = StorePanel::instance.get();
    ASSERT_TRUE(store);
    StorePanel::instance.reset();
    FetchFriends();
    EXPECT_EQ(logs.count(notPaid), 0u) << "no store screen: not offered";

    StorePanel::instance = store;
    const int coins = data->GetTotalCoins();
    // No price list has loaded here: the grant pays nothing, so nothing opens or is sent.
    FetchFriends();
    EXPECT_EQ(logs.count(notPaid), 1u) << logs.text();
    EXPECT_EQ(engine::Prefs::getInt("FbClaim", 0), 0) << "left for a later try";
    EXPECT_EQ(data->GetTotalCoins(), coins);
    EXPECT_FALSE(gui->FreeFaceBookRewardPopUp->activeSelf());
    EXPECT_EQ(claims(), 0u);

    // With the shipped price list (its server refusing) the reward pays once and opens its popup.
    testsupport::RefusingPort refusing;
    DeviceInfoAndroid::Initialize();
    VXMainThreadHelper::CreateInstance();
    ProjectManager* project = ProjectManager::GetInstance();
    project->platform = Plateform::Android;
    project->pricingToolUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
    project->pricingToolUrl_v2.clear();
    bool priced = false;
    // The callback writes to a local through a reference, so the wait below has to finish before
    // that local goes out of scope.
    PricingPlugin::Instance()->RefreshPricingItems([&priced] { priced = true; }, 20);
    ASSERT_TRUE(PumpUntil([&priced] { return priced; }, 15));
    ASSERT_TRUE(PricingPlugin::Instance()->GetItem("FB_REWARD")) << logs.text();
    const int tokens = data->GetReviveCount();
    FetchFriends();
    EXPECT_EQ(engine::Prefs::getInt("FbClaim", 0), 1);
    // The reward has two parts, 500 coins and 2 revive tokens, and each part sends its own "Shop"
    // event, hence the two claims below.
    EXPECT_EQ(data->GetTotalCoins(), coins + 500);
    EXPECT_EQ(data->GetReviveCount(), tokens + 2);
    EXPECT_TRUE(gui->FreeFaceBookRewardPopUp->activeSelf());
    EXPECT_EQ(claims(), 2u) << "coins, then tokens";

    // Closes the popup by hand, so a second payment that opened it again would be noticed.
    gui->ShowFreeFackbookReward(false);
    FetchFriends();
    EXPECT_EQ(data->GetTotalCoins(), coins + 500) << "paid once";
    EXPECT_FALSE(gui->FreeFaceBookRewardPopUp->activeSelf());
    EXPECT_EQ(claims(), 2u);
    EXPECT_EQ(logs.count(notPaid), 1u) << "claimed: not offered again";
    ResetPricing();
    DeviceInfoAndroid::ResetForNewLaunch();
}
