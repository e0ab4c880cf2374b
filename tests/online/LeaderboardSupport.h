/*
 * Lets the leaderboard client talk real HTTP to a server inside the test process. The server's
 * handlers run on its own threads and share the reply queues and request records with the test
 * under one mutex. The scene builds the game objects, points the settings and the project at that
 * server before the client component is added, and steps the runtime by hand. A test queues
 * replies, starts a fetch, pumps frames until the client's flags drop and then looks at the
 * client's state or the recorded requests. Static client state is reset before and after each
 * test.
 */
#pragma once
// A loopback leaderboard server and picture host, and the main scene's run side with the leaderboard
// client on the run flow controller's object and a logged-in social network.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AgeGate/AgeGateManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Texture2D.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardManager.h"
#include "online/LeaderBoardPanel.h"
#include "online/LeaderBoardSettings.h"
#include "platform/Services.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "support/RunScene.h"
#include "support/ShippedData.h"
#include "support/TestHttpServer.h"
#include "ui/GUIManager.h"

namespace leaderboardtest {

// Answers each endpoint from its queue of replies (the last one repeats) and records every body.
// Pictures: /pic/<name> and /graph/<id>/picture; a name holding "missing" is a 404, "text" is not a
// picture, and ?delay=<ms> answers late.
class LeaderboardServer {
public:
    // Tests fill this with braces in field order: {500, "{}"} is an immediate failure and {200,
    // body, 0.5} a success half a second late. The defaults are what an endpoint without queued
    // replies answers.
    struct Reply {
        int status = 200;
        std::string body = "{}";
        double delaySeconds = 0;
    };
    struct Post {
        std::string endpoint;
        std::string body;
        std::string contentType;
    };

    LeaderboardServer() {
        engine::Texture2D picture(2, 2, engine::TextureFormat::RGBA32, false);
        // A 2 by 2 picture with four bytes per pixel needs 16 bytes. It is encoded once here,
        // before the server starts, so the handlers can read it without taking the lock.
        picture.setPixels(std::vector<std::uint8_t>(16, 200), 2, 2, 4);
        const auto bytes = picture.encodeToPNG();
        png_.assign(bytes.begin(), bytes.end());
        auto& s = http_.server();
        // One request per connection: a kept-alive one would hold the server's stop for seconds.
        s.set_keep_alive_max_count(1);
        s.Post(R"(/lb/vxgamesapi/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                // The lock covers recording the request and choosing its reply, and is released
                // before the delay. A late answer therefore does not hold up posts() or another
                // request, and a test can see a request that is still waiting.
                std::lock_guard lock(mutex_);
                const std::string endpoint = req.matches[1];
                posts_.push_back({endpoint, req.body, req.get_header_value("Content-Type")});
                auto& queue = replies_[endpoint];
                if (!queue.empty()) {
                    reply = queue.front();
                    // The last reply is never removed. With {500, 200} queued, the first request
                    // gets 500 and the later ones 200.
                    if (queue.size() > 1) queue.pop_front();
                }
            }
            if (reply.delaySeconds > 0) http_.sleepFor(reply.delaySeconds);
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
        s.Get(R"(/(pic|graph)/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                pictures_.push_back(req.path);
            }
            if (req.has_param("delay")) http_.sleepFor(std::stoi(req.get_param_value("delay")) / 1000.0);
            if (req.path.find("missing") != std::string::npos) {
                res.status = 404;
                res.set_content("gone", "text/plain");
            } else if (req.path.find("text") != std::string::npos) {
                // Sent with an image content type on purpose, so the client has to find out from
                // the bytes that this does not decode.
                res.set_content("not a picture", "image/png");
            } else {
                res.set_content(png_, "image/png");
            }
        });
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failed start is recorded and the test body still runs.
        EXPECT_TRUE(http_.start());
    }

    // Replaces whatever was still queued for the endpoint instead of adding to it; posts already
    // recorded stay.
    void answer(const std::string& endpoint, std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        replies_[endpoint] = std::deque<Reply>(replies.begin(), replies.end());
    }
    // Returns a copy, so a test can walk the list while handlers go on adding to it. The overload
    // below takes its copy through this one and must not lock the mutex itself, which is not
    // recursive.
    std::vector<Post> posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::vector<Post> posts(const std::string& endpoint) const {
        std::vector<Post> out;
        for (const Post& p : posts())
            if (p.endpoint == endpoint) out.push_back(p);
        return out;
    }
    std::vector<std::string> pictures() const {
        std::lock_guard lock(mutex_);
        return pictures_;
    }
    std::string url(const std::string& path) const { return http_.url(path); }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> replies_;
    std::vector<Post> posts_;
    std::vector<std::string> pictures_;
    std::string png_;
    // Last, so it stops and joins its handlers before the records they write go.
    testsupport::TestHttpServer http_;
};

inline nlohmann::json Entry(const std::string& id, const std::string& name, int point, int rank,
                            const std::string& pic) {
    return {{"id", id}, {"point", point}, {"rank", rank}, {"userDetail", {{"name", name}, {"pic", pic}}}};
}

inline std::string FriendsReply(const nlohmann::json& global) {
    return nlohmann::json{{"status", "ok"}, {"result", {{"global", global}}}}.dump();
}
// A braced list of one entry would otherwise read as that entry itself.
inline std::string FriendsReply(std::initializer_list<nlohmann::json> entries) {
    return FriendsReply(nlohmann::json(std::vector<nlohmann::json>(entries)));
}

// The base of the leaderboard tests. With the interface, gui, root and the board's panel come from
// the built scene; without it, gui is a bare GUIManager and root stays null.
class LeaderboardScene : public ::testing::Test {
protected:
    static constexpr const char* PlayerId = "10001";

    explicit LeaderboardScene(bool withInterface = false) {
        ResetStatics();
        AgeGate::AgeGateManager::Age(20);
        // Starts from a copy of the built-in settings and changes just the graph host, so the
        // other values are the ones the game uses. The destructor puts the original back.
        LeaderBoardSettings settings = builtIn;
        settings.graphHost = server.url("/graph");
        LeaderBoardSettings::Set(settings);
        ProjectManager::ResetForNewLaunch();
        if (ProjectManager* project = ProjectManager::GetInstance())
            project->leaderboardUrl = server.url("/lb/");
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        board = &game->gameObject().addComponent<LeaderBoardManager>();
        facebook = &engine::GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
        if (withInterface) {
            scene.buildInterface();
            gui = scene.gui;
            root = scene.root;
            board->leaderBoardPanel = root->gameObject().getComponentInChildren<LeaderBoardPanel>(true);
        } else {
            gui = &engine::GameObject::create("GUIManager").addComponent<GUIManager>();
        }
        Step(2);
    }
    ~LeaderboardScene() override {
        LeaderBoardSettings::Set(builtIn);
        ProjectManager::ResetForNewLaunch();
        ResetStatics();
    }
    static void ResetStatics() {
        LeaderBoardManager::FacebookFriendDataList.clear();
        FacebookSDKManager::isValidLogin = false;
        GUIManager::ispopupOn = false;
        GUIManager::PopupObject.reset();
    }

    platform::DesktopSocialSdk& social() { return platform::Services::current().desktopSocial(); }
    void LogIn(const std::string& name = "Ana Maria") {
        social().setPlayer({PlayerId, name});
        facebook->LoginWithReadPermissions({"user_friends"});
        Step(2);
        // A failed assertion leaves this helper, not the calling test. The login flag and the
        // player's id and name then stay unset.
        ASSERT_TRUE(facebook->IsSessionValid());
        FacebookSDKManager::isValidLogin = true;
        game->m_userID = PlayerId;
        game->m_username = name;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // Returns false when the time runs out before the condition holds, so callers wrap it in an
    // assertion.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        return testsupport::pumpUntil(rt, done, seconds);
    }
    // Runs a friends fetch to its end (its pictures included).
    void FetchFriends() {
        board->startRoutine(board->GetFBFriendsScoreData());
        // The end of the fetch is read from the client's flag. A routine that finishes without
        // raising it therefore ends the wait early, with nothing fetched.
        ASSERT_TRUE(PumpUntil([this] { return !board->fetchingFriendList; }));
    }
    void FetchGlobal() {
        board->startRoutine(board->GetFacebookData());
        // One request feeds both lists and each has its own flag, so the fetch is over when both
        // have dropped.
        ASSERT_TRUE(PumpUntil([this] { return !board->fetchingGlobalList && !board->fetchingWeeklyList; }));
    }
    std::string Pic(const std::string& name, int delayMs = 0) const {
        // Pic("k", 500) ends in "/pic/k?delay=500", which the server answers half a second late; a
        // delay of 0 adds no query.
        return server.url("/pic/" + name) + (delayMs ? "?delay=" + std::to_string(delayMs) : "");
    }

    // The order of these members matters. The runtime comes first, so it exists before any scene
    // object and is destroyed last. builtIn copies the settings before the constructor body
    // replaces them, and the server is listening before its addresses are handed out.
    engine::Runtime rt{testsupport::shippedSettings()};
    LeaderBoardSettings builtIn = LeaderBoardSettings::Get();
    LeaderboardServer server;
    engine::LogCapture logs;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    LeaderBoardManager* board = nullptr;
    FacebookSDKManager* facebook = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;
};

} // namespace leaderboardtest
