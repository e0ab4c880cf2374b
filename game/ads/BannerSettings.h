#pragma once
// The banner SDK's application id and the ad unit of each banner placement: settings of the maker's ad
// account. The build ships test values; a deployment sets its own at launch.
#include <array>
#include <string>
#include <utility>

struct BannerSettings {
    std::string applicationId = "test-banner-application-id";
    // Banner placement name -> ad unit id, in the order placements are matched.
    std::array<std::pair<std::string, std::string>, 6> bannerUnitIds{{
        {"Banner_Ingame", "test-banner-unit-ingame"},
        {"Banner_Leaderboard", "test-banner-unit-leaderboard"},
        {"Banner_Missions", "test-banner-unit-missions"},
        {"Banner_PopUps", "test-banner-unit-popups"},
        {"Banner_RaceLeave", "test-banner-unit-raceleave"},
        {"Banner_Result", "test-banner-unit-result"},
    }};

    static BannerSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(BannerSettings settings);
};
