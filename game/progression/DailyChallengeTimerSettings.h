#pragma once
// Where the daily challenge asks for its day: the timer service's base address and this game's timer
// id. The shipped values are a loopback address that answers nothing and a test id; a deployment
// gives the real pair at launch.
#include <string>

struct DailyChallengeTimerSettings {
    // Ends in '/'; the request's path is appended to it.
    std::string baseUrl = "https://127.0.0.1/";
    // 40 lower-case hexadecimal characters.
    std::string gameId = "5f2c8e1a9b7d4c3e6a0f1b2d8c9e7a4b3f6d1c0e";
    // The launch waits on this answer before the day's letters exist, so a silent server must not
    // hold the run flow to the wall clock for long.
    int timeoutSeconds = 10;

    static bool IsGameId(const std::string& text);

    static DailyChallengeTimerSettings Get();
    // Set at launch, before the main scene starts (tests set their own server).
    static void Set(DailyChallengeTimerSettings settings);
};
