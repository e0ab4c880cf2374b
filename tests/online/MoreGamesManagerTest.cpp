// The cross-promotion's data side: the configuration, the games read from the feed, their pictures
// and readiness, the featured game's rotation and the automatic opening's launch count.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/Prefs.h"
#include "online/MoreGamesSupport.h"

namespace moregames {
namespace {

using VXMoreGames::MOREGAMES_THUMBNAIL_LOGIC;
using VXMoreGames::StructGameInfo;
using VXMoreGames::VXMoreGameConfig;

// Each row gives the text, whether it is accepted and the two values expected from it. The
// accepted rows fix the defaults: an empty object gives 0 and 0, and a missing key leaves its
// setting at 0. The refused rows cover a logic value outside 0 and 1, a negative or fractional
// count, a number in quotes, a count too large for a 32-bit int, an array in place of an object
// and a text cut off before its closing brace.
TEST(MoreGameConfig, ReadsTheTwoSettingsAndRefusesWhatTheyCannotBe) {
    struct Case {
        const char* text;
        bool accepted;
        int logic;
        int count;
    };
    const Case cases[] = {
        {R"({"m_ThumbnailLogic": 1, "m_MoreGameOnLaunchSessionCnt": 3})", true, 1, 3},
        {R"({})", true, 0, 0},
        {R"({"m_MoreGameOnLaunchSessionCnt": 0})", true, 0, 0},
        {R"({"m_ThumbnailLogic": 2})", false, 0, 0},
        {R"({"m_ThumbnailLogic": -1})", false, 0, 0},
        {R"({"m_MoreGameOnLaunchSessionCnt": -1})", false, 0, 0},
        {R"({"m_MoreGameOnLaunchSessionCnt": 1.5})", false, 0, 0},
        {R"({"m_ThumbnailLogic": "1"})", false, 0, 0},
        {R"({"m_MoreGameOnLaunchSessionCnt": 99999999999})", false, 0, 0},
        {R"([1, 3])", false, 0, 0},
        {R"({"m_ThumbnailLogic": 1)", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier row cannot satisfy the
        // check for this one.
        std::string error;
        const auto config = VXMoreGameConfig::FromJson(c.text, error);
        ASSERT_EQ(config.has_value(), c.accepted) << c.text;
        // A refused row ends here, so the logic and count written in it are placeholders that are
        // not compared.
        if (!config) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(static_cast<int>(config->m_ThumbnailLogic), c.logic) << c.text;
        EXPECT_EQ(config->m_MoreGameOnLaunchSessionCnt, c.count) << c.text;
    }
}

// Absent and wrong are treated differently: a key that is not there leaves its default, while a
// key holding the wrong type refuses the whole record instead of being skipped.
TEST(MoreGameInfo, MissingKeysKeepTheirDefaultsAndWrongTypesRefuseTheRecord) {
    std::string error;
    const auto bare =
        StructGameInfo::FromJson(R"({"m_GameName": "Solo", "m_ArrowColor": {"r": 1, "a": 0.5}})", error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(bare->m_GameName, "Solo");
    EXPECT_FALSE(bare->bOverrideBannerImage());
    EXPECT_FALSE(bare->bShowAdImage());
    EXPECT_EQ(bare->StoerURL(), "");
    EXPECT_EQ(bare->GameId(), 0);
    // The colour was given with r and a alone. The channels left out become 0, so {r: 1, a: 0.5}
    // reads as (1, 0, 0, 0.5), while a colour that is missing altogether reads as clear.
    EXPECT_EQ(bare->ArrowColor(), (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(bare->CloseBtnColor(), engine::Color::clear());

    // Nothing is converted: 1 does not pass for true, nor "7" for 7, and a colour has to be an
    // object with numeric channels, not an array. The last three texts are not records at all: a
    // bare string, an empty text and an object cut short.
    for (const char* bad : {R"({"m_bShowAd": 1})", R"({"m_GameId": "7"})", R"({"m_GameName": 5})",
                            R"({"m_ArrowColor": [1, 1, 1, 1]})", R"({"m_CloseBtnColor": {"r": "red"}})",
                            R"("MR_A")", R"()", R"({"m_GameName": )"}) {
        EXPECT_FALSE(StructGameInfo::FromJson(bad, error)) << bad;
    }
}

// Writes a record and the configuration out and reads them back, first in memory and then through
// the files. The members get values that differ from the defaults, so that one lost on the way
// would not look right by chance.
TEST(MoreGameAuthoring, SavedAssetsReadBackAsTheyWere) {
    StructGameInfo g;
    g.m_GameName = "Racer";
    g.m_bOverrideIconImage = true;
    g.m_IconImageName = "icon_02";
    g.m_bOverrideBannerImage = true;
    g.m_BannerImageName = "banner_02";
    g.m_bShowAd = true;
    g.m_AppleStoreLink = "https://a.test";
    g.m_GooglePlayStoreLink = "market://details?id=r";
    g.m_AmazonStoreLink = "https://z.test";
    g.m_SamsungStoreLink = "https://s.test";
    g.m_GameId = 42;
    g.m_DownloadBtnTxt = "Play";
    g.m_DownloadBtnColor = {0.1f, 0.2f, 0.3f, 0.4f};
    g.m_DownloadBtnTxtColor = {1, 1, 1, 1};
    g.m_ArrowColor = {0.5f, 0, 0, 1};
    g.m_DotSelectedColor = {0, 0.5f, 0, 1};
    g.m_DotUnSelectedColor = {0, 0, 0.5f, 1};
    g.m_CloseBtnColor = {0.25f, 0.25f, 0.25f, 0.75f};
    std::string error;
    const auto back = StructGameInfo::FromJson(g.ToJson(), error);
    ASSERT_TRUE(back) << error;
    // Comparing the two written texts covers the written members in one step. The checks after it
    // read a number, a colour and a flag by value.
    EXPECT_EQ(back->ToJson(), g.ToJson());
    EXPECT_EQ(back->GameId(), 42);
    EXPECT_EQ(back->CloseBtnColor(), g.m_CloseBtnColor);
    EXPECT_TRUE(back->bOverrideIconImage());

    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("runner-moregames-" + std::to_string(::getpid()));
    VXMoreGames::GameInfoSo list;
    // The second record is left at its defaults, so the size check below also shows that an empty
    // record is written and not skipped.
    list.GameInfoList = {g, StructGameInfo{}};
    ASSERT_TRUE(list.SaveToJson(folder.string()));
    VXMoreGameConfig config;
    config.m_ThumbnailLogic = MOREGAMES_THUMBNAIL_LOGIC::STATIC;
    config.m_MoreGameOnLaunchSessionCnt = 3;
    ASSERT_TRUE(config.SaveToJson(folder.string()));
    // SaveToJson is given the parent folder and puts its file in a MoreGames folder beneath it.
    const auto info = Json::parse(std::ifstream(folder / "MoreGames" / "MoreGameInfo.txt"));
    ASSERT_EQ(info["GameInfoList"].size(), 2u);
    EXPECT_EQ(StructGameInfo::FromJson(info["GameInfoList"][0].dump(), error)->ToJson(), g.ToJson());
    std::ifstream savedConfig(folder / "MoreGames" / "MoreGameConfig.txt");
    // The extra parentheses around the first iterator are needed: without them C++ would read this
    // line as the declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(savedConfig)), std::istreambuf_iterator<char>());
    const auto read = VXMoreGameConfig::FromJson(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->m_ThumbnailLogic, MOREGAMES_THUMBNAIL_LOGIC::STATIC);
    EXPECT_EQ(read->m_MoreGameOnLaunchSessionCnt, 3);
    fs::remove_all(folder);
}

TEST(MoreGameLinks, OnlyPlainPictureNamesAndWebOrStoreLinksPass) {
    struct Name {
        const char* name;
        bool plain;
    };
    // A plain name is not empty and is built from characters such as ASCII letters, digits,
    // underscore, hyphen and dot. Separators, a drive prefix, blanks and the two UTF-8 bytes of an
    // accented letter are refused. Two dots in a row are refused wherever they stand, so "a..b"
    // fails although it would not climb out of a folder.
    for (const Name& n : {Name{"banner_01", true}, Name{"icon-2.png", true}, Name{"", false},
                          Name{"..", false}, Name{"a..b", false}, Name{"../../prefs", false},
                          Name{"sub/banner", false}, Name{"/etc/passwd", false}, Name{"C:\\x", false},
                          Name{"b\xc3\xa4nner", false}, Name{"ban ner", false}})
        EXPECT_EQ(VXMoreGameManger::IsPlainPictureName(n.name), n.plain) << n.name;
    struct Link {
        const char* url;
        bool opens;
    };
    for (const Link& l :
         {Link{"https://play.example.test/x", true}, Link{"HTTP://x.test", true},
          Link{"market://details?id=a.b", true}, Link{"", false}, Link{"javascript:alert(1)", false},
          Link{"file:///data/prefs.json", false}, Link{"intent://x#Intent;end", false},
          Link{" https://x.test", false}, Link{"httpsx://x", false}})
        EXPECT_EQ(VXMoreGameManger::IsOpenableStoreLink(l.url), l.opens) << l.url;
}

// Depth is what gets a document refused here, not size. A reader that went one call deeper for
// each bracket could run out of stack on 200000 levels, so the refusal has to come back as an
// ordinary error.
TEST(MoreGameReaders, RefuseDeepAndMalformedDocumentsAndReadLargeOnes) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    std::string error;
    EXPECT_FALSE(VXMoreGameConfig::FromJson(deep, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StructGameInfo::FromJson(deep, error));
    // Here the nesting sits under a key the record knows, so the limit must also hold inside a
    // member and not just at the top of the document.
    EXPECT_FALSE(StructGameInfo::FromJson("{\"m_GameName\": \"A\", \"m_ArrowColor\": " + deep + "}", error));
    // Unknown members are carried past, however many.
    std::string large = "{\"m_GameName\": \"Big\"";
    for (int i = 0; i < 50000; ++i) large += ",\"extra" + std::to_string(i) + "\": " + std::to_string(i);
    large += "}";
    const auto big = StructGameInfo::FromJson(large, error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->m_GameName, "Big");
}

using MoreGamesManager = MoreGamesTest;

// The override flag decides where a check looks: without it, among the shipped pictures under the
// name in the record; with it, at the local path that belongs to the feed entry's address. Banner
// and icon are checked separately.
TEST_F(MoreGamesManager, PictureChecksLookForTheDownloadOrTheShippedFileWithoutDecodingIt) {
    VXMoreGameManger& m = Manager();
    StructGameInfo shipped;
    shipped.m_BannerImageName = "banner_02";
    shipped.m_IconImageName = "icon_09";
    Feed feed = Entry("MR_P", 0, Game("P"));
    EXPECT_TRUE(m.IsBannerImageDownloaded(shipped, feed));
    EXPECT_FALSE(m.IsIconImageDownloaded(shipped, feed));
    // This path leads back to the banner that was just found, so it is the form of the name that
    // gets it refused, not a missing file.
    shipped.m_BannerImageName = "../banner_images/banner_02";
    EXPECT_FALSE(m.IsBannerImageDownloaded(shipped, feed));

    StructGameInfo overridden;
    overridden.m_bOverrideBannerImage = true;
    overridden.m_bOverrideIconImage = true;
    feed.urlBanner = "https://pictures.example.test/p_banner.png";
    feed.urlPreview = "https://pictures.example.test/p_icon.png";
    // The check has a side effect: when the download is missing it also asks for the pictures to
    // be fetched. No download can start in this test, so the log line is the trace of that
    // request.
    EXPECT_FALSE(m.IsBannerImageDownloaded(overridden, feed));
    EXPECT_TRUE(logs.contains("NewsFeed.DownloadImages()->>No routine host, downloads not started"))
        << "a missing download is asked for";
    const fs::path saved = Feed::GetFilePath(feed.urlBanner);
    fs::create_directories(saved.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // next check. Its content is no picture, yet the check passes because it asks just for the
    // file's presence.
    std::ofstream(saved) << "any bytes";
    EXPECT_TRUE(m.IsBannerImageDownloaded(overridden, feed));
    EXPECT_FALSE(m.IsIconImageDownloaded(overridden, feed));
}

// Manager() already got its object from Instance(), so a second call has to return that same
// object instead of making another.
TEST_F(MoreGamesManager, IsOneSurvivingObjectMadeFromItsTemplate) {
    VXMoreGameManger& m = Manager();
    EXPECT_EQ(VXMoreGameManger::Instance(), &m);
    EXPECT_EQ(m.gameObject().name(), "VXMoreGamesManger");
    EXPECT_EQ(engine::GameObject::find("VXMoreGamesManger"), &m.gameObject());
}

// Settings are replaced as a whole or not at all. The first part relies on no configuration having
// been put in place before Manager() runs the first frame, which is when the file is read.
TEST_F(MoreGamesManager, WithoutAConfigurationFileTheDefaultsHoldAndABadOneKeepsTheSettingsHeld) {
    VXMoreGameManger& m = Manager();
    EXPECT_EQ(m.m_MoreGameConfig.m_ThumbnailLogic, MOREGAMES_THUMBNAIL_LOGIC::RANDOM);
    EXPECT_EQ(m.m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt, 0);

    ShipConfig(R"({"m_ThumbnailLogic": 1, "m_MoreGameOnLaunchSessionCnt": 4})");
    m.ReadConfigFile();
    EXPECT_EQ(m.m_MoreGameConfig.m_ThumbnailLogic, MOREGAMES_THUMBNAIL_LOGIC::STATIC);
    ShipConfig(R"({"m_ThumbnailLogic": 7})");
    m.ReadConfigFile();
    EXPECT_EQ(m.m_MoreGameConfig.m_ThumbnailLogic, MOREGAMES_THUMBNAIL_LOGIC::STATIC);
    // The refused text did not mention the count. A 0 here would mean that its defaults had been
    // taken over before the bad logic value was noticed; 4 shows that the held settings were left
    // alone.
    EXPECT_EQ(m.m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt, 4);
    EXPECT_TRUE(logs.contains("MoreGameConfig.txt refused"));
}

// An entry counts as a game when its name starts with MR_ in capitals, so News_1, mr_lower and
// XMR_C are passed over. MR_Broken has the right name but no record inside, so it is taken up and
// then dropped with a log line. Of the six entries two remain, B before A as in the feed.
TEST_F(MoreGamesManager, TakesTheMrEntriesInFeedOrderAndDropsAnEntryThatIsNotAGame) {
    int raised = 0;
    const auto token = VXMoreGameManger::OnInitilise.Add([&] { ++raised; });
    VXMoreGameManger& m = Manager();
    // An empty list and no list at all are both ignored: no games are stored and the event is not
    // raised.
    m.OnNewsFeedUpdateProcessComplete(std::vector<Feed>{});
    m.OnNewsFeedUpdateProcessComplete(std::nullopt);
    EXPECT_EQ(raised, 0) << "an empty or absent feed changes nothing";
    EXPECT_FALSE(m.m_MoreGameInfo);

    m.OnNewsFeedUpdateProcessComplete(
        std::vector<Feed>{Entry("News_1", 0, Game("Promo")), Entry("MR_B", 4, Game("B")),
                          Entry("mr_lower", 5, Game("L")), Entry("MR_Broken", 6, Json("not a record")),
                          Entry("MR_A", 9, Game("A")), Entry("XMR_C", 10, Game("C"))});
    // The event is static and outlives this test, while the handler refers to the local counter.
    // It has to be removed before the function returns, or a later raise would write to a dead
    // variable.
    VXMoreGameManger::OnInitilise.Remove(token);
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(m.m_MoreGameInfo);
    const auto& games = m.m_MoreGameInfo->GameInfoList;
    ASSERT_EQ(games.size(), 2u);
    // Games and entries are matched by their place in the two lists, so a dropped entry must be
    // missing from both. The size is asserted because the lines below index into the lists.
    ASSERT_EQ(m.m_newsFeedList.size(), 2u) << "the entries stay aligned with the games";
    EXPECT_EQ(games[0].m_GameName, "B");
    // Index carries the entry's position in the feed, here 4, and not its place in the list, which
    // is 0.
    EXPECT_EQ(games[0].Index, 4);
    EXPECT_EQ(m.m_newsFeedList[0].feedName, "MR_B");
    EXPECT_EQ(games[1].m_GameName, "A");
    EXPECT_EQ(m.m_newsFeedList[1].feedName, "MR_A");
    EXPECT_TRUE(logs.contains(">>>>>>>>> VXMoreGameManager NewsFeed feedName >>MR_Broken"));
    EXPECT_TRUE(logs.contains("MR_Broken is not a game, entry dropped"));
    EXPECT_TRUE(games[0].m_Image && games[0].m_Icon) << "shipped pictures load as the games are read";
}

TEST_F(MoreGamesManager, ReadsTheConfigurationAgainASecondAfterTheGames) {
    VXMoreGameManger& m = Manager();
    m.OnNewsFeedUpdateProcessComplete(ThreeGames());
    // Shipped after Manager() has read the settings in its first frame, so the new count can
    // arrive only through the delayed second read.
    ShipConfig(R"({"m_ThumbnailLogic": 1, "m_MoreGameOnLaunchSessionCnt": 2})");
    // After nine steps the old settings still hold and after eleven the new ones do, which places
    // the second read at the tenth or eleventh step.
    Step(9);
    EXPECT_EQ(m.m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt, 0);
    Step(2);
    EXPECT_EQ(m.m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt, 2);
}

// One game without a usable banner or icon is enough to hold back the whole list. The parts below
// feed a new list each time, which replaces the one before, and spoil one picture in it.
TEST_F(MoreGamesManager, IsReadyOnlyOnceEveryGameHasItsBannerAndIcon) {
    VXMoreGameManger& m = Manager();
    EXPECT_FALSE(m.bIsMoreGameInitilized()) << "no games";

    m.OnNewsFeedUpdateProcessComplete(ThreeGames());
    EXPECT_TRUE(m.bIsMoreGameInitilized());
    EXPECT_TRUE(logs.contains(": Newsfeed images are downloaded.....!"));

    // A banner the build does not ship.
    Json missing = Game("M", "banner_99");
    m.OnNewsFeedUpdateProcessComplete(
        std::vector<Feed>{Entry("MR_A", 0, Game("A")), Entry("MR_M", 1, missing)});
    EXPECT_FALSE(m.bIsMoreGameInitilized());
    EXPECT_TRUE(logs.contains(": Error - Banner image is not present in Resource folder for MR_M"));
    EXPECT_TRUE(logs.contains(": Error - Does not found Banner Image for MR_M"));
    // Shipped later (a picture the check looks for again).
    fs::copy_file(root / "data/MoreGames/banner_images/banner_02.png",
                  root / "data/MoreGames/banner_images/banner_99.png");
    // No new feed was delivered in between. A negative answer is not remembered: the check looks
    // for the missing picture again and picks up the file that has since appeared.
    EXPECT_TRUE(m.bIsMoreGameInitilized());

    // An override without a banner address never becomes ready and starts no download.
    Json overridden = Game("O");
    // Entry() fills in no picture addresses, so turning the flag on leaves the game with nothing
    // to download.
    overridden["m_bOverrideBannerImage"] = true;
    m.OnNewsFeedUpdateProcessComplete(std::vector<Feed>{Entry("MR_O", 0, overridden)});
    EXPECT_FALSE(m.bIsMoreGameInitilized());
    EXPECT_FALSE(m.bIsMoreGameInitilized());
    EXPECT_TRUE(logs.contains(": Override image is ON but banner image is not uploaded for MR_O"));

    // A damaged shipped icon.
    std::ofstream(root / "data/MoreGames/icon_images/icon_03.png", std::ios::trunc) << "not a picture";
    // The banner is intact, so the icon alone decides. Its file still exists and would pass a
    // check for presence; readiness needs a picture that can be decoded.
    m.OnNewsFeedUpdateProcessComplete(std::vector<Feed>{Entry("MR_C", 0, Game("C", "banner_03", "icon_03"))});
    EXPECT_FALSE(m.bIsMoreGameInitilized());
    EXPECT_TRUE(logs.contains(": Error - Does not found Icon Image for MR_C"));
}

TEST_F(MoreGamesManager, HostilePictureNamesLoadNothingOutsideThePictureFolders) {
    // Files that a climbing or nested name would reach.
    fs::copy_file(root / "data/MoreGames/banner_images/banner_01.png", root / "data/MoreGames/escaped.png");
    // The copies made here are real pictures. A name that was followed to one of them would load
    // it, so an empty m_Image below shows that the name was refused and not that the target was
    // absent.
    fs::create_directories(root / "data/MoreGames/banner_images/sub");
    fs::copy_file(root / "data/MoreGames/banner_images/banner_01.png",
                  root / "data/MoreGames/banner_images/sub/banner.png");
    VXMoreGameManger& m = Manager();
    for (const char* name : {"sub/banner", "../escaped", "../escaped.png", "../../MoreGames/escaped",
                             "/etc/hostname", "banner_images/../banner_01"}) {
        m.OnNewsFeedUpdateProcessComplete(std::vector<Feed>{Entry("MR_H", 0, Game("H", name, "icon_01"))});
        // A refused name costs the game its picture but not its place: the entry stays in the
        // list, and the list stays not ready.
        ASSERT_TRUE(m.m_MoreGameInfo && m.m_MoreGameInfo->GameInfoList.size() == 1u);
        EXPECT_FALSE(m.m_MoreGameInfo->GameInfoList[0].m_Image) << name;
        EXPECT_FALSE(m.bIsMoreGameInitilized()) << name;
    }
    EXPECT_TRUE(logs.contains(": Error - Banner image name refused (only a plain file name) for MR_H"));
}

// VX_MG_INDEX holds the index of the next game to feature and is kept across launches. Showing
// game i raises it to i + 1, and once it equals the number of games the first one is featured from
// then on. With three games: showing 0 stores 1, so the next launch features 1; showing 2 stores
// 3, so the launch after that features 0.
TEST_F(MoreGamesManager, StaticRotationFeaturesTheGamesInTurnAndThenTheFirstForGood) {
    ShipConfig(R"({"m_ThumbnailLogic": 1})");
    // A pointer and not a reference, because after each Launch() it has to be set to the new
    // launch's manager. The lambda captures it by reference and follows along.
    VXMoreGameManger* m = &Manager(ThreeGames());
    auto featured = [&] {
        // Asking for the preview is what chooses the game and sets CurrentSelMoreGameIndex, so
        // this call must come before the index is read.
        auto icon = m->GetMoreGamePreviewImage();
        EXPECT_EQ(icon, m->m_MoreGameInfo->GameInfoList[m->CurrentSelMoreGameIndex].m_Icon);
        return m->CurrentSelMoreGameIndex;
    };
    EXPECT_EQ(featured(), 0);
    m->SetMoreGameShown(m->CurrentSelMoreGameIndex); // the screen opened at game 0
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 1);

    Launch();
    m = &Manager(ThreeGames());
    EXPECT_EQ(featured(), 1);
    m->SetMoreGameShown(2); // browsed with the arrows to game 2
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 3);

    Launch();
    m = &Manager(ThreeGames());
    EXPECT_EQ(featured(), 0);
    // Showing 0 and 1 would store 1 and 2. Both are below the 3 already held, so neither is
    // written and the rotation does not start over.
    m->SetMoreGameShown(0);
    m->SetMoreGameShown(1);
    EXPECT_EQ(engine::Prefs::getInt("VX_MG_INDEX"), 3) << "the stored index only grows, up to the count";
    EXPECT_EQ(featured(), 0);
}

// No configuration is shipped here, so the default random logic applies. If the draws are even,
// the chance that 60 of them miss one of the three games is below one in ten billion, so the check
// on the full set does not fail by bad luck in practice.
TEST_F(MoreGamesManager, RandomFeaturingStoresNoRotation) {
    VXMoreGameManger& m = Manager(ThreeGames());
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(m.GetMoreGamePreviewImage());
        seen.insert(m.CurrentSelMoreGameIndex);
        m.SetMoreGameShown(m.CurrentSelMoreGameIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_FALSE(engine::Prefs::hasKey("VX_MG_INDEX"));
}

// The count is raised once in a launch and goes back to 0 when the screen opens. With a setting of
// 3 it runs 1, 2, then opens and resets, so launches 3 and 6 open. A setting of 0 turns the
// opening off while the count goes on growing.
TEST_F(MoreGamesManager, CountsLaunchesOncePerProcessTowardsTheAutomaticOpening) {
    struct Case {
        int every;
        std::vector<bool> opens; // launch 1, 2, ...
    };
    const Case cases[] = {{3, {false, false, true, false, false, true, false}},
                          {1, {true, true, true}},
                          {0, {false, false, false, false}}};
    for (const Case& c : cases) {
        // Clears the count left by the previous case, which would otherwise shift the launches at
        // which this one opens.
        engine::Prefs::deleteAll();
        ShipConfig("{\"m_MoreGameOnLaunchSessionCnt\": " + std::to_string(c.every) + "}");
        for (size_t launch = 0; launch < c.opens.size(); ++launch) {
            Launch();
            VXMoreGameManger& m = Manager(ThreeGames());
            m.ShowMoreGamesOnLaunch();
            m.ShowMoreGamesOnLaunch(); // the menu shown again in the same process
            EXPECT_EQ(m.bIsMoreGamePopupOn, c.opens[launch])
                << "every " << c.every << ", launch " << launch + 1;
            // With a setting of 3, launch 4 is the first after a reset and expects 4 % 3 = 1. The
            // setting of 0 is handled apart because the remainder by zero is undefined; its count
            // is simply the launch number.
            const int expected = c.opens[launch] ? 0
                                                 : (c.every == 0 ? static_cast<int>(launch) + 1
                                                                 : static_cast<int>(launch + 1) % c.every);
            EXPECT_EQ(engine::Prefs::getInt("VX_MG_LAUCH_CNT"), expected)
                << "every " << c.every << ", launch " << launch + 1;
        }
    }
}

} // namespace
} // namespace moregames
