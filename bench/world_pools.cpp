// The world's pools and templates: a pool's take and return in steady running (no copy is made),
// and the cost of building a copy of a template when a pool has to grow.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/InfiniteObject.h"

namespace {

struct World {
    engine::Runtime rt;
    InfiniteObjectManager* manager = nullptr;
    World() {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        auto& root = engine::GameObject::create("World");
        root.addComponent<InfiniteObjectHistory>();
        manager = &root.addComponent<InfiniteObjectManager>();
        manager->init();
    }
};

// Takes a copy of each of a platform's worth of templates, then returns them all; a frame passes
// every sixteen rounds.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    World w;
    InfiniteObjectManager& m = *w.manager;
    const std::pair<int, ObjectType> layout[] = {{1, ObjectType::Platform}, {1, ObjectType::Scene},
                                                 {0, ObjectType::Obstacle}, {2, ObjectType::Obstacle},
                                                 {1, ObjectType::Coin},     {0, ObjectType::PowerUp}};
    std::vector<InfiniteObject*> taken;
    int n = 0;
    for (auto _ : state) {
        for (auto [index, type] : layout) {
            InfiniteObject* o = m.objectFromPool(index, type);
            o->activate();
            taken.push_back(o);
        }
        for (InfiniteObject* o : taken) o->deactivate();
        taken.clear();
        // Frames sweep the routines that showing scenery starts and hiding it stops.
        if (++n % 16 == 0) w.rt.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(layout)));
}
BENCHMARK(BM_PoolTakeAndReturn);

// Builds copies of a template and destroys them each frame: a platform with its colliders, a coin
// group of twenty coins, and the start-up track.
void BM_Instantiate(benchmark::State& state, ObjectType type, int localIndex) {
    World w;
    const WorldTemplates& catalogue = w.manager->catalogue();
    const engine::Template* t =
        type == ObjectType::Last ? &catalogue.startupObjects : catalogue.find(type, localIndex);
    if (!t || t->empty()) {
        state.SkipWithError("no such template");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        engine::GameObject& copy = engine::instantiate(*t);
        benchmark::DoNotOptimize(&copy);
        copy.destroy();
        if (++n % 64 == 0) w.rt.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Instantiate, Platform, ObjectType::Platform, 3);
BENCHMARK_CAPTURE(BM_Instantiate, CoinGroup20, ObjectType::Coin, 9);
BENCHMARK_CAPTURE(BM_Instantiate, StartupTrack, ObjectType::Last, 0);

} // namespace
