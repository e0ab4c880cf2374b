// The cross-promotion from end to end: the real news-feed client against a loopback service with three
// promoted games and their pictures, the manager reading them, and the screen opened, browsed and closed.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "newsfeed/NewsFeedSupport.h"
#include "online/MoreGames/MoreGameScreen.h"
#include "online/MoreGames/MoreGameUIItem.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "platform/Services.h"
#include "support/ShippedData.h"

namespace newsfeed {
namespace {

using VXMoreGames::MoreGameScreen;
using VXMoreGames::MoreGameUIItem;
using VXMoreGames::VXMoreGameManger;

// Adds the shipped MoreGames data and a builder for promoted feed entries to the news-feed
// fixture. The test fills the loopback service first, then lets the manager work while frames are
// pumped.
class MoreGamesEndToEnd : public NewsFeedTest {
protected:
    // Works on a copy under the test's own root, so a test can replace a file such as the config
    // without changing the shipped data.
    MoreGamesEndToEnd() {
        fs::copy(fs::path(testsupport::shippedDataFolder()) / "MoreGames", root / "data" / "MoreGames",
                 fs::copy_options::recursive);
    }
    // Builds one feed entry. The game's own settings travel as JSON text inside the entry's
    // callOfAction, so they are dumped to a string first. The id gives the position and the
    // shipped picture names: id 2 has position 2, banner_02 and icon_02.
    json Game(int id, const std::string& name, bool downloadedBanner, bool downloadedIcon) {
        json game = {{"m_GameName", name},
                     {"m_bOverrideBannerImage", downloadedBanner},
                     {"m_BannerImageName", "banner_0" + std::to_string(id)},
                     {"m_bOverrideIconImage", downloadedIcon},
                     {"m_IconImageName", "icon_0" + std::to_string(id)},
                     {"m_GooglePlayStoreLink", "market://details?id=test." + name},
                     {"m_DownloadBtnTxt", "Play " + name}};
        json entry = {{"feedId", 10 + id},           {"position", id},
                      {"feedVersion", "1"},          {"feedName", "MR_" + name},
                      {"callOfAction", game.dump()}, {"isConditional", true}};
        // A picture address is given only when the matching override flag is set; without it the
        // game has to use its shipped picture.
        if (downloadedBanner) entry["urlBanner"] = PictureUrl(name + "_banner.png");
        if (downloadedIcon) entry["urlPreview"] = PictureUrl(name + "_icon.jpg");
        return entry;
    }
    // The main menu's question, asked now and then as it is shown again.
    bool ReadyWithin(VXMoreGameManger& m, int tries) {
        // Asks first and waits afterwards, so a manager that is already ready costs no time.
        for (int i = 0; i < tries; ++i) {
            if (m.bIsMoreGameInitilized()) return true;
            // The condition is never true, so this pumps frames for the full 0.3 before the next
            // question.
            testsupport::pumpUntil(
                *rt, [] { return false; }, 0.3);
        }
        return false;
    }
};

TEST_F(MoreGamesEndToEnd, TheFeedsGamesAreReadShownBrowsedAndClosed) {
    ShipFile("MoreGames/MoreGameConfig.txt", R"({"m_ThumbnailLogic": 1, "m_MoreGameOnLaunchSessionCnt": 0})");
    const std::string png = ReadFixture("three_by_two_rgba.png");
    const std::string jpg = ReadFixture("halves_16x8.jpg");
    ServePicture("Racer_banner.png", png);
    ServePicture("Racer_icon.jpg", jpg);
    ServePicture("Puzzle_banner.png", png);
    json reply;
    // The first entry lacks the MR_ prefix and must be dropped, which moves Racer to index 0. The
    // three games cover both pictures downloaded, only the banner downloaded, and both shipped.
    reply["newsFeeds"] = json::array({json{{"feedId", 1},
                                           {"position", 0},
                                           {"feedVersion", "1"},
                                           {"feedName", "Promo_News"},
                                           {"isConditional", true}},
                                      Game(1, "Racer", true, true), Game(2, "Puzzle", true, false),
                                      Game(3, "Farm", false, false)});
    Reply(200, EncodeReply(reply.dump()));

    int initialised = 0;
    // The handler is added before the manager is asked for, so an initialisation started by that
    // call is counted too.
    const auto token = VXMoreGameManger::OnInitilise.Add([&] { ++initialised; });
    VXMoreGameManger* m = VXMoreGameManger::Instance();
    ASSERT_NE(m, nullptr);
    engine::GameObject& cameraObject = engine::GameObject::create("UICamera");
    m->SetGUICamera(&cameraObject.addComponent<engine::Camera>());
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&] { return initialised > 0; }));
    // The event is static and the handler refers to a local counter, so it has to be removed
    // before the test ends.
    VXMoreGameManger::OnInitilise.Remove(token);
    ASSERT_TRUE(m->m_MoreGameInfo);
    // Held by reference, so pictures that arrive later can be seen through the same name.
    const auto& games = m->m_MoreGameInfo->GameInfoList;
    ASSERT_EQ(games.size(), 3u) << "the entry without the prefix is not promoted";
    EXPECT_EQ(games[0].m_GameName, "Racer");
    EXPECT_EQ(games[2].m_GameName, "Farm");
    // The manager's feed list is filtered in the same way, so its index 1 matches the game at
    // index 1.
    EXPECT_EQ(m->m_newsFeedList[1].feedName, "MR_Puzzle");

    ASSERT_TRUE(ReadyWithin(*m, 30)) << "the downloaded pictures arrive";
    // The width tells where a picture came from: the served PNG is 3 wide and the served JPEG 16,
    // while the shipped icon and banner are 64 and 320.
    EXPECT_EQ(games[0].m_Image->width(), 3) << "Racer's banner is the downloaded one";
    EXPECT_EQ(games[0].m_Icon->width(), 16);
    EXPECT_EQ(games[1].m_Icon->width(), 64) << "Puzzle's icon is shipped";
    EXPECT_EQ(games[2].m_Image->width(), 320);
    EXPECT_GE(PictureRequests("Racer_banner.png"), 1);

    // The menu's button, then the screen.
    ASSERT_EQ(m->GetMoreGamePreviewImage(), games[0].m_Icon);
    m->ShowMoreGames();
    // The screen switches off the object of the camera handed over with SetGUICamera, and closing
    // it must switch that object on again, as checked at the end.
    EXPECT_FALSE(cameraObject.activeSelf());
    // Half a second of frames gives the screen time to build its pages and toggles.
    for (int i = 0; i < 30; ++i) rt->step(1.0 / 60);
    auto* screen = m->m_ObjMoreGames->getComponent<MoreGameScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->m_snapCont->m_gobArr.size(), 3u);
    EXPECT_EQ(screen->m_toggleList.size(), 3u);
    EXPECT_TRUE(screen->m_toggleList[0]->value());

    ASSERT_EQ(engine::ui::press(screen->m_btnRight->gameObject()), engine::ui::PressResult::Pressed);
    // Moving to the next page takes time, so two seconds of frames pass before the selected index
    // is read.
    for (int i = 0; i < 120; ++i) rt->step(1.0 / 60);
    EXPECT_EQ(screen->m_snapCont->CurrentSelectedIndex(), 1);
    EXPECT_TRUE(screen->m_toggleList[1]->value());
    // The stored number is one above the page index, which counts from zero: page 1 is saved as 2.
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 2);

    auto* page = screen->m_snapCont->m_gobArr[1]->getComponent<MoreGameUIItem>();
    engine::ui::press(page->_downloadBtn->gameObject());
    // The link is the one put into Puzzle's callOfAction, so this follows it from the service's
    // reply all the way to the button. The opened addresses are read back from the platform's URL
    // service.
    EXPECT_EQ(platform::Services::current().desktopUrls().opened(),
              std::vector<std::string>{"market://details?id=test.Puzzle"});

    ASSERT_EQ(engine::ui::press(screen->m_btnClose->gameObject()), engine::ui::PressResult::Pressed);
    // One frame passes after the press before the screen's object is expected to be gone.
    rt->step(1.0 / 60);
    EXPECT_FALSE(m->m_ObjMoreGames);
    EXPECT_FALSE(m->bIsMoreGamePopupOn);
    EXPECT_TRUE(cameraObject.activeSelf());
    EXPECT_TRUE(m->bIsMoreGameInitilized()) << "the banners load again from the saved downloads";
}

TEST_F(MoreGamesEndToEnd, AServiceThatAnswersNothingLeavesTheFeatureOff) {
    Reply(503, "");
    int initialised = 0;
    const auto token = VXMoreGameManger::OnInitilise.Add([&] { ++initialised; });
    VXMoreGameManger* m = VXMoreGameManger::Instance();
    // There is nothing to wait for when nothing should happen, so the full time is pumped before
    // the counter is checked.
    testsupport::pumpUntil(
        *rt, [] { return false; }, 1.0);
    VXMoreGameManger::OnInitilise.Remove(token);
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(m->bIsMoreGameInitilized());
    EXPECT_FALSE(m->GetMoreGamePreviewImage());
}

} // namespace
} // namespace newsfeed
