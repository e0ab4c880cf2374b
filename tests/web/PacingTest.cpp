// Game time against the wall clock while outside work is pending: the headless loop steps fixed
// frames as fast as it can, yet a game-time wait for an outside answer must mean what it means on a
// phone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/OutsideWork.h"
#include "engine/Runtime.h"
#include "engine/web/WebRequest.h"
#include "support/TestHttpServer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Owner : Component {};

struct LateServer : testsupport::TestHttpServer {
    LateServer() {
        server().Get("/half-second", [this](const httplib::Request&, httplib::Response& res) {
            sleepFor(0.5);
            res.set_content("late but there", "text/plain");
        });
        server().Get("/never", [this](const httplib::Request&, httplib::Response& res) {
            sleepFor(30);
            res.set_content("too late", "text/plain");
        });
        EXPECT_TRUE(start());
    }
};

struct Outcome {
    bool answered = false;
    bool timedOut = false;
    std::string text;
    std::string error;
    double at = -1;
};

// Waits for the request up to `limit` seconds of game time, the way the service layer's waits do.
Routine waitWithTimeOut(std::shared_ptr<WebRequest> request, float limit, Outcome* outcome) {
    request->send();
    float waited = 0;
    while (!request->isDone() && waited < limit) {
        co_await waitSeconds(0.1f);
        waited += 0.1f;
    }
    outcome->at = Time::timeAsDouble();
    outcome->timedOut = !request->isDone();
    outcome->answered = request->result() == WebResult::Success;
    outcome->text = request->text();
    outcome->error = request->error();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

TEST(Pacing, AGameTimeWaitSeesAnAnswerThatTakesHalfASecondOfWallTime) {
    LateServer server;
    Runtime rt;
    auto& owner = rt.createObject("owner").addComponent<Owner>();
    Outcome outcome;
    owner.startRoutine(waitWithTimeOut(WebRequest::get(server.url("/half-second")), 2.0f, &outcome));
    for (int frame = 0; frame < 60 && outcome.at < 0; ++frame) rt.step(0.1);
    ASSERT_GE(outcome.at, 0);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_TRUE(outcome.answered) << outcome.error;
    EXPECT_EQ(outcome.text, "late but there");
    EXPECT_GE(outcome.at, 0.4);
}

TEST(Pacing, ARequestThatNeverAnswersEndsInItsOwnTimeOut) {
    LateServer server;
    Runtime rt;
    auto& owner = rt.createObject("owner").addComponent<Owner>();
    auto request = WebRequest::get(server.url("/never"));
    request->setTimeout(1);
    Outcome outcome;
    owner.startRoutine(waitWithTimeOut(request, 5.0f, &outcome));
    for (int frame = 0; frame < 100 && outcome.at < 0; ++frame) rt.step(0.1);
    EXPECT_FALSE(outcome.timedOut) << "the request's own time-out comes first";
    EXPECT_EQ(outcome.error, "Request timeout");
    EXPECT_GE(outcome.at, 0.9);
    EXPECT_LT(outcome.at, 2.0);
}

TEST(Pacing, GameTimeNeverRunsAheadOfTheWallClockWhileWorkIsPending) {
    const auto start = Clock::now();
    Runtime rt;
    std::thread worker([token = rt.beginOutsideWork()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.release();
    });
    const double frame = 1.0 / 60;
    int frames = 0;
    // Only frames stepped while the token is held are paced; a flag set after the release would let a
    // descheduled worker count free frames against the wall clock.
    while (rt.outsideWorkPending() > 0 && frames < 600) {
        rt.step(frame);
        ++frames;
        EXPECT_LE(Time::realtimeAsDouble(), secondsSince(start) + frame + 1e-3);
    }
    worker.join();
    EXPECT_GE(Time::realtimeAsDouble(), 0.25) << "game time went on while it waited";
    EXPECT_EQ(rt.outsideWorkPending(), 0);

    // With nothing pending, the loop runs as fast as it can again.
    const auto idle = Clock::now();
    for (int i = 0; i < 600; ++i) rt.step(frame);
    EXPECT_LT(secondsSince(idle), 5.0);
}

TEST(Pacing, WorkNobodyWaitsForNeverPacesTheLoop) {
    LateServer server;
    Runtime rt;
    auto request = WebRequest::get(server.url("/never"));
    request->setPacesGameTime(false);
    request->send();
    const auto start = Clock::now();
    for (int i = 0; i < 100; ++i) rt.step(0.1);
    EXPECT_FALSE(request->isDone());
    EXPECT_LT(secondsSince(start), 5.0) << "10 s of game time passed without waiting on the request";
    request->abort();
}

TEST(Pacing, ATokenReleasedFromTwoThreadsCountsOnce) {
    auto gate = std::make_shared<OutsideWorkGate>();
    for (int round = 0; round < 200; ++round) {
        auto token = std::make_shared<OutsideWorkToken>(gate);
        OutsideWorkToken other(gate);
        std::thread a([token] { token->release(); });
        std::thread b([token] { token->release(); });
        a.join();
        b.join();
        ASSERT_EQ(gate->pending(), 1) << "round " << round;
        other.release();
        ASSERT_EQ(gate->pending(), 0);
    }
}
