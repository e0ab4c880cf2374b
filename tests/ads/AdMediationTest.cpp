/*
 * Checks how the mediation reads its configuration and decides from it whether an SDK may run for
 * a given age and country. AdMediationConfig holds one loaded document in static state, and
 * AdMediationManager answers from it, so a test must load a configuration and set a country before
 * it can expect a yes. Some tests load JSON text directly, while others ship a file and go through
 * VXAdMediationManager::Initialize, which also stores the age, counts the launch and subscribes to
 * downloads. The last test reads the configuration the game really ships and holds it to the
 * placements the code names.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdsTestSupport.h"
#include "ads/Mediation/AdMediationConfig.h"
#include "ads/Mediation/AdMediationManager.h"
#include "ads/Mediation/AdMonetizationManager.h"
#include "ads/Mediation/VXAdMediationManager.h"
#include "ads/VXAdSupportManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "support/ShippedData.h"

using adstest::AdsTest;
using json = nlohmann::ordered_json;

namespace {

// The letter case is mixed on purpose: SDK names and country keys are normalised on load, and the
// tests look for the result. The child list is in lower case because that is the form it is
// matched in. It is returned by value, so a test can alter its copy freely.
json BaseConfig() {
    return json{{"enabledAdSdk", {"ironsource", "KELM"}},
                {"sdkNotAllowedForChildrenList", {"kelm"}},
                {"sdkKeys", {{"ironsourceAndroidKey", "app-key-1"}}},
                {"placements",
                 {{{"name", "Retry"},
                   {"frequencyPerDay", {{"India", 3}, {"OTHERS", 5}}},
                   {"sdkOrder", {"ironsource"}},
                   {"sdkPlacementKeys", {{"IRONSOURCE", "Retry_IS"}}}}}}};
}

} // namespace

class AdMediation : public AdsTest {
protected:
    // Goes straight to the configuration and bypasses the mediation start, so no age is stored, no
    // launch is counted and no manager is made.
    void Load(const json& config) { AdMediationConfig::Initialize(config.dump()); }
};

TEST_F(AdMediation, IsSDkEnabledIsFalseWithItsReasonWhileNoConfigurationIsLoaded) {
    // With the country known, the missing configuration is the one reason left for a refusal.
    SetCountry("India", "IN");
    // The ages stand for none stored, a child and an adult. All three give the same log line,
    // hence the count of 3 below, which shows that age plays no part before a configuration
    // exists.
    for (float age : {-1.0f, 12.0f, 30.0f}) EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, age));
    EXPECT_EQ(logs.count("VXAdMediation->IsSDkEnabled->>AdMediationConfig is not initialize, SDK: KELM"), 3u);
    // Pins the enumerator's number, so inserting or reordering SDKs ahead of it fails here.
    EXPECT_EQ(static_cast<int>(AdSdk::KELM), 5);

    // Nor does starting the mediation without any copy of the file load one.
    VXAdMediationManager::Initialize(30);
    EXPECT_TRUE(
        logs.contains("VXAdMediationManager.InitializeVXAdMediationPlugin()->> fileData is null or empty"));
    EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::IRONSOURCE, 30));
}

TEST_F(AdMediation, IsSDkEnabledFollowsTheRulesInOrder) {
    // One row of the rule table: change is laid over BaseConfig, code is the country code, and
    // line is the log text that names the deciding rule. The line matters because several rules
    // give the same answer.
    struct Case {
        const char* what;
        json change;
        std::string code;
        AdSdk sdk;
        float age;
        bool enabled;
        const char* line;
    };
    // The ages turn on a strict comparison with the safe age, 13 unless a positive one is
    // configured. Age 12 is below 13 and bars KELM, 13 is not below 13 and passes, and 12 passes
    // once the safe age is 10. A safe age of 0 or -4 falls back to 13, so 12 is barred again. A
    // stored age of -1 means unknown and is not treated as a child.
    const Case cases[] = {
        {"empty SDK list",
         {{"enabledAdSdk", json::array()}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDkEnabled->>AdMediationConfig.enabledAdSdk list is null or empty"},
        {"SDK not listed",
         {},
         "IN",
         AdSdk::FYBER,
         30,
         false,
         "IsSDkEnabled->>AdMediationConfig.enabledAdSdk not contains sdk, Returning False"},
        {"lower-case entry enables", {}, "IN", AdSdk::IRONSOURCE, 30, true, "IsSDkEnabled->>True"},
        {"child barred",
         {},
         "IN",
         AdSdk::KELM,
         12,
         false,
         "IsSDkEnabled->>IsSDKNotEnabledForChildren->>True, returning False"},
        {"a child at the safe age is not a child", {}, "IN", AdSdk::KELM, 13, true, "IsSDkEnabled->>True"},
        {"no stored age is no child", {}, "IN", AdSdk::KELM, -1, true, "IsSDkEnabled->>True"},
        {"capitals in the child list bar nothing",
         {{"sdkNotAllowedForChildrenList", {"KELM"}}},
         "IN",
         AdSdk::KELM,
         12,
         true,
         "IsSDkEnabled->>True"},
        {"safe age 10 stays 10",
         {{"safeAgeForChildren", 10}},
         "IN",
         AdSdk::KELM,
         12,
         true,
         "IsSDkEnabled->>True"},
        {"safe age 0 is 13",
         {{"safeAgeForChildren", 0}},
         "IN",
         AdSdk::KELM,
         12,
         false,
         "IsSDKNotEnabledForChildren->>True"},
        {"safe age -4 is 13",
         {{"safeAgeForChildren", -4}},
         "IN",
         AdSdk::KELM,
         12,
         false,
         "IsSDKNotEnabledForChildren->>True"},
        {"no country",
         {},
         "",
         AdSdk::KELM,
         30,
         false,
         "IsSDKEnabledForCountry->>User Country is null or empty"},
        {"disabled for the country",
         {{"disableAdSdkForCountry", {{"KELM", {"IN"}}}}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDkEnabled->>IsSDKEnabledForCountry->>False"},
        {"enable list of other countries",
         {{"enableAdSdkForCountry", {{"KELM", {"US"}}}}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDkEnabled->>IsSDKEnabledForCountry->>False"},
        {"enable list overrules the disable list",
         {{"enableAdSdkForCountry", {{"KELM", {"IN"}}}}, {"disableAdSdkForCountry", {{"KELM", {"IN"}}}}},
         "IN",
         AdSdk::KELM,
         30,
         true,
         "IsSDkEnabled->>True"},
        {"empty enable list leaves the disable list",
         {{"enableAdSdkForCountry", {{"KELM", json::array()}}},
          {"disableAdSdkForCountry", {{"KELM", {"IN"}}}}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDKEnabledForCountry->>False"},
        {"disabled for all",
         {{"shouldDisableAdSdksForAllCountries", true}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDkEnabled->>shouldDisableAdSdksForAllCountries->>True, Returning False"},
        {"listed both enabled and disabled",
         {{"enabledCountryList", {"IN"}}, {"disabledCountryList", {"IN"}}},
         "IN",
         AdSdk::KELM,
         30,
         true,
         "IsSDkEnabled->>EnabledInCountry->>True, Returning True"},
        {"disabled country",
         {{"disabledCountryList", {"IN"}}},
         "IN",
         AdSdk::KELM,
         30,
         false,
         "IsSDkEnabled->>DisabledInCountry->>True, Returning False"},
        {"codes compare exactly",
         {{"disabledCountryList", {"in"}}},
         "IN",
         AdSdk::KELM,
         30,
         true,
         "IsSDkEnabled->>True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json config = BaseConfig();
        // Replaces whole top-level members and does not merge inside them, so a row that changes a
        // list must give all of it. A row with an empty change iterates over nothing and runs on
        // BaseConfig as it is.
        for (const auto& [key, value] : c.change.items()) config[key] = value;
        // An empty code also blanks the country name, so the row really has no country to go by.
        SetCountry(c.code.empty() ? "" : "India", c.code);
        Load(config);
        // Cleared after the load, so the expected line can come only from this row's check and not
        // from an earlier row.
        logs.clear();
        EXPECT_EQ(AdMediationManager::IsSDkEnabled(c.sdk, c.age), c.enabled);
        EXPECT_TRUE(logs.contains(c.line)) << logs.text();
    }
}

TEST_F(AdMediation, ConfigurationIsNormalisedAndLookedUp) {
    Load(BaseConfig());
    auto config = AdMediationConfig::GetInstance();
    ASSERT_TRUE(config);
    // The names come out in upper case and in the order of the document.
    EXPECT_EQ(*config->enabledAdSdk, (std::vector<std::string>{"IRONSOURCE", "KELM"}));
    // BaseConfig sets no safe age, so this is the default.
    EXPECT_EQ(config->safeAgeForChildren, 13);
    // A list missing from the document loads as present but empty, unlike the spacing keys below,
    // whose absence carries a meaning of its own.
    EXPECT_TRUE(config->enabledCountryList && config->enabledCountryList->empty());
    EXPECT_TRUE(config->tierWiseAdMonetizationConfig.has_value());
    EXPECT_FALSE(config->adMonetizationKeys.has_value()) << "no spacing keys: the spacing rules are off";

    // Placement lookup ignores case: the document says "Retry".
    auto retry = config->GetPlacementInfo("RETRY");
    ASSERT_TRUE(retry);
    // The country keys are lowered on load, so "India" and "OTHERS" become "india" and "others".
    // Comparing the dump as text works because ordered_json keeps the insertion order.
    EXPECT_EQ(retry->frequencyPerDay->dump(), R"({"india":3,"others":5})");
    EXPECT_EQ(retry->GetPlacementKeyForSDK("ironsource", "Retry"), "Retry_IS")
        << "alias under the upper-cased name";
    // Without an alias for the SDK, the second argument comes back unchanged.
    EXPECT_EQ(retry->GetPlacementKeyForSDK("FYBER", "Retry"), "Retry");
    // An unlisted placement gives null and no default entry, so callers have to handle the miss.
    EXPECT_FALSE(config->GetPlacementInfo("Boost"));

    json defaults = BaseConfig();
    defaults["defaultSdkOrderForInterstitialAds"] = {"ironsource"};
    Load(defaults);
    // Built after the load because the constructor takes the SDK order from the loaded defaults
    // for its ad type.
    VXAdPlacement interstitial("Main_Menu", AdType::AD_INTERSTITIAL);
    VXAdPlacement video("Boost", AdType::AD_REWARD_VIDEO);
    EXPECT_EQ(*interstitial.sdkOrder, (std::vector<std::string>{"IRONSOURCE"}));
    // This document has no default order for videos, so the order is present but empty and can be
    // iterated without a null check.
    EXPECT_TRUE(video.sdkOrder && video.sdkOrder->empty());
    EXPECT_EQ(interstitial.GetPlacementKeyForSDK("IRONSOURCE", "Main_Menu"), "Main_Menu");

    // The later of two keys that differ only in case wins.
    VXAdPlacement twice;
    twice.frequencyPerDay = json::parse(R"({"India":1,"INDIA":2})");
    twice.ChangeFrequencyDictKeysToLower();
    EXPECT_EQ(twice.frequencyPerDay->dump(), R"({"india":2})");
}

TEST_F(AdMediation, AnUnreadableDocumentDropsTheLoadedConfiguration) {
    SetCountry("India", "IN");
    Load(BaseConfig());
    EXPECT_TRUE(AdMediationManager::IsSDkEnabled(AdSdk::IRONSOURCE, 30));
    AdMediationConfig::Initialize(std::string("this is not JSON"));
    // A failed read clears the previous instance and does not leave it in use, so the SDK that was
    // enabled a moment ago is now refused.
    EXPECT_FALSE(AdMediationConfig::GetInstance());
    EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::IRONSOURCE, 30));
    // A member of the wrong kind is no readable document either.
    Load(BaseConfig());
    // The load just before gives this call something to drop; without it the null below could be
    // left over from the first half.
    AdMediationConfig::Initialize(std::string(R"({"enabledAdSdk": 5})"));
    EXPECT_FALSE(AdMediationConfig::GetInstance());
}

TEST_F(AdMediation, SdkKeysComeFromTheLoadedThenTheShippedCopyElseTheDefault) {
    EXPECT_EQ(AdMediationConfig::GetConfigKeyForSDK("ironsourceAndroidKey", "dflt"), "dflt")
        << "nothing loaded";
    Load(BaseConfig());
    EXPECT_EQ(AdMediationConfig::GetConfigKeyForSDK("ironsourceAndroidKey", ""), "app-key-1");
    // A key missing from the loaded copy sends the lookup on to the shipped file. None has been
    // shipped yet, so it logs that and returns the default.
    EXPECT_EQ(AdMediationConfig::GetConfigKeyForSDK("otherKey", "dflt"), "dflt");
    EXPECT_TRUE(logs.contains(
        "AdMediationConfig GetSDKKey()->>No Ad mediation config file present in build, FileName: "
        "vx_ad_mediation_config.txt"));
    // The file is shipped without loading it, so the value found next can come only from the
    // fallback read. It also shows that the earlier miss is not remembered.
    ShipFile(AdMediationConfig::FILE_NAME, json{{"sdkKeys", {{"otherKey", "shipped"}}}}.dump());
    EXPECT_EQ(AdMediationConfig::GetConfigKeyForSDK("otherKey", "dflt"), "shipped");
    EXPECT_TRUE(logs.contains("AdMediationConfig GetSDKKey()->>Returning Value from default file"));
}

TEST_F(AdMediation, StartStoresTheAgeCountsTheLaunchOnceAndLoadsTheShippedCopy) {
    SetCountry("India", "IN");
    ShipFile(AdMediationConfig::FILE_NAME, BaseConfig().dump());
    // The manager does not exist until the mediation starts, so code that runs earlier must expect
    // null.
    EXPECT_EQ(AdMediationManager::instance(), nullptr);
    VXAdMediationManager::Initialize(16);
    EXPECT_NE(AdMediationManager::instance(), nullptr);
    // The age is read back from the stored preferences, which is where later checks find it.
    EXPECT_FLOAT_EQ(AdMediationManager::GetCurrentAgeFromPref(), 16);
    EXPECT_EQ(AdMonetizationManager::GetUserSessionCount(), 1);
    EXPECT_FALSE(VXPlayerPref::GetString(AdMonetizationManager::KEY_SESSION_START_TIME).empty());
    // Kept to compare with the value after the next launch; the date is to be written once and
    // then left alone.
    const std::string firstLaunch =
        VXPlayerPref::GetString(TierWiseAdMonetizationConfig::KEY_FIRST_LAUNCH_DATE);
    EXPECT_FALSE(firstLaunch.empty());
    // KELM is barred for children, but 16 is not below the default safe age of 13.
    EXPECT_TRUE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, 16));
    EXPECT_TRUE(logs.contains("VXAdMediationManager.InitializeAdSdks()->>Current Age: 16"));

    // A second start in the same launch replaces the manager and reloads without counting again.
    AdMediationManager* first = AdMediationManager::instance();
    VXAdMediationManager::Initialize(12);
    // The old pointer serves only as an address to compare with; it must not be read through after
    // the second start.
    EXPECT_NE(AdMediationManager::instance(), first);
    EXPECT_FLOAT_EQ(AdMediationManager::GetCurrentAgeFromPref(), 12);
    EXPECT_EQ(AdMonetizationManager::GetUserSessionCount(), 1);

    // The next launch counts again and keeps the first-launch date.
    Launch();
    SetCountry("India", "IN");
    VXAdMediationManager::Initialize(16);
    // Preferences outlive Launch, so the count goes from 1 to 2 and does not start over.
    EXPECT_EQ(AdMonetizationManager::GetUserSessionCount(), 2);
    EXPECT_EQ(VXPlayerPref::GetString(TierWiseAdMonetizationConfig::KEY_FIRST_LAUNCH_DATE), firstLaunch);
}

TEST_F(AdMediation, OnlyADownloadOfItsOwnFileReloadsTheConfiguration) {
    SetCountry("India", "IN");
    ShipFile(AdMediationConfig::FILE_NAME, BaseConfig().dump());
    VXAdMediationManager::Initialize(30);
    // KELM has to be allowed at first, or the refusal at the end would prove nothing about the
    // reload.
    ASSERT_TRUE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, 30));

    json disabled = BaseConfig();
    disabled["shouldDisableAdSdksForAllCountries"] = true;
    // Replacing the shipped file changes nothing by itself: the loaded configuration stays in
    // force until a download event names this file.
    ShipFile(AdMediationConfig::FILE_NAME, disabled.dump());
    auto& downloads = VXPlugins::GameBalancing::GameBalancingPlugin::OnFileDownloadComplete();
    downloads.Invoke("GD_Missions.txt");
    EXPECT_TRUE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, 30)) << "another file: no reload";
    downloads.Invoke(AdMediationConfig::FILE_NAME);
    EXPECT_TRUE(
        logs.contains("VXAdMediationManager.OnGameBalancingFileDownloadComplete()->>File Downloaded from "
                      "server, Now Reinitialize again"));
    EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, 30));
    // The reload runs the start again, and that must not add another handler, or later downloads
    // would be processed more than once.
    EXPECT_EQ(downloads.Count(), 1u) << "subscribed once per launch";
}

TEST_F(AdMediation, ShippedConfigurationServesEveryPlacementWithTheAdNetworkOnly) {
    // Reads the game's real data and not JSON built here, so an edit to that file can make this
    // test fail.
    const auto shipped = Util::ReadFile(testsupport::shippedDataFolder() +
                                            "/MorvantaGamesData/game_variable_api_files/cdn_files/" +
                                            AdMediationConfig::FILE_NAME,
                                        "test");
    ASSERT_TRUE(shipped);
    ShipFile(AdMediationConfig::FILE_NAME, *shipped);
    SetCountry("India", "IN");
    VXAdMediationManager::Initialize(30);
    auto config = AdMediationConfig::GetInstance();
    ASSERT_TRUE(config) << "the shipped copy reads";

    EXPECT_EQ(*config->enabledAdSdk, std::vector<std::string>{"IRONSOURCE"});
    EXPECT_TRUE(AdMediationManager::IsSDkEnabled(AdSdk::IRONSOURCE, 30));
    EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::KELM, 30)) << "the partner's prompt stays off";
    EXPECT_FALSE(AdMediationManager::IsSDkEnabled(AdSdk::IRONSOURCE, 12)) << "no ad network for a child";
    // Checks only that a key is there, so the key can change without touching this test.
    EXPECT_FALSE(AdMediationConfig::GetConfigKeyForSDK("ironsourceAndroidKey", "").empty());
    EXPECT_FALSE(config->defaultSdkOrderForVideoRewardAds->empty());
    EXPECT_FALSE(config->defaultSdkOrderForInterstitialAds->empty());

    ASSERT_TRUE(config->adMonetizationKeys);
    // Apart from the 60 seconds after launch, which is fixed, the spacing values are held to a
    // lower bound and can be tuned.
    EXPECT_GE(config->adMonetizationKeys->interstitialDelayOnConsecutiveLaunch, 1);
    EXPECT_EQ(config->adMonetizationKeys->interstitialDelayAfterLaunchInSec, 60);
    EXPECT_GT(config->adMonetizationKeys->interstitialDelayInSec, 0);
    EXPECT_GT(config->adMonetizationKeys->interstitialDelayOnRewardedAdsInSec, 0);

    const char* placements[] = {VXAdSupportManager::RETRY,
                                VXAdSupportManager::COIN_MULTIPLIER,
                                VXAdSupportManager::BOOST,
                                VXAdSupportManager::FREE_COINS,
                                VXAdSupportManager::FREE_SPIN,
                                VXAdSupportManager::DAILY_CHALLENGE_REWARD_DOUBLE,
                                VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE,
                                VXAdSupportManager::FREE_TOKENS_STORE,
                                VXAdSupportManager::SPEED_UP_MYSTERYBOX,
                                VXAdSupportManager::DOUBLE_FREE_SPIN_REWARD,
                                VXAdSupportManager::DOUBLE_FREE_COINS_REWARD,
                                VXAdSupportManager::MAIN_MENU,
                                VXAdSupportManager::STORE,
                                VXAdSupportManager::EXIT,
                                VXAdSupportManager::RESULT_SCREEN};
    // The equal count together with the lookups below means the file has an entry for each listed
    // name and none besides. Adding a placement to the file therefore means adding it to this list
    // too.
    EXPECT_EQ(config->placements->size(), std::size(placements));
    for (const char* name : placements) {
        auto placement = config->GetPlacementInfo(name);
        ASSERT_TRUE(placement) << name;
        EXPECT_EQ(placement->sdkOrder, std::vector<std::string>{"IRONSOURCE"}) << name;
        // "others" is the cap for countries without their own entry, so leaving it out would leave
        // most players without a stated cap. It is asserted first because the next line reads it
        // with at(), which throws on a missing key.
        ASSERT_TRUE(placement->frequencyPerDay && placement->frequencyPerDay->contains("others")) << name;
        EXPECT_GT(placement->frequencyPerDay->at("others").get<int>(), 0) << name;
    }
}
