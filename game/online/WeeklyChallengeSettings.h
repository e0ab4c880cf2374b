#pragma once
// The weekly-challenge service's base address; the request's path is appended to it. A deployment
// sets it; the build's own is a loopback address.
#include <string>

struct WeeklyChallengeSettings {
    std::string baseUrl = "http://127.0.0.1/weekly";

    static WeeklyChallengeSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(WeeklyChallengeSettings settings);
};
