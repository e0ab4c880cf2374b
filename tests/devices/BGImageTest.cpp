/*
 * Follows a background picture from a file in the data folder to the native side, where a desktop
 * plugin keeps the bytes and the shown flag for the tests to read. Loading is not finished when
 * the call returns, so the tests pump the runtime until the callback or the flag reports. Every
 * test works in a temporary folder of its own. The last test deals with a different matter,
 * deleting the cloud preference file.
 */
#include <filesystem>
#include <fstream>

#include "DevicesTestSupport.h"
#include "support/TestHttpServer.h"
#include "services/BGImage/BGImageManager.h"
#include "services/BGImage/PluginsCloudPref.h"

namespace fs = std::filesystem;

namespace {

engine::RuntimeSettings WithOwnDataFolder(const fs::path& folder) {
    engine::RuntimeSettings s;
    s.dataFolder = folder.string();
    return s;
}

fs::path FreshFolder() {
    // The process id keeps parallel test processes apart, and the counter keeps tests within one
    // process apart.
    static int counter = 0;
    fs::path p = fs::temp_directory_path() /
                 ("bgimage-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(p / "MorvantaGamesPlugins");
    return p;
}

class BGImageTest : public DevicesTest {
protected:
    // The base class needs the folder before any member of this class exists, so it is made here
    // and passed as a parameter: first read for the settings, then moved into data.
    BGImageTest() : BGImageTest(FreshFolder()) {}
    explicit BGImageTest(fs::path folder) : DevicesTest(WithOwnDataFolder(folder)), data(std::move(folder)) {}
    ~BGImageTest() override {
        // With an error code, a failed removal is ignored and does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void WritePicture(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(data / "MorvantaGamesPlugins" / name, std::ios::binary) << bytes;
    }
    bool Pump(const std::function<bool()>& done) { return testsupport::pumpUntil(rt, done, 10); }
    size_t Calls(const char* method) { return NativeCalls(BGImageManager::ANDROID_CLASS_NAME, method); }

    fs::path data;
};

TEST_F(BGImageTest, ALoadedPictureIsHandedOverAndShownWithoutReadingItAgain) {
    // Four marker bytes and the four letters make the 8 bytes expected below; the explicit length
    // fixes that size.
    WritePicture("tarsen_bg_image.jpg", std::string("\xFF\xD8\xFF\xE0jpeg", 8));
    std::vector<bool> done;
    BGImageManager::InitializeImage("tarsen_bg_image.jpg", [&](bool ok) { done.push_back(ok); });
    ASSERT_NE(BGImageManager::instance(), nullptr);
    ASSERT_TRUE(Pump([&] { return !done.empty(); }));
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(plugin().backgroundImage.size(), 8u);
    // Loading only hands the bytes over; showing needs its own call.
    EXPECT_FALSE(plugin().backgroundImageShown);
    EXPECT_TRUE(logs.contains("Read Image Successfully: tarsen_bg_image.jpg"));

    BGImageManager::ShowImage("tarsen_bg_image.jpg");
    EXPECT_TRUE(plugin().backgroundImageShown);
    Frames(3);
    // Still the one call from the load, even after showing and three more frames.
    EXPECT_EQ(Calls("initializeBackgroundImage"), 1u);

    BGImageManager::HideAndDestroyImage();
    EXPECT_FALSE(plugin().backgroundImageShown);
    EXPECT_EQ(BGImageManager::instance(), nullptr);
    // The instance is gone at once, but the object itself leaves the scene only when a frame has
    // passed.
    Frames(1);
    EXPECT_EQ(engine::GameObject::find("BGImageManager"), nullptr);
}

TEST_F(BGImageTest, AMissingPictureStillCompletesWithTrue) {
    std::vector<bool> done;
    BGImageManager::InitializeImage("absent.jpg", [&](bool ok) { done.push_back(ok); });
    ASSERT_TRUE(Pump([&] { return !done.empty(); }));
    // The flag means that the load has ended, not that a picture was found. The native side is
    // still called, with no bytes.
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(Calls("initializeBackgroundImage"), 1u);
    EXPECT_TRUE(plugin().backgroundImage.empty());
    EXPECT_TRUE(logs.contains("Error in reading image: "));
}

TEST_F(BGImageTest, ShowingAPictureNotHeldReadsItThenShowsIt) {
    WritePicture("splash.png", "png-bytes");
    // Nothing was loaded before, so this call starts the read itself and the picture appears once
    // that is done.
    BGImageManager::ShowImage("splash.png");
    ASSERT_TRUE(Pump([&] { return plugin().backgroundImageShown; }));
    EXPECT_EQ(std::string(plugin().backgroundImage.begin(), plugin().backgroundImage.end()), "png-bytes");
}

TEST_F(BGImageTest, HidingWithoutALoadOnlyHidesOnTheNativeSide) {
    BGImageManager::HideAndDestroyImage();
    EXPECT_EQ(Calls("hideBackgroudImage"), 1u);
    EXPECT_EQ(Calls("initializeBackgroundImage"), 0u);
    // The native side is not even asked whether it holds a picture.
    EXPECT_EQ(Calls("isImageAlreadyInitialized"), 0u);
}

TEST_F(BGImageTest, TheCloudPreferenceFileIsDeleted) {
    const fs::path folder = VXHostManager::GetVXPluginsDataFolderPath();
    fs::create_directories(folder);
    std::ofstream(folder / "VXCloudPref.bin") << "cloud";
    // A neighbour in the same folder, to show that the deletion is limited to the one file.
    std::ofstream(folder / "VXPlayerPref.bin.keep") << "other";
    PluginsCloudPref::DeleteAll();
    EXPECT_FALSE(fs::exists(folder / "VXCloudPref.bin"));
    EXPECT_TRUE(fs::exists(folder / "VXPlayerPref.bin.keep"));
    // Now the file is already gone: the call logs as before and raises no exception.
    PluginsCloudPref::DeleteAll();
    EXPECT_EQ(logs.count("Delete All Values from Cloud Pref data"), 2u);
    EXPECT_FALSE(logs.contains("Exception:"));
}

} // namespace
