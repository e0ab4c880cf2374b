// The shipped level streamed for an hour of game time at 60 frames a second, with a restart every
// three minutes: the hero turns at the start-up junction, then runs at a speed that sweeps from 14 to
// 24 units a second. Reports the per-frame cost of moveObjects in steady running and on frames that
// lay new pieces, the objects on the track, heap allocations per frame (steady running wants none),
// pool copies after warm-up and at the end (flat), and resident memory after the early and the last
// restarts (flat). Counters go to the benchmark table; a plain summary follows it.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include <unistd.h>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/WorldScene.h"

namespace {

constexpr double Frame = 1.0 / 60;
// 10,800 frames, or three minutes; twenty such runs make 216,000 frames, the full hour.
constexpr int FramesPerRun = 3 * 60 * 60;
constexpr int Runs = 20;

// The second number in statm is the resident page count. With 4096-byte pages each one adds 4 KiB.
// If the file can't be read, the result is 0.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Frame times in storage written once before the run, so that keeping them never shows as resident
// memory growing.
struct Samples {
    std::vector<double> ns;
    size_t count = 0;
    long allocations = 0;
    long frames = 0;
    // Filling the vector with zeros writes to all its pages now, before any memory reading is
    // taken.
    explicit Samples(size_t capacity) : ns(capacity, 0.0) {}
    void add(double n, long a) {
        // Once the storage is full, further times are dropped rather than making the vector grow.
        // Allocations and frames are still counted, so frames can exceed count.
        if (count < ns.size()) ns[count++] = n;
        allocations += a;
        ++frames;
    }
    double mean() const {
        double s = 0;
        for (size_t i = 0; i < count; ++i) s += ns[i];
        return count == 0 ? 0 : s / static_cast<double>(count);
    }
    double percentile(double p) {
        if (count == 0) return 0;
        // Sorts the filled part in place, which loses the order of the frames but leaves the
        // mean's samples intact. With 1000 samples and p 0.99 the result is element 990; the clamp
        // keeps p 1 from reading past the last sample.
        std::sort(ns.begin(), ns.begin() + static_cast<long>(count));
        return ns[std::min(count - 1, static_cast<size_t>(p * static_cast<double>(count)))];
    }
};

// Counts every copy made, in use or idle, so the number rises only when a pool has had to grow.
int poolCopies(const InfiniteObjectManager& m) {
    int n = 0;
    for (const auto& pool : m.objectsPool) n += static_cast<int>(pool.size());
    return n;
}

// Plays the hero's part: turns at the junction, then hands the frame's distance to the track.
struct Runner : engine::Component {
    InfiniteObjectGenerator* generator = nullptr;
    InfiniteObjectHistory* history = nullptr;
    // This and the two flags below belong to one run; the benchmark loop sets them again at each
    // restart.
    int frameInRun = 0;
    bool turned = false;
    bool right = true;
    // This frame's measurement.
    double ns = 0;
    long moveAllocations = 0;
    // Read by the benchmark after each step to decide which set of samples the frame belongs to.
    bool laid = false;

    // The generator and history must be set before this first runs, as neither is checked for
    // null. The turn comes before the move, so the frame's distance is already covered in the new
    // direction.
    void lateUpdate() override {
        if (!turned)
            if (PlatformObject* junction = generator->turnPlatform[0].get();
                junction && junction->transform().position().z <= 0) {
                // The hero stays at the origin and the track moves, so the junction has arrived
                // once its z is 0 or less. Its right axis, negated for a left turn, is the new
                // heading for both the track and the hero.
                const engine::Vector3 d = junction->transform().right() * (right ? 1.0f : -1.0f);
                generator->updateSpawnDirection(d, true, right, true);
                transform().setRotation(engine::Quaternion::lookRotation(d));
                turned = true;
            }
        // The speed climbs for 1800 frames, or 30 seconds, and then drops back to 14. At frame 900
        // it is 19 units a second, which moves the track about 0.32 units in that frame.
        const double t = static_cast<double>(frameInRun % 1800) / 1800.0;
        const float speed = static_cast<float>(14 + 10 * t);
        // Taken after the turn, so that only what moveObjects itself lays marks the frame as
        // laying.
        const double before = history->getTotalDistance(false);
        // The allocation counter is read outside the two clock readings, which keeps its cost out
        // of the time.
        const long a0 = bench::allocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        generator->moveObjects(speed * static_cast<float>(Frame));
        const auto t1 = std::chrono::steady_clock::now();
        moveAllocations = bench::allocations.load(std::memory_order_relaxed) - a0;
        ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        // Laying a piece changes the total distance. Without one the stored value stays the same,
        // so an exact comparison is enough.
        laid = history->getTotalDistance(false) != before;
        ++frameInRun;
    }
};

void BM_ShippedLevelForAnHour(benchmark::State& state) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        engine::Runtime rt;
        DataManager& data = engine::GameObject::create("DataManager").addComponent<DataManager>();
        data.setTutorialState(false);
        engine::GameObject::create("GameManager").addComponent<GameManager>();
        engine::GameObject& hero = engine::GameObject::create("Hero");
        hero.addComponent<PlayerController>();
        Runner& runner = hero.addComponent<Runner>();
        engine::GameObject::create("Pursuer").addComponent<ChaseController>();
        WorldScene::Build();
        InfiniteObjectGenerator& generator = *InfiniteObjectGenerator::instance;
        InfiniteObjectManager& manager = *InfiniteObjectManager::instance;
        runner.generator = &generator;
        runner.history = InfiniteObjectHistory::instance.get();
        // Off for the first step, so the runner doesn't move the track before startGame has run.
        runner.setEnabled(false);
        rt.step(Frame);
        generator.startGame();
        runner.setEnabled(true);

        // The steady set has room for all 216,000 frames, the laying set for an eighth of them,
        // 27,000.
        Samples steady(static_cast<size_t>(Runs) * FramesPerRun),
            spawning(static_cast<size_t>(Runs) * FramesPerRun / 8);
        long steadyFrameAllocations = 0, steadyFrameMax = 0, steadyFrames = 0;
        size_t trackPieces = 0, trackCollidables = 0, samples = 0;
        int copiesAfterWarmUp = 0;
        std::vector<size_t> warmPools;
        long residentEarly = 0;
        for (int run = 0; run < Runs; ++run) {
            if (run > 0) {
                // The first run needs none of this, since startGame has just prepared its track.
                // Later ones clear the old track first, then lay the start-up pieces, or an
                // ordinary stretch if there are none to show, and only then spawn the rest.
                generator.reset();
                generator.readyFromReset();
                if (!generator.showStartupObjects(false)) generator.spawnObjectRun(false);
                generator.spawnObjectRun(true);
                generator.CurrentMovingDistance = 0;
                // The last run's turn left the hero facing sideways, so it must face forward again
                // before the next junction.
                hero.transform().setRotation(engine::Quaternion::identity());
                runner.turned = false;
                // Runs alternate between right and left turns, beginning with right, so both
                // branches of the junction are used.
                runner.right = !runner.right;
                runner.frameInRun = 0;
            }
            for (int f = 0; f < FramesPerRun; ++f) {
                const long a0 = bench::allocations.load(std::memory_order_relaxed);
                rt.step(Frame);
                // Covers the whole step, with all components and engine work, whereas the runner's
                // own count covers moveObjects alone.
                const long frameAllocations = bench::allocations.load(std::memory_order_relaxed) - a0;
                // The first minute of the first run warms the pools up.
                if (run == 0 && f < 3600) continue;
                (runner.laid ? spawning : steady).add(runner.ns, runner.moveAllocations);
                // The first frame of a run is left out because the restart's leftover work falls
                // into its step. Its moveObjects time has still been added above.
                if (!runner.laid && f > 0) {
                    steadyFrameAllocations += frameAllocations;
                    steadyFrameMax = std::max(steadyFrameMax, frameAllocations);
                    ++steadyFrames;
                }
                // Every ten seconds of game time is often enough for an average. The search comes
                // after this frame's allocations were read and before the next frame's first
                // reading, so what it allocates is never counted.
                if (f % 600 == 0) {
                    size_t pieces = 0, collidables = 0;
                    for (PlatformObject* p : rt.findObjectsOfType<PlatformObject>()) {
                        ++pieces;
                        // The collidables are counted through the handlers registered for each
                        // platform's deactivation.
                        collidables += p->onPlatformDeactivation.size();
                    }
                    trackPieces += pieces;
                    trackCollidables += collidables;
                    ++samples;
                }
            }
            // The second run is the first to follow a restart, so the pools have by then met both
            // turns and a reset. The sizes are kept per pool to show later which one grew.
            if (run == 1) {
                copiesAfterWarmUp = poolCopies(manager);
                for (const auto& pool : manager.objectsPool) warmPools.push_back(pool.size());
                residentEarly = residentKiB();
            }
        }
        const int copiesAtEnd = poolCopies(manager);
        // Read before the sorting and printing below, so that these can't affect the final figure.
        const long residentLate = residentKiB();
        const double steadyMean = steady.mean(), spawnMean = spawning.mean();
        const double steadyP99 = steady.percentile(0.99), spawnP99 = spawning.percentile(0.99);
        state.counters["steady_move_ns"] = steadyMean;
        state.counters["steady_move_p99_ns"] = steadyP99;
        state.counters["spawn_move_ns"] = spawnMean;
        state.counters["spawn_move_p99_ns"] = spawnP99;
        state.counters["platforms_on_track"] =
            static_cast<double>(trackPieces) / static_cast<double>(samples);
        state.counters["collidables_on_track"] =
            static_cast<double>(trackCollidables) / static_cast<double>(samples);
        // The divisor is at least 1, so a run without such frames reports 0 instead of dividing by
        // zero.
        state.counters["steady_frame_allocs"] =
            static_cast<double>(steadyFrameAllocations) / static_cast<double>(std::max(1L, steadyFrames));
        state.counters["spawn_move_allocs"] =
            static_cast<double>(spawning.allocations) / static_cast<double>(std::max(1L, spawning.frames));
        state.counters["copies_warm"] = copiesAfterWarmUp;
        state.counters["copies_end"] = copiesAtEnd;
        state.counters["rss_warm_kib"] = static_cast<double>(residentEarly);
        state.counters["rss_end_kib"] = static_cast<double>(residentLate);

        std::printf("\nshipped level, %d runs of %d s at 60 frames a second\n", Runs, FramesPerRun / 60);
        std::printf("  moveObjects, steady frames (%ld): mean %.0f ns, p99 %.0f ns\n", steady.frames,
                    steadyMean, steadyP99);
        std::printf("  moveObjects, frames that lay pieces (%ld): mean %.0f ns, p99 %.0f ns\n",
                    spawning.frames, spawnMean, spawnP99);
        std::printf("  on the track: %.1f platforms, %.1f collidables\n",
                    state.counters["platforms_on_track"].value, state.counters["collidables_on_track"].value);
        std::printf(
            "  heap allocations: %.2f per steady frame (most %ld), %.1f per moveObjects that lays pieces\n",
            state.counters["steady_frame_allocs"].value, steadyFrameMax,
            state.counters["spawn_move_allocs"].value);
        std::printf("  pool copies: %d after warm-up (the second run), %d at the end; per template:\n",
                    copiesAfterWarmUp, copiesAtEnd);
        for (size_t i = 0; i < manager.objectsPool.size(); ++i)
            if (!manager.objectsPool[i].empty())
                std::printf("    %-28s %3zu %3zu\n",
                            manager.objectIndexToObject(static_cast<int>(i))->gameObject().name().c_str(),
                            i < warmPools.size() ? warmPools[i] : 0, manager.objectsPool[i].size());
        std::printf("  resident memory: %ld KiB after the second run, %ld KiB after the last\n",
                    residentEarly, residentLate);
    }
}
// One iteration already plays the whole hour, so the library must not repeat it to gain precision.
BENCHMARK(BM_ShippedLevelForAnHour)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
