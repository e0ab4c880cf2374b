// Steady running allocates nothing on the main thread: routines started and ended every frame, and
// the shipped level run by the first hero once its pools have warmed up. This program counts every
// allocation of the thread that runs the frames (worker threads have their own count).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "progression/SpinWheel.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/WorldScene.h"

namespace {
thread_local long allocations = 0;

[[gnu::noinline]] void* counted(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
} // namespace

// Every plain form is replaced and each pairs with its own delete, so sanitizer builds see matching
// malloc and free; the aligned forms stay the library's and pair among themselves.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

constexpr double Frame = 1.0 / 60;
// The first run warms the game up: its pools fill, its first pick-up of each kind writes that
// counter's key, the singletons it asks for are made. The second run, on the same level, is counted
// from the end of its start-up track to the first boss fight, pick-ups and stumbles included. A
// frame that lays a piece or logs a line (an event: an analytics call, a fight) is not steady.
constexpr int RunFrames = 8000;
constexpr int StartUpFrames = 600;

// The newest piece of every chain: it changes when the world lays, whose pools may still grow.
std::array<const void*, 6> newestPieces() {
    std::array<const void*, 6> out{};
    const InfiniteObjectHistory* history = InfiniteObjectHistory::instance.get();
    size_t i = 0;
    for (ObjectLocation l : {ObjectLocation::Center, ObjectLocation::Left, ObjectLocation::Right})
        for (bool scene : {false, true})
            out[i++] = history ? history->getTopInfiniteObject(l, scene) : nullptr;
    return out;
}

engine::Routine settleAfter(float seconds, int* settled) {
    co_await engine::waitSeconds(seconds);
    ++*settled;
}

// Shown and hidden again and again, as a pooled coin is: each showing starts a routine.
struct Spinner : engine::Component {
    int settled = 0;
    void onEnable() override { startRoutine("settle", settleAfter(0.01f, &settled)); }
};

// Shows the spinner for two frames in three; starts a routine and a delayed call every frame, under
// names longer than a string keeps inline.
struct Blinker : engine::Component {
    engine::GameObject* spinner = nullptr;
    int frame = 0;
    int calls = 0;
    void update() override {
        spinner->setActive(++frame % 3 != 0);
        startRoutine("NextSettleAfterTheBlink", settleAfter(0, &calls));
        invoke(
            "CountEveryBlinkerFrame", [this] { ++calls; }, 0.02f);
    }
};

} // namespace

TEST(SteadyRunning, RoutinesStartedAndEndedEveryFrameReuseTheirFrames) {
    engine::Runtime rt;
    auto& spinnerObject = engine::GameObject::create("spinner");
    auto& spinner = spinnerObject.addComponent<Spinner>();
    auto& blinker = engine::GameObject::create("blinker").addComponent<Blinker>();
    blinker.spinner = &spinnerObject;
    for (int i = 0; i < 60; ++i) rt.step(Frame);
    const int settledBefore = spinner.settled, callsBefore = blinker.calls;
    const long before = allocations;
    for (int i = 0; i < 300; ++i) rt.step(Frame);
    const long made = allocations - before;
    EXPECT_EQ(made, 0);
    EXPECT_GE(spinner.settled - settledBefore, 90) << "the shown spinner's routines ran to their end";
    EXPECT_GE(blinker.calls - callsBefore, 500);
}

TEST(SteadyRunning, TheShippedLevelRunAllocatesNothingOnceWarm) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    engine::RuntimeSettings settings;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    settings.seed = 1;
    engine::Runtime rt(settings);
    auto& data = engine::GameObject::create("DataManager").addComponent<DataManager>();
    data.setTutorialState(false);
    // A returning player: every power-up has been picked up before, so its counters are saved.
    data.SetNumOfSpeedPowerUpsCollected(0);
    data.SetNumOfDoublePowerUpsCollected(0);
    data.SetNumOfShieldPowerUpCollected(0);
    data.SetNumOfMagnetPowerUpsCollected(0);
    data.SetNumOfSpeedPowerUpsCollectedForMission(0);
    data.SetNumOfDoubleCoinPowerUpsCollectedForMission(0);
    data.SetNumOfShieldPowerUpCollectedForMission(0);
    data.SetNumOfMagnetPowerUpsCollectedForMission(0);
    auto& game = engine::GameObject::create("GameManager").addComponent<GameManager>();
    engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
    WorldScene::Build();
    engine::GameObject& heroObject = engine::instantiate(*CharacterTemplates::Current()->characters.at(0));
    auto* hero = heroObject.getComponent<PlayerController>();
    ASSERT_NE(hero, nullptr);
    rt.step(Frame);
    hero->init();
    hero->RegisterPauseEvent();
    InfiniteObjectGenerator::instance->startGame();
    hero->reset();
    hero->startGame();
    game.shouldPlayerRun = true;
    game.gameActive = true;

    for (int i = 0; i < RunFrames && !game.isBossFightActive; ++i) rt.step(Frame);

    game.restartGame(true);
    game.shouldPlayerRun = true;
    game.gameActive = true;
    for (int i = 0; i < StartUpFrames; ++i) rt.step(Frame);
    const auto powerUpsTaken = [&data] {
        return data.GetNumOfSpeedPowerUpsCollected() + data.GetNumOfDoublePowerUpsCollected() +
               data.GetNumOfShieldPowerUpsCollected() + data.numOfMagnetPowerUpsCollected;
    };
    const int coinsBefore = data.levelCoins;
    const int powerUpsBefore = powerUpsTaken();
    long made = 0;
    int steadyFrames = 0, eventFrames = 0;
    long lines = 0;
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    const engine::Log::Sink previous =
        engine::Log::setSink([&lines](engine::LogLevel, std::string_view) { ++lines; });
    for (int i = StartUpFrames; i < RunFrames && !game.isBossFightActive; ++i) {
        const auto pieces = newestPieces();
        const long before = allocations, linesBefore = lines;
        rt.step(Frame);
        if (lines != linesBefore) ++eventFrames;
        if (newestPieces() != pieces || lines != linesBefore) continue;
        made += allocations - before;
        ++steadyFrames;
    }
    engine::Log::setSink(previous);
    EXPECT_EQ(made, 0) << "allocations in " << steadyFrames << " steady frames";
    EXPECT_LT(eventFrames, 100) << "most frames log nothing";
    EXPECT_GT(steadyFrames, 3000);
    EXPECT_GT(data.levelCoins, coinsBefore) << "the hero took coins";
    EXPECT_GT(powerUpsTaken(), powerUpsBefore) << "and power-ups";
}

TEST(SteadyRunning, ATurningSpinWheelAllocatesNothing) {
    engine::Runtime rt;
    engine::GameObject& object = engine::GameObject::create("Wheel");
    engine::GameObject& disc = engine::GameObject::create("Disc");
    disc.transform().setParent(&object.transform());
    SpinWheel& wheel = object.addComponent<SpinWheel>();
    wheel.spinDisc = &disc;
    wheel.InitializeSpinWheel({10, 20, 30, 0, 40, 10, 20, 30, 0, 40});
    rt.step(Frame);
    // The first spin lays the curve's keys; later spins reuse them.
    wheel.Spin();
    while (wheel.bIsSpinning()) rt.step(Frame);
    wheel.Spin();
    rt.step(Frame);
    const long before = allocations;
    for (int i = 0; i < 120; ++i) rt.step(Frame);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_TRUE(wheel.bIsSpinning()) << "measured while it turns";
}
