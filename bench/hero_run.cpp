// The shipped first character running the shipped track at 60 frames a second. Reports the cost of
// a whole frame (the hero's two rays, lane smoothing, the grounded pulse, the speed, the five saved
// distances and the world's mover) with heap allocations per frame, split into frames on which the
// world lays new pieces (its own cost, measured in world_track) and the others, which want none; and
// the grounded pulse alone, which re-arms one routine and so allocates nothing.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include <array>
#include <memory>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/WorldScene.h"

namespace {

constexpr double Frame = 1.0 / 60;

struct Run {
    std::unique_ptr<engine::Runtime> rt;
    PlayerController* hero = nullptr;
    PlayerAnimation* animation = nullptr;
    GameManager* game = nullptr;

    Run() {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        engine::RuntimeSettings s;
        s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        s.seed = 1;
        rt = std::make_unique<engine::Runtime>(s);
        engine::GameObject::create("DataManager").addComponent<DataManager>().setTutorialState(false);
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
        WorldScene::Build();
        engine::GameObject& object = engine::instantiate(*CharacterTemplates::Current()->characters.at(0));
        hero = object.getComponent<PlayerController>();
        animation = object.getComponent<PlayerAnimation>();
        rt->step(Frame);
        hero->init();
        hero->RegisterPauseEvent();
        InfiniteObjectGenerator::instance->startGame();
        hero->reset();
        hero->startGame();
        game->shouldPlayerRun = true;
        game->gameActive = true;
    }
};

void report(benchmark::State& state, long allocations) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}

// The newest piece of every chain: it changes when the world lays.
std::array<const void*, 6> newestPieces() {
    std::array<const void*, 6> out{};
    const InfiniteObjectHistory* history = InfiniteObjectHistory::instance.get();
    size_t i = 0;
    for (ObjectLocation l : {ObjectLocation::Center, ObjectLocation::Left, ObjectLocation::Right})
        for (bool scene : {false, true})
            out[i++] = history ? history->getTopInfiniteObject(l, scene) : nullptr;
    return out;
}

void BM_HeroSteadyRunning(benchmark::State& state) {
    Run run;
    // Past the start-up track and into the track's steady laying.
    for (int i = 0; i < 600; ++i) run.rt->step(Frame);
    long laying = 0, layingFrames = 0, steady = 0, steadyFrames = 0;
    for (auto _ : state) {
        const auto pieces = newestPieces();
        const long before = bench::allocations.load();
        run.rt->step(Frame);
        const long made = bench::allocations.load() - before;
        if (newestPieces() != pieces) {
            laying += made;
            ++layingFrames;
        } else {
            steady += made;
            ++steadyFrames;
        }
    }
    report(state, laying + steady);
    state.counters["steady_allocs_per_frame"] = steadyFrames ? static_cast<double>(steady) / steadyFrames : 0;
    state.counters["laying_frames"] = static_cast<double>(layingFrames);
    state.counters["distance"] = run.hero->totalMoveDistance;
}
BENCHMARK(BM_HeroSteadyRunning)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_GroundedPulse(benchmark::State& state) {
    Run run;
    run.game->shouldPlayerRun = false;
    run.game->gameActive = false;
    run.hero->setEnabled(false);
    for (int i = 0; i < 60; ++i) {
        run.animation->playOnce("OnGround");
        run.rt->step(Frame);
    }
    const long before = bench::allocations.load();
    for (auto _ : state) {
        run.animation->playOnce("OnGround");
        run.rt->step(Frame);
    }
    report(state, bench::allocations.load() - before);
}
BENCHMARK(BM_GroundedPulse)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace
