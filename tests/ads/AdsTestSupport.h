#pragma once
// A launch for the ads, consent and age-gate tests: its own save and data folders (so a test can ship
// its own copy of a configuration file), the service layer's process-wide state reset, debug logging
// on and every log line captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "services/Country/VXCountryUtil.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

namespace adstest {

namespace fs = std::filesystem;

inline void ResetServiceLayer() {
    VXPlayerPref::ReleaseInstance();
    VXHostManager::ResetDataFolder();
    ProjectManager::ResetForNewLaunch();
    DeviceInfoAndroid::ResetForNewLaunch();
    VXAndroidNativeManager::ResetForNewLaunch();
    AndroidPermissionUtil::ResetForNewLaunch();
}

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("runner-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(root / "save");
        fs::create_directories(root / "data");
        Launch();
    }
    ~AdsTest() override {
        EndLaunch();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A new launch on the same storage.
    void Launch() {
        EndLaunch();
        engine::RuntimeSettings settings;
        settings.saveFolder = (root / "save").string();
        settings.dataFolder = (root / "data").string();
        rt = std::make_unique<engine::Runtime>(settings);
        ResetServiceLayer();
        Debug::IsEditor(true);
        Debug::DebugLogEnabled(true);
        Debug::IsEditor(false);
        VXAndroidNativeManager::Initilize();
        VXPlayerPref::CreateInstance();
        VXMainThreadHelper::CreateInstance();
    }
    void EndLaunch() {
        if (!rt) return;
        engine::Prefs::save();
        rt.reset();
        ResetServiceLayer();
    }

    // The copy of a configuration file shipped in this test's build.
    void ShipFile(const std::string& name, const std::string& text) {
        const fs::path path =
            root / "data" / "MorvantaGamesData" / "game_variable_api_files" / "cdn_files" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // The remote game variables as if the remote configuration had answered.
    void SetGameVariables(const std::map<std::string, nlohmann::ordered_json>& variables) {
        auto schema = std::make_shared<VXPlugins::GameVariables::JsonSchema>();
        schema->gameVariables = variables;
        VXPlugins::GameVariables::GameVariableAPI::state().jsonSchema = schema;
    }
    void SetCountry(const std::string& name, const std::string& code) {
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, name);
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, code);
    }
    void Offline() {
        engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    }
    void Step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) rt->step(seconds);
    }
    platform::Services& services() { return platform::Services::current(); }

    fs::path root;
    std::unique_ptr<engine::Runtime> rt;
    engine::LogCapture logs;
};

} // namespace adstest
