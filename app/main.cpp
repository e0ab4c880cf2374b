// The headless game: boots through the scenes at a fixed frame time and reports as it goes.
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

// Stands in the boot scene until the start-up chain takes over.
struct BootReport : engine::Component {
    void start() override { engine::Log::info("Boot scene started"); }
};

void registerScenes(engine::Runtime& rt) {
    rt.registerScene("Boot", [](engine::Scene&) { engine::GameObject::create("Boot").addComponent<BootReport>(); });
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }

    engine::RuntimeSettings settings;
    settings.seed = options->seed;
    settings.dataFolder = options->dataFolder;
    settings.saveFolder = options->saveFolder;
    engine::Runtime rt(settings);
    registerScenes(rt);
    rt.loadScene("Boot");

    const double frameSeconds = 1.0 / options->fps;
    int64_t nextReport = 1;
    int64_t frame = 0;
    while (options->frames == 0 || frame < options->frames) {
        rt.step(frameSeconds);
        ++frame;
        if (static_cast<double>(frame) * frameSeconds + 1e-9 >= static_cast<double>(nextReport)) {
            std::printf("t=%3llds frame=%lld scene=%s objects=%zu\n", static_cast<long long>(nextReport),
                        static_cast<long long>(frame), rt.activeScene().name().c_str(), rt.objectCount());
            std::fflush(stdout);
            ++nextReport;
        }
        if (rt.quitRequested() && rt.quitting()) break;
    }
    rt.prefs().save();
    std::printf("summary: frames=%lld game-time=%.1fs scene=%s objects=%zu\n", static_cast<long long>(frame),
                engine::Time::timeAsDouble(), rt.activeScene().name().c_str(), rt.objectCount());
    return 0;
}
