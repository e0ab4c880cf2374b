#pragma once
// Launches of the main scene over one save folder that outlives each Runtime, so a test can restart
// the game, or kill it: a killed game leaves on disk only what was committed before the kill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/Data/DataManager.h"
#include "core/Startup/MainScene.h"
#include "progression/MissionManager.h"
#include "core/Startup/StartupScenes.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "support/ShippedData.h"

namespace savedatatest {

namespace fs = std::filesystem;

class SaveDataTest : public ::testing::Test {
protected:
    SaveDataTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("runner-savedata-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                  std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    ~SaveDataTest() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A launch into the main scene (or into `scene`, registered by `extra`) over the shipped data or
    // dataFolder, stepped until the main scene's managers have started.
    static constexpr const char* QuietMissionsScene = "MainWithoutMissionTests";
    void Launch(const std::string& scene = StartupScenes::MAIN,
                const std::function<void(engine::Runtime&)>& extra = nullptr, std::string dataFolder = "") {
        rt.reset();
        engine::RuntimeSettings settings;
        settings.saveFolder = folder.string();
        settings.dataFolder = dataFolder.empty() ? testsupport::shippedDataFolder() : std::move(dataFolder);
        settings.sceneLoadSeconds = 0;
        rt = std::make_unique<engine::Runtime>(settings);
        StartupScenes::Register(*rt);
        if (extra) extra(*rt);
        // These tests set the store's counters by hand: missions tested on them would complete,
        // zero them and save.
        rt->registerScene(QuietMissionsScene, [](engine::Scene&) {
            MainScene::Build();
            if (engine::GameObject* o = engine::GameObject::find("MissionManager"))
                if (auto* missions = o->getComponent<MissionManager>()) missions->maxLevel = 0;
        });
        rt->loadScene(scene == StartupScenes::MAIN ? QuietMissionsScene : scene);
        Step(3);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->step(0.1);
    }
    // The process dies now: its teardown (which commits) never happens.
    void Kill() {
        const std::string path = (folder / engine::PrefsStore::FileName).string();
        const std::optional<std::string> onDisk = engine::readFile(path);
        rt.reset();
        std::error_code ec;
        if (onDisk)
            engine::writeFileAtomically(path, *onDisk);
        else
            fs::remove(path, ec);
    }
    // The store as it stands on disk.
    engine::PrefsStore OnDisk() const {
        engine::PrefsStore store(folder.string());
        store.load();
        return store;
    }
    DataManager& dm() {
        DataManager* store = DataManager::instance.get();
        if (!store) ADD_FAILURE() << "no DataManager in the scene";
        return *store;
    }

    fs::path folder;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace savedatatest
