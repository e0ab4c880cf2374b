// The start-up chain on the fixed-step runtime: which scene is current when, for each route.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Country/VXCountryUtil.h"
#include "services/Utils/VXPlayerPref.h"
#include "core/Startup/LoadMainSceneFromSplash.h"
#include "core/Startup/StartupScenes.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "online/FacebookSDKManager.h"
#include "platform/Services.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "support/NtpResponder.h"

namespace {

struct SceneChange {
    std::string scene;
    double at;
};

class StartupChainTest : public ::testing::Test {
protected:
    StartupChainTest() { StartupScenes::Register(rt); }

    // Steps at 0.1 s from the boot scene's load until `seconds`, noting each scene change.
    std::vector<SceneChange> Run(double seconds) {
        rt.loadScene(StartupScenes::BOOT);
        std::vector<SceneChange> changes;
        for (int frame = 1; frame * 0.1 <= seconds + 1e-9; ++frame) {
            rt.step(0.1);
            if (rt.activeScene().name().empty()) continue;
            if (changes.empty() || changes.back().scene != rt.activeScene().name())
                changes.push_back({rt.activeScene().name(), frame * 0.1});
        }
        return changes;
    }
    static std::vector<std::string> Names(const std::vector<SceneChange>& changes) {
        std::vector<std::string> names;
        for (const auto& c : changes) names.push_back(c.scene);
        return names;
    }
    static double At(const std::vector<SceneChange>& changes, const std::string& scene) {
        for (const auto& c : changes)
            if (c.scene == scene) return c.at;
        return -1;
    }

    // Before the runtime, so the clock refresh of a launch finds it and it outlives the launch.
    testsupport::AnsweringTimeServer timeServer;
    engine::LogCapture log;
    engine::Runtime rt;
};

} // namespace

TEST_F(StartupChainTest, WithoutAStoredAgeTheChainStopsAtTheLegalScreens) {
    auto changes = Run(25);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"Boot", "QualityCheck", "LegalPermissions"}));
    // Logo 4 s of real time, the configuration's answer, then 5 s of game time.
    EXPECT_NEAR(At(changes, "QualityCheck"), 9.9, 0.6);
    EXPECT_NEAR(At(changes, "LegalPermissions") - At(changes, "QualityCheck"), 0.5, 0.21);
}

struct Route {
    float age; // -1: none stored
    bool eula;
    const char* after;
};

class StartupRouteTest : public StartupChainTest, public ::testing::WithParamInterface<Route> {};

TEST_P(StartupRouteTest, QualityCheckRoutesByTheStoredAgeAndLicence) {
    const Route& c = GetParam();
    if (c.age >= 0) AgeGate::AgeGateManager::Age(c.age);
    if (c.eula) engine::Prefs::setInt("EULA_ACCEPTED", 1);
    auto names = Names(Run(12));
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[1], "QualityCheck");
    EXPECT_EQ(names[2], c.after);
}

// A minor who accepted goes to "Splash" directly; only an adult may be asked for optional permissions.
INSTANTIATE_TEST_SUITE_P(Routes, StartupRouteTest,
                         ::testing::Values(Route{-1, true, "LegalPermissions"}, Route{20, false, "LegalPermissions"},
                                           Route{20, true, "Splash"}, Route{10, true, "Splash"}));

TEST_F(StartupChainTest, AnAdultWhoAcceptedReachesTheMainSceneBehindTheProgressBar) {
    AgeGate::AgeGateManager::Age(20);
    engine::Prefs::setInt("EULA_ACCEPTED", 1);
    auto changes = Run(20);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"Boot", "QualityCheck", "Splash", StartupScenes::MAIN}));
    // Consent answers, the mediation starts, 2 s of game time, then the background load.
    EXPECT_NEAR(At(changes, StartupScenes::MAIN) - At(changes, "Splash"), 2.5, 0.31);
    EXPECT_TRUE(log.contains("##### IN SPLASH START LoadNextScene"));
    EXPECT_TRUE(log.contains("User Age is 20"));
    // The social layer is up for the rest of the application's run.
    const FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    ASSERT_NE(facebook, nullptr);
    EXPECT_EQ(&facebook->gameObject().scene(), &rt.persistentScene());
    EXPECT_GE(platform::Services::current().desktopSocial().calls().count("activateApp"), 1u);
}

TEST_F(StartupChainTest, TheMakersAnalyticsStartOnceWhenTheConfigurationHasAnswered) {
    AgeGate::AgeGateManager::Age(20);
    engine::Prefs::setInt("EULA_ACCEPTED", 1);
    VXPluginsNative::ClearCalls();
    rt.loadScene(StartupScenes::BOOT);
    for (int i = 0; i < 30; ++i) rt.step(0.1);
    EXPECT_EQ(VXPluginsNative::CallCount("_InitializeVXA"), 0u) << "the logo is still up, nothing asked yet";
    std::string scene;
    for (int i = 0; i < 200 && scene != StartupScenes::MAIN; ++i) {
        rt.step(0.1);
        scene = rt.activeScene().name();
        if (scene == "QualityCheck") {
            EXPECT_EQ(VXPluginsNative::CallCount("_InitializeVXA"), 1u);
        }
    }
    ASSERT_EQ(scene, StartupScenes::MAIN);
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    EXPECT_EQ(VXPluginsNative::CallCount("_InitializeVXA"), 1u);
    EXPECT_EQ(rt.findObjectsOfType<VXAnalyticsManager>(true).size(), 1u) << "one object across the scenes";
}

TEST_F(StartupChainTest, ASecondRunningReportDoesNotStartASecondChain) {
    rt.loadScene(StartupScenes::BOOT);
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    rt.setApplicationPause(true);
    rt.setApplicationPause(false);
    int qualityChecks = 0;
    std::string last;
    for (int i = 0; i < 200; ++i) {
        rt.step(0.1);
        if (rt.activeScene().name() != last && rt.activeScene().name() == "QualityCheck") ++qualityChecks;
        last = rt.activeScene().name();
    }
    EXPECT_EQ(qualityChecks, 1);
    EXPECT_EQ(last, "LegalPermissions");
}

class StartupPermissionTest : public StartupChainTest {
protected:
    // An adult who accepted, with the ad partner that needs the optional permissions switched on.
    StartupPermissionTest() {
        AgeGate::AgeGateManager::Age(20);
        engine::Prefs::setInt("EULA_ACCEPTED", 1);
        AdMediationConfig::Initialize(R"({"enabledAdSdk": ["KELM"]})");
        // The partner is enabled only where the player's country is known.
        VXPlayerPref::CreateInstance();
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, "India");
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, "IN");
    }
};

TEST_F(StartupPermissionTest, AnAdultIsAskedForTheOptionalPermissionsBeforeSplash) {
    auto changes = Run(14);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"Boot", "QualityCheck", "Splash", StartupScenes::MAIN}));
    EXPECT_EQ(platform::Services::current().bridge().callCount("PermissionManager", "askOnlyOptionalPermissions"), 1u)
        << "the prompt was asked through the phone bridge" ;
    EXPECT_TRUE(log.contains("User result True"));
}

TEST_F(StartupPermissionTest, TheChainWaitsForThePlayersAnswerHoweverLongItTakes) {
    // The prompt shows a dialog that the player answers only after 40 s.
    DesktopAndroidPlugin::Install().optionalPermissions = {"android.permission.READ_PHONE_STATE"};
    platform::Services::current().desktopPermissions().setTiming(platform::AnswerTiming::afterFrames(400));
    // The push prompt of the analytics start was answered on an earlier launch: only this one waits.
    platform::Services::current().desktopPermissions().setGranted(AndroidPermissionUtil::PERMISSION_PUSH_NOTIFICATION,
                                                                  true);
    auto changes = Run(60);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"Boot", "QualityCheck", "Splash", StartupScenes::MAIN}));
    EXPECT_NEAR(At(changes, "Splash") - At(changes, "QualityCheck"), 40.1 + 0.3, 0.31);
}

TEST_F(StartupPermissionTest, APromptThatIsNeverAnsweredHoldsTheChain) {
    DesktopAndroidPlugin::Install().optionalPermissions = {"android.permission.READ_PHONE_STATE"};
    platform::Services::current().desktopPermissions().setTiming(platform::AnswerTiming::never());
    auto changes = Run(60);
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"Boot", "QualityCheck"}));
}

TEST(StartupPlayerAge, RoundsHalvesToEvenAndDefaultsTo16) {
    engine::Runtime rt;
    EXPECT_EQ(LoadMainSceneFromSplash::PlayerAge(), 16);
    for (auto [stored, expected] :
         {std::pair{0.0f, 16}, std::pair{12.5f, 12}, std::pair{13.5f, 14}, std::pair{20.0f, 20},
          std::pair{17.4f, 17},
          // No whole number holds these: no age.
          std::pair{std::numeric_limits<float>::infinity(), 16}, std::pair{3e9f, 16},
          std::pair{std::numeric_limits<float>::quiet_NaN(), 16}}) {
        AgeGate::AgeGateManager::Age(stored);
        EXPECT_EQ(LoadMainSceneFromSplash::PlayerAge(), expected) << stored;
    }
}
