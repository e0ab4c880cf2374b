/*
 * Boots one runtime and steps it by a fixed frame time until the frame limit or a quit, letting an
 * Autopilot act after each step. Deployment settings are loaded before the runtime exists, and the
 * start-up scenes are registered before the first one is loaded. Scene names and screen headers
 * are compared with the last ones printed, so those lines appear only on a change, while a
 * progress report follows the seconds of game time. Preferences are saved once the loop is over,
 * before the closing totals.
 */
#include "HeadlessGame.h"

#include <filesystem>
#include <string>

#include "Autopilot.h"
#include "core/Data/SaveDataPrefs.h"
#include "core/Deployment/DeploymentSettings.h"
#include "core/Startup/StartupScenes.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIRoot.h"

int PlayHeadless(const Options& options, FILE* out) {
    // Before anything of the service layer starts.
    DeploymentSettings::Load(DeploymentSettings::ResolvePath(options.deploySettings));

    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.dataFolder = options.dataFolder;
    settings.saveFolder = options.saveFolder;
    // Without deployment settings every address of the service layer is on this machine.
    engine::Runtime rt(settings);
    std::fprintf(out, "save folder: %s\n", std::filesystem::absolute(rt.settings().saveFolder).c_str());

    StartupScenes::Register(rt);
    rt.loadScene(StartupScenes::BOOT);

    // parseOptions lets through only rates above 0 and up to 1000, so the division is defined. At
    // the default 60, the default 3600 frames make 60 seconds of game time.
    const double frameSeconds = 1.0 / options.fps;
    int64_t nextReport = 1;
    int64_t frame = 0;
    std::string scene;
    Autopilot autopilot(rt, options.seed, out);
    autopilot.setLegalAnswers(options.age, options.acceptEula);
    std::string shownLegal;
    bool legendShown = false;
    std::string shownScreen;
    // With frames at 0 the limit never applies and only a quit ends the loop.
    while (options.frames == 0 || frame < options.frames) {
        rt.step(frameSeconds);
        ++frame;
        // Multiplied out from the frame count instead of summed, so rounding errors do not pile up
        // over a long run.
        const double seconds = static_cast<double>(frame) * frameSeconds;
        if (rt.activeScene().name() != scene) {
            scene = rt.activeScene().name();
            std::fprintf(out, "t=%6.2fs scene loaded: %s\n", seconds, scene.c_str());
        }
        if (options.screens && scene == "LegalPermissions")
            // The age and licence screens are objects of their own, not under an interface root.
            for (engine::GameObject* screen : rt.activeScene().rootObjects())
                if (screen->activeSelf() && screen->name() != shownLegal) {
                    shownLegal = screen->name();
                    std::fprintf(out, "t=%6.2fs screen changed\n%s", seconds,
                                 engine::ui::dumpTree(*screen).c_str());
                }
        // Runs after the step, so it acts on this frame's world, and before the screen check, so a
        // change its press makes at once is printed under the same time.
        autopilot.afterFrame(seconds);
        if (options.screens)
            if (const engine::ui::UIRoot* ui = engine::ui::UIRoot::find(); ui && !ui->states().empty()) {
                // The screen: the dump's header (the state, the former state, the popup slot) and
                // the panels up; their numbers change every frame of a run and are left out.
                std::string header;
                for (const auto& [key, value] : ui->states()) header += key + "=" + value + " ";
                for (const engine::Transform* panel : ui->gameObject().transform().children())
                    if (panel->gameObject().activeSelf()) header += panel->gameObject().name() + " ";
                if (header != shownScreen) {
                    shownScreen = header;
                    std::fprintf(out, "t=%6.2fs screen changed\n%s", seconds, ui->dump().c_str());
                }
            }
        // The small allowance keeps a report from slipping a frame when the product, such as 60
        // times 1/60, rounds to just under the whole second.
        if (seconds + 1e-9 >= static_cast<double>(nextReport)) {
            // The plain status line stands in when the autopilot has nothing of its own to report;
            // the lanes are drawn only when it has.
            if (!autopilot.report(seconds))
                std::fprintf(out, "t=%3llds frame=%lld scene=%s objects=%zu\n",
                             static_cast<long long>(nextReport), static_cast<long long>(frame), scene.c_str(),
                             rt.objectCount());
            else if (options.view) {
                if (!legendShown) std::fprintf(out, "lanes ahead: %s\n", autopilot::Legend().c_str());
                legendShown = true;
                std::fputs(autopilot.view().c_str(), out);
            }
            // Makes each second's output visible at once when it goes to a file or pipe.
            std::fflush(out);
            ++nextReport;
        }
        // A request alone does not stop the loop; quitting() must agree. Asked last, so the final
        // frame is counted and its lines are printed.
        if (rt.quitRequested() && rt.quitting()) break;
    }
    rt.prefs().save();
    autopilot.printTotals();
    std::fprintf(out, "saved balances: coins=%d tokens=%d\n", SaveDataPrefs::GetIntText("Coins", 0),
                 SaveDataPrefs::GetIntText("reviveCount", 5));
    std::fprintf(out, "summary: frames=%lld game-time=%.1fs scene=%s objects=%zu\n",
                 static_cast<long long>(frame), engine::Time::timeAsDouble(), scene.c_str(),
                 rt.objectCount());
    std::fflush(out);
    return 0;
}
