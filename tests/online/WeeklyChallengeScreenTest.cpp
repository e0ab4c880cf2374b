// The weekly-challenge screen on the shipped interface, fed by a loopback service, and the result
// screen's missions tab.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ads/AgeGate/AgeGateManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Startup/MainScene.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "online/FacebookSDKManager.h"
#include "online/SocailTabEventListener.h"
#include "online/SocialManager.h"
#include "online/WeeklyChallengeLists.h"
#include "online/WeeklyChallengeSettings.h"
#include "support/ShippedData.h"
#include "support/TestHttpServer.h"
#include "ui/GUIManager.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

using engine::GameObject;

// The pixels are not looked at again. A row's texture is recognised by its address, so all that
// matters is that the bytes decode.
std::string png() {
    engine::Texture2D picture(2, 2, engine::TextureFormat::RGBA32, false);
    picture.setPixels(std::vector<std::uint8_t>(16, 90), 2, 2, 4);
    const std::vector<std::uint8_t> bytes = picture.encodeToPNG();
    return {bytes.begin(), bytes.end()};
}

// Builds the real main scene and drives it through GUIManager, with one loopback server giving
// both the reply and the pictures. Tests set the reply, open the screen and step frames until rows
// appear, then read the rows back from the scene's objects by path.
class WeeklyChallengeScreen : public ::testing::Test {
protected:
    WeeklyChallengeScreen() : rt(testsupport::shippedSettings()) {
        server.server().Post(SocialManager::RequestPath,
                             [this](const httplib::Request&, httplib::Response& res) {
                                 std::string reply;
                                 {
                                     std::lock_guard lock(mutex);
                                     ++requests;
                                     // Copied under the lock because the test may replace the text
                                     // from its own thread through Reply. The count goes up under
                                     // the same lock, so Requests() sees each request that got
                                     // this far.
                                     reply = this->reply;
                                 }
                                 res.set_header("Connection", "close");
                                 res.status = status;
                                 res.set_content(reply, "application/json");
                             });
        const std::string picture = png();
        server.server().Get("/pic/(.*)",
                            [this, picture](const httplib::Request& req, httplib::Response& res) {
                                res.set_header("Connection", "close");
                                if (req.matches[1] == "slow") server.sleepFor(0.5);
                                res.set_content(picture, "image/png");
                            });
        EXPECT_TRUE(server.start());
        WeeklyChallengeSettings settings;
        // The loopback address goes in before the scene is built, so no object in it starts with
        // the built-in one.
        settings.baseUrl = server.url();
        WeeklyChallengeSettings::Set(settings);
        engine::Prefs::setInt("tutorial", 0);
        MainScene::Build();
        // Ten frames let the new scene's objects start before the managers are looked up.
        step(10);
        gui = GUIManager::instance.get();
        game = GameManager::instance.get();
    }
    // Puts the static settings back, so the next test does not talk to a server that is gone.
    ~WeeklyChallengeScreen() override { WeeklyChallengeSettings::Set(builtIn); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    void Reply(std::string text) {
        std::lock_guard lock(mutex);
        reply = std::move(text);
    }
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    GameObject& screen() { return *gui->weeklyChallengeScreen; }
    // Paths are relative to the weekly-challenge screen. A path that is not found gives null,
    // which rows() treats as an empty list.
    GameObject* at(std::string_view path) {
        engine::Transform* t = screen().transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The rows of a list still standing, in order.
    std::vector<GameObject*> rows(std::string_view list) {
        std::vector<GameObject*> out;
        // Destroyed rows can remain among the children for the rest of the frame. Without the
        // filter a list that has just been rebuilt would show its old and new rows together, and
        // the counts would be too high.
        if (GameObject* l = at(std::string("Scroll/") + std::string(list)))
            for (engine::Transform* child : l->transform().children())
                if (!child->gameObject().isBeingDestroyed()) out.push_back(&child->gameObject());
        return out;
    }
    // Gives "?" when the child or its label is missing, so a row built wrongly fails the
    // comparison and does not crash the test.
    static std::string text(GameObject& row, std::string_view name) {
        engine::Transform* t = row.transform().find(name);
        auto* label = t ? t->gameObject().getComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : "?";
    }
    std::string tabSprite(std::string_view tab) {
        return at(tab)->getComponent<engine::ui::Sprite>()->spriteName();
    }
    // The second condition matters for zero players: the list is empty from the start, so the wait
    // would otherwise end before anything was asked. For a list with rows the row count does the
    // waiting.
    bool Open(size_t players) {
        gui->ShowWeeklyChallengeScreen();
        return testsupport::pumpUntil(rt,
                                      [&] { return rows("Players").size() == players && Requests() > 0; });
    }
    std::string Pic(const std::string& name) const { return server.url("/pic/" + name); }
    // Three players and two winners, where Cy and Eve have no picture, so each list mixes a
    // download with the placeholder. Passing "slow" holds back only Ann's picture.
    std::string ThreeAndTwo(const std::string& firstPicture = "a") const {
        return R"({"id": 4, "Players": [
            {"rank": 1, "name": "Ann", "picture": ")" +
               Pic(firstPicture) + R"(", "points": 900},
            {"rank": 2, "name": "Bo", "picture": ")" +
               Pic("b") + R"(", "points": 800},
            {"rank": 3, "name": "Cy", "points": 700}],
            "LastWeeksWinner": [
            {"rank": 1, "name": "Dee", "picture": ")" +
               Pic("c") + R"(", "StartDate": "7 Dec", "EndDate": "13 Dec", "points": 5000},
            {"rank": 1, "name": "Eve", "StartDate": "30 Nov", "EndDate": "6 Dec", "points": 4000}]})";
    }

    const WeeklyChallengeSettings builtIn = WeeklyChallengeSettings::Get();
    std::mutex mutex;
    std::string reply = "{}";
    int status = 200;
    int requests = 0;
    testsupport::TestHttpServer server;
    engine::Runtime rt;
    GUIManager* gui = nullptr;
    GameManager* game = nullptr;
};

TEST_F(WeeklyChallengeScreen, PlayersThenWinnersFromOneRequest) {
    ASSERT_TRUE(gui && gui->weeklyChallengeScreen);
    Reply(ThreeAndTwo());
    ASSERT_TRUE(Open(3));
    EXPECT_TRUE(screen().activeInHierarchy());
    EXPECT_FALSE(gui->mainMenuPanel->activeSelf());
    std::vector<GameObject*> players = rows("Players");
    const char* names[] = {"Ann", "Bo", "Cy"};
    for (size_t i = 0; i < 3; ++i) {
        // Rows hang 300 units apart from the top: 0, -300 and -600 for the three players.
        EXPECT_EQ(players[i]->transform().localPosition(),
                  engine::Vector3(0, -300.0f * static_cast<float>(i), 0));
        EXPECT_EQ(text(*players[i], "FriendName"), names[i]);
        // Matches the reply's 900, 800 and 700, so the labels must follow the order of the list.
        EXPECT_EQ(text(*players[i], "Score"), std::to_string(900 - 100 * i));
        EXPECT_EQ(text(*players[i], "Serial Number"), std::to_string(i + 1));
    }
    // The pictures are read one frame after the rows appear, to give each row a frame to set its
    // texture.
    step();
    auto* first = players[0]->transform().find("Texture")->gameObject().getComponent<engine::ui::Texture>();
    // A downloaded texture goes by its address, so comparing with Pic("a") proves both that it was
    // loaded and that it landed in Ann's row.
    EXPECT_EQ(first->mainTexture(), Pic("a")) << "the downloaded picture";
    auto* third = players[2]->transform().find("Texture")->gameObject().getComponent<engine::ui::Texture>();
    EXPECT_EQ(third->mainTexture(), "default_profile_pic") << "no picture: the placeholder";
    EXPECT_EQ(tabSprite("PlayersTab"), "tab_selected");
    EXPECT_EQ(tabSprite("WinnersTab"), "tab_unselected");

    ASSERT_EQ(engine::ui::press(at("WinnersTab")), engine::ui::PressResult::Pressed);
    // Switching tabs takes some frames, so the test waits for the winners' rows before it looks at
    // what became of the players' list.
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return rows("Winners").size() == 2; }));
    step();
    EXPECT_TRUE(rows("Players").empty()) << "the other tab's rows are destroyed";
    EXPECT_FALSE(at("Scroll/Players")->activeSelf());
    std::vector<GameObject*> winners = rows("Winners");
    EXPECT_EQ(text(*winners[0], "FriendName"), "Dee");
    // The reply's two dates are joined into one label with " - " between them.
    EXPECT_EQ(text(*winners[0], "Week"), "7 Dec - 13 Dec");
    EXPECT_EQ(text(*winners[1], "Week"), "30 Nov - 6 Dec");
    EXPECT_EQ(winners[1]->transform().localPosition(), engine::Vector3(0, -300, 0));
    EXPECT_EQ(tabSprite("WinnersTab"), "tab_selected");
    EXPECT_EQ(tabSprite("PlayersTab"), "tab_unselected");

    // Going back has to build the three rows anew, since the switch to the winners destroyed them.
    // The request count below shows that this does not ask the service again.
    ASSERT_EQ(engine::ui::press(at("PlayersTab")), engine::ui::PressResult::Pressed);
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return rows("Players").size() == 3; }));
    step();
    EXPECT_TRUE(rows("Winners").empty());
    EXPECT_EQ(Requests(), 1) << "tabs rebuild from the tables";

    gui->HideWeeklyChallengeScreen();
    step();
    EXPECT_TRUE(rows("Players").empty());
    EXPECT_TRUE(gui->mainMenuPanel->activeSelf());
}

// Splits the two things the rows wait for. The reply is walked quickly, but Ann's picture takes
// half a second, so there is a span in which the walk is done and the list must still be empty.
TEST_F(WeeklyChallengeScreen, RowsWaitForTheWalkAndThePictures) {
    Reply(ThreeAndTwo("slow"));
    gui->ShowWeeklyChallengeScreen();
    SocialManager* social = SocialManager::instance.get();
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return social->isWeeklyChallengeParsingDone; }));
    EXPECT_FALSE(social->PlayerPicsLoaded_WC);
    EXPECT_TRUE(rows("Players").empty()) << "a picture is still coming";
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return rows("Players").size() == 3; }));
    EXPECT_TRUE(social->PlayerPicsLoaded_WC);
}

TEST_F(WeeklyChallengeScreen, AnEmptyReplyShowsEmptyTabsAndAFailedOneNoRows) {
    Reply(R"({"status": true})");
    ASSERT_TRUE(Open(0));
    // Open(0) returns once the request has arrived, which is before the reply is walked, so the
    // test waits for the list to be ready as well.
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return SocialManager::instance->PlayerPicsLoaded_WC; }));
    step();
    EXPECT_TRUE(at("Scroll/Players")->activeSelf()) << "the empty list shows";
    gui->HideWeeklyChallengeScreen();
    step();
    status = 500;
    gui->ShowWeeklyChallengeScreen();
    ASSERT_TRUE(testsupport::pumpUntil(rt, [&] { return Requests() == 2; }));
    // Forty frames of 0.1 are four seconds of game time, in which rows from the earlier reply or
    // the failed one would have shown up.
    step(40);
    // Closing and opening the screen asks again, and the flag from the first reply must not stand
    // in for the second, or the screen would build rows from old tables.
    EXPECT_FALSE(SocialManager::instance->isWeeklyChallengeParsingDone);
    EXPECT_TRUE(at("PlayersTab")->activeInHierarchy());
    EXPECT_TRUE(rows("Players").empty());
}

TEST_F(WeeklyChallengeScreen, OfflineItShowsTheOfflineMessageAndAsksNothing) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    gui->ShowWeeklyChallengeScreen();
    step(5);
    // Put back before the checks, as the reachability is static and would otherwise reach into
    // later tests.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    EXPECT_FALSE(screen().activeSelf());
    EXPECT_TRUE(gui->FullyupgradePopup->activeSelf());
    EXPECT_FALSE(gui->FullyupgradePopupDescLabel->text().empty());
    EXPECT_EQ(Requests(), 0);
}

// Labels draw through reference fonts that point to a replacement. Opening the screen points all
// three to the Arabic font whatever the language, and closing it picks again by language: English
// goes back to slab, bold and light, Arabic keeps the Arabic font.
TEST_F(WeeklyChallengeScreen, EveryLabelDrawsInTheArabicFontWhileShown) {
    ASSERT_TRUE(game);
    const auto font = [](const char* name) { return std::make_shared<engine::ui::Font>(name); };
    game->referenceFont_GearedSlab = font("ref slab");
    game->referenceFont_KirvyBold = font("ref bold");
    game->referenceFont_KirvyLight = font("ref light");
    game->font_GearedSlab = font("slab");
    game->font_KirvyBold = font("bold");
    game->font_KirvyLight = font("light");
    game->arabicFont = font("arabic");
    // In the same order as the names in each case's "after" list, because the loop pairs the two
    // by index.
    const std::shared_ptr<engine::ui::Font> references[] = {
        game->referenceFont_GearedSlab, game->referenceFont_KirvyBold, game->referenceFont_KirvyLight};
    const struct {
        LanguageSelectionType language;
        const char* after[3];
    } cases[] = {{LanguageSelectionType::English, {"slab", "bold", "light"}},
                 {LanguageSelectionType::Arabic, {"arabic", "arabic", "arabic"}}};
    for (const auto& c : cases) {
        DataManager::instance->setLanguage(static_cast<int>(c.language));
        gui->ShowWeeklyChallengeScreen();
        step();
        for (const auto& reference : references) EXPECT_EQ(reference->replacement(), game->arabicFont);
        gui->HideWeeklyChallengeScreen();
        step();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(references[i]->replacement()->name(), c.after[i]);
    }
}

TEST_F(WeeklyChallengeScreen, TheResultScreenOpensOnItsMissionsTabWithTheLoginPromptForThoseNotLoggedIn) {
    GameObject& result = *gui->endGamePanel;
    ASSERT_NE(result.getComponent<SocailTabEventListener>(), nullptr);
    GameObject& missions = result.transform().find("Missions")->gameObject();
    // Found by its place among the children, so the name is asserted next. A change to the layout
    // then stops the test here and not in a puzzling check further down.
    GameObject& prompt = missions.transform().children()[1]->gameObject();
    ASSERT_EQ(prompt.name(), "FacebookLogin");
    gui->showGUI(GUIState::EndGame);
    step();
    EXPECT_TRUE(missions.activeSelf());
    EXPECT_TRUE(prompt.activeSelf());
    // Leaves the missions tab, so that the second opening below has to bring it back by itself.
    result.getComponent<SocailTabEventListener>()->SetSocialTabSelected();
    EXPECT_FALSE(missions.activeSelf());

    AgeGate::AgeGateManager::Age(20);
    FacebookSDKManager::instance->LoginWithReadPermissions({"user_friends"});
    // The login is answered on a later frame, so the session is checked only after stepping.
    step(2);
    ASSERT_TRUE(FacebookSDKManager::instance->IsSessionValid());
    // Leaves the result screen and opens it again, so the prompt is judged afresh with the player
    // now logged in.
    gui->showGUI(GUIState::MainMenu);
    step();
    gui->showGUI(GUIState::EndGame);
    step();
    EXPECT_TRUE(missions.activeSelf());
    EXPECT_FALSE(prompt.activeSelf());
}

} // namespace
