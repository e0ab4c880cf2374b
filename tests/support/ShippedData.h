#pragma once
// The data shipped with the game, found by the source folder CMake built the tests from, never by where
// a test program happens to be built or run.
#include <string>

#include "engine/Runtime.h"

namespace testsupport {

inline std::string shippedDataFolder() {
    return std::string(RUNNER_SOURCE_DIR) + "/data";
}

// A launch's settings over the shipped data, unless they name a data folder of their own.
inline engine::RuntimeSettings shippedSettings(engine::RuntimeSettings settings = {}) {
    if (settings.dataFolder.empty()) settings.dataFolder = shippedDataFolder();
    return settings;
}

} // namespace testsupport
