#include "core/Utils/SyncManager.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

namespace fs = std::filesystem;
using VXPlugins::GameBalancing::GameBalancingPlugin;

std::optional<std::string> SyncManager::FileData(const std::string& fileName) {
    return PluginsManager::GetFileData(fileName);
}

// The shipped copy alone, not encrypted.
std::optional<std::string> SyncManager::DefaultFileData(const std::string& fileName) {
    return GameBalancingPlugin::GetDefaultFileData(fileName, false);
}

std::optional<std::string> SyncManager::ReadLocalFile(const std::string& path) {
    const std::string full = (fs::path(engine::Application::dataPath()) / path).string();
    auto text = engine::readFile(full);
    if (!text) Report("ReadDataFromLocalFile->>cannot read " + full);
    return text;
}

void SyncManager::WriteLocalFile(const std::string& json, const std::string& path) {
    const fs::path full = fs::path(engine::Application::dataPath()) / path;
    std::error_code ec;
    // The new copy replaces the old one in a single rename; the old one is never deleted first, so a
    // save that fails or is cut short leaves the previous file whole.
    if (fs::exists(full, ec)) {
        engine::Log::info(full.string() + " already exists.");
        RefreshEditorProjectWindow();
    }
    fs::create_directories(full.parent_path(), ec);
    if (!engine::writeFileAtomically(full.string(), json + "\n"))
        Report("SaveData->>cannot write " + full.string());
}

void SyncManager::LogText(const std::optional<std::string>& text) {
    engine::Log::error(text.value_or(""));
}

void SyncManager::Report(const std::string& message) {
    engine::Log::error("SyncManager->>" + message);
}
