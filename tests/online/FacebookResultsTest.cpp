// The Facebook results on the main scene: the profile, the invitation reward, the login prompts of
// the menu, the popups and the in-run panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Startup/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "online/FBTopRunPanel.h"
#include "online/FaceBookLogingGift.h"
#include "online/FacebookEventListener.h"
#include "online/FacebookPopUp.h"
#include "online/FacebookSDKManager.h"
#include "platform/Services.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/Pricing/PricingTool.h"
#include "store/StoreData.h"
#include "support/ShippedData.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/SettingsEventReceiver.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using FB = FacebookSDKManager;
using Outcome = platform::DesktopSocialSdk::Outcome;

// The parts of one event call that these tests compare. Of the ten parameters the first and the
// tenth are kept, so a difference in the others goes unnoticed.
struct MakerEvent {
    std::string name, subEvent, param1, param10, currencyName, currencyValue, balance;
    bool operator==(const MakerEvent&) const = default;
};

// Lets a failed comparison print the event as readable text, with a slash between the fields.
std::ostream& operator<<(std::ostream& out, const MakerEvent& e) {
    return out << e.name << '/' << e.subEvent << '/' << e.param1 << '/' << e.param10 << '/' << e.currencyName
               << '/' << e.currencyValue << '/' << e.balance;
}

// The maker events of these names, as the phone bridge received them.
std::vector<MakerEvent> makerEvents(const std::vector<std::string>& names) {
    std::vector<MakerEvent> out;
    for (const auto& call : VXPluginsNative::Calls()) {
        // Other bridge calls are passed over, and so is an event with fewer than five arguments,
        // because the indices up to 4 are read below.
        if (call.entryPoint != "_SendEvent" || call.args.size() < 5) continue;
        // An argument that was passed as absent reads as an empty text, here and for the fields
        // below.
        const std::string name = call.args[0].value_or("");
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        // The sub-event carries the ten parameters after it, each behind a semicolon.
        std::vector<std::string> parts{""};
        // Splitting starts with one empty part, so the text before the first semicolon is the
        // sub-event even when it is empty. "Ada;SETTINGS;" gives "Ada", "SETTINGS" and "".
        for (char c : call.args[1].value_or("")) {
            if (c == ';')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        // The sub-event plus ten parameters make eleven parts. A shorter text is filled up with
        // empty ones, so that index 10 exists; further parts are cut off.
        parts.resize(11);
        out.push_back({name, parts[0], parts[1], parts[10], call.args[2].value_or(""),
                       call.args[3].value_or(""), call.args[4].value_or("")});
    }
    return out;
}

platform::SocialResult resultWith(nlohmann::json data) {
    platform::SocialResult r;
    // The raw text has to be taken before the next line moves the data away.
    r.rawResult = data.dump();
    r.data = std::move(data);
    return r;
}

// One launch of the main scene on a save folder that outlives it, so launches can follow each other.
class FacebookResults : public ::testing::Test {
protected:
    FacebookResults() {
        // Together with the process id the counter gives each fixture its own folder, both within
        // one test program and between programs running side by side.
        static std::atomic<int> counter{0};
        save = fs::temp_directory_path() /
               ("runner-fb-results-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(save);
        Launch();
    }
    ~FacebookResults() override {
        // The launch must end first, because ending it still saves the preferences that belong to
        // this folder.
        EndLaunch();
        // With an error code the removal does not throw, which matters inside a destructor; a
        // folder that cannot be removed is simply left behind.
        std::error_code ec;
        fs::remove_all(save, ec);
        // These are statics that outlive the runtime. Left as they are, the next test in this
        // process would start with a login or an open popup.
        FB::isValidLogin = false;
        GameManager::_FBLoginSource = eFacebookLoginSource::NONE;
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
        // What a phone-platform launch left for the tests after this one.
        DeviceInfoAndroid::ResetForNewLaunch();
        PricingPlugin::ResetForNewLaunch();
        Pricing::ResetForNewLaunch();
        PricingTool::ResetForNewLaunch();
        ProjectManager::ResetForNewLaunch();
    }

    // Ends the running launch and builds a new one on the same save folder. The hook beforeScene
    // runs when the runtime and the platform services exist but the scene does not, so it can
    // prepare what the scene's first frame will find.
    void Launch(float age = 20, const std::function<void()>& beforeScene = {}) {
        EndLaunch();
        engine::RuntimeSettings settings;
        settings.saveFolder = save.string();
        rt = std::make_unique<engine::Runtime>(testsupport::shippedSettings(settings));
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        // The default age of 20 lets the login prompts appear; the prompt test passes 10 to see
        // them held back.
        AgeGate::AgeGateManager::Age(age);
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        engine::Prefs::setInt("tutorial", 0);
        if (beforeScene) beforeScene();
        MainScene::Build();
        // One second of game time, in which the scene starts up before its managers are looked up.
        step(10);
        // These plain pointers belong to the scene just built. They are stale after EndLaunch
        // until the next Launch sets them again, so a test must not keep its own copies across
        // launches.
        gui = GUIManager::instance.get();
        game = GameManager::instance.get();
        data = DataManager::instance.get();
        // Drops what the start itself sent, so a test counts its own events alone.
        VXPluginsNative::ClearCalls();
        // Shown once, the settings screen has its captions from the texts.
        gui->settingsPanel->setActive(true);
        gui->settingsPanel->setActive(false);
    }
    // Without a runtime it does nothing, so Launch can call it for the very first launch and a
    // test can call it before Launch does.
    void EndLaunch() {
        if (!rt) return;
        // Saved while the runtime still exists; the next launch reads its stored values from here.
        engine::Prefs::save();
        rt.reset();
        VXAndroidNativeManager::ResetForNewLaunch();
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
    }
    void step(int frames = 1) {
        // Each frame lasts 0.1 seconds, so step(6) passes 0.6 seconds. The tests with delays
        // depend on this length.
        for (int i = 0; i < frames; ++i) rt->step(0.1);
    }
    platform::DesktopSocialSdk& social() { return platform::Services::current().desktopSocial(); }
    FB& facebook() { return *FB::Instance(); }
    // Logs in through the manager and gives the answer two frames to arrive. The assertion returns
    // from this helper alone: after a failed login the calling test carries on.
    void LogIn() {
        facebook().LoginWithReadPermissions({"user_friends"});
        step(2);
        ASSERT_TRUE(facebook().IsSessionValid());
    }
    size_t graphRequests() { return social().calls().count("graphRequest"); }
    // An object counts as shown when its parents are active as well; an empty handle counts as
    // hidden.
    static bool shown(const engine::Handle<GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    std::string settingsCaption() {
        SettingsEventReceiver* settings = SettingsEventReceiver::OfSettingsScreen();
        // A missing screen or label gives "?", which matches no expected caption, so the
        // comparison fails without a crash.
        return settings && settings->fb_Label ? settings->fb_Label->text() : "?";
    }
    std::string messageText() { return gui->FullyupgradePopupDescLabel->text(); }

    fs::path save;
    std::unique_ptr<engine::Runtime> rt;
    GUIManager* gui = nullptr;
    GameManager* game = nullptr;
    DataManager* data = nullptr;
};

TEST_F(FacebookResults, TheProfileNeedsIdAndNameAndTheSecondLoginIsNoLongerTheFirst) {
    ASSERT_NE(gui->endGameTotalCoins, nullptr);
    engine::LogCapture log;
    const std::vector<std::string> loginEvents{"First_fb_Login", "Facebook_Login"};
    GameManager::_FBLoginSource = eFacebookLoginSource::SETTINGS;
    // The profile handler subscribes when a request starts and removes itself once it has handled
    // a reply, so a count equal to this one means that nothing is left waiting.
    const size_t graphHandlers = FB::OnGraphApiSucceded.Count();
    // Counts just the requests for the friends list, which separates them from the profile
    // requests in the same log.
    const auto friendsFetches = [this] {
        size_t n = 0;
        for (const auto& call : social().calls().entries())
            if (call.operation == "graphRequest" && !call.args.empty() && call.args[0] == "/me/friends") ++n;
        return n;
    };

    // A reply with the id only: nothing is taken as a login.
    social().setGraphAnswer("/me?fields=name", R"({"id":"77"})");
    LogIn();
    EXPECT_TRUE(log.contains("Toast: Cannot fetch facebook profile details")) << log.text();
    // The id is stored although the login does not count yet; the second half of this test builds
    // on that.
    EXPECT_EQ(game->m_userID, "77");
    EXPECT_EQ(game->m_username, "");
    EXPECT_FALSE(FB::isValidLogin);
    EXPECT_FALSE(GameManager::FirstFbLoginDone());
    EXPECT_EQ(settingsCaption(), "Log in");
    EXPECT_TRUE(makerEvents(loginEvents).empty());
    EXPECT_EQ(FB::OnGraphApiSucceded.Count(), graphHandlers) << "the handler removed itself";
    // An incomplete profile must not start the friends request either.
    EXPECT_EQ(friendsFetches(), 0u);

    // Then the name: the id kept from before completes it.
    social().setGraphAnswer("/me?fields=name", R"({"name":"Ada"})");
    LogIn();
    EXPECT_EQ(game->m_userID, "77");
    EXPECT_EQ(game->m_username, "Ada");
    EXPECT_TRUE(FB::isValidLogin);
    EXPECT_TRUE(GameManager::FirstFbLoginDone());
    EXPECT_EQ(settingsCaption(), "Log out");
    // The sub-event carries the user's name and the first parameter the place the login came from.
    // First_fb_Login is sent alone, without a Facebook_Login beside it.
    EXPECT_EQ(makerEvents(loginEvents),
              (std::vector<MakerEvent>{{"First_fb_Login", "Ada", "SETTINGS", "", "", "", ""}}));
    EXPECT_EQ(friendsFetches(), 1u) << "the profile starts the friends' board";

    // The first login's event is dropped, so the list below can show that the second login sends
    // nothing but Facebook_Login.
    VXPluginsNative::ClearCalls();
    GameManager::_FBLoginSource = eFacebookLoginSource::STORE;
    social().setGraphAnswer("/me?fields=name", R"({"id":"78","name":"Ada L"})");
    LogIn();
    // A complete reply replaces the stored id and name, so a change of account is taken over.
    EXPECT_EQ(game->m_userID, "78");
    EXPECT_EQ(makerEvents(loginEvents),
              (std::vector<MakerEvent>{{"Facebook_Login", "Ada L", "STORE", "", "", "", ""}}));
}

TEST_F(FacebookResults, AFriendsReplyWhileTheHandlerWaitsIsTakenAsTheProfile) {
    engine::LogCapture log;
    // The profile request fails: the handler stays subscribed.
    const size_t graphHandlers = FB::OnGraphApiSucceded.Count();
    // An empty answer stands for a failed request. Failure does not reach the handler, so it stays
    // in the list and takes the next graph reply that succeeds.
    social().setGraphAnswer("/me?fields=name", "");
    LogIn();
    EXPECT_EQ(FB::OnGraphApiSucceded.Count(), graphHandlers + 1);
    social().setFriends({{"5", "Friend"}});
    // A request made for another purpose. Its reply goes to every subscriber, and the waiting
    // handler reads it as a profile that has neither id nor name.
    facebook().GraphAPI("/me/friends", FB::HttpMethod::GET, std::nullopt);
    step(2);
    EXPECT_TRUE(log.contains("Toast: Cannot fetch facebook profile details")) << log.text();
    // Handling the foreign reply used the handler up, although it brought no login.
    EXPECT_EQ(FB::OnGraphApiSucceded.Count(), graphHandlers);
    EXPECT_FALSE(FB::isValidLogin);

    // With id and name already known, the same reply completes the login again.
    social().setGraphAnswer("/me?fields=name", R"({"id":"9","name":"Bo"})");
    // A complete profile first, so that id 9 and the name Bo are known before the next failure.
    game->GetMe();
    step(2);
    ASSERT_TRUE(FB::isValidLogin);
    social().setGraphAnswer("/me?fields=name", "");
    // Fails on purpose, which leaves a handler waiting once more, this time with both values
    // known.
    game->GetMe();
    step(2);
    VXPluginsNative::ClearCalls();
    // Cleared by hand, so that finding it true again proves that the friends reply set it.
    FB::isValidLogin = false;
    facebook().GraphAPI("/me/friends", FB::HttpMethod::GET, std::nullopt);
    step(2);
    EXPECT_TRUE(FB::isValidLogin);
    EXPECT_EQ(game->m_userID, "9");
    // The reply sends a real login event as well, so it repeats the effects of a login and not
    // just the flag.
    EXPECT_EQ(makerEvents({"Facebook_Login"}).size(), 1u);
}

TEST_F(FacebookResults, TheFirstFrameCompletesALoginKeptFromAnEarlierLaunch) {
    // The platform kept its login from an earlier launch; the profile does not survive one.
    Launch(20, [this] {
        // Speaks to the platform directly and passes the manager by, so the manager knows nothing
        // of this login when the scene starts. Each call is followed by two frames in which its
        // answer can arrive.
        social().init([] {}, [](bool) {});
        rt->step(0.1);
        rt->step(0.1);
        social().logInWithReadPermissions({"user_friends"}, [](const platform::SocialResult*) {});
        rt->step(0.1);
        rt->step(0.1);
        // Inside the hook a failed assertion leaves the hook alone, and the scene is built all the
        // same.
        ASSERT_TRUE(social().isLoggedIn());
        // Set before the scene exists, because the profile is requested during the scene's start
        // and the answer has to be ready by then.
        social().setGraphAnswer("/me?fields=name", R"({"id":"31","name":"Kept"})");
    });
    step(2);
    EXPECT_EQ(game->m_userID, "31");
    EXPECT_EQ(game->m_username, "Kept");
    EXPECT_TRUE(FB::isValidLogin);
}

TEST_F(FacebookResults, AnAppRequestPaysTwentyCoinsOnceWhateverItNames) {
    LogIn();
    // One reply of the platform and whether it pays. An empty "to" means that the reply lacks the
    // key, which is not the same as a key with an empty text.
    struct Case {
        const char* what;
        std::optional<nlohmann::json> to;
        bool paid;
    };
    const Case cases[] = {
        {"three friends as a list", nlohmann::json::array({"1", "2", "3"}), true},
        {"three friends as text", "1,2,3", true},
        {"empty text", "", true},
        {"no recipients key", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Popup, texts and recorded calls go back to neutral values, so each case sees its own
        // effects and nothing from the case before.
        GUIManager::ispopupOn = false;
        gui->ShowFullyUpgradePopup(false);
        gui->FullyupgradePopupDescLabel->setText("");
        gui->endGameTotalCoins->setText("-");
        const int before = data->GetTotalCoins();
        VXPluginsNative::ClearCalls();
        nlohmann::json reply{{"request", "r-1"}};
        if (c.to) reply["to"] = *c.to;
        social().answerNextWith(resultWith(reply));
        facebook().SendAppRequest("Can you beat my score");
        step(2);
        // The reward is one fixed amount: three recipients earn 20 coins, not 60, and an empty
        // recipients text earns 20 as well. Just the missing key pays nothing.
        const int after = before + (c.paid ? FacebookEventListener::InviteRewardCoins : 0);
        EXPECT_EQ(data->GetTotalCoins(), after);
        EXPECT_EQ(shown(gui->FullyupgradePopup), c.paid);
        if (!c.paid) {
            EXPECT_TRUE(makerEvents({"Invite_Friends"}).empty());
            // An unpaid case has no message, coin caption or event to compare.
            continue;
        }
        EXPECT_EQ(messageText(), "20 coins added to your balance");
        EXPECT_EQ(gui->endGameTotalCoins->text(), std::to_string(after));
        // The event gives the reward as 20 and, in its last field, the balance from before the
        // payment, so a total of 100 that rises to 120 is reported as 100.
        EXPECT_EQ(makerEvents({"Invite_Friends"}),
                  (std::vector<MakerEvent>{
                      {"Invite_Friends", "Leaderboards", "", "Source", "1", "20", std::to_string(before)}}));
    }

    // A failed request pays nothing and says so.
    gui->ShowFullyUpgradePopup(false);
    // Read again, because the paid cases above have raised the total.
    const int before = data->GetTotalCoins();
    social().setAppRequestOutcome(Outcome::Failure);
    facebook().SendAppRequest("Can you beat my score");
    step(2);
    EXPECT_EQ(data->GetTotalCoins(), before);
    // The same popup serves for the failure; its text alone tells the two apart.
    EXPECT_TRUE(shown(gui->FullyupgradePopup));
    EXPECT_EQ(messageText(), "The invitation could not be sent");
}

TEST_F(FacebookResults, LoginAndShareResultsReachTheirToasts) {
    engine::LogCapture log;
    social().setLoginOutcome(Outcome::Failure);
    // A placeholder, so that "Log in" below proves the failed login wrote the caption and it was
    // not just left over.
    SettingsEventReceiver::OfSettingsScreen()->fb_Label->setText("-");
    facebook().LoginWithReadPermissions({"user_friends"});
    step(2);
    EXPECT_TRUE(log.contains("Toast: Login Failed"));
    EXPECT_EQ(settingsCaption(), "Log in");

    social().setLoginOutcome(Outcome::Success);
    LogIn();
    // Success comes first and failure second. Both toasts are looked for in the one log
    // afterwards, so their order is not tested.
    for (Outcome outcome : {Outcome::Success, Outcome::Failure}) {
        social().setShareOutcome(outcome);
        facebook().FeedShare("", "https://a.test/app", "name", "", "desc", "https://a.test/p.png");
        step(2);
    }
    EXPECT_TRUE(log.contains("Toast: Facebook Share Successful"));
    EXPECT_TRUE(log.contains("Toast: Facebook Share Failed"));
    EXPECT_FALSE(log.contains("Toast: Logged into facebook")) << "the reward is not claimed";
}

TEST_F(FacebookResults, ALoginForTheWeeklyChallengeOpensItAndFetchesNoProfile) {
    // Set once, before the loop: the second pass shows that a login does not use the flag up.
    gui->isFromWeeklyChallenge = true;
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        // Hidden again before each login, so the screen seen below was opened by that login.
        gui->HideWeeklyChallengeScreen();
        const size_t graphs = graphRequests();
        LogIn();
        EXPECT_TRUE(shown(gui->weeklyChallengeScreen));
        // No graph request at all, so neither the profile nor the friends list was fetched; the
        // empty user id below agrees with that.
        EXPECT_EQ(graphRequests(), graphs);
        EXPECT_TRUE(gui->isFromWeeklyChallenge);
        EXPECT_TRUE(game->m_userID.empty());
    }
}

// Each launch goes back to the menu twice; the gift popup is closed after each look.
TEST_F(FacebookResults, TheMenuPromptsFollowTheLaunchCountAndNeverReachAMinor) {
    // The field every is the number of launches between two prompts, where 0 turns the repeated
    // prompt off and leaves the first-launch one.
    struct Case {
        const char* what;
        int every;
        float age;
    };
    for (const Case& c :
         {Case{"every 3rd launch", 3, 20}, Case{"never periodic", 0, 20}, Case{"a minor", 3, 10}}) {
        SCOPED_TRACE(c.what);
        // The launch ends before its folder is deleted; the other way round, ending it would save
        // the old preferences into the new folder. An empty folder makes the launch count start
        // from 0 again.
        EndLaunch();
        fs::remove_all(save);
        fs::create_directories(save);
        std::vector<int> shownIn;
        for (int launch = 1; launch <= 7; ++launch) {
            Launch(c.age);
            // Has to be set after each Launch, since every launch builds a new game manager.
            game->FBLoingLaunchSession = c.every;
            // The second return to the menu checks that a launch prompts once at most: a repeat
            // would put the same count into the list twice.
            for (int back = 0; back < 2; ++back) {
                game->backToMainMenu(false);
                // Four frames are 0.4 seconds, still short of the delay; the two more below make
                // 0.6 and pass it.
                step(4);
                EXPECT_FALSE(shown(gui->FaceBookLoginGiftPopUp)) << "not before half a second";
                step(2);
                if (shown(gui->FaceBookLoginGiftPopUp)) {
                    // Records the count kept by the game and not the loop variable, which is one
                    // higher: launch 4 has count 3.
                    shownIn.push_back(game->LaunchCountSessions);
                    gui->ShowFackLoginGift(false);
                }
            }
        }
        // The first launch counts 0; its prompt is the first-launch one.
        const std::vector<int> expected = c.age < 18     ? std::vector<int>{}
                                          : c.every == 3 ? std::vector<int>{0, 3, 6}
                                                         : std::vector<int>{0};
        EXPECT_EQ(shownIn, expected);
    }
}

TEST_F(FacebookResults, AnOfflineMenuOrAFacebookLoginShowsNoPrompt) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    game->backToMainMenu(false);
    // Six frames are 0.6 seconds, beyond the half second after which the prompt would have come.
    step(6);
    EXPECT_FALSE(shown(gui->FaceBookLoginGiftPopUp));
    EXPECT_TRUE(gui->isFirstLaunchForFB) << "kept for an online return";

    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    // The first-launch prompt is still pending and the network is back, so this stored login is
    // the one thing left that can hold the prompt back.
    engine::Prefs::setInt("FirstFbLogin", 1);
    game->backToMainMenu(false);
    step(6);
    EXPECT_FALSE(shown(gui->FaceBookLoginGiftPopUp));
}

TEST_F(FacebookResults, TheRewardPopupsShowTheLoginRewardAndTheBannerWhileOpen) {
    // A phone's platform: the price list falls back to the shipped one.
    Launch(20, [] {
        // Switches to the phone platform first. The project and pricing singletons are dropped
        // after that, so they are set up anew on the new platform and not on the one they were
        // first built for.
        DeviceInfoAndroid::Initialize();
        VXMainThreadHelper::CreateInstance();
        ProjectManager::ResetForNewLaunch();
        PricingPlugin::ResetForNewLaunch();
        Pricing::ResetForNewLaunch();
        PricingTool::ResetForNewLaunch();
    });
    // The price list arrives some frames later. The loop stops as soon as the item is there, or
    // after 300 frames, which is 30 seconds of game time.
    for (int i = 0; i < 300 && !PricingPlugin::Instance()->GetItem("FB_REWARD"); ++i) step();
    ASSERT_TRUE(PricingPlugin::Instance()->GetItem("FB_REWARD"));
    auto& banners = platform::Services::current().desktopBanners();
    // Gives the ad unit of the first banner, or "none" when there is none, so that one comparison
    // covers both presence and unit.
    const auto banner = [&banners]() -> std::string {
        return banners.banners().empty() ? "none" : banners.banners().begin()->second.adUnitId;
    };
    // Expects the popup to have a direct or nested child at this name with a label on it; neither
    // is checked, so a renamed child would crash the test.
    const auto label = [](GameObject& popup, const char* name) {
        return popup.transform().find(name)->gameObject().getComponent<engine::ui::Label>()->text();
    };
    for (bool removed : {false, true}) {
        data->SetAdRemoval(removed ? 1 : 0);
        for (bool gift : {true, false}) {
            SCOPED_TRACE(std::string(removed ? "ads removed, " : "ads on, ") + (gift ? "gift" : "reward"));
            // Every combination starts without a banner and without a placement, so what is found
            // below comes from opening this popup.
            VXAdmobManager::Instance().DestroyBannerAd();
            game->BannerAdPlacement.clear();
            GameObject& popup = gift ? *gui->FaceBookLoginGiftPopUp : *gui->FreeFaceBookRewardPopUp;
            gift ? gui->ShowFackLoginGift(true) : gui->ShowFreeFackbookReward(true);
            ASSERT_TRUE(popup.activeInHierarchy());
            EXPECT_EQ(label(popup, "Coins"), "x500");
            EXPECT_EQ(label(popup, "Tokens"), "x2");
            // The number of head starts is not pinned: the caption must begin with "x" and must
            // not be "x0".
            EXPECT_EQ(label(popup, "HeadStarts").substr(0, 1), "x");
            EXPECT_NE(label(popup, "HeadStarts"), "x0");
            // With ads removed the popup opens just the same, but it brings no banner and leaves
            // the placement empty.
            EXPECT_EQ(banner(), removed ? "none" : VXAdmobManager::AdUnitFor("Banner_PopUps"));
            EXPECT_EQ(game->BannerAdPlacement, removed ? "" : "Banner_PopUps");
            gift ? gui->ShowFackLoginGift(false) : gui->ShowFreeFackbookReward(false);
            // Closing the popup takes its banner away. In the runs with ads removed there was none
            // to begin with.
            EXPECT_EQ(banner(), "none");
        }
    }
    data->SetAdRemoval(0);
}

TEST_F(FacebookResults, ThePopupsSetTheirButtonsCommandsWhenShown) {
    // An empty handle reads as NONE, so a button that was not wired up fails the comparison
    // without a crash.
    const auto command = [](const engine::Handle<GUIClickEventReceiver>& button) {
        return button ? button->clickType : ClickType::NONE;
    };
    struct Case {
        engine::Handle<GameObject> popup;
        ClickType yes, no;
    };
    // The first pass ends with the Cancel command wiped, and the second shows that opening the
    // popup writes it again. With a single pass a command set once at the start would look the
    // same.
    for (int pass = 0; pass < 2; ++pass) {
        gui->ShowFackLoginGift(true);
        auto* gift = gui->FaceBookLoginGiftPopUp->getComponent<FaceBookLogingGift>();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(command(gift->Cancel_btn), ClickType::ShowLeaderboard);
        EXPECT_EQ(command(gift->Close_btn), ClickType::FreeFaceBookRewardClose_btn);
        gui->ShowFackLoginGift(false);
        // A command changed while hidden is set again by the next show.
        gift->Cancel_btn->clickType = ClickType::NONE;
    }
    // The component's type is left open, because the three popups have different classes that
    // share the names of their two buttons.
    const auto check = [&](engine::Handle<GameObject> popup, auto* component, ClickType yes) {
        ASSERT_NE(component, nullptr);
        // Wiped first, so that the expected command must have come from the activation on the next
        // line.
        component->Yes_btn->clickType = ClickType::NONE;
        popup->setActive(true);
        EXPECT_EQ(command(component->Yes_btn), yes) << popup->name();
        EXPECT_EQ(command(component->No_btn), ClickType::DisablePopup) << popup->name();
        popup->setActive(false);
    };
    check(gui->FacebookPopUp, gui->FacebookPopUp->getComponent<FacebookPopUp>(), ClickType::ShowLeaderboard);
    check(gui->SharePopUp, gui->SharePopUp->getComponent<ErrorPopUpShare>(), ClickType::facebook);
    check(gui->BadgeSharePopUp, gui->BadgeSharePopUp->getComponent<ErrorBadgeSharePopUp>(),
          ClickType::badgeShare);
}

TEST_F(FacebookResults, TheRewardPopupClosesThroughTheSlot) {
    // Showing the popup also puts it into the PopupObject slot, through which the component closes
    // it.
    gui->ShowFreeFackbookReward(true);
    auto* reward = gui->FreeFaceBookRewardPopUp->getComponent<FreeFaceBookRewardy>();
    ASSERT_NE(reward, nullptr);
    reward->DisablePopUp();
    // Three things change together: the popup is hidden, the slot is emptied and the open flag is
    // cleared. A flag left set would claim a popup that is gone.
    EXPECT_FALSE(gui->FreeFaceBookRewardPopUp->activeSelf());
    EXPECT_FALSE(GUIManager::PopupObject);
    EXPECT_FALSE(GUIManager::ispopupOn);

    reward->OnClick(); // an empty slot: nothing to close
    gui->ShowFackLoginGift(true);
    // The click is made on the reward popup's component while the gift popup fills the slot, and
    // the gift popup closes: what counts is the slot, not the owner of the button.
    reward->OnClick();
    EXPECT_FALSE(gui->FaceBookLoginGiftPopUp->activeSelf());
    EXPECT_FALSE(GUIManager::PopupObject);
}

TEST_F(FacebookResults, TheInRunPanelStaysOnlyWithALiveLoginOnline) {
    GameObject& panel = gui->inGameLeftPanel->transform().find("FBTopRunPanel")->gameObject();
    ASSERT_NE(panel.getComponent<FBTopRunPanel>(), nullptr);
    // The parent must be active, or switching the panel on would not make it active in the scene.
    gui->inGameLeftPanel->setActive(true);
    // Switches the panel on and gives it two frames in which it may hide itself. The result is the
    // panel's own state, so true means that it chose to stay.
    const auto showFor = [&] {
        panel.setActive(true);
        step(2);
        return panel.activeSelf();
    };
    EXPECT_FALSE(showFor()) << "no login";
    LogIn();
    EXPECT_TRUE(showFor());
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    // The login is still there; losing the network alone is enough to hide the panel.
    EXPECT_FALSE(showFor());
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    EXPECT_FALSE(panel.activeSelf()) << "hidden until its parent shows it";
    EXPECT_TRUE(showFor());
}

} // namespace
