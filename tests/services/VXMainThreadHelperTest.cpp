/*
 * These tests drive a queue that accepts callables from any thread and runs them on the thread
 * that steps the engine. Most of them first create the queue object and step one frame so that it
 * starts, then append through the static calls, step again and look at what ran, in which order
 * and on which thread. Failures and refusals show up as log text, not as exceptions or return
 * values. The last test builds its own runtime instead of using the fixture, because it has to
 * look at the queue after that runtime has ended.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/MainThread/VXMainThreadHelper.h"

namespace {

class VXMainThreadHelperTest : public ServicesTest {
protected:
    // A frame in which the queue object starts, so the next frame drains.
    VXMainThreadHelper* Create() {
        VXMainThreadHelper* helper = VXMainThreadHelper::CreateInstance();
        rt.step(0.1);
        return helper;
    }
};

TEST_F(VXMainThreadHelperTest, AppendingBeforeTheQueueExistsDropsTheActionAndSaysSo) {
    bool ran = false;
    VXMainThreadHelper::ExecuteActionOnMainThread([&] { ran = true; });
    // Only the action is lost here. The text passed with it still reaches the log, as the last
    // check shows.
    VXMainThreadHelper::ExecuteLogsOnMainThread([&] { ran = true; }, "price list ready");
    VXMainThreadHelper::CreateInstance();
    rt.step(0.1);
    // The first frame only starts the queue object and the second would drain it, so an action
    // that had been kept would have run by now.
    rt.step(0.1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(logs.contains("VXMainThreadHelper->>ExecuteActionOnMainThread->>Not Initialized"));
    EXPECT_TRUE(logs.contains("VXMainThreadHelper->>ExecuteOnMainThread->>Not Initialized"));
    EXPECT_TRUE(logs.contains("VX_Logger: price list ready"));
}

TEST_F(VXMainThreadHelperTest, OneQueueLivesAcrossSceneLoads) {
    rt.registerScene("Next", [](engine::Scene&) {});
    VXMainThreadHelper* helper = Create();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(VXMainThreadHelper::Instance(), helper);
    auto load = rt.loadScene("Next");
    // At most 20 frames are stepped, so a load that never finishes fails the assertion below
    // instead of hanging the run.
    for (int i = 0; i < 20 && !load->isDone(); ++i) rt.step(0.1);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(VXMainThreadHelper::Instance(), helper);
    bool ran = false;
    VXMainThreadHelper::ExecuteActionOnMainThread([&] { ran = true; });
    // One frame is enough because the queue object started before the load and came through it; a
    // newly made one would need a starting frame first.
    rt.step(0.1);
    EXPECT_TRUE(ran);
}

TEST_F(VXMainThreadHelperTest, ActionsFromManyThreadsRunNextFrameOnTheMainThreadInEachProducersOrder) {
    Create();
    constexpr int kThreads = 4, kEach = 200;
    // Neither this nor ranOn needs a lock: the producers only append closures, and the pushes
    // happen while the main thread steps, after the join.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                VXMainThreadHelper::ExecuteActionOnMainThread([&, t, i] {
                    // The thread number and counter are captured by value, since both loop
                    // variables are gone when the action runs. The vectors are captured by
                    // reference and outlive the drain.
                    seen[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                });
        });
    for (auto& p : producers) p.join();
    // All 4 * 200 = 800 actions must still be waiting, as no frame has been stepped since the
    // first append.
    EXPECT_EQ(VXMainThreadHelper::PendingCount(), size_t{kThreads * kEach});
    rt.step(0.1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t{kEach});
        // Order is checked per producer only; how the four sequences interleave is left open.
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(VXMainThreadHelper::PendingCount(), 0u);
}

TEST_F(VXMainThreadHelperTest, AnActionAppendedByAnActionRunsOneFrameLater) {
    Create();
    std::vector<uint64_t> frames;
    VXMainThreadHelper::ExecuteActionOnMainThread([&] {
        frames.push_back(engine::Time::frameCount());
        // This append happens while the queue is being drained. A drain that went on until the
        // queue was empty would run it in the same frame, and the size check after the first step
        // would find 2 instead of 1.
        VXMainThreadHelper::ExecuteActionOnMainThread([&] { frames.push_back(engine::Time::frameCount()); });
    });
    rt.step(0.1);
    ASSERT_EQ(frames.size(), 1u);
    rt.step(0.1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(VXMainThreadHelperTest, AFailingActionIsLoggedAndTheOthersStillRun) {
    Create();
    std::vector<int> ran;
    VXMainThreadHelper::ExecuteActionOnMainThread([&] { ran.push_back(1); });
    // The exception must be caught around this single action: if it ended the whole drain, 3 would
    // be missing from the result.
    VXMainThreadHelper::ExecuteActionOnMainThread([] { throw std::runtime_error("consent parse failed"); });
    VXMainThreadHelper::ExecuteActionOnMainThread([&] { ran.push_back(3); });
    rt.step(0.1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(logs.contains("consent parse failed"));
    // A later frame must work too, so the failure may not leave the queue stuck.
    VXMainThreadHelper::ExecuteActionOnMainThread([&] { ran.push_back(4); });
    rt.step(0.1);
    EXPECT_EQ(ran.back(), 4);
}

TEST_F(VXMainThreadHelperTest, PauseRaisesStartPausedEndWithTheTypeName) {
    Create();
    std::vector<std::string> order;
    // The events are static and outlive this test, while the handlers refer to the local vector.
    // The values returned by Add are kept so that each handler can be removed before that vector
    // goes.
    auto a = VXMainThreadHelper::OnApplicationPauseStart.Add(
        [&](const std::string& n) { order.push_back("start:" + n); });
    auto b = VXMainThreadHelper::OnApplicationPaused.Add(
        [&](bool p) { order.push_back(p ? "paused" : "resumed"); });
    auto c = VXMainThreadHelper::OnApplicationPauseEnd.Add(
        [&](const std::string& n) { order.push_back("end:" + n); });
    rt.setApplicationPause(true);
    // Resuming raises the same three events as pausing; only the flag passed to the middle one
    // differs.
    rt.setApplicationPause(false);
    VXMainThreadHelper::OnApplicationPauseStart.Remove(a);
    VXMainThreadHelper::OnApplicationPaused.Remove(b);
    VXMainThreadHelper::OnApplicationPauseEnd.Remove(c);
    EXPECT_EQ(order,
              (std::vector<std::string>{"start:VXMainThreadHelper", "paused", "end:VXMainThreadHelper",
                                        "start:VXMainThreadHelper", "resumed", "end:VXMainThreadHelper"}));
}

TEST(VXMainThreadHelperLifetime, TheQueueGoesWithItsRuntime) {
    {
        // The inner block destroys the runtime, and the queue must go with it. A static pointer
        // left behind would make the later CreateInstance return something other than null.
        engine::Runtime rt;
        ASSERT_NE(VXMainThreadHelper::CreateInstance(), nullptr);
    }
    // No engine running: nothing is created and appending is refused.
    EXPECT_EQ(VXMainThreadHelper::CreateInstance(), nullptr);
    engine::LogCapture logs;
    VXMainThreadHelper::ExecuteActionOnMainThread([] {});
    EXPECT_TRUE(logs.contains("Not Initialized"));
}

} // namespace
