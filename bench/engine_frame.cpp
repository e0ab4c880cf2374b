// Frame cost of the engine core: a deep track chain that moves every frame, and many routines waiting.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

struct Mover : Component {
    void update() override { transform().translate({0, 0, -0.1f}, Space::World); }
};

// Each new piece becomes the parent of the one before, so the last made is the root. At depth 50,
// the first piece hangs 49 levels below it.
void BM_DeepChainMoves(benchmark::State& state) {
    Runtime rt;
    const int depth = static_cast<int>(state.range(0));
    GameObject* newest = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < depth; ++i) {
        auto& piece = GameObject::create("piece");
        piece.transform().setPosition({0, 0, static_cast<float>(i)});
        if (newest) newest->transform().setParent(&piece.transform());
        newest = &piece;
        chain.push_back(&piece);
    }
    // On the root, so one move shifts the world position of every piece.
    newest->addComponent<Mover>();
    for (auto _ : state) {
        rt.step(1.0 / 30);
        float sum = 0;
        // Reading all the positions puts the cost of following the chain into the measurement.
        for (GameObject* o : chain) sum += o->transform().position().z;
        benchmark::DoNotOptimize(sum);
    }
    // Counts pieces rather than frames, so the two depths can be compared per piece.
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_DeepChainMoves)->Arg(50)->Arg(500);

// Never ends by itself. Its 0.05 s wait is longer than a frame of about 0.033 s, so some frames
// find it still waiting.
Routine ticker(int* n) {
    for (;;) {
        ++*n;
        co_await waitSeconds(0.05f);
    }
}

// Empty; it only gives the routines a component to run on.
struct Host : Component {};

void BM_ManyRoutines(benchmark::State& state) {
    Runtime rt;
    int n = 0;
    auto& host = GameObject::create("host").addComponent<Host>();
    for (int i = 0; i < state.range(0); ++i) host.startRoutine(ticker(&n));
    for (auto _ : state) rt.step(1.0 / 30);
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManyRoutines)->Arg(1000);

} // namespace
