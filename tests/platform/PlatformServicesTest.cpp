/*
 * Exercises the desktop versions of the platform services: the native bridge, consent, social
 * login, ads, banners, the games service, permissions, notifications and analytics. Each test
 * makes an engine::Runtime, which brings its own set of services, and reaches them through
 * Services::current() or NativeBridge::current(). It scripts an outcome, makes the call and then
 * steps the runtime, because answers go through a queue that is emptied as frames pass. Results
 * are therefore read after a step, while plain state changes and recorded calls can be read at
 * once. A Runtime has to be alive for all of this, and answers still waiting when it ends are
 * dropped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "support/TestHttpServer.h"

using namespace platform;
using testsupport::pumpUntil;

// Handlers are found by the pair of class and method name. A call nobody registered for does not
// fail: it logs a line and gives the default of the type asked for, which is an empty string, 0,
// false or no object.
TEST(NativeBridge, HandlersAnswerByClassAndMethodAndUnknownCallsGiveDefaults) {
    engine::Runtime rt;
    NativeBridge& bridge = NativeBridge::current();
    bridge.registerMethod("DeviceUtility", "getDeviceAPILevel",
                          [](const NativeArgs&) { return NativeValue(33); });
    bridge.registerMethod("DeviceUtility", "getAndroidId", [](const NativeArgs& args) {
        // Builds the answer from the object passed in, so "id-for-main" further down proves that
        // the activity read from the field reached the handler intact.
        return NativeValue("id-for-" + std::get<NativeObject>(args.at(0)).id);
    });
    bridge.registerMethod("Util", "isPermissionGranted", [](const NativeArgs& args) {
        // Argument 0 is the activity, so the permission's name is at index 1.
        return NativeValue(nativeArgString(args, 1) == "CAMERA");
    });
    // A field is registered as a function and asked for its value when it is read.
    bridge.registerField("Player", "currentActivity", [] {
        return NativeValue(NativeObject{"Activity", "main"});
    });

    auto activity = bridge.getStaticObject("Player", "currentActivity");
    ASSERT_TRUE(activity.has_value());
    EXPECT_EQ(bridge.callStaticInt("DeviceUtility", "getDeviceAPILevel", {}), 33);
    EXPECT_EQ(bridge.callStaticLong("DeviceUtility", "getDeviceAPILevel", {}), 33) << "ints widen to longs";
    EXPECT_EQ(bridge.callStaticString("DeviceUtility", "getAndroidId", {*activity}), "id-for-main");
    EXPECT_TRUE(bridge.callStaticBool("Util", "isPermissionGranted", {*activity, std::string("CAMERA")}));
    EXPECT_FALSE(
        bridge.callStaticBool("Util", "isPermissionGranted", {*activity, std::string("RECORD_AUDIO")}));

    // Starts capturing only here, so the lines checked below come from the unknown calls.
    engine::LogCapture log;
    EXPECT_EQ(bridge.callStaticString("Nope", "getThing", {}), "");
    EXPECT_EQ(bridge.callStaticInt("Util", "missing", {}), 0);
    EXPECT_FALSE(bridge.callStaticBool("Nope", "flag", {}));
    EXPECT_FALSE(bridge.callStaticObject("Nope", "object", {}).has_value());
    // Has no value to give back, so the only trace it leaves is the record read below. The
    // arguments have different types to show that each keeps its own.
    bridge.callStatic("Nope", "voidCall", {true, int64_t{5}});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.getStaticField("Nope", "field")));
    EXPECT_TRUE(log.contains("NativeBridge: no handler for Nope.getThing"));
    EXPECT_TRUE(log.contains("NativeBridge: no field Nope.field"));
    // A handler answering the wrong type gives the default too.
    EXPECT_EQ(bridge.callStaticString("DeviceUtility", "getDeviceAPILevel", {}), "");
    EXPECT_TRUE(log.contains("did not answer a string"));

    const NativeBridge::Call* last = bridge.lastCall("Nope", "voidCall");
    ASSERT_NE(last, nullptr);
    // A call without a handler is recorded too, with its arguments, and marked as unanswered.
    EXPECT_FALSE(last->answered);
    ASSERT_EQ(last->args.size(), 2u);
    EXPECT_EQ(std::get<int64_t>(last->args[1]), 5);
    // The two calls with CAMERA and RECORD_AUDIO. The count is kept per method, so the call to
    // "missing" on the same class does not add to it.
    EXPECT_EQ(bridge.callCount("Util", "isPermissionGranted"), 2u);
}

// An exception thrown by a handler must not pass through the bridge into the game. The caller gets
// the same default as for an unknown call, here 0, and the log names the method that failed.
TEST(NativeBridge, HandlerFailureIsLoggedAndAbsorbed) {
    engine::Runtime rt;
    auto& bridge = NativeBridge::current();
    bridge.registerMethod("Util", "boom",
                          [](const NativeArgs&) -> NativeValue { throw std::runtime_error("x"); });
    engine::LogCapture log;
    EXPECT_EQ(bridge.callStaticInt("Util", "boom", {}), 0);
    EXPECT_TRUE(log.contains("Util.boom failed"));
}

// Runtimes can nest. While b lives, current() means b's bridge, which knows nothing of a's
// handlers. When b ends, a's bridge is current again with its registration intact.
TEST(NativeBridge, EachRuntimeHasItsOwnServices) {
    engine::Runtime a;
    NativeBridge::current().registerMethod("C", "m", [](const NativeArgs&) { return NativeValue(true); });
    {
        engine::Runtime b;
        EXPECT_FALSE(NativeBridge::current().hasMethod("C", "m"));
    }
    EXPECT_TRUE(NativeBridge::current().hasMethod("C", "m"));
}

TEST(Consent, AnswerFromAWorkerThreadArrivesOnALaterFrameAndTheTextIsReadable) {
    engine::Runtime rt;
    auto& services = Services::current();
    auto& consent = services.desktopConsent();
    // The answer is produced on another thread but must reach the callback on the thread that
    // steps the runtime, which is what the comparison of thread ids checks.
    consent.setTiming(AnswerTiming::fromWorkerThread());
    consent.setAdditionalConsent("2~2878.1301~dv.");

    std::thread::id answeredOn;
    bool updated = false, formDone = false;
    // Starts out holding an error, so finding it empty later proves that the form's callback ran
    // and reported success. An optional that was empty from the start would prove nothing.
    std::optional<ConsentError> formError{ConsentError{1, "unset"}};
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = true;
    consent.requestConsentInfoUpdate(params, [&](const std::optional<ConsentError>& error) {
        answeredOn = std::this_thread::get_id();
        updated = !error;
        // The form is asked for from inside the update's callback, so the service has to accept a
        // new request while it is delivering an answer.
        consent.loadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& e) {
            formError = e;
            formDone = true;
        });
    });
    EXPECT_FALSE(updated) << "never inside the call";
    // Pumps until the form is done and does not step a fixed number of frames, because the worker
    // thread finishes in its own time.
    ASSERT_TRUE(pumpUntil(rt, [&] { return formDone; }));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_FALSE(formError.has_value());
    EXPECT_TRUE(consent.formShown());
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(consent.privacyOptionsRequirementStatus(), PrivacyOptionsStatus::NotRequired);
    ASSERT_TRUE(consent.lastParameters().has_value());
    EXPECT_TRUE(consent.lastParameters()->tagForUnderAgeOfConsent);

    // The game reads the text back through the OS bridge.
    auto& bridge = services.bridge();
    // Goes the way Android code would: the default shared preferences come back as an object, and
    // getString is called on it with a key and a fallback. The consent text has to be found under
    // its key, and an unknown key has to give the fallback.
    auto prefs = bridge.callStaticObject("android.preference.PreferenceManager",
                                         "getDefaultSharedPreferences", {NativeObject{"Activity", "main"}});
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ(
        bridge.callMethodString(*prefs, "getString", {std::string("IABTCF_AddtlConsent"), std::string()}),
        "2~2878.1301~dv.");
    EXPECT_EQ(bridge.callMethodString(*prefs, "getString", {std::string("other"), std::string("fallback")}),
              "fallback");
}

// The error given to setUpdateError reaches the callback unchanged. The status stays Unknown and
// not Obtained, since a failed update says nothing about the player's choice.
TEST(Consent, UpdateErrorIsReportedAndNoFormIsShown) {
    engine::Runtime rt;
    auto& consent = Services::current().desktopConsent();
    consent.setUpdateError(ConsentError{3, "Network error"});
    std::optional<ConsentError> seen;
    consent.requestConsentInfoUpdate({}, [&](const std::optional<ConsentError>& e) { seen = e; });
    rt.step(0.1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->code, 3);
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.formShown());
}

// An answer's timing decides the frame it runs on, whatever the order of the calls. "now" runs
// inside deliver. The first step runs "next", which queues another for the second step, and
// "third" follows on the third step although it was queued before "next".
TEST(AnswerQueue, TimingsDeliverWhenScriptedAndPendingAnswersDieWithTheRuntime) {
    // Declared outside the runtime's block, so it can still be read, and could still be written by
    // a stray answer, after the runtime is gone.
    int ran = 0;
    {
        engine::Runtime rt;
        auto& q = Services::current().answers();
        std::vector<std::string> order;
        q.deliver(AnswerTiming::immediate(), [&] { order.push_back("now"); });
        q.deliver(AnswerTiming::afterFrames(3), [&] { order.push_back("third"); });
        q.deliver(AnswerTiming::nextFrame(), [&] {
            // Queues a further answer while the queue is being worked through. It must wait for
            // the next frame and not run in the same pass, which the check after the first step
            // shows.
            order.push_back("next");
            q.deliver(AnswerTiming::nextFrame(), [&] { order.push_back("queued while running"); });
        });
        q.deliver(AnswerTiming::never(), [&] { order.push_back("never"); });
        EXPECT_EQ(order, (std::vector<std::string>{"now"}));
        rt.step(0.1);
        EXPECT_EQ(order, (std::vector<std::string>{"now", "next"}));
        rt.step(0.1);
        rt.step(0.1);
        EXPECT_EQ(order, (std::vector<std::string>{"now", "next", "queued while running", "third"}));
        // Five idle frames make sure that the answer with never() does not come late and that none
        // of the others runs twice: the size stays at 4.
        for (int i = 0; i < 5; ++i) rt.step(0.1);
        EXPECT_EQ(order.size(), 4u);

        q.deliver(AnswerTiming::afterFrames(2), [&] { ++ran; });
        q.deliver(AnswerTiming::fromWorkerThread(), [&] { ++ran; });
        // At least one and not exactly two: the answer after two frames is certain to be waiting,
        // while the worker's comes at a time of its own.
        EXPECT_GE(q.pendingCount(), 1u);
    }
    EXPECT_EQ(ran, 0) << "no answer after the runtime is gone";
}

TEST(Social, FailedLoginLeavesThePlayerLoggedOutAndGraphNeedsALogin) {
    engine::Runtime rt;
    auto& social = Services::current().desktopSocial();
    bool initialised = false;
    social.init([&] { initialised = true; }, nullptr);
    rt.step(0.1);
    ASSERT_TRUE(initialised);

    social.setLoginOutcome(DesktopSocialSdk::Outcome::Failure);
    std::optional<SocialResult> login;
    // The result comes as a pointer, so it is copied here and checked after the step. A failed
    // login still calls back with a result that holds the error text, and does not pass null or
    // stay silent.
    social.logInWithReadPermissions({"user_friends"}, [&](const SocialResult* r) { login = *r; });
    rt.step(0.1);
    ASSERT_TRUE(login.has_value());
    EXPECT_FALSE(login->succeeded());
    EXPECT_FALSE(login->error.empty());
    EXPECT_FALSE(social.isLoggedIn());
    EXPECT_FALSE(social.accessToken().has_value());

    // Asking for the profile while logged out also gets an answer, a failed one, so a caller
    // waiting for its callback is not left hanging.
    std::optional<SocialResult> me;
    social.graphRequest("/me?fields=name", SocialHttpMethod::Get, {},
                        [&](const SocialResult* r) { me = *r; });
    rt.step(0.1);
    ASSERT_TRUE(me.has_value());
    EXPECT_FALSE(me->succeeded());
    // The call is recorded with its arguments even though the login failed.
    ASSERT_NE(social.calls().last("logInWithReadPermissions"), nullptr);
    EXPECT_EQ(social.calls().last("logInWithReadPermissions")->args,
              (std::vector<std::string>{"user_friends"}));
}

TEST(Social, LoginThenProfileFriendsAndInvites) {
    engine::Runtime rt;
    auto& social = Services::current().desktopSocial();
    social.init(nullptr, nullptr);
    social.setPlayer({"42", "Ada"});
    social.setFriends({{"7", "Bo"}, {"8", "Cy"}});
    social.setAppRequestOutcome(DesktopSocialSdk::Outcome::Success, {"7", "8"});
    rt.step(0.1);
    std::vector<SocialResult> results;
    // One callback for all the requests, so the results are told apart by their order: login,
    // profile, friends, invites, and last the unknown path.
    auto keep = [&](const SocialResult* r) { results.push_back(*r); };
    social.logInWithReadPermissions({"user_friends"}, keep);
    // The login has to be answered before the graph requests are made, because those fail for a
    // player who is not logged in.
    rt.step(0.1);
    social.graphRequest("/me?fields=name", SocialHttpMethod::Get, {}, keep);
    social.graphRequest("/me/friends", SocialHttpMethod::Get, {}, keep);
    social.appRequest("Come and run", "Invite", keep);
    social.graphRequest("/unknown", SocialHttpMethod::Post, {{"achievement", "x"}}, keep);
    rt.step(0.1);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(results[0].succeeded());
    EXPECT_TRUE(social.isLoggedIn());
    EXPECT_EQ(social.accessToken()->userId, "42");
    EXPECT_EQ(results[1].data["name"], "Ada");
    EXPECT_EQ(results[1].data["id"], "42");
    ASSERT_EQ(results[2].data["data"].size(), 2u);
    EXPECT_EQ(results[2].data["data"][1]["id"], "8");
    // The answer to the invitation lists the ids scripted with the outcome above, not those of all
    // friends.
    EXPECT_EQ(results[3].data["to"], nlohmann::json({"7", "8"}));
    // An unknown path gives a failed result even with a valid login.
    EXPECT_FALSE(results[4].succeeded());
    social.logOut();
    EXPECT_FALSE(social.isLoggedIn());
}

// Without fill the availability never changes from its starting state, so no availability event is
// sent at all. Showing a video anyway must still be answered, here with a failure that carries its
// code.
TEST(Ads, NoFillMeansNoAvailabilityAndAShowFailure) {
    engine::Runtime rt;
    auto& ads = Services::current().desktopAds();
    std::vector<std::string> events;
    AdNetworkListener l;
    l.rewardedAvailabilityChanged = [&](bool a) { events.push_back(a ? "available" : "unavailable"); };
    l.rewardedShowFailed = [&](const AdError& e) {
        events.push_back("showFailed " + std::to_string(e.code));
    };
    l.rewarded = [&](const AdReward&) { events.push_back("rewarded"); };
    ads.setListener(l);
    ads.setRewardedFill(false);
    ads.init("app-key");
    rt.step(0.1);
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo("Retry");
    rt.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"showFailed 509"}));
}

// Pins down the order of events around two videos. Availability drops on a show and comes back
// after the close. The reward sits between "opened" and "closed", and it is absent for the second
// video, which is not watched to the end.
TEST(Ads, RewardedVideoRunsItsEventsInOrderAndComesBack) {
    engine::Runtime rt;
    auto& ads = Services::current().desktopAds();
    std::vector<std::string> events;
    AdNetworkListener l;
    l.rewardedAvailabilityChanged = [&](bool a) { events.push_back(a ? "available" : "unavailable"); };
    l.rewardedOpened = [&] { events.push_back("opened"); };
    l.rewarded = [&](const AdReward& r) { events.push_back("rewarded " + r.placement); };
    l.rewardedClosed = [&] { events.push_back("closed"); };
    l.rewardedClicked = [&](const std::string& p) { events.push_back("clicked " + p); };
    l.interstitialReady = [&] { events.push_back("interstitial ready"); };
    l.interstitialClosed = [&] { events.push_back("interstitial closed"); };
    ads.setListener(l);
    ads.init("app-key");
    rt.step(0.1);
    ads.showRewardedVideo("Coin_multiplier");
    // Called before the frame is stepped, so "clicked" is recorded ahead of "opened".
    ads.clickRewarded("Coin_multiplier");
    rt.step(0.1);
    ads.setWatchesToEnd(false);
    ads.showRewardedVideo("Boost");
    rt.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"available", "unavailable", "clicked Coin_multiplier",
                                                "opened", "rewarded Coin_multiplier", "closed", "available",
                                                "unavailable", "opened", "closed", "available"}));
    events.clear();
    ads.loadInterstitial();
    rt.step(0.1);
    ads.showInterstitial("Main_Menu");
    rt.step(0.1);
    // Showing uses up the loaded ad, so another load is needed before the next show.
    EXPECT_FALSE(ads.isInterstitialReady()) << "one show per load";
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial ready", "interstitial closed"}));
}

// The failure's code reaches the second callback, and null is accepted for the success one. The
// user id is kept although the service is not initialised.
TEST(AdQuality, InitFailureIsReported) {
    engine::Runtime rt;
    auto& q = Services::current().desktopAdQuality();
    q.setInitFailure(7, "bad key");
    int code = 0;
    q.init("key", {"user-1", true, 5}, nullptr, [&](int c, const std::string&) { code = c; });
    rt.step(0.1);
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(q.initialized());
    EXPECT_EQ(q.userId(), "user-1");
}

// Banners are tracked by placement, not by ad unit. The two events at the end show that a banner
// without fill reports a failure and that a destroyed one reports nothing.
TEST(Banners, ShowHideDestroyByPlacementAndNoFill) {
    engine::Runtime rt;
    auto& banners = Services::current().desktopBanners();
    std::vector<std::string> events;
    BannerListener l;
    l.loaded = [&](const std::string& p) { events.push_back("loaded " + p); };
    l.loadFailed = [&](const std::string& p, const std::string&) { events.push_back("failed " + p); };
    banners.setListener(l);
    banners.showBanner("Banner_Ingame", "unit-1", BannerPosition::Top, {320, 50});
    banners.showBanner("Banner_Result", "unit-2", BannerPosition::Top, {320, 50});
    // The load is still under way at this point. Its answer must neither send "loaded" nor bring
    // the banner back, so the placement is missing from the list at the end.
    banners.destroyBanner("Banner_Result"); // before its ad came
    rt.step(0.1);
    EXPECT_TRUE(banners.isBannerVisible("Banner_Ingame"));
    banners.hideBanner("Banner_Ingame");
    // Hiding takes effect in the call itself, with no frame in between.
    EXPECT_FALSE(banners.isBannerVisible("Banner_Ingame"));
    banners.setFill(false);
    banners.showBanner("Banner_Missions", "unit-3", BannerPosition::Bottom, {320, 50});
    rt.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Banner_Ingame", "failed Banner_Missions"}));
    EXPECT_EQ(banners.banners().count("Banner_Result"), 0u);
}

// A silent sign-in fails as long as nobody has signed in, and an interactive one then succeeds.
// Progress sent while signed out is refused, which is why ach-1 has to be reported again
// afterwards.
TEST(GamesService, SilentSignInFailsThenInteractiveSucceedsAndProgressIsKept) {
    engine::Runtime rt;
    auto& games = Services::current().desktopGames();
    std::vector<SignInStatus> statuses;
    games.signIn(false, [&](SignInStatus s) { statuses.push_back(s); });
    rt.step(0.1);
    // Starts as true so that false can only come from the callback.
    bool unlockedWhileOut = true;
    games.reportProgress("ach-1", 100, [&](bool ok) { unlockedWhileOut = ok; });
    rt.step(0.1);
    EXPECT_FALSE(unlockedWhileOut);
    games.signIn(true, [&](SignInStatus s) { statuses.push_back(s); });
    rt.step(0.1);
    EXPECT_EQ(statuses, (std::vector<SignInStatus>{SignInStatus::InternalError, SignInStatus::Success}));
    // Three steps are needed: two leave the achievement locked, and one more unlocks it.
    games.setStepsToUnlock("ach-2", 3);
    games.reportProgress("ach-1", 100, nullptr);
    games.incrementAchievement("ach-2", 2, nullptr);
    games.reportScore("board", 500, nullptr);
    // Lower than the 500 already sent, so the board keeps 500. A leaderboard holds the best score,
    // not the latest.
    games.reportScore("board", 300, nullptr);
    games.showLeaderboardUi("board");
    EXPECT_TRUE(games.achievements().at("ach-1").unlocked);
    EXPECT_FALSE(games.achievements().at("ach-2").unlocked);
    games.incrementAchievement("ach-2", 1, nullptr);
    EXPECT_TRUE(games.achievements().at("ach-2").unlocked);
    EXPECT_EQ(games.scores().at("board"), 500);
    EXPECT_EQ(games.calls().count("showLeaderboardUi"), 1u);
}

TEST(GamesService, TheSignedInPlayerIsRememberedInTheSaveFolderUntilSignOut) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("runner-games-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left, so the first check really
    // starts with nobody signed in.
    std::filesystem::remove_all(folder);
    engine::RuntimeSettings settings;
    settings.saveFolder = folder.string();
    const std::filesystem::path stateFile = folder / DesktopGamesService::stateFileName;
    // Acts as one launch of the game: a fresh runtime on the same folder, a silent sign-in and one
    // frame. The runtime ends with the call, so whatever the next launch knows must have come from
    // the file. Without an answer the optional stays empty and equals no status.
    auto silentAnswer = [&] {
        engine::Runtime rt(settings);
        std::optional<SignInStatus> answer;
        Services::current().desktopGames().signIn(false, [&](SignInStatus s) { answer = s; });
        rt.step(0.1);
        return answer;
    };

    EXPECT_EQ(silentAnswer(), SignInStatus::InternalError) << "nobody signed in yet";
    {
        engine::Runtime rt(settings);
        Services::current().desktopGames().signIn(true, nullptr);
        rt.step(0.1);
    }
    EXPECT_TRUE(std::filesystem::exists(stateFile));
    EXPECT_EQ(silentAnswer(), SignInStatus::Success);
    EXPECT_EQ(silentAnswer(), SignInStatus::Success) << "kept on every later launch";
    {
        engine::Runtime rt(settings);
        Services::current().desktopGames().signOut();
    }
    EXPECT_EQ(silentAnswer(), SignInStatus::InternalError) << "signing out forgets the player";

    // A damaged file remembers nobody, never a crash; a file that is not JSON says so.
    struct Damaged {
        const char* text;
        bool notJson;
    };
    // A file that is not JSON is set aside, never overwritten by the next sign-in.
    std::vector<std::string> keptAside;
    // The flag also covers [1,2], which parses but is not an object. The last text is an object
    // whose member has the wrong type: it remembers nobody either, but the file stays where it is
    // and nothing is logged as damaged.
    for (const Damaged& d : {Damaged{"", true}, Damaged{"{\"signedInPlayer\":", true}, Damaged{"[1,2]", true},
                             Damaged{"{\"signedInPlayer\":7}", false}}) {
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // are in the file before the next launch reads it.
        std::ofstream(stateFile, std::ios::binary | std::ios::trunc) << d.text;
        engine::LogCapture log;
        EXPECT_EQ(silentAnswer(), SignInStatus::InternalError) << d.text;
        EXPECT_EQ(log.contains("is damaged"), d.notJson) << d.text;
        EXPECT_EQ(std::filesystem::exists(stateFile), !d.notJson) << d.text;
        if (d.notJson) keptAside.push_back(d.text);
    }
    {
        engine::Runtime rt(settings);
        Services::current().desktopGames().signIn(true, nullptr);
        rt.step(0.1);
    }
    EXPECT_EQ(silentAnswer(), SignInStatus::Success);
    // Each damaged file gets a name of its own so that none replaces an earlier one: ".damaged"
    // for the first, then ".damaged.1" and ".damaged.2". The order is that of the cases above.
    for (size_t k = 0; k < keptAside.size(); ++k) {
        const std::string aside = stateFile.string() + ".damaged" + (k ? "." + std::to_string(k) : "");
        // A file that cannot be read gives "?", which is none of the texts kept, so a missing copy
        // cannot pass for a damaged one.
        EXPECT_EQ(engine::readFile(aside).value_or("?"), keptAside[k]) << aside;
    }
    std::filesystem::remove_all(folder);
}

TEST(DeviceServices, PermissionsToastsNotificationsAndUrls) {
    engine::Runtime rt;
    auto& s = Services::current();
    auto& perms = s.desktopPermissions();
    perms.setAnswer("CAMERA", true);
    // The third argument says whether the player may be asked again. With false the refusal is
    // final, and canAsk turns false once the answer has arrived.
    perms.setAnswer("RECORD_AUDIO", false, false);
    std::vector<PermissionAnswer> answers;
    perms.request({"CAMERA", "RECORD_AUDIO"}, [&](const std::vector<PermissionAnswer>& a) { answers = a; });
    EXPECT_FALSE(perms.isGranted("CAMERA")) << "granted only once the player answers";
    rt.step(0.1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].granted);
    EXPECT_FALSE(answers[1].granted);
    EXPECT_FALSE(answers[1].canAskAgain);
    EXPECT_TRUE(perms.isGranted("CAMERA"));
    EXPECT_FALSE(perms.canAsk("RECORD_AUDIO"));

    s.toasts().showToast("Can't go back", ToastLength::Short);
    ASSERT_EQ(s.desktopToasts().shown().size(), 1u);
    EXPECT_EQ(s.desktopToasts().shown()[0].text, "Can't go back");

    auto& notes = s.desktopNotifications();
    notes.schedule({1001, R"({"title":"Box"})", 180000, ""});
    notes.schedule({1003, "{}", 60000, ""});
    // Scheduling with an id already in use replaces the earlier notification. Of the three calls
    // 1003 is cancelled and 1001 counts once, so a single one is left, with the later delay of
    // 90000.
    notes.schedule({1001, R"({"title":"Box again"})", 90000, ""});
    notes.cancel(1003);
    ASSERT_EQ(notes.scheduled().size(), 1u);
    EXPECT_EQ(notes.find(1001)->delayMillis, 90000);

    s.urls().openUrl("https://example.com/store");
    EXPECT_EQ(s.desktopUrls().opened(), (std::vector<std::string>{"https://example.com/store"}));
}

// Parameters are meant to be a JSON object. The array given to bad_params is not kept as it is:
// the event is still recorded, with an object in its place. last() finds the newest event of a
// name, while events() keeps them in order of arrival, so index 0 is the first Run_Start with its
// level.
TEST(Analytics, RecordsEventsWithParametersAndUserProperties) {
    engine::Runtime rt;
    auto& a = Services::current().desktopAnalytics();
    a.logEvent("Run_Start", {{"level", 3}, {"mode", "classic"}});
    a.logEvent("Run_Start", nlohmann::json::object());
    a.logEvent("bad_params", nlohmann::json::array({1, 2}));
    a.setUserProperty("age_group", "minor");
    EXPECT_EQ(a.count("Run_Start"), 2u);
    EXPECT_TRUE(a.last("Run_Start")->params.empty());
    EXPECT_EQ(a.events()[0].params["level"], 3);
    EXPECT_TRUE(a.last("bad_params")->params.is_object());
    EXPECT_EQ(a.userProperties().at("age_group"), "minor");
}
