// The picture helpers: outside PNG and JPEG files decoded, damaged bytes refused, and our own
// encodings read back.
#include "newsfeed/NewsFeedSupport.h"
#include "services/InboxSystem/Inbox.h"

namespace newsfeed {
namespace {

// Turns the fixture text into the unsigned bytes that the picture helpers take; zero bytes inside
// the text are kept because the whole range is copied.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Finds a pixel by its row, its column and the channel count: (2, 1) in a picture 3 wide with 4
// channels starts at (1 * 3 + 2) * 4 = 20. Without a fourth channel the alpha reads as 255. The
// coordinates must lie inside the picture, as nothing here checks them.
std::array<int, 4> Pixel(const engine::Texture2D& t, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) *
                      static_cast<size_t>(t.channels());
    const auto& p = t.pixels();
    return {p[at], p[at + 1], p[at + 2], t.channels() == 4 ? p[at + 3] : 255};
}

// A tolerance of 0 asks for equality, as fits PNG; JPEG is lossy and needs some room.
void ExpectNear(std::array<int, 4> got, std::array<int, 4> want, int tolerance) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

using PictureTest = NewsFeedTest;

TEST_F(PictureTest, OutsidePngAndJpegFilesDecode) {
    const auto png = Util::GetTexture(Bytes(ReadFixture("three_by_two_rgba.png")), false, false);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 3);
    EXPECT_EQ(png->height(), 2);
    // With both flags false the picture stays plain RGBA32 and gets no mip chain.
    EXPECT_EQ(png->format(), engine::TextureFormat::RGBA32);
    EXPECT_FALSE(png->mipChain());
    ExpectNear(Pixel(*png, 0, 0), {255, 0, 0, 255}, 0);
    ExpectNear(Pixel(*png, 2, 0), {0, 0, 255, 255}, 0);
    ExpectNear(Pixel(*png, 2, 1), {128, 128, 128, 128}, 0);

    // With both flags set the texture reports a compressed format, yet its pixels can still be
    // read one by one below.
    const auto jpg = Util::GetTexture(Bytes(ReadFixture("halves_16x8.jpg")), true, true);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 16);
    EXPECT_EQ(jpg->height(), 8);
    EXPECT_EQ(jpg->format(), engine::TextureFormat::ASTC_12x12);
    EXPECT_TRUE(jpg->compressedHighQuality());
    // One sample from each coloured half, taken near opposite corners and away from the middle,
    // where JPEG would blend the two colours.
    ExpectNear(Pixel(*jpg, 1, 1), {200, 40, 40, 255}, 8);
    ExpectNear(Pixel(*jpg, 14, 6), {40, 40, 200, 255}, 8);
}

TEST_F(PictureTest, DamagedOrForeignBytesGiveNothing) {
    const std::string png = ReadFixture("three_by_two_rgba.png");
    const std::string jpg = ReadFixture("halves_16x8.jpg");
    // In order: nothing at all, another format's signature, a PNG and a JPEG that break off early,
    // and a correct 8-byte PNG signature with nonsense behind it. Each must give no texture, and
    // none may throw out of the helper.
    const std::string cases[] = {"", "GIF89a....", png.substr(0, 40), jpg.substr(0, 100),
                                 png.substr(0, 8) + "garbage"};
    for (const auto& bytes : cases)
        EXPECT_FALSE(Util::GetTexture(Bytes(bytes), false, false)) << bytes.size();
    EXPECT_TRUE(logs.contains("Util.GetTexture->>Exception: "));
}

TEST_F(PictureTest, FilesLoadAndMissingOnesAreLogged) {
    const fs::path missing = root / "none.png";
    EXPECT_FALSE(Util::LoadTextureFromFile(missing.string(), false, false));
    EXPECT_TRUE(logs.contains("LoadTextureFromFile()->>Image does not exist for path: " + missing.string()));

    // This file exists but does not decode, so it takes a different way to the same empty result
    // as the missing one.
    const fs::path damaged = root / "damaged.png";
    remoteconfig::WriteText(damaged, "not a picture");
    EXPECT_FALSE(Util::LoadTextureFromFile(damaged.string(), false, false));

    const fs::path good = root / "good.jpg";
    remoteconfig::WriteText(good, ReadFixture("halves_16x8.jpg"));
    const auto texture = Util::LoadTextureFromFile(good.string(), false, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 16);
    Util::DestroyTexture(texture);
    // The shared pointer still holds the object after the release: it is marked as destroyed and
    // its pixels are gone, so other holders can tell.
    EXPECT_TRUE(texture->isDestroyed());
    EXPECT_TRUE(texture->pixels().empty());
    // A null texture is accepted and ignored.
    Util::DestroyTexture(nullptr);
    EXPECT_EQ(Util::GetTextureFormat(), engine::TextureFormat::ASTC_12x12);
}

TEST_F(PictureTest, OurEncodingsReadBack) {
    const auto png = Util::GetTexture(Bytes(ReadFixture("three_by_two_rgba.png")), false, false);
    ASSERT_TRUE(png);
    const auto again = Util::GetTexture(png->encodeToPNG(), false, false);
    ASSERT_TRUE(again);
    // PNG is lossless, so the bytes must match exactly, alpha included.
    EXPECT_EQ(again->pixels(), png->pixels());

    const auto jpg = Util::GetTexture(Bytes(ReadFixture("halves_16x8.jpg")), false, false);
    const auto jpgAgain = Util::GetTexture(jpg->encodeToJPG(), false, false);
    ASSERT_TRUE(jpgAgain);
    // This is the second lossy pass over the same picture, hence a tolerance of 12 where the first
    // decoding was given 8.
    ExpectNear(Pixel(*jpgAgain, 1, 1), {200, 40, 40, 255}, 12);
    // JPEG has no alpha: an RGBA picture loses it.
    const auto flattened = Util::GetTexture(png->encodeToJPG(), false, false);
    ASSERT_TRUE(flattened);
    EXPECT_EQ(flattened->channels(), 3);
}

TEST_F(PictureTest, InboxReleasesEveryRewardPicture) {
    using VXPlugins::InboxSystem::Inbox;
    using VXPlugins::InboxSystem::Reward;
    // Both lists absent: only the log line.
    PluginsManager::DestroyRewardListImages();
    EXPECT_TRUE(logs.contains(
        "InbosSystem.DestroyRewardListImages->>Successfully Deleted Reward Images from Reward List"));

    auto texture = Util::GetTexture(Bytes(ReadFixture("three_by_two_rgba.png")), false, false);
    auto reward = std::make_shared<Reward>();
    // The test keeps its own pointer to this texture, so it can still ask whether it was destroyed
    // once the reward has let go of it.
    reward->textureReward = texture;
    reward->textureNPCImage = Util::GetTexture(Bytes(ReadFixture("halves_16x8.jpg")), false, false);
    Inbox& inbox = Inbox::Instance();
    // The null entry in front must be skipped without keeping the reward behind it from being
    // released.
    inbox.serverRewardsList = std::vector<std::shared_ptr<Reward>>{nullptr, reward};
    // Present but empty, unlike the absent list of the first call.
    inbox.localRewardList = std::vector<std::shared_ptr<Reward>>{};
    EXPECT_EQ(inbox.filePathLocalInbox, DataFolder().string() + "/InboxSystem/LocalDeveloperRelatedData.vx");
    PluginsManager::DestroyRewardListImages();
    EXPECT_TRUE(texture->isDestroyed());
    EXPECT_FALSE(reward->textureReward);
    EXPECT_FALSE(reward->textureNPCImage);
}

} // namespace
} // namespace newsfeed
