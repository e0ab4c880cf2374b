#pragma once
// Command line of the headless game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    int64_t frames = 3600; // 0: until the game quits
    double fps = 60;
    uint64_t seed = 1;
    std::string dataFolder;
    std::string saveFolder = "save";
    // Stand in for the player's answers on the legal screens: an age picked, the licence accepted.
    std::optional<int> age;
    bool acceptEula = false;
    // The deployment settings file (keys, ids and addresses of the maker's services); without it the
    // environment's RUNNER_DEPLOY_SETTINGS, else the built-in test values.
    std::optional<std::string> deploySettings;
    // Print the screen dump whenever the screen state (or the popup slot) changes.
    bool screens = false;
    // Draw the lanes ahead once a second during a run.
    bool view = false;
    bool help = false;
};

// Returns nullopt (with a message in error) on a bad command line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
