// Heavy work on a request's body (decoding a picture) runs on a worker thread, never on the main
// thread nor on the thread that drives the transfers; its result arrives with the request.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/web/WebRequest.h"
#include "support/TestHttpServer.h"

using namespace engine;
using testsupport::pumpUntil;
using testsupport::TestHttpServer;
namespace fs = std::filesystem;

namespace {

// Routes are registered before start(). The check is an EXPECT because a fatal gtest assertion
// cannot be used in a constructor, so a failed start is recorded and the test carries on.
struct Server : TestHttpServer {
    Server() {
        server().Get("/picture", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("picture bytes", "application/octet-stream");
        });
        server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        EXPECT_TRUE(start());
    }
};

// Written by the thread that runs the work and read by the test. thread is stored before the
// atomic calls is raised, so a reader that has seen the count may read it.
struct Seen {
    std::atomic<int> calls{0};
    std::thread::id thread;
};

// Records where it ran and hands back the body's size.
WebRequest::BodyWork recording(std::shared_ptr<Seen> seen) {
    // Holds the record by shared pointer, so it lives as long as the callback does.
    return [seen](const std::string& body) -> std::any {
        seen->thread = std::this_thread::get_id();
        ++seen->calls;
        // Stored as size_t; any_cast must name exactly that type.
        return body.size();
    };
}

} // namespace

TEST(BodyWork, RunsOffTheMainThreadAndArrivesWithTheRequest) {
    Server server;
    Runtime rt;
    fs::path file = fs::path(Application::persistentDataPath()) / "saved.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Its text is 13 bytes long, like the served picture.
    std::ofstream(file, std::ios::binary) << "saved picture";

    auto fetched = std::make_shared<Seen>();
    auto local = std::make_shared<Seen>();
    auto failed = std::make_shared<Seen>();
    auto get = WebRequest::get(server.url("/picture"));
    get->setBodyWork(recording(fetched));
    size_t atCompletion = 0;
    get->setOnComplete([&](WebRequest& r) {
        // The pointer form of any_cast gives null for an empty result, so a result that came too
        // late leaves 0 and fails the check below instead of throwing.
        if (const auto* size = std::any_cast<size_t>(&r.bodyWorkResult())) atCompletion = *size;
    });
    auto read = WebRequest::readLocalFile("file://" + file.string());
    read->setBodyWork(recording(local));
    auto missing = WebRequest::get(server.url("/missing"));
    missing->setBodyWork(recording(failed));
    for (auto* r : {&get, &read, &missing}) (*r)->send();
    EXPECT_FALSE(get->bodyWorkResult().has_value());
    // Fatal on failure, because the value casts below would throw on a result that never arrived.
    ASSERT_TRUE(pumpUntil(rt, [&] { return get->isDone() && read->isDone() && missing->isDone(); }));

    EXPECT_EQ(get->body(), "picture bytes") << "the body stays as it came";
    EXPECT_EQ(atCompletion, 13u) << "the result is there when the request completes";
    EXPECT_EQ(std::any_cast<size_t>(read->bodyWorkResult()), 13u);
    for (const auto* seen : {fetched.get(), local.get()}) {
        EXPECT_EQ(seen->calls, 1);
        EXPECT_NE(seen->thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(missing->isHttpError());
    // The 404 does carry a body, "not here", yet the work must not be called for it.
    EXPECT_EQ(failed->calls, 0) << "an error body is no picture";
    EXPECT_FALSE(missing->bodyWorkResult().has_value());

    // A blocking send does the work on the caller's own (worker) thread.
    auto blocking = WebRequest::get(server.url("/picture"));
    auto onCaller = std::make_shared<Seen>();
    blocking->setBodyWork(recording(onCaller));
    std::thread::id caller;
    std::thread worker([&] {
        caller = std::this_thread::get_id();
        blocking->sendBlocking();
    });
    // Nothing pumps the runtime here: the join alone makes caller and the result ready to read.
    worker.join();
    EXPECT_EQ(onCaller->thread, caller);
    EXPECT_EQ(std::any_cast<size_t>(blocking->bodyWorkResult()), 13u);
}

// Opened by the test, or at the latest as the test ends, so the runtime's worker can always join.
struct Gate {
    // Declared before opened, whose initialiser takes the future from it.
    std::promise<void> promise;
    std::shared_future<void> opened = promise.get_future().share();
    bool open = false;
    void openNow() {
        // Setting a promise twice throws, so the flag makes the destructor's call harmless after
        // an explicit one.
        if (!open) promise.set_value();
        open = true;
    }
    ~Gate() { openNow(); }
};

TEST(BodyWork, ALongWorkHoldsUpNoOtherTransfer) {
    Server server;
    Runtime rt;
    // Declared after the Runtime and so destroyed before it: the gate opens even when an ASSERT
    // leaves the test early.
    Gate gate;
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto slow = WebRequest::get(server.url("/picture"));
    // Captures copies of shared handles, so the worker touches no local variable of the test.
    slow->setBodyWork([opened = gate.opened, started](const std::string&) -> std::any {
        *started = true;
        opened.wait();
        return 1;
    });
    slow->send();
    // Waits until the work is really blocking; otherwise the plain request might finish before it
    // began and prove nothing.
    ASSERT_TRUE(pumpUntil(rt, [&] { return started->load(); }));
    auto plain = WebRequest::get(server.url("/picture"));
    plain->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return plain->isDone(); }));
    EXPECT_EQ(plain->text(), "picture bytes");
    // Its body has already arrived, but the request does not count as done until the work returns.
    EXPECT_FALSE(slow->isDone());
    gate.openNow();
    ASSERT_TRUE(pumpUntil(rt, [&] { return slow->isDone(); }));
    EXPECT_EQ(std::any_cast<int>(slow->bodyWorkResult()), 1);
}

TEST(BodyWork, AThrowingWorkLeavesNoResultAndTheRequestSucceeds) {
    Server server;
    Runtime rt;
    // In place before the request is sent, so that it catches the message logged for the failure.
    LogCapture logs;
    auto request = WebRequest::get(server.url("/picture"));
    // The exception costs just the result: its text is logged with the URL, and the transfer still
    // counts as a success.
    request->setBodyWork([](const std::string&) -> std::any { throw std::runtime_error("bad picture"); });
    request->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_FALSE(request->bodyWorkResult().has_value());
    EXPECT_TRUE(
        logs.contains("WebRequest: work on the body of " + server.url("/picture") + " failed: bad picture"));
}
