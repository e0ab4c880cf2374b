/*
 * Drives a FacebookSDKManager against a desktop social SDK that records its calls and lets a test
 * pick the answer and when it comes. A request passes the age gate, raises the button blocker and
 * the canTimeout flag, reaches the SDK, and in a later frame comes back as a succeeded or failed
 * event that lowers both. The later tests cover the other way down, a time-out begun by a resume,
 * and the log-out a controller's wake can cause. The blocker, the player's age, the login flag and
 * the events are static, so tests reset what they touch and drop their subscriptions. One Step is
 * a frame of 0.1 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ads/AdsTestSupport.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "online/FacebookSDKManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

using adstest::AdsTest;
using platform::AnswerTiming;
using platform::SocialResult;
using FB = FacebookSDKManager;

namespace {

// Every result event, by name, so a test can say which one fired.
struct Recorder {
    // One event as it arrived. raw is empty both for a null result and for a result with empty
    // text, so hadResult is what tells the two apart.
    struct Heard {
        std::string event;
        bool hadResult;
        std::string raw;
    };
    std::vector<Heard> heard;
    // Pairs each event with the token it handed out, since a token can be removed only from the
    // event that issued it.
    std::vector<std::pair<FB::ResultEvent*, FB::ResultEvent::Token>> tokens;

    Recorder() {
        const std::vector<std::pair<const char*, FB::ResultEvent*>> events{
            {"LoginSucceded", &FB::OnLoginSucceded},           {"LoginFailed", &FB::OnLoginFailed},
            {"FeedShareSucceded", &FB::OnFeedShareSucceded},   {"FeedShareFailed", &FB::OnFeedShareFailed},
            {"GraphApiSucceded", &FB::OnGraphApiSucceded},     {"GraphApiFailed", &FB::OnGraphApiFailed},
            {"LinkShareSucceded", &FB::OnLinkShareSucceded},   {"LinkShareFailed", &FB::OnLinkShareFailed},
            {"AppRequestSucceded", &FB::OnAppRequestSucceded}, {"AppRequestFailed", &FB::OnAppRequestFailed}};
        for (const auto& [name, event] : events) {
            std::string n = name;
            // The handler keeps this recorder's address, so a Recorder must stay where it was
            // built and must not be copied or moved.
            tokens.emplace_back(event, event->Add([this, n](const SocialResult* r) {
                heard.push_back({n, r != nullptr, r ? r->rawResult : std::string()});
            }));
        }
    }
    // The events are static and outlive the recorder; a handler left behind would write into a
    // destroyed object at the next result.
    ~Recorder() {
        for (auto& [event, token] : tokens) event->Remove(token);
    }
    // Names in order of arrival, so comparing the whole list checks order and duplicates as well
    // as presence.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.event);
        return out;
    }
};

// Builds an SDK answer. The manager counts it as a success when error is empty, cancelled is false
// and raw has text.
SocialResult Result(std::string error, bool cancelled, std::string raw) {
    SocialResult r;
    r.error = std::move(error);
    r.cancelled = cancelled;
    r.rawResult = std::move(raw);
    return r;
}

} // namespace

class Facebook : public AdsTest {
protected:
    // Age 20 lets requests through the gate. The two steps give the SDK start time to complete, so
    // its init and first activateApp are already recorded when a test body begins.
    Facebook() {
        GUIClickEventReceiver::enableGameBlockerPopup = false;
        AgeGate::AgeGateManager::Age(20);
        engine::GameObject::create("GUIManager").addComponent<GUIManager>();
        manager = &engine::GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
        Step(2);
    }
    // Both flags are static and would otherwise carry over into the next test.
    ~Facebook() override {
        GUIClickEventReceiver::enableGameBlockerPopup = false;
        FB::isValidLogin = false;
    }

    platform::DesktopSocialSdk& social() { return services().desktopSocial(); }
    static bool Blocked() { return GUIClickEventReceiver::enableGameBlockerPopup; }
    // Pause and resume happen within one frame, so no game time passes and a pending request gets
    // no chance to be answered in between.
    void Resume() {
        rt->setApplicationPause(true);
        rt->setApplicationPause(false);
    }
    // Needs an adult age, as the gate refuses a minor's login. The answer arrives in the frame
    // after the request, hence the step before the session is checked.
    void LogIn() {
        manager->LoginWithReadPermissions({"user_friends"});
        Step(1);
        ASSERT_TRUE(manager->IsSessionValid());
    }

    // Not owned: the component belongs to its game object. The last test points this at a new one
    // for each of its cases.
    FacebookSDKManager* manager = nullptr;
};

TEST_F(Facebook, WakesOnceStartsTheSdkAndSendsActivateAppOnEveryResume) {
    EXPECT_EQ(FB::Instance(), manager);
    EXPECT_EQ(social().calls().count("init"), 1u);
    // Taken as a baseline because the test fixes only that the start sends at least one; the two
    // resumes must then add exactly two.
    const size_t atStart = social().calls().count("activateApp");
    EXPECT_GE(atStart, 1u) << "the completed start sends the event";
    Resume();
    Resume();
    EXPECT_EQ(social().calls().count("activateApp"), atStart + 2);
    EXPECT_EQ(social().calls().count("init"), 1u);
}

// Each request kind against each answer: which event fires, whether it carries the result, and the
// blocker and flag up while the answer is out and down once it is in.
TEST_F(Facebook, TheResultTableForEveryKind) {
    // name is the first part of the event name and sdkOperation the name the SDK records. The two
    // logins are separate SDK calls but share one pair of events.
    struct Kind {
        const char* name;
        const char* sdkOperation;
        std::function<void(FacebookSDKManager&)> send;
    };
    const std::vector<Kind> kinds{
        {"Login", "logInWithReadPermissions", [](FB& m) { m.LoginWithReadPermissions({"user_friends"}); }},
        {"Login", "logInWithPublishPermissions", [](FB& m) { m.LoginWithPublishPermission(); }},
        {"FeedShare", "feedShare",
         [](FB& m) { m.FeedShare("", "https://a.test/app", "name", "", "desc", "https://a.test/p.png"); }},
        {"LinkShare", "shareLink",
         [](FB& m) { m.ShareLink("https://a.test/app", "#t", "", "https://a.test/p.png"); }},
        {"AppRequest", "appRequest", [](FB& m) { m.SendAppRequest("Can you beat my score"); }},
        {"GraphApi", "graphRequest",
         [](FB& m) { m.GraphAPI("/me?fields=name", FB::HttpMethod::GET, std::nullopt); }},
    };
    // An empty result stands for an SDK that answers with nothing, which subscribers receive as a
    // null pointer.
    struct Answer {
        const char* name;
        std::optional<SocialResult> result;
        bool success;
    };
    // The fourth row has neither an error nor a cancel and still fails, because its text is empty.
    const std::vector<Answer> answers{
        {"none", std::nullopt, false},
        {"error", Result("broken", false, R"({"error":"broken"})"), false},
        {"cancelled", Result("", true, R"({"cancelled":true})"), false},
        {"empty raw text", Result("", false, ""), false},
        {"success", Result("", false, R"({"id":"1"})"), true},
    };
    for (const Kind& kind : kinds) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(kind.sdkOperation) + " answered " + answer.name);
            // A new recorder for each pair starts with an empty list, so the single event expected
            // below can only come from this request.
            Recorder recorder;
            const size_t before = social().calls().count(kind.sdkOperation);
            // Set before sending, so that this request is the one that takes the answer.
            social().answerNextWith(answer.result);
            kind.send(*manager);
            EXPECT_EQ(social().calls().count(kind.sdkOperation), before + 1);
            EXPECT_TRUE(Blocked());
            EXPECT_TRUE(manager->canTimeout);
            EXPECT_TRUE(recorder.heard.empty()) << "results come later, never to the caller";
            Step(1);
            ASSERT_EQ(recorder.heard.size(), 1u);
            // For example, FeedShare answered with an error gives "FeedShare" + "Failed".
            EXPECT_EQ(recorder.heard[0].event,
                      std::string(kind.name) + (answer.success ? "Succeded" : "Failed"));
            // Failed events carry the result too, so a subscriber can read the error; the pointer
            // is null only for the "none" answer.
            EXPECT_EQ(recorder.heard[0].hadResult, answer.result.has_value());
            EXPECT_FALSE(Blocked());
            EXPECT_FALSE(manager->canTimeout);
        }
    }
    // The test passes only the message; the second argument is added by the manager, as is the
    // permission name checked below.
    const auto* request = social().calls().last("appRequest");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->args, (std::vector<std::string>{"Can you beat my score", "Play Little Duravek"}));
    ASSERT_NE(social().calls().last("logInWithPublishPermissions"), nullptr);
    EXPECT_EQ(social().calls().last("logInWithPublishPermissions")->args,
              std::vector<std::string>{"publish_actions"});
}

TEST_F(Facebook, AMalformedShareLinkIsAnErrorThatStillLowersTheBlocker) {
    Recorder recorder;
    // The link here and the picture in the next call are not web addresses. Both requests are out
    // together and are answered in the order sent, with an error result rather than a null one.
    manager->ShareLink("store page", "#t", "", "https://a.test/p.png");
    manager->FeedShare("", "https://a.test/app", "", "", "", "p.png");
    EXPECT_TRUE(Blocked());
    Step(1);
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"LinkShareFailed", "FeedShareFailed"}));
    for (const auto& h : recorder.heard) EXPECT_TRUE(h.hadResult);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(manager->canTimeout);
}

TEST_F(Facebook, GraphPostsCarryTheirFormAndTwoSubscribersHearBothReplies) {
    social().setPlayer({"42", "Ada"});
    social().setFriends({{"7", "Bo"}});
    LogIn();
    std::vector<std::string> first, second;
    const auto a = FB::OnGraphApiSucceded.Add([&](const SocialResult* r) { first.push_back(r->rawResult); });
    const auto b = FB::OnGraphApiSucceded.Add([&](const SocialResult* r) { second.push_back(r->rawResult); });
    manager->GraphAPI("/me?fields=name", FB::HttpMethod::GET, std::nullopt);
    manager->GraphAPI("/me/friends", FB::HttpMethod::GET, std::nullopt);
    Step(1);
    // Removed before the POST below, so the two lists hold the GET replies alone; the handlers
    // also refer to locals of this test.
    FB::OnGraphApiSucceded.Remove(a);
    FB::OnGraphApiSucceded.Remove(b);
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0].find("Ada"), std::string::npos);
    EXPECT_NE(first[1].find("\"7\""), std::string::npos);

    manager->GraphAPI("42/achievements", FB::HttpMethod::POST,
                      FB::FormData{{"achievement", "https://a.test/ach/1"}});
    // Form fields are recorded as key=value after the path and the method. The call is recorded at
    // once, so no step is needed.
    EXPECT_EQ(social().calls().last("graphRequest")->args,
              (std::vector<std::string>{"42/achievements", "POST", "achievement=https://a.test/ach/1"}));
}

TEST_F(Facebook, TokenAndPublishPermission) {
    EXPECT_EQ(manager->GetAccessToken(), "");
    EXPECT_FALSE(manager->HasGrantedPublishPermission());
    EXPECT_FALSE(manager->IsSessionValid());
    LogIn();
    EXPECT_FALSE(manager->GetAccessToken().empty());
    // A login with read permissions opens a session but does not grant publishing; that takes the
    // second login.
    EXPECT_FALSE(manager->HasGrantedPublishPermission());
    manager->LoginWithPublishPermission();
    Step(1);
    EXPECT_TRUE(manager->HasGrantedPublishPermission());
}

TEST_F(Facebook, LogoutWithoutALoginStillAnnouncesAndClearsTheValidLogin) {
    // Set by hand, since no login happens here, to make the clearing visible.
    FB::isValidLogin = true;
    int logouts = 0;
    const auto token = FB::OnLogout.Add([&] {
        ++logouts;
        // Fixes the order: subscribers to the log-out still see the flag set, and it falls once
        // they have run.
        EXPECT_TRUE(FB::isValidLogin) << "cleared after the event";
    });
    manager->Logout();
    FB::OnLogout.Remove(token);
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(FB::isValidLogin);
    EXPECT_EQ(social().calls().count("logOut"), 1u);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(manager->canTimeout);
}

TEST_F(Facebook, AMinorsRequestsAreRefusedWithoutTheSdkOrTheBlocker) {
    AgeGate::AgeGateManager::Age(10);
    Recorder recorder;
    // Drops the start-up calls, recorded while the age was still 20, so an empty list means that
    // no request reached the SDK.
    social().calls().clear();
    manager->LoginWithReadPermissions({"user_friends"});
    manager->LoginWithPublishPermission();
    manager->FeedShare("", "https://a.test", "", "", "", "https://a.test/p.png");
    manager->ShareLink("https://a.test", "", "", "");
    manager->SendAppRequest("hi");
    manager->GraphAPI("/me", FB::HttpMethod::GET, std::nullopt);
    EXPECT_TRUE(social().calls().entries().empty());
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(manager->canTimeout);
    // No step was taken: a refusal is announced inside the call itself, unlike an SDK answer, and
    // with a null result.
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{"LoginFailed", "LoginFailed", "FeedShareFailed", "LinkShareFailed",
                                        "AppRequestFailed", "GraphApiFailed"}));
    for (const auto& h : recorder.heard) EXPECT_FALSE(h.hadResult);

    manager->Logout();
    EXPECT_EQ(social().calls().count("logOut"), 1u) << "logging out stays allowed";
}

// ---- the time-out after a resume ------------------------------------------------------------------

TEST_F(Facebook, AResumeWithNothingPendingStartsNoTimeOut) {
    // Comes before the request, so there is nothing to time out; the three seconds stepped below
    // are longer than the two-second limit.
    Resume();
    social().setTiming(AnswerTiming::never());
    manager->ShareLink("https://a.test", "", "", "");
    Step(30);
    EXPECT_TRUE(Blocked()) << "only a resume with a request pending starts a time-out";
    EXPECT_TRUE(manager->canTimeout);
}

TEST_F(Facebook, AResumeWithARequestPendingLowersTheBlockerTwoSecondsLater) {
    social().setTiming(AnswerTiming::never());
    manager->SendAppRequest("hi");
    Resume();
    // 1.9 s, then 2.1 s in all: the checks sit on either side of the limit, so the exact frame of
    // the drop does not matter.
    Step(19);
    EXPECT_TRUE(Blocked());
    Step(2);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(manager->canTimeout);
}

TEST_F(Facebook, TwoResumesStartTwoTimeOutsAndTheSecondLowersALaterRequest) {
    social().setTiming(AnswerTiming::never());
    manager->SendAppRequest("hi");
    Resume();
    Step(10);
    // The request is still pending after 1.0 s, so this resume starts its own time-out, due at 3.0
    // s, and does not replace the first, due at 2.0 s.
    Resume();
    Step(11); // 2.1 s after the first resume
    EXPECT_FALSE(Blocked());
    // Sent at 2.1 s and lowered by 3.1 s, so this request has its blocker for about one second
    // instead of two.
    manager->ShareLink("https://a.test", "", "", "");
    EXPECT_TRUE(Blocked());
    Step(10); // 2.1 s after the second resume
    EXPECT_FALSE(Blocked()) << "the second time-out lowers the later request's blocker too";
    EXPECT_FALSE(manager->canTimeout);
}

TEST_F(Facebook, AResultLaterThanItsTimeOutIsStillAnnounced) {
    Recorder recorder;
    // The answer is due after 30 frames, past the time-out at about 20; the 21 and 10 steps below
    // look once between the two and once after both.
    social().setTiming(AnswerTiming::afterFrames(30));
    manager->ShareLink("https://a.test", "", "", "");
    Resume();
    Step(21);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(recorder.heard.empty());
    Step(10);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"LinkShareSucceded"});
    EXPECT_FALSE(Blocked());
}

TEST_F(Facebook, TheTimeOutRunsBehindAPause) {
    social().setTiming(AnswerTiming::never());
    manager->FeedShare("", "https://a.test", "", "", "", "https://a.test/p.png");
    // Stopped before the resume, so the whole wait runs at time scale 0 and can end only if it
    // counts unscaled time.
    engine::Time::setTimeScale(0);
    Resume();
    Step(21);
    // Put back before the check, so the stopped clock does not outlast this test.
    engine::Time::setTimeScale(1);
    EXPECT_FALSE(Blocked()) << "a paused game must not leave every button refused";
}

// ---- the run flow controller's wake ---------------------------------------------------------------

TEST_F(Facebook, TheControllersWakeLogsOnlyALoggedInMinorOut) {
    // loggedOutAtWake is true only for a minor with a session; either condition alone leaves
    // everything as it was.
    struct Case {
        const char* name;
        float age;
        bool loggedIn;
        bool loggedOutAtWake;
    };
    const std::vector<Case> cases{
        {"minor logged in", 10, true, true},
        {"minor logged out", 10, false, false},
        {"adult logged in", 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        GUIClickEventReceiver::enableGameBlockerPopup = false;
        AgeGate::AgeGateManager::Age(20);
        // Replaces the manager made by the fixture's constructor, so LogIn and the checks below
        // use the one from this launch.
        manager = &engine::GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
        Step(1);
        if (c.loggedIn) LogIn();
        // Lowered only after the login, which would be refused at age 10.
        AgeGate::AgeGateManager::Age(c.age);
        int logouts = 0;
        const auto token = FB::OnLogout.Add([&] { ++logouts; });

        engine::GameObject& object = engine::GameObject::create("GameManager");
        // Built inactive so that the id and name are in place before setActive(true) wakes the
        // controller; the log-out count then covers that wake alone.
        object.setActive(false);
        GameManager& game = object.addComponent<GameManager>();
        game.m_userID = "42";
        game.m_username = "Ada";
        object.setActive(true);
        FB::OnLogout.Remove(token);

        EXPECT_EQ(logouts, c.loggedOutAtWake ? 1 : 0);
        EXPECT_EQ(manager->IsSessionValid(), c.loggedIn && !c.loggedOutAtWake);
        // The stored id and name are cleared together with the log-out, so a minor without a
        // session keeps "42" and "Ada".
        EXPECT_EQ(game.m_userID, c.loggedOutAtWake ? "" : "42");
        EXPECT_EQ(game.m_username, c.loggedOutAtWake ? "" : "Ada");
    }
}
