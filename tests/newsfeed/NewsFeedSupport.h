/*
 * Gives the news-feed tests one loopback server that plays both the feed service and the picture
 * host. The fixture's constructor registers the two routes, starts the server, writes its address
 * into the project's vx_game_info.json and then resets ProjectManager. Tests set the answers
 * through Reply and ServePicture and read the counts back through PictureRequests. The route
 * handlers run on the server's threads, so both sides hold the script's mutex. The destructor
 * restores the default settings and ends the launch before it stops the server.
 */
#pragma once
// A launch of the service layer (remote-configuration fixture) with a second loopback server for the
// news-feed service and the pictures it lists.
#include <map>
#include <mutex>
#include <string>

#include "remoteconfig/RemoteConfigSupport.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"

namespace newsfeed {

using remoteconfig::GameVariableAPI;
using remoteconfig::json;
namespace fs = std::filesystem;

// What the news-feed service and the picture host answer; set by the test, read by the server's threads.
struct NewsScript {
    // Guards the fields below. The handlers and the fixture's helpers take it, and a test that
    // reads or sets a field directly has to take it too.
    std::mutex mutex;
    int status = 200;
    std::string reply;
    std::string lastBody;
    std::string lastContentType;
    int requests = 0;
    std::map<std::string, std::string> pictures; // path below /pics/ -> body
    std::map<std::string, int> pictureRequests;
};

inline std::string ReadFixture(const std::string& name) {
    return remoteconfig::ReadText(fs::path(RUNNER_FIXTURES_DIR) / "pictures" / name);
}

class NewsFeedTest : public remoteconfig::RemoteConfigTest {
protected:
    NewsFeedTest() {
        auto& http = news.server();
        http.Post("/newsfeed", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(newsScript.mutex);
            ++newsScript.requests;
            newsScript.lastBody = req.body;
            newsScript.lastContentType = req.get_header_value("Content-Type");
            res.status = newsScript.status;
            res.set_content(newsScript.reply, "text/plain");
        });
        // The group holds what follows /pics/, so a request for /pics/b.png is looked up as
        // "b.png".
        http.Get(R"(/pics/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(newsScript.mutex);
            // Counted before the lookup, so a request that ends in 404 counts as well.
            ++newsScript.pictureRequests[req.matches[1]];
            auto it = newsScript.pictures.find(req.matches[1]);
            if (it == newsScript.pictures.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        EXPECT_TRUE(news.start());
        const fs::path config =
            root / "data" / "MorvantaGamesData" / "vx_plugins_config_info" / "vx_game_info.json";
        json project = json::parse(remoteconfig::ReadText(config));
        project["newsFeedPluginUrl"] = news.url("/newsfeed");
        remoteconfig::WriteText(config, project.dump());
        ProjectManager::ResetForNewLaunch();
    }
    ~NewsFeedTest() override {
        // The settings are static and a test may have changed them, as the picture-limit test
        // does; the defaults go back so that later tests do not inherit the change.
        VXPluginsSettings::Set(VXPluginsSettings{});
        EndLaunch();
        // Stopped after the launch has ended, so code of the launch that is still running does not
        // lose its server.
        news.stop();
    }

    // The service's encoding: zlib, AES-CBC under the shared key, Base64.
    static std::string EncodeReply(const std::string& jsonText) {
        const auto compressed = Util::CompressBytes(VXEncoding::ToBytes(jsonText));
        const VXPluginsSettings settings = VXPluginsSettings::Get();
        return CryptoUtil::EncryptData(
                   std::string_view(reinterpret_cast<const char*>(compressed->data()), compressed->size()),
                   settings.serverCryptoKey, settings.serverIV, PaddingMode::PKCS7)
            .value_or("");
    }
    void Reply(int status, std::string body) {
        std::lock_guard lock(newsScript.mutex);
        newsScript.status = status;
        newsScript.reply = std::move(body);
    }
    void ServePicture(const std::string& path, std::string body) {
        std::lock_guard lock(newsScript.mutex);
        newsScript.pictures[path] = std::move(body);
    }
    int PictureRequests(const std::string& path) {
        std::lock_guard lock(newsScript.mutex);
        // A path that was not requested gets a new entry of 0, so the result needs no check for a
        // missing key.
        return newsScript.pictureRequests[path];
    }
    std::string PictureUrl(const std::string& path) const { return news.url("/pics/" + path); }

    // Declared before the server and so destroyed after it: the handlers reach the script through
    // this object for as long as the server exists.
    NewsScript newsScript;
    testsupport::TestHttpServer news;
};

} // namespace newsfeed
