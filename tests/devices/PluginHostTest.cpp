// The plugin host's start-up: one host, the build-version wipe, the delayed country event, deep links.
#include <filesystem>
#include <fstream>

#include "DevicesTestSupport.h"
#include "engine/Time.h"
#include "services/DeviceInfo/DesktopDeviceUtility.h"
#include "services/VXPluginsManager.h"
#include "services/Utils/Util.h"
#include "services/VXHostManager.h"

namespace fs = std::filesystem;

class PluginHostTest : public DevicesTest {
protected:
    // Changes the version on the installed device utility, so it has to be called before the
    // version check that is meant to see the new value.
    void SetBuildVersion(const std::string& version) {
        DesktopDeviceUtility::Install().buildVersion = version;
    }
    fs::path CdnFolder() { return fs::path(VXHostManager::GetVXPluginsDataFolderPath()) / "CDN_Files"; }
};

TEST_F(PluginHostTest, InitializeTwiceGivesOneHostThatSurvivesSceneLoads) {
    VXPluginsManager* first = VXPluginsManager::Initialize();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PluginsManager::hasInitilized);
    // The second call hands back the first pointer and only logs, so the search below still finds
    // a single host object.
    EXPECT_EQ(VXPluginsManager::Initialize(), first);
    EXPECT_TRUE(logs.contains("VXPluginsManagerInitialize()->>Already Initialized"));
    EXPECT_EQ(rt.findObjectsOfType<VXPluginsManager>().size(), 1u);
    // Membership of the persistent scene is what lets the host outlive scene loads; the test
    // checks that instead of loading another scene.
    EXPECT_EQ(&first->gameObject().scene(), &rt.persistentScene());
    EXPECT_NE(first->gameObject().getComponent<VXPushNotification>(), nullptr);
    EXPECT_FALSE(PluginsManager::gameId.empty()) << "the Android game id of the project configuration";
}

TEST_F(PluginHostTest, ANewBuildVersionWipesTheCachesOnceAndIsRemembered) {
    SetBuildVersion("2.0");
    fs::create_directories(CdnFolder());
    // A file inside makes the folder non-empty, so the wipe has to remove the contents along with
    // the folder.
    std::ofstream(CdnFolder() / "file.txt") << "cached";
    VXPlayerPref::SetFloat("local_game_variable_version", 7);

    int raised = 0;
    // The event is static while the lambda holds a reference to a local of this test, so the token
    // must be removed before the test returns.
    auto token = PluginsManager::onBuildVersionChanged.Add([&raised] { ++raised; });
    EXPECT_TRUE(PluginsManager::CheckIfBuildVersionChanged()) << "a first run has no stored version";
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(fs::exists(CdnFolder()));
    EXPECT_FLOAT_EQ(VXPlayerPref::GetFloat("local_game_variable_version"), 0);
    EXPECT_EQ(VXPlayerPref::GetString("VX_PRICING_DATA_VERSION"), "0.0.0");
    EXPECT_EQ(VXPlayerPref::GetString("vx_plugin_build_version"), "2.0");

    // The first check deleted the folder. It is made again so that its survival can show that an
    // unchanged version leaves it alone.
    fs::create_directories(CdnFolder());
    EXPECT_FALSE(PluginsManager::CheckIfBuildVersionChanged());
    EXPECT_TRUE(fs::exists(CdnFolder())) << "the same version wipes nothing";
    EXPECT_EQ(raised, 1);
    PluginsManager::onBuildVersionChanged.Remove(token);
}

TEST_F(PluginHostTest, TheCountryEventGoesOutFiveRealSecondsAfterWakeEvenWhenTimeStandsStill) {
    VXPlayerPref::SetString("VX_PLUGINS_COUNTRY_NAME", "India");
    VXPlayerPref::SetString("VX_PLUGINS_COUNTRY_CODE", "IN");
    VXPluginsManager::Initialize();
    // Scaled time now stands still, so a delay counted in it would never run out; the event can
    // arrive only if the wait uses real time.
    engine::Time::setTimeScale(0);
    auto playerDataEvents = [] {
        size_t n = 0;
        // The entry point is shared by other events, so the first argument is matched too, after a
        // check that there is one.
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && !call.args.empty() && call.args[0] == "Player_Data") ++n;
        return n;
    };
    // With frames of 0.1 s, 49 of them make 4.9 s, just short of the delay, and two more make 5.1
    // s, just past it.
    Frames(49);
    EXPECT_EQ(playerDataEvents(), 0u);
    Frames(2);
    EXPECT_EQ(playerDataEvents(), 1u);
    // Long enough for a second delay of five seconds to pass, so a repeating timer would show up
    // as a count of 2.
    Frames(60);
    EXPECT_EQ(playerDataEvents(), 1u);
}

TEST_F(PluginHostTest, DeepLinksAtLaunchAndLaterReachTheEvent) {
    std::vector<std::string> links;
    // The listener goes in before Initialize because the launch link is raised during that call:
    // the check below follows it with no frame in between.
    auto token = PluginsManager::onDeepLinkActivated.Add([&links](const std::string& url) { links.push_back(url); });
    rt.settings().launchUrl = "runner://open/store";
    VXPluginsManager::Initialize();
    EXPECT_EQ(links, std::vector<std::string>{"runner://open/store"});
    rt.openDeepLink("runner://open/daily");
    EXPECT_EQ(links.back(), "runner://open/daily");
    EXPECT_TRUE(logs.contains("onDeepLinkActivated_Internal->>runner://open/daily"));
    PluginsManager::onDeepLinkActivated.Remove(token);
}

TEST_F(PluginHostTest, WithoutAHostTheLookupsSayHowToSetOneUp) {
    EXPECT_EQ(PluginsManager::GetManagerScript(), nullptr);
    EXPECT_TRUE(logs.contains("Please add Morvanta Games Plugin Manager from MorvantaGames Menu option"));
}

TEST_F(PluginHostTest, ExternalStorageIsReadOnlyWithThePermissionAndOnlyInsideItsFolder) {
    const fs::path external = fs::path(engine::Application::persistentDataPath()) / "external";
    fs::create_directories(external);
    std::ofstream(external / "VXPluginsConfig.txt") << "vxpluginsdatabackup";
    // This file lies one level above the external folder, so "../secret.txt" names something that
    // exists and is refused for where it is, not for being absent.
    std::ofstream(fs::path(engine::Application::persistentDataPath()) / "secret.txt") << "outside";

    EXPECT_FALSE(Util::ReadFromExternalStorage_Android("VXPluginsConfig.txt")) << "no storage permission yet";
    permissions().setGranted(AndroidPermissionUtil::PERMISSION_WRITE_EXTERNAL_STORAGE, true);
    // The same file was refused two lines earlier, so the grant alone makes the difference. An
    // empty result becomes "" here and fails the comparison without being dereferenced.
    EXPECT_EQ(Util::ReadFromExternalStorage_Android("VXPluginsConfig.txt").value_or(""), "vxpluginsdatabackup");
    EXPECT_FALSE(Util::ReadFromExternalStorage_Android("../secret.txt"));
    EXPECT_FALSE(Util::ReadFromExternalStorage_Android("missing.txt"));
    // Without the file on external storage the host falls back to the data folder.
    EXPECT_FALSE(VXPluginsManager::ReadFromExternalStorage("nowhere.txt"));
}
