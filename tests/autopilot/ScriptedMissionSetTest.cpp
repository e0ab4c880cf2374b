// The scripted player at the end of a run that finished a mission set: the run ends on the
// mission-set screen, it leads on to the level-up, collects it and plays on. The set is finished here
// by completing its missions directly during the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Autopilot.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Startup/StartupScenes.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "progression/MissionManager.h"
#include "ui/GUIManager.h"

namespace {

TEST(ScriptedMissionSet, LeadsOnFromTheMissionSetScreenAndCollectsTheLevelUp) {
    const std::filesystem::path save =
        std::filesystem::path(testing::TempDir()) / "scripted_mission_set_save";
    std::filesystem::remove_all(save);
    engine::RuntimeSettings settings;
    settings.seed = 2;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.saveFolder = save.string();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    engine::LogCapture logs;
    int levelAfter = -1;
    size_t setsAfter = 0;
    int setCountAfter = 0;
    {
        engine::Runtime rt(settings);
        AgeGate::AgeGateManager::Age(20);
        engine::Prefs::setInt("EULA_ACCEPTED", 1);
        StartupScenes::Register(rt);
        rt.loadScene(StartupScenes::BOOT);
        Autopilot autopilot(rt, 2, out);
        bool finished = false;
        bool playedOn = false;
        for (int frame = 1; frame <= 60 * 200 && !playedOn; ++frame) {
            rt.step(1.0 / 60);
            autopilot.afterFrame(frame / 60.0);
            GameManager* game = GameManager::instance.get();
            MissionManager* missions = MissionManager::instance.get();
            if (!game || !missions) continue;
            if (!finished && game->gameActive && frame > 60 * 30) {
                for (size_t i = 0; i < 3; ++i) missions->MissionComplete(*(*missions->activeMissions)[i]);
                finished = true;
            }
            if (finished && game->gameActive && DataManager::instance->GetProgressionLevel() == 1)
                playedOn = !missions->IsLevelUp();
        }
        EXPECT_TRUE(finished) << "no run was under way";
        EXPECT_TRUE(playedOn) << "the next run did not start after the level-up";
        levelAfter = DataManager::instance->GetProgressionLevel();
        setsAfter = MissionManager::instance->MissionProgressionList.size();
        setCountAfter = DataManager::instance->GetMissionSetCount();
    }
    std::fclose(out);
    const std::string report(buffer, size);
    std::free(buffer);
    std::filesystem::remove_all(save);

    const size_t next = report.find("presses the mission panel's Next: pressed");
    const size_t collect = report.find("presses Collect: pressed");
    ASSERT_NE(next, std::string::npos) << report;
    ASSERT_NE(collect, std::string::npos) << report;
    EXPECT_LT(next, collect);
    EXPECT_NE(report.find("run 2 starts", collect), std::string::npos) << "Restart from the result screen";
    EXPECT_EQ(levelAfter, 1);
    EXPECT_EQ(setsAfter, 1u);
    EXPECT_EQ(setCountAfter, 2);
    EXPECT_TRUE(logs.contains("set 1 finished; set 2 is active"));
    EXPECT_TRUE(logs.contains("Missions: level-up collected: level 2"));
}

} // namespace
