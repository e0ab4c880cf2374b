#pragma once
// The build's streaming assets: the read-only files shipped with the build (the data folder). On
// Android the folder lies inside the app package and is reached by address, as a file URL here.
#include <filesystem>
#include <string>

#include "engine/Application.h"

namespace StreamingAssets {

inline std::string Path() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(engine::Application::dataPath(), ec);
    if (ec) folder = engine::Application::dataPath();
    const std::string text = folder.generic_string();
    if (engine::Application::platform() == engine::RuntimePlatform::Android) return "file://" + text;
    return text;
}

} // namespace StreamingAssets
