// The remote document's news items: their stored show state across launches, their picture folders
// and files, and the list request with its pictures.
#include "newsfeed/NewsFeedSupport.h"
#include "services/GameVariables/NewsFeed.h"

namespace newsfeed {
namespace {

using Items = std::vector<std::shared_ptr<VXPlugins::NewsFeed>>;

// Tests load a document through Load and then compare the items, the stored player keys and the
// picture folders. A call to Launch in between restarts on the same stored data, which is how
// state is followed across launches.
class NewsItemsTest : public NewsFeedTest {
protected:
    // The id serves as the position too, so Item(4, ...) has position 4. The blanks around YES are
    // deliberate: the first test expects the flag to read as true in spite of them.
    json Item(int id, const std::string& version, const std::string& name) const {
        return json{{"feedId", std::to_string(id)},
                    {"position", std::to_string(id)},
                    {"feedVersion", version},
                    {"feedName", name},
                    {"isNew", " YES "}};
    }
    // Loads a document carrying these news items, as a launch does.
    Items Load(const json& items) {
        json doc = BaseDocument(1.0f, 1);
        doc["newsFeeds"] = items;
        ServeDocument(doc);
        EXPECT_TRUE(InitializeAndWait());
        auto schema = GameVariableAPI::state().jsonSchema;
        // A schema without news items gives an empty list, so a test fails at its size check and
        // not on an empty optional.
        return schema->GetNewsFeedItems().value_or(Items{});
    }
    fs::path Images() const { return DataFolder() / "News_Feeds_Images"; }
    // What the list request handed over: the items and the availability flag.
    std::pair<std::optional<Items>, bool> RequestList(bool inMemory) {
        // The outer optional tells whether the callback has run, the inner one whether it was
        // handed a list. The callback shares ownership of the slot, so it can still write there if
        // it runs after the wait has given up.
        auto got = std::make_shared<std::optional<std::pair<std::optional<Items>, bool>>>();
        PluginsManager::GetNewsFeedList(
            [got](const std::optional<Items>& list, bool avail) {
                *got = {{list, avail}};
            },
            inMemory);
        EXPECT_TRUE(testsupport::pumpUntil(*rt, [got] { return got->has_value(); }));
        // After a timeout the result is "no list, not available"; the failed expectation above has
        // already marked the test.
        return got->value_or(std::pair<std::optional<Items>, bool>{});
    }
};

TEST_F(NewsItemsTest, ItemsReadTheirTextsWithDefaults) {
    // One bad value of each kind: an id that is no number, a null position and an empty version,
    // with no language or isNew at all.
    json odd = json{{"feedId", "x"}, {"feedName", "Odd"}, {"position", nullptr}, {"feedVersion", ""}};
    const Items items = Load(json::array({Item(4, "2.5", "Promo"), odd}));
    ASSERT_EQ(items.size(), 2u);
    // The odd item was listed second and comes out first: its position reads as -1, before the
    // other's 4. The indices below depend on that order.
    EXPECT_EQ(items[1]->Id(), 4);
    EXPECT_FLOAT_EQ(items[1]->Version(), 2.5f);
    EXPECT_TRUE(items[1]->isNewsFeedNew);
    EXPECT_EQ(items[1]->Language(), "en");
    // Compared as text, so the double slash in the middle and the closing slash both count.
    EXPECT_EQ(items[1]->newsFeedLocalDataFolder, DataFolder().string() + "//News_Feeds_Images/4/en/");
    EXPECT_TRUE(fs::is_directory(Images() / "4" / "en"));
    // The id "x" becomes 0, while the null position and the empty version become -1.
    EXPECT_EQ(items[0]->Id(), 0);
    EXPECT_EQ(items[0]->Position(), -1);
    EXPECT_FLOAT_EQ(items[0]->Version(), -1);
    // The saved list is the document's objects as they came.
    const json saved = json::parse(remoteconfig::ReadText(DataFolder() / "updated_news_feed_data.txt"));
    EXPECT_EQ(saved, (json::array({odd, Item(4, "2.5", "Promo")})));

    // The local file keeps its ending for a lower-case .png or .jpeg. An upper-case ending,
    // another type, an empty address and a path ending in "png" without the dot all give .jpg.
    const struct {
        const char* url;
        const char* name;
    } names[] = {{"http://x/a.png", "banner.png"},
                 {"http://x/a.jpeg", "banner.jpeg"},
                 {"http://x/a.PNG", "banner.jpg"},
                 {"http://x/a.gif", "banner.jpg"},
                 {"", "banner.jpg"},
                 {"http://x/png", "banner.jpg"}};
    for (const auto& n : names) EXPECT_EQ(VXPlugins::NewsFeed::getFileName("banner", n.url), n.name) << n.url;
}

TEST_F(NewsItemsTest, TheShowStateSurvivesARestartUntilTheItemChanges) {
    Load(json::array({Item(1, "1", "Promo")}));
    // The stored keys start with the item's name, not its id. Both are written by hand here, as if
    // the player had already dealt with the item, and saved so that the next launch finds them.
    VXPlayerPref::SetString("Promo_canShow", "0");
    VXPlayerPref::SetString("Promo_isNew", "1");
    VXPlayerPref::Save();

    Launch();
    Items items = Load(json::array({Item(1, "1", "Promo")}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0]->CanShow());
    // The same item came back, so its stored keys were left alone.
    EXPECT_TRUE(VXPlayerPref::HasKey("Promo_isNew"));

    // Two leftovers for the next launch to clear: a picture of the listed item under its old
    // language, and a folder for id 42, which the document does not list.
    remoteconfig::WriteText(Images() / "1" / "en" / "banner.jpg", "old picture");
    remoteconfig::WriteText(Images() / "42" / "en" / "banner.jpg", "unlisted");
    Launch();
    json french = Item(1, "1", "Promo");
    // The language alone differs; id, version and name stay the same. That is enough to count as a
    // changed item.
    french["language"] = "fr";
    items = Load(json::array({french}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->CanShow()) << "a changed item is shown again";
    // The keys are removed and not rewritten with defaults, so a missing key has to read as "can
    // be shown".
    EXPECT_FALSE(VXPlayerPref::HasKey("Promo_canShow"));
    EXPECT_FALSE(VXPlayerPref::HasKey("Promo_isNew"));
    EXPECT_FALSE(fs::exists(Images() / "1" / "en" / "banner.jpg"));
    // The unlisted item loses its whole folder, while for item 1 the check is on the old
    // language's file.
    EXPECT_FALSE(fs::exists(Images() / "42"));
    EXPECT_TRUE(logs.contains("Updating new Images for News Feed:Promo, Language:fr"));

    // Restarting again with the same item keeps the (now empty) stored state.
    Launch();
    EXPECT_TRUE(Load(json::array({french}))[0]->CanShow());
}

TEST_F(NewsItemsTest, ALanguageThatIsNoPlainNameKeepsTheItemButSkipsItsPictures) {
    ServePicture("b.png", ReadFixture("three_by_two_rgba.png"));
    json bad = Item(2, "1", "Bad");
    // The language becomes a folder name below News_Feeds_Images/2, from where three steps up
    // would lead out of the data folder.
    bad["language"] = "../../../escape";
    bad["urlBanner"] = PictureUrl("b.png");
    json tooLong = Item(3, "1", "Long");
    // Seventeen plain letters: this one is refused for its length, not for its characters.
    tooLong["language"] = std::string(17, 'a');
    tooLong["urlBanner"] = PictureUrl("b.png");
    const Items items = Load(json::array({bad, tooLong}));
    ASSERT_EQ(items.size(), 2u);
    // An empty folder string marks an item whose pictures are skipped; no path is built from the
    // refused language.
    EXPECT_TRUE(items[0]->newsFeedLocalDataFolder.empty());

    const auto [list, available] = RequestList(true);
    ASSERT_TRUE(list);
    // Both items are still handed over and the list counts as available, because refusing the
    // pictures does not drop the item.
    EXPECT_EQ(list->size(), 2u);
    EXPECT_TRUE(available);
    // Both items name this picture, so 0 shows that neither of them reached the server.
    EXPECT_EQ(PictureRequests("b.png"), 0);
    EXPECT_FALSE(fs::exists(DataFolder() / "escape"));
    EXPECT_FALSE(fs::exists(root / "save" / "escape"));
    EXPECT_FALSE(fs::exists(Images() / "3"));
    EXPECT_TRUE(logs.contains("Language is not a plain name, pictures skipped for News Feed: Bad"));
}

TEST_F(NewsItemsTest, TheListRequestFetchesMissingPicturesAndSavesThemByTheirName) {
    const std::string png = ReadFixture("three_by_two_rgba.png");
    // The upper-case name matters twice: the server looks it up exactly as written, and the local
    // file name is chosen from its ending.
    ServePicture("B.PNG", png);
    ServePicture("t.png", png);
    ServePicture("p.jpg", ReadFixture("halves_16x8.jpg"));
    json item = Item(5, "1", "Pictures");
    item["urlBanner"] = PictureUrl("B.PNG");
    item["urlThumbnail"] = PictureUrl("t.png");
    item["urlPreview"] = PictureUrl("p.jpg");
    Load(json::array({item}));

    const auto [list, available] = RequestList(true);
    ASSERT_TRUE(list && list->size() == 1u);
    const auto& got = (*list)[0];
    // No further wait is needed here: when the list callback runs, the pictures of this request
    // are already in memory.
    ASSERT_TRUE(got->textureBanner && got->textureThumbnail && got->texturePreview);
    // The picture is a PNG although its file is called banner.jpg, so decoding goes by the content
    // and not by the name.
    EXPECT_EQ(got->textureBanner->width(), 3);
    // Each file holds the download byte for byte; the upper-case extension is no PNG ending, so the
    // banner's file is banner.jpg.
    EXPECT_EQ(remoteconfig::ReadText(Images() / "5" / "en" / "banner.jpg"), png);
    EXPECT_EQ(remoteconfig::ReadText(Images() / "5" / "en" / "thumbnail.png"), png);
    EXPECT_EQ(remoteconfig::ReadText(Images() / "5" / "en" / "preview.jpg"), ReadFixture("halves_16x8.jpg"));
    EXPECT_TRUE(got->IsPreviewImageDownloaded());

    // With the files in place a download reads them from storage into memory.
    PluginsManager::DestroyNewsFeedListImages();
    // The textures are dropped from memory while the items stay, so the same item can be filled
    // again below.
    EXPECT_FALSE(got->textureBanner);
    EXPECT_TRUE(logs.contains("DestroyNewsFeedListImages->>Successfully Deleted News Feed Images"));
    GameVariableAPI::state().jsonSchema->DownloadNewsFeedImages(true);
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&] { return got->textureBanner && got->texturePreview; }));
    // Still one request: the second load took the picture from the file the first one had saved.
    EXPECT_EQ(PictureRequests("B.PNG"), 1);
    EXPECT_TRUE(logs.contains("Reading images from Local Storage For News Feed: Pictures"));
}

TEST_F(NewsItemsTest, PicturesOverTheLimitsAreNeitherKeptNorSaved) {
    VXPluginsSettings small = VXPluginsSettings::Get();
    small.maxPicturePixels = 127; // the 16x8 JPEG has 128
    VXPluginsSettings::Set(small);
    const std::string jpg = ReadFixture("halves_16x8.jpg");
    ServePicture("p.jpg", jpg);
    // A JPEG whose header claims far more pixels than its few bytes hold.
    std::string claiming = jpg;
    // The bytes FF C0 open a JPEG's baseline frame header. Two length bytes and one precision byte
    // follow, then the height at offset 5 and the width at offset 7, high byte first.
    const size_t frame = claiming.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Putting 0x10 into the two high bytes adds 4096 to each side: the height 8 becomes 4104 and
    // the width 16 becomes 4112. The picture data behind the header stays as it was.
    claiming[frame + 5] = claiming[frame + 7] = '\x10'; // 4104 x 4112
    ServePicture("huge.jpg", claiming);
    ServePicture("t.png", ReadFixture("three_by_two_rgba.png"));
    json item = Item(7, "1", "Limits");
    item["urlPreview"] = PictureUrl("p.jpg");
    item["urlBanner"] = PictureUrl("huge.jpg");
    item["urlThumbnail"] = PictureUrl("t.png");
    Load(json::array({item}));

    const auto [list, available] = RequestList(true);
    ASSERT_TRUE(list && list->size() == 1u);
    const auto& got = (*list)[0];
    EXPECT_FALSE(got->texturePreview);
    EXPECT_FALSE(got->textureBanner);
    // At 3x2 this picture has 6 pixels, well below 127, and it is kept although its two neighbours
    // in the same item were refused.
    ASSERT_TRUE(got->textureThumbnail) << "a picture within the limit is kept";
    // A refused picture must leave no file either, or the next download would find it in storage
    // and not ask the server for it.
    EXPECT_FALSE(got->IsPreviewImageDownloaded());
    EXPECT_FALSE(got->IsBannerImageDownloaded());
    EXPECT_TRUE(got->IsThumbnailImageDownloaded());
    EXPECT_TRUE(logs.contains("Util.GetTexture->>Exception: picture of 16x8 refused"));
    // The log gives the width first, so the sizes stand in the opposite order to the header's.
    EXPECT_TRUE(logs.contains("Util.GetTexture->>Exception: picture of 4112x4104 refused"));
    EXPECT_TRUE(logs.contains("Error in Reading Images for News Feed: Limits, Filename:preview.jpg"));
}

TEST_F(NewsItemsTest, OfflineTheItemsComeAtOnceWithoutPictures) {
    // The callback runs even with no document loaded; it gets no list, which differs from the
    // empty list at the end of this test.
    EXPECT_FALSE(RequestList(false).first.has_value()) << "before any document";
    EXPECT_TRUE(logs.contains("PrepareNewsFeedList->>Game Variable API has been not Initialized"));

    json item = Item(6, "1", "Offline");
    item["urlBanner"] = PictureUrl("b.png");
    Load(json::array({item}));
    // Switched after the document has been loaded, so the items are known and just their pictures
    // are out of reach.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    const auto [list, available] = RequestList(true);
    ASSERT_TRUE(list && list->size() == 1u);
    // The flag speaks of the items and not of their pictures, so it stays true offline.
    EXPECT_TRUE(available);
    EXPECT_FALSE((*list)[0]->textureBanner);
    EXPECT_EQ(PictureRequests("b.png"), 0);

    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    Launch();
    Load(json::array());
    const auto empty = RequestList(false);
    // A document with no items hands over a list that exists but is empty, and the flag is then
    // false.
    ASSERT_TRUE(empty.first);
    EXPECT_TRUE(empty.first->empty());
    EXPECT_FALSE(empty.second);
}

} // namespace
} // namespace newsfeed
