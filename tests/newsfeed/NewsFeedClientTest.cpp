// The news-feed service client against a loopback service: the request, the merge and sort of the
// reply into the saved list, failures that keep the last list, and the picture cache.
#include "newsfeed/NewsFeedSupport.h"
#include "services/NewsFeed/NewsFeedManager.h"

namespace newsfeed {
namespace {

using VXPlugins::NewsFeedPlugin::NewsFeed;
using VXPlugins::NewsFeedPlugin::NewsFeedManager;
using List = NewsFeedManager::NewsFeedList;

// Entries are conditional by default, which keeps their pictures from being fetched in the
// background; the picture test turns that off for the entry it wants downloaded.
json Entry(int id, int position, const std::string& version, const std::string& name) {
    return json{{"feedId", id},
                {"position", position},
                {"feedVersion", version},
                {"feedName", name},
                {"isConditional", true}};
}

// Adds a blocking refresh and direct access to the saved list file. Tests write that file to set
// up an earlier run and read it to see what the client stored, apart from what the callback
// received.
class NewsFeedClientTest : public NewsFeedTest {
protected:
    // One refresh; what its callback received (the outer optional: whether it was called).
    std::optional<std::optional<List>> Refresh() {
        // The callback shares ownership of the slot, so it still has somewhere valid to write if
        // it comes after the wait has given up.
        auto got = std::make_shared<std::optional<std::optional<List>>>();
        NewsFeedManager::GetUpdatedNewsFeedList([got](const std::optional<List>& list) { *got = list; });
        EXPECT_TRUE(testsupport::pumpUntil(*rt, [got] { return got->has_value(); }));
        // An empty outer value means that the callback never came; an empty inner value means that
        // it came without a list.
        return *got;
    }
    void SaveList(const json& list) {
        remoteconfig::WriteText(DataFolder() / "NewsFeedData" / "LocalNewsFeedData.txt", list.dump());
    }
    json SavedList() {
        return json::parse(remoteconfig::ReadText(DataFolder() / "NewsFeedData" / "LocalNewsFeedData.txt"));
    }
    // Keeps the order of the list, so comparing the ids checks the sorting as well as the content.
    static std::vector<int> Ids(const List& list) {
        std::vector<int> ids;
        for (const auto& f : list) ids.push_back(f.feedId);
        return ids;
    }
};

TEST_F(NewsFeedClientTest, FirstRunWithoutTheServiceSendsAnEmptyListAndGetsNothing) {
    Reply(503, "");
    const auto got = Refresh();
    ASSERT_TRUE(got);
    // The callback did come, but with no list: the service failed and nothing had been saved to
    // fall back on.
    EXPECT_FALSE(*got);
    // The service's record of the last request is shared with the loopback server, so it is read
    // under its lock.
    std::lock_guard lock(newsScript.mutex);
    EXPECT_EQ(newsScript.lastContentType, "application/json");
    const std::string gameId = ProjectManager::GetInstance()->GameId().value_or("");
    // The body is compared as text, which fixes the order of the keys and the null for
    // newsfeedIds. The empty object for newsFeedsOnDevice says that no feeds are saved.
    EXPECT_EQ(newsScript.lastBody,
              "{\"gameId\":\"" + gameId +
                  "\",\"deviceId\":\"device-7\",\"language\":\"English\",\"newsFeedsOnDevice\":{},"
                  "\"newsfeedIds\":null}");
    EXPECT_TRUE(logs.contains("NewsFeedManager.GetLocalSavedNewsFeeds()->>File Not Exist, path: "));
    EXPECT_TRUE(logs.contains("NewsFeedManager.RefreshNewsFeedList()->>ServerData is Null or Empty: "));
}

TEST_F(NewsFeedClientTest, AReplyDeletesReplacesAndAddsEntriesInPositionOrder) {
    json hidden = Entry(5, 3, "1", "Hidden");
    // A hidden entry stays in the saved file and is still reported to the service, but is left out
    // of the list handed to callers.
    hidden["canShow"] = false;
    SaveList(json::array(
        {Entry(7, 1, "1", "Seven"), Entry(3, 2, "1", "Three old"), hidden, Entry(4, 6, "2", "Four")}));
    json reply;
    // Id 99 is not saved, and deleting it must change nothing.
    reply["deletedNewsFeed"] = {7, 99};
    // The new version of entry 3 moves from position 2 to 6, the same as entry 4, to test how a
    // tie is ordered.
    reply["newsFeeds"] = json::array({Entry(3, 6, "2", "Three new"), Entry(8, 0, "1", "Eight")});
    Reply(200, EncodeReply(reply.dump()));

    const auto got = Refresh();
    ASSERT_TRUE(got && *got);
    // Equal positions keep the merged order: the reply's entry before the saved one.
    EXPECT_EQ(Ids(**got), (std::vector<int>{8, 3, 4}));
    EXPECT_EQ((**got)[1].feedName, "Three new");
    EXPECT_EQ((**got)[1].feedVersion, "2");
    {
        std::lock_guard lock(newsScript.mutex);
        const json sent = json::parse(newsScript.lastBody);
        // The request describes the list as it was before the reply: each saved id with its
        // version, the hidden 5 and the soon deleted 7 included.
        EXPECT_EQ(sent["newsFeedsOnDevice"], (json{{"3", "1"}, {"4", "2"}, {"5", "1"}, {"7", "1"}}));
    }
    // The saved file holds the whole merged list, hidden entry included.
    const json saved = SavedList();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0]["feedId"], 8);
    EXPECT_EQ(saved[1]["feedId"], 5);
    EXPECT_EQ(saved[1]["canShow"], false);
    EXPECT_EQ(saved[2]["feedName"], "Three new");
    // Reading the list without a refresh also leaves the hidden entry out, giving 3 of the 4
    // saved.
    EXPECT_EQ(NewsFeedManager::GetNewsFeedList().value_or(List{}).size(), 3u);
}

// A long deletion list against a long saved list: every entry of a listed id goes, ids not saved or
// listed twice change nothing else, and what stays keeps its order.
TEST(NewsFeedDeletionList, ALongListAgainstALongSavedListKeepsTheRightEntries) {
    List saved;
    for (int id = 0; id < 10000; ++id) {
        NewsFeed feed;
        // Even ids stand at their own index and odd ones run backwards, so index 1 holds 9999 and
        // index 9999 holds 1. Every id from 0 to 9999 still appears exactly once.
        feed.feedId = id % 2 == 0 ? id : 10000 - id; // not in id order
        saved.push_back(feed);
    }
    // A damaged saved list may hold an id twice: a kept one and a deleted one.
    saved.push_back(saved[3]);
    // The entry added just before has id 9997, which is not a multiple of 3 and stays twice. This
    // one has id 0, so both of its entries must go.
    saved.push_back(saved[0]);
    std::vector<int> deleted;
    for (int id = 0; id < 10000; id += 3) deleted.push_back(id);
    // Repeats id 3 and adds ids that no saved entry has, one of them negative.
    deleted.insert(deleted.end(), {3, 3, 10000, 20000, -1});

    std::vector<int> want;
    for (const NewsFeed& feed : saved)
        if (feed.feedId % 3 != 0) want.push_back(feed.feedId);
    List list = saved;
    NewsFeedManager::RemoveDeletedNewsFeeds(list, deleted);
    std::vector<int> got;
    for (const NewsFeed& feed : list) got.push_back(feed.feedId);
    EXPECT_EQ(got, want);
    // Of the ids from 0 to 9999, 3334 are multiples of 3, which leaves 6666; the second entry with
    // id 9997 makes 6667.
    EXPECT_EQ(got.size(), 6667u);

    // No deletion list and an empty one both leave the saved list whole.
    for (const auto& none :
         {std::optional<std::vector<int>>(), std::optional<std::vector<int>>(std::vector<int>{})}) {
        List untouched = saved;
        NewsFeedManager::RemoveDeletedNewsFeeds(untouched, none);
        EXPECT_EQ(untouched.size(), saved.size());
    }
}

TEST_F(NewsFeedClientTest, RepliesThatDoNotReadKeepTheLastSuccessfulList) {
    json first;
    first["newsFeeds"] = json::array({Entry(1, 1, "1", "One")});
    Reply(200, EncodeReply(first.dump()));
    // The fallback folds the two optional layers into one, so this holds only if the callback came
    // and brought a list.
    ASSERT_TRUE(Refresh().value_or(std::nullopt));
    const std::string savedBefore = SavedList().dump();

    // Inflating past the limit is refused like any damaged reply.
    VXPluginsSettings small = VXPluginsSettings::Get();
    // The limit is 64 KiB, while the name below is 200 KiB of one letter. That packs into a small
    // reply, so only its inflated size is too large.
    small.maxInflatedBytes = 64 * 1024;
    json huge;
    huge["newsFeeds"] = json::array({Entry(2, 1, "1", std::string(200 * 1024, 'x'))});
    // Each body fails in a different way: text that is not base64, decrypted data that does not
    // inflate, a newsFeeds value that is no list, a reply that inflates past the limit, and an
    // empty text.
    const std::string cases[] = {
        "not base64 at all!", CryptoUtil::EncryptData("plain text, not zlib").value_or(""),
        EncodeReply("{\"newsFeeds\":\"not a list\"}"), EncodeReply(huge.dump()), EncodeReply("")};
    VXPluginsSettings::Set(small);
    for (const auto& body : cases) {
        Reply(200, body);
        const auto got = Refresh();
        ASSERT_TRUE(got && *got) << body.substr(0, 40);
        // The refresh still answers, with the list from the first good reply, so a caller cannot
        // tell from the list alone that the reply was refused.
        EXPECT_EQ(Ids(**got), std::vector<int>{1}) << body.substr(0, 40);
    }
    // A refused reply must not touch the file either, or the next start would lose the good list.
    EXPECT_EQ(SavedList().dump(), savedBefore);
}

TEST_F(NewsFeedClientTest, PicturesAreFetchedOnceUnderTheMd5OfTheirUrl) {
    const std::string png = ReadFixture("three_by_two_rgba.png");
    const std::string jpg = ReadFixture("halves_16x8.jpg");
    ServePicture("banner.png", png);
    ServePicture("preview.jpg", jpg);
    ServePicture("thumb.png", png);
    json entry = Entry(1, 1, "1", "One");
    // Entries that are not conditional have their pictures fetched in the background after a
    // refresh.
    entry["isConditional"] = false;
    entry["urlBanner"] = PictureUrl("banner.png");
    entry["urlPreview"] = PictureUrl("preview.jpg");
    entry["urlThumbnail"] = PictureUrl("thumb.png");
    json conditional = Entry(2, 2, "1", "Two");
    // The query gives this entry an address, and so a file name, of its own. With the plain
    // address it would find the first entry's file and seem downloaded.
    conditional["urlBanner"] = PictureUrl("banner.png?conditional");
    json reply;
    reply["newsFeeds"] = json::array({entry, conditional});
    Reply(200, EncodeReply(reply.dump()));

    const auto got = Refresh();
    ASSERT_TRUE(got && *got && (*got)->size() == 2u);
    const NewsFeed feed = (**got)[0];
    // The downloads run on while frames are pumped, so the test waits for all three files before
    // looking at them.
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&] {
        return feed.IsBannerImageDownloaded() && feed.IsPreviewImageDownloaded() &&
               Util::IsFileExist(NewsFeed::GetFilePath(feed.urlThumbnail));
    }));
    EXPECT_EQ(NewsFeed::GetFilePath(feed.urlBanner),
              NewsFeedManager::GetNewsFeedFolderPath() + "/" + *Util::GenerateMD5FromString(feed.urlBanner));
    // The file holds the bytes exactly as served; decoding happens when the image is asked for.
    EXPECT_EQ(remoteconfig::ReadText(NewsFeed::GetFilePath(feed.urlBanner)), png);
    EXPECT_FALSE((**got)[1].IsBannerImageDownloaded())
        << "conditional entries are not fetched in the background";

    const auto banner = feed.GetBannerImage(false, true);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width(), 3);
    EXPECT_EQ(banner->height(), 2);
    EXPECT_TRUE(banner->isCompressed());
    const auto preview = feed.GetPreviewImage(false, false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 16);

    // A second refresh finds the files and fetches nothing again.
    Refresh();
    // Gives a repeated download time to reach the service, so that a count of 1 means something.
    for (int i = 0; i < 20; ++i) rt->step(0.016);
    EXPECT_EQ(PictureRequests("banner.png"), 1);
    EXPECT_EQ(PictureRequests("preview.jpg"), 1);
}

TEST_F(NewsFeedClientTest, PictureNamesHashTheUtf8BytesOfTheUrl) {
    const std::string folder = NewsFeedManager::GetNewsFeedFolderPath() + "/";
    // The three addresses differ in one character. If letters outside ASCII were turned into
    // question marks before hashing, the first two would both get the third name, and two pictures
    // would share one file.
    const struct {
        std::string url;
        std::string md5;
    } cases[] = {{"http://127.0.0.1/pics/b\xC3\xA4nner.png", "0e33d3fc2b20730d4d662398c5bd231e"},
                 {"http://127.0.0.1/pics/b\xC3\xB6nner.png", "83c6e4294816a4e14935666e0a6f0f39"},
                 {"http://127.0.0.1/pics/b?nner.png", "cf166f7acc5bd505b464f1503f06c830"}};
    for (const auto& c : cases) EXPECT_EQ(NewsFeed::GetFilePath(c.url), folder + c.md5) << c.url;
}

TEST_F(NewsFeedClientTest, PicturesOutsideHttpOrTooLargeAreRefused) {
    // One byte over 4 MiB is refused, and exactly 4 MiB, 4194304 bytes, is still accepted.
    ServePicture("big.png", std::string(4 * 1024 * 1024 + 1, 'p'));
    ServePicture("limit.png", std::string(4 * 1024 * 1024, 'p'));
    // The file exists and is a real picture, so its refusal can only come from the file scheme in
    // its address.
    const fs::path secret = root / "secret.png";
    remoteconfig::WriteText(secret, ReadFixture("three_by_two_rgba.png"));
    const std::string urls[] = {"file://" + secret.string(), "ftp://127.0.0.1/x.png", "javascript:alert(1)",
                                PictureUrl("big.png"), PictureUrl("limit.png")};
    engine::Component* host = VXHostManager::GetRoutineHost();
    ASSERT_NE(host, nullptr);
    std::vector<engine::RoutineRef> downloads;
    // All downloads start together on the shared routine host, and the wait below ends once none
    // of them is running.
    for (const auto& url : urls) downloads.push_back(host->startRoutine(NewsFeed::DownloadImage(url)));
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&] {
        for (const auto& d : downloads)
            if (d.running()) return false;
        return true;
    }));
    // The first four addresses are the refused ones; the fifth is the picture of exactly the
    // allowed size.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Util::IsFileExist(NewsFeed::GetFilePath(urls[i]))) << urls[i];
    EXPECT_TRUE(Util::IsFileExist(NewsFeed::GetFilePath(urls[4])));
    // The large picture is asked for once: its size is found out only by asking the service, and
    // it is not tried again.
    EXPECT_EQ(PictureRequests("big.png"), 1);
    EXPECT_TRUE(logs.contains("Refused picture URL, only http and https are fetched: ftp://127.0.0.1/x.png"));
    EXPECT_TRUE(logs.contains("the picture is larger than 4194304 bytes"));
}

} // namespace
} // namespace newsfeed
