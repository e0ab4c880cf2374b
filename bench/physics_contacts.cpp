// Trigger contacts for a track of ~500 colliders under deep parent chains that move every frame,
// with a still hero at the origin; reports heap allocations per frame (steady running wants none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct Scroll : Component {
    // Moving this one transform carries every piece below it. From -100 the next step gives
    // -100.5, which wraps to 99.5, so a lap takes 400 frames.
    void update() override {
        Vector3 p = transform().localPosition();
        p.z -= 0.5f;
        if (p.z < -100) p.z += 200; // loop the track past the hero
        transform().setLocalPosition(p);
    }
};

// Sits on the hero, so each call stands for one other collider touching it; enters and stays
// together give the reported contacts.
struct Counter : Component {
    long enters = 0, stays = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
};

void BM_TriggerContacts(benchmark::State& state) {
    Runtime rt;
    const int depth = static_cast<int>(state.range(0));
    const int pieces = 50;
    auto& hero = GameObject::create("hero");
    hero.setLayer(LayerMask::nameToLayer("Player"));
    hero.addComponent<CapsuleCollider>().setHeight(1.3f);
    hero.addComponent<Rigidbody>().isKinematic = true;
    auto& counter = hero.addComponent<Counter>();

    auto& track = GameObject::create("track");
    track.addComponent<Scroll>();
    for (int p = 0; p < pieces; ++p) {
        // Each piece hangs under a chain of `depth` empty holders, as pooled templates do.
        Transform* parent = &track.transform();
        for (int d = 0; d < depth; ++d) {
            auto& holder = GameObject::create("holder");
            holder.transform().setParent(parent, false);
            // Only the top holder carries the offset, and the deeper ones add nothing. Piece 3
            // therefore sits at z 12 within the track at every depth, and the depths differ only
            // in the length of the parent chain. The depth must be at least 1, or all pieces would
            // lie on one spot.
            if (d == 0) holder.transform().setLocalPosition({0, 0, static_cast<float>(p * 4)});
            parent = &holder.transform();
        }
        auto& floor = GameObject::create("floor");
        floor.setLayer(LayerMask::nameToLayer("Platform"));
        floor.transform().setParent(parent, false);
        floor.addComponent<BoxCollider>().setSize({6, 0.2f, 4});
        for (int c = 0; c < 8; ++c) {
            auto& coin = GameObject::create("coin");
            coin.setLayer(LayerMask::nameToLayer("Coin"));
            coin.transform().setParent(parent, false);
            // Coins cycle through x -2, 0 and 2 while z grows by half a unit: coin 5 lies at x 2,
            // z 2.5.
            coin.transform().setLocalPosition({static_cast<float>(c % 3 - 1) * 2, 0.5f, c * 0.5f});
            coin.addComponent<SphereCollider>().setIsTrigger(true);
        }
        auto& obstacle = GameObject::create("obstacle");
        obstacle.setLayer(LayerMask::nameToLayer("Obstacle"));
        obstacle.transform().setParent(parent, false);
        obstacle.transform().setLocalPosition({2, 0.5f, 2});
        // A piece has ten colliders: the floor, eight coins and this obstacle. Fifty pieces and
        // the hero's capsule make 501.
        obstacle.addComponent<BoxCollider>().setIsTrigger(true);
    }
    for (int i = 0; i < 10; ++i) rt.step(1.0 / 30); // warm the buffers
    // Read after the warm-up, so buffers that grow in the first ten steps don't count as
    // allocations per frame.
    long before = bench::allocations.load();
    for (auto _ : state) rt.step(1.0 / 30);
    state.counters["colliders"] = static_cast<double>(rt.module<PhysicsWorld>().colliderCount());
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    // The counter has been running since the warm-up, hence the ten extra frames in the divisor.
    state.counters["contacts/frame"] =
        static_cast<double>(counter.enters + counter.stays) / static_cast<double>(state.iterations() + 10);
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(rt.module<PhysicsWorld>().colliderCount()));
}
BENCHMARK(BM_TriggerContacts)->Arg(1)->Arg(8)->Arg(20);

void BM_RaycastDown(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 500; ++i) {
        auto& o = GameObject::create("piece");
        // Odd pieces are platforms and even ones coins, which the ray's mask leaves out. The ray
        // goes down at x 0, where every third piece is centred: 1 is a platform, 4 a coin, 7 a
        // platform again. The rays thus meet both wanted and masked pieces.
        o.setLayer(LayerMask::nameToLayer(i % 2 ? "Platform" : "Coin"));
        o.transform().setPosition({static_cast<float>(i % 3 - 1) * 2, 0, static_cast<float>(i)});
        o.addComponent<BoxCollider>();
    }
    int mask = LayerMask::getMask("Platform", "PlatformJump", "Floor");
    RaycastHit hit;
    float z = 0;
    for (auto _ : state) {
        // Walks z from 1 to 500 and then back to 0, so that successive rays don't repeat one
        // query.
        z = z > 499 ? 0 : z + 1;
        benchmark::DoNotOptimize(Physics::raycast({0, 1.4f, z}, Vector3::down(), hit, Infinity, mask));
    }
}
BENCHMARK(BM_RaycastDown);

} // namespace
