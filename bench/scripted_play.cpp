// The headless game as the runner plays it: the start-up scenes into the shipped main scene, the
// scripted player answering every screen, runs one after another at 60 frames a second. Reports per
// frame the game step and the whole loop (step and scripted player), heap allocations in each, and
// the step against a bare loop that does only the step's essential work on plain arrays: move the
// same transforms and test the same trigger pairs. At each run's end it prints the copies of every
// pool (in use / made), so that growth over many runs shows.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "ads/AgeGate/AgeGateManager.h"
#include "core/Deployment/DeploymentSettings.h"
#include "core/GameManager.h"
#include "core/Startup/StartupScenes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/InfiniteObject.h"

namespace {

constexpr double Frame = 1.0 / 60;
using Clock = std::chrono::steady_clock;

// What the step works on in one frame, copied out of the world: the live objects' positions and the
// live colliders' boxes, the triggers marked.
struct Snapshot {
    std::vector<engine::Vector3> positions;
    struct Box {
        engine::Vector3 min, max;
        bool trigger;
    };
    std::vector<Box> boxes;

    void take(engine::Runtime& rt) {
        positions.clear();
        boxes.clear();
        for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
            for (const auto& object : scene->objects()) {
                if (!object->activeInHierarchy()) continue;
                positions.push_back(object->transform().localPosition());
                for (const auto& component : object->components())
                    if (const auto* c = dynamic_cast<const engine::Collider*>(component.get());
                        c && c->isLive()) {
                        const engine::Bounds b = c->bounds();
                        boxes.push_back({b.min(), b.max(), c->isTrigger()});
                    }
            }
    }
};

// The bare frame: every live transform moved, every box moved with the track, then the boxes swept
// along the track for overlapping pairs with a trigger among them.
size_t bareFrame(Snapshot& s, std::vector<Snapshot::Box>& sorted) {
    const engine::Vector3 step{0, 0, -0.2f};
    for (engine::Vector3& p : s.positions) p = p + step;
    sorted = s.boxes;
    for (Snapshot::Box& b : sorted) {
        b.min = b.min + step;
        b.max = b.max + step;
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.min.z < b.min.z; });
    size_t pairs = 0;
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size() && sorted[j].min.z <= sorted[i].max.z; ++j) {
            const auto& p = sorted[i];
            const auto& q = sorted[j];
            if (!p.trigger && !q.trigger) continue;
            if (p.min.x > q.max.x || q.min.x > p.max.x || p.min.y > q.max.y || q.min.y > p.max.y) continue;
            ++pairs;
        }
    return pairs;
}

void printPools(int run) {
    const InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    if (!manager) return;
    std::string line;
    int inUse = 0, made = 0;
    for (size_t i = 0; i < manager->objectsPool.size(); ++i) {
        const auto& pool = manager->objectsPool[i];
        if (pool.empty()) continue;
        int active = 0;
        for (const auto& copy : pool)
            if (copy && copy->isActive()) ++active;
        const InfiniteObject* source = manager->objectIndexToObject(static_cast<int>(i));
        line += " " + (source ? source->gameObject().name() : std::to_string(i)) + "=" +
                std::to_string(active) + "/" + std::to_string(pool.size());
        inUse += active;
        made += static_cast<int>(pool.size());
    }
    std::fprintf(stderr, "run %d over: pool copies in use/made %d/%d:%s\n", run, inUse, made, line.c_str());
}

void BM_ScriptedPlay(benchmark::State& state) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path save = std::filesystem::temp_directory_path() / "bench_scripted_play";
    std::filesystem::remove_all(save);
    DeploymentSettings::Load(DeploymentSettings::ResolvePath(std::nullopt));
    engine::RuntimeSettings settings;
    settings.seed = 1;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.saveFolder = save.string();
    engine::Runtime rt(settings);
    AgeGate::AgeGateManager::Age(20);
    engine::Prefs::setInt("EULA_ACCEPTED", 1);
    engine::Prefs::save();
    StartupScenes::Register(rt);
    rt.loadScene(StartupScenes::BOOT);
    // The scripted player's lines would bury the report.
    FILE* quiet = std::fopen("/dev/null", "w");
    Autopilot autopilot(rt, settings.seed, quiet);

    // Through the start-up chain to the first run.
    int64_t frame = 0;
    for (; frame < 60 * 120; ++frame) {
        rt.step(Frame);
        autopilot.afterFrame(static_cast<double>(frame + 1) * Frame);
        if (GameManager::instance && GameManager::instance->gameActive) break;
    }

    const int64_t frames = state.range(0) * 60 * 60;
    Snapshot snapshot;
    std::vector<Snapshot::Box> sorted;
    double stepSeconds = 0, loopSeconds = 0, bareSeconds = 0;
    long stepAllocations = 0, loopAllocations = 0;
    size_t pairs = 0;
    int runsEnded = 0;
    bool over = false;
    for (auto _ : state) {
        for (int64_t i = 0; i < frames; ++i, ++frame) {
            const long before = bench::allocations.load(std::memory_order_relaxed);
            const Clock::time_point start = Clock::now();
            rt.step(Frame);
            const Clock::time_point stepped = Clock::now();
            const long afterStep = bench::allocations.load(std::memory_order_relaxed);
            autopilot.afterFrame(static_cast<double>(frame + 1) * Frame);
            const Clock::time_point done = Clock::now();
            stepAllocations += afterStep - before;
            loopAllocations += bench::allocations.load(std::memory_order_relaxed) - before;
            stepSeconds += std::chrono::duration<double>(stepped - start).count();
            loopSeconds += std::chrono::duration<double>(done - start).count();

            snapshot.take(rt);
            const Clock::time_point bareStart = Clock::now();
            pairs += bareFrame(snapshot, sorted);
            bareSeconds += std::chrono::duration<double>(Clock::now() - bareStart).count();
            benchmark::DoNotOptimize(snapshot.positions.data());

            const bool nowOver = GameManager::instance && GameManager::instance->IsRunOver();
            if (nowOver && !over) printPools(++runsEnded);
            over = nowOver;
        }
    }
    std::fclose(quiet);
    const double total = static_cast<double>(frames) * static_cast<double>(state.iterations());
    state.counters["step_us"] = stepSeconds / total * 1e6;
    state.counters["loop_us"] = loopSeconds / total * 1e6;
    state.counters["bare_us"] = bareSeconds / total * 1e6;
    state.counters["step_to_bare"] = bareSeconds > 0 ? stepSeconds / bareSeconds : 0;
    state.counters["step_allocs"] = static_cast<double>(stepAllocations) / total;
    state.counters["loop_allocs"] = static_cast<double>(loopAllocations) / total;
    state.counters["pairs"] = static_cast<double>(pairs) / total;
    state.counters["runs"] = runsEnded;
    rt.prefs().save();
    std::filesystem::remove_all(save);
}
// Game minutes played; the long one shows whether the pools keep growing.
BENCHMARK(BM_ScriptedPlay)->Arg(3)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
