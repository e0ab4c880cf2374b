// The scripted player at the end of a run that finished the day's word: the run ends on the daily
// reward panel, which pays the day, and its Continue leads on to the result and the next run.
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
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "progression/SpinWheelTimer.h"
#include "support/TestHttpServer.h"

namespace {

TEST(ScriptedDailyReward, ContinuesFromTheDailyRewardToTheNextRun) {
    const std::filesystem::path save =
        std::filesystem::path(testing::TempDir()) / "scripted_daily_reward_save";
    std::filesystem::remove_all(save);
    // Nothing answers the timer: the day's word stays the saved one.
    testsupport::RefusingPort refusing;
    const DailyChallengeTimerSettings builtIn = DailyChallengeTimerSettings::Get();
    DailyChallengeTimerSettings timer = builtIn;
    timer.baseUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
    DailyChallengeTimerSettings::Set(timer);
    engine::RuntimeSettings settings;
    settings.seed = 2;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.saveFolder = save.string();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    bool finished = false, paid = false, playedOn = false;
    int boxes = -1;
    {
        engine::Runtime rt(settings);
        AgeGate::AgeGateManager::Age(20);
        engine::Prefs::setInt("EULA_ACCEPTED", 1);
        engine::Prefs::setInt("FirstTimeGacha", 1);
        // The free spin was taken just now, so the menu leads straight to the run.
        engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME,
                                 std::to_string(platform::Services::current().clock().nowTicks()));
        StartupScenes::Register(rt);
        rt.loadScene(StartupScenes::BOOT);
        Autopilot autopilot(rt, 2, out);
        for (int frame = 1; frame <= 60 * 200 && !playedOn; ++frame) {
            rt.step(1.0 / 60);
            autopilot.afterFrame(frame / 60.0);
            GameManager* game = GameManager::instance.get();
            DataManager* data = DataManager::instance.get();
            if (!game || !data) continue;
            if (!finished && game->gameActive && frame > 60 * 30) {
                // The word finished in this run, while online.
                engine::Application::setInternetReachability(
                    engine::NetworkReachability::ReachableViaLocalArea);
                data->SetActiveDailyChallengeWord_En("JOY");
                data->SetActiveDailyChallengePickedUpWord("JOY");
                engine::Prefs::setInt("DailyChallenge_Claimed", 0);
                engine::Prefs::setInt("TodayDayCount", 0);
                boxes = data->GetNumOfMysteryBoxCollected();
                finished = true;
            }
            if (finished && !game->gameActive && engine::Prefs::getInt("DailyChallenge_Claimed", 0) == 1)
                paid = true;
            if (paid && game->gameActive) playedOn = true;
        }
    }
    std::fclose(out);
    const std::string report(buffer, size);
    std::free(buffer);
    std::filesystem::remove_all(save);
    DailyChallengeTimerSettings::Set(builtIn);

    EXPECT_TRUE(finished) << "no run was under way";
    EXPECT_TRUE(playedOn) << report;
    const size_t pressed = report.find("presses the daily reward's Continue: pressed");
    ASSERT_NE(pressed, std::string::npos) << report;
    EXPECT_NE(report.find("run 2 starts", pressed), std::string::npos) << report;
    EXPECT_GE(boxes, 0);
    EXPECT_NE(report.find("taps the box screen", pressed), std::string::npos)
        << "the first day's box is opened on the way: " << report;
}

} // namespace
