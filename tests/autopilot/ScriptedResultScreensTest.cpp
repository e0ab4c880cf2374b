// The scripted player on the result screen: it restarts from two result screens and leaves the
// third by Home, so the next run starts from the menu's Play. The runs are ended directly, a few
// seconds in, to reach three result screens quickly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Autopilot.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "core/GameManager.h"
#include "core/GameOverType.h"
#include "core/Startup/StartupScenes.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {

TEST(ScriptedResultScreens, EveryThirdResultScreenIsLeftByHomeAndTheMenusPlayStartsTheNextRun) {
    const std::filesystem::path save =
        std::filesystem::path(testing::TempDir()) / "scripted_result_screens_save";
    std::filesystem::remove_all(save);
    engine::RuntimeSettings settings;
    settings.seed = 2;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.saveFolder = save.string();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    bool menuRun = false;
    {
        engine::Runtime rt(settings);
        AgeGate::AgeGateManager::Age(20);
        engine::Prefs::setInt("EULA_ACCEPTED", 1);
        engine::Prefs::setInt("FirstTimeGacha", 1);
        engine::Prefs::setInt("tutorial", 0);
        StartupScenes::Register(rt);
        rt.loadScene(StartupScenes::BOOT);
        Autopilot autopilot(rt, 2, out);
        int runFrames = 0;
        for (int frame = 1; frame <= 60 * 300 && !menuRun; ++frame) {
            rt.step(1.0 / 60);
            autopilot.afterFrame(frame / 60.0);
            if (frame % 60 == 0) {
                std::fflush(out);
                menuRun = std::string(buffer, size).find("run 4 starts") != std::string::npos;
            }
            GameManager* game = GameManager::instance.get();
            if (!game || !game->gameActive) {
                runFrames = 0;
                continue;
            }
            // The crash a player would make, with its revive offer.
            if (++runFrames == 60 * 4) game->gameOver(GameOverType::Wall, false, {}, true);
        }
    }
    std::fclose(out);
    const std::string report(buffer, size);
    std::free(buffer);
    std::filesystem::remove_all(save);

    ASSERT_TRUE(menuRun) << report;
    const size_t third = report.find("run 3 over");
    const size_t home = report.find("leaves the result screen by Home: pressed");
    ASSERT_NE(third, std::string::npos) << report;
    ASSERT_NE(home, std::string::npos) << report;
    EXPECT_LT(third, home);
    EXPECT_EQ(report.find("leaves the result screen by Home"), home) << "once in three";
    EXPECT_NE(report.find("run 2 starts\n"), std::string::npos) << "Restart from the first result screen";
    EXPECT_NE(report.find("run 4 starts through the cut-scene", home), std::string::npos) << report;
    EXPECT_EQ(report.find("run 4 starts"), report.find("run 4 starts through the cut-scene"));
}

} // namespace
