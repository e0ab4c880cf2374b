// The scripted player at the end of a run that finished a mission set: the run ends on the
// mission-set screen, it leads on (through a badge screen or the rate-us offer when they come up) to
// the level-up, collects it and plays on. The set is finished here by completing its missions
// directly during the run.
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
#include "platform/Services.h"
#include "progression/MissionManager.h"
#include "progression/SpinWheelTimer.h"
#include "ui/GUIManager.h"

namespace {

// Results copied out of the managers while the runtime still exists, so the tests can check them
// after it is gone.
struct Played {
    std::string report;
    bool finished = false;
    bool playedOn = false;
    int levelAfter = -1;
    size_t setsAfter = 0;
    int setCountAfter = 0;
    bool bronzeAfter = false;
    bool rateFlagAfter = false;
};

// Plays until the run after the level-up; the set is finished at the given progression level.
Played playThroughASet(int level) {
    // The level is part of the folder's name, so sessions at different levels never share a save.
    const std::filesystem::path save =
        std::filesystem::path(testing::TempDir()) / ("scripted_mission_set_save_" + std::to_string(level));
    std::filesystem::remove_all(save);
    engine::RuntimeSettings settings;
    settings.seed = 9;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.saveFolder = save.string();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    Played played;
    {
        // The inner block ends the autopilot and then the runtime before the stream is closed, as
        // the autopilot holds that stream for its report.
        engine::Runtime rt(settings);
        // The age and licence are answered before the boot scene is loaded, so start-up does not
        // stop to ask for them.
        AgeGate::AgeGateManager::Age(20);
        engine::Prefs::setInt("EULA_ACCEPTED", 1);
        // The free box was taken: its wait keeps the menu on the way to the run.
        engine::Prefs::setInt("FirstTimeGacha", 1);
        // So was the free spin, just now.
        engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME,
                                 std::to_string(platform::Services::current().clock().nowTicks()));
        // The scenes have to be registered before BOOT can be loaded by name.
        StartupScenes::Register(rt);
        rt.loadScene(StartupScenes::BOOT);
        Autopilot autopilot(rt, settings.seed, out);
        // At most 12000 frames, 200 seconds of game time; a session that gets stuck ends here with
        // playedOn still false.
        for (int frame = 1; frame <= 60 * 200 && !played.playedOn; ++frame) {
            // The game moves first and the scripted player then reacts to the finished frame,
            // given the time in seconds: frame 90 is 1.5.
            rt.step(1.0 / 60);
            autopilot.afterFrame(frame / 60.0);
            // Looked up anew every frame, because the managers come with the scenes and are null
            // until then; such frames are skipped.
            GameManager* game = GameManager::instance.get();
            MissionManager* missions = MissionManager::instance.get();
            if (!game || !missions) continue;
            // Waits for a run that is active after frame 1800, 30 seconds in, and fires once
            // because finished is set below.
            if (!played.finished && game->gameActive && frame > 60 * 30) {
                // The level is set just before the missions complete, so the level-up that follows
                // starts from the wanted number.
                DataManager::instance->SetProgressionLevel(level);
                for (size_t i = 0; i < 3; ++i) missions->MissionComplete(*(*missions->activeMissions)[i]);
                played.finished = true;
            }
            // An active run is not enough: the level must have risen by exactly one and no
            // level-up may be pending. This is tested again each frame until it holds, which ends
            // the loop.
            if (played.finished && game->gameActive &&
                DataManager::instance->GetProgressionLevel() == level + 1)
                played.playedOn = !missions->IsLevelUp();
        }
        // Must stay inside the block, since these managers belong to the runtime that ends with
        // it.
        played.levelAfter = DataManager::instance->GetProgressionLevel();
        played.setsAfter = MissionManager::instance->MissionProgressionList.size();
        played.setCountAfter = DataManager::instance->GetMissionSetCount();
        played.bronzeAfter = DataManager::instance->GetBronzebadge();
        played.rateFlagAfter = DataManager::instance->GetRatePanelStatus();
    }
    // Closing the stream completes buffer and size, so the report is copied after it and the
    // buffer freed last.
    std::fclose(out);
    played.report.assign(buffer, size);
    std::free(buffer);
    std::filesystem::remove_all(save);
    return played;
}

TEST(ScriptedMissionSet, LeadsOnFromTheMissionSetScreenAndCollectsTheLevelUp) {
    // Made before the session so that it is there to catch the lines checked at the end.
    engine::LogCapture logs;
    const Played played = playThroughASet(0);
    EXPECT_TRUE(played.finished) << "no run was under way";
    EXPECT_TRUE(played.playedOn) << "the next run did not start after the level-up";
    const std::string& report = played.report;
    const size_t next = report.find("presses the mission panel's Next: pressed");
    const size_t collect = report.find("presses Collect: pressed");
    ASSERT_NE(next, std::string::npos) << report;
    ASSERT_NE(collect, std::string::npos) << report;
    EXPECT_LT(next, collect);
    // The search starts at the Collect press, so a second run reported earlier would not count.
    EXPECT_NE(report.find("run 2 starts", collect), std::string::npos) << "Restart from the result screen";
    // The stored level counts from 0 and the logged one from 1: 0 becomes 1 here, and the log line
    // below says level 2.
    EXPECT_EQ(played.levelAfter, 1);
    EXPECT_EQ(played.setsAfter, 1u);
    EXPECT_EQ(played.setCountAfter, 2);
    EXPECT_TRUE(logs.contains("set 1 finished; set 2 is active"));
    EXPECT_TRUE(logs.contains("Missions: level-up collected: level 2"));
}

// The stored level is one below the displayed one: 24 stands for level 25 and 2 for level 3. Each
// row names the extra screen's button that must be pressed on the way.
TEST(ScriptedMissionSet, AnswersTheBadgeScreenAndTheRateUsOfferByTheirButtons) {
    const struct {
        const char* name;
        int level;
        const char* answer;
        bool bronze;
    } cases[] = {
        {"displayed level 25 earns the bronze badge", 24, "presses the badge screen's Next: pressed", true},
        {"displayed level 3 offers the rating", 2, "presses the rate-us popup's Later: pressed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture logs;
        const Played played = playThroughASet(c.level);
        EXPECT_TRUE(played.playedOn) << played.report;
        const std::string& report = played.report;
        const size_t next = report.find("presses the mission panel's Next: pressed");
        const size_t answer = report.find(c.answer);
        const size_t collect = report.find("presses Collect: pressed");
        ASSERT_NE(answer, std::string::npos) << report;
        // The extra screen has to come between the mission panel and the level-up. A missing Next
        // would be npos, the largest value, and fail here.
        EXPECT_LT(next, answer);
        EXPECT_LT(answer, collect);
        EXPECT_EQ(played.levelAfter, c.level + 1);
        // The badge is expected from the first row alone; at level 2 it must stay unearned.
        EXPECT_EQ(played.bronzeAfter, c.bronze);
        EXPECT_FALSE(played.rateFlagAfter) << "Later only closes the offer";
    }
}

} // namespace
