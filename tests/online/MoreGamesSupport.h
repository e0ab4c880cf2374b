#pragma once
// A launch with the shipped cross-promotion data (its template and built-in pictures) copied into the
// test's own data folder, so a test can add, remove or spoil files, and feed entries made in the test.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ads/AdsTestSupport.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "support/ShippedData.h"

namespace moregames {

namespace fs = std::filesystem;
using VXMoreGames::VXMoreGameManger;
using Feed = VXPlugins::NewsFeedPlugin::NewsFeed;
using Json = nlohmann::json;

inline Json Game(const std::string& name, const std::string& banner = "banner_01",
                 const std::string& icon = "icon_01") {
    return Json{{"m_GameName", name},
                {"m_BannerImageName", banner},
                {"m_IconImageName", icon},
                {"m_GooglePlayStoreLink", "https://play.example.test/store/apps/details?id=" + name},
                {"m_ArrowColor", {{"r", 1}, {"g", 0.5}, {"b", 0}, {"a", 1}}}};
}

inline Feed Entry(const std::string& feedName, int position, const Json& game) {
    Feed f;
    f.feedId = position + 100;
    f.position = position;
    f.feedName = feedName;
    f.callOfAction = game.is_string() ? game.get<std::string>() : game.dump();
    return f;
}

class MoreGamesTest : public adstest::AdsTest {
protected:
    MoreGamesTest() {
        fs::copy(fs::path(testsupport::shippedDataFolder()) / "MoreGames", root / "data" / "MoreGames",
                 fs::copy_options::recursive);
    }
    ~MoreGamesTest() override {
        VXMoreGameManger::m_MoreGamesOrientation = VXMoreGames::MOREGAMES_ORIENTATION::POTRIATE;
    }

    void ShipConfig(const std::string& text) { ShipFile(VXMoreGameManger::CONFIG_FILE, text); }

    // The manager after its first frame (the configuration read), fed these entries.
    VXMoreGameManger& Manager(const std::vector<Feed>& feeds = {}) {
        VXMoreGameManger* m = VXMoreGameManger::Instance();
        EXPECT_NE(m, nullptr);
        Step();
        if (!feeds.empty()) m->OnNewsFeedUpdateProcessComplete(feeds);
        return *m;
    }
    std::vector<Feed> ThreeGames() {
        return {Entry("MR_A", 0, Game("A", "banner_01", "icon_01")),
                Entry("MR_B", 1, Game("B", "banner_02", "icon_02")),
                Entry("MR_C", 2, Game("C", "banner_03", "icon_03"))};
    }
};

} // namespace moregames
