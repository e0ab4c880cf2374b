/*
 * Exercises WebRequest against a scripted local HTTP server, from sending through to the result,
 * headers, body and callbacks. In most tests a request is sent and then Runtime frames are
 * stepped, usually through pumpUntil, because a result becomes visible only on a frame; abort and
 * the blocking send are the exceptions. Where a test has both, the server is declared before the
 * Runtime, so the Runtime is destroyed first while the server still exists. Reachability is set
 * through static Application calls and decides whether a request may use the network at all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestModule.h"
#include "support/TestHttpServer.h"

using namespace engine;
using testsupport::pumpUntil;
using testsupport::TestHttpServer;
namespace fs = std::filesystem;

namespace {

// Carries no behaviour; it gives the routines a component on which startRoutine can be called.
struct Owner : Component {};

// Registers its routes before start(), so no request can arrive ahead of its handler. Each route
// answers one question a test asks, and the replies are fixed text so that tests can compare them
// exactly.
struct Server : TestHttpServer {
    Server() {
        server().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Date", "Tue, 04 Jun 2024 10:20:30 GMT");
            res.set_header("country_code", "DE");
            // Sends the X-Game request header back under another name, which lets a client test
            // prove that its own header reached the server.
            res.set_header("X-Echo", req.get_header_value("X-Game"));
            res.set_content("hi there", "text/plain");
        });
        server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // matches[1] is the first capture group of the route, so /status/404 yields "404" and
            // the reply carries status 404; matches[0] would be the whole path.
            res.status = std::stoi(req.matches[1]);
            res.set_header("X-Reason", "scripted");
            res.set_content("failure body", "text/plain");
        });
        server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Five seconds is longer than the one second timeout and the 4.0 pump limit used by
            // the timeout test, so a late reply cannot be mistaken for a timeout.
            sleepFor(5);
            res.set_content("late", "text/plain");
        });
        server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The request's content type travels back in a header of its own, because the reply's
            // Content-Type is fixed to application/octet-stream on the next line.
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            // httplib hands over the decoded form values, so the joined text shows what a real
            // server would read after unescaping, not the raw body.
            res.set_content(req.get_param_value("data") + "|" + req.get_param_value("auth"), "text/plain");
        });
        server().Get("/moved",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // Points the client from http at a local file; the redirect test checks that it does
            // not go there.
            res.set_redirect("file:///etc/passwd");
        });
        // EXPECT is used since gtest's ASSERT macros return from the function and cannot be used
        // in a constructor. A failed start is reported, but the test continues.
        EXPECT_TRUE(start());
    }
};

// The address is taken by value because the coroutine frame must own it across the suspension; a
// reference to the caller's temporary would dangle. The three pointers must stay valid until the
// routine finishes. Comparing the two frame counts shows whether the awaiting routine resumes in
// the same frame as the completion callback.
Routine fetchInRoutine(std::string url, std::string* seen, uint64_t* doneFrame, uint64_t* resumedFrame) {
    auto request = WebRequest::get(std::move(url));
    auto stamp = [doneFrame](WebRequest&) { *doneFrame = Time::frameCount(); };
    request->setOnComplete(stamp);
    co_await request->send();
    *seen = request->text();
    *resumedFrame = Time::frameCount();
}

// Holds its own shared_ptr, so the request lives at least as long as the suspended routine even if
// the caller lets go of it.
Routine waitForSent(std::shared_ptr<WebRequest> request, bool* resumed) {
    co_await waitForRequest(request);
    *resumed = true;
}

} // namespace

TEST(WebRequest, GetDeliversBodyAndHeadersOnTheMainThreadDuringAFrame) {
    Server server;
    Runtime rt;
    auto req = WebRequest::get(server.url("/hello"));
    req->setHeader("X-Game", "runner");
    std::thread::id calledOn;
    int calls = 0;
    req->setOnComplete([&](WebRequest&) {
        calledOn = std::this_thread::get_id();
        ++calls;
    });
    req->send();
    // Even a fast reply waits for a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No frame has been stepped since send(), so although the reply has had 100 ms to arrive,
    // neither the state nor the callback count may change yet.
    EXPECT_FALSE(req->isDone());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(pumpUntil(rt, [&] { return req->isDone(); }));
    EXPECT_EQ(calls, 1);
    // The test thread is the one stepping the Runtime, so equal ids mean the callback ran inside a
    // frame and not on a network thread.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_FALSE(req->isNetworkError());
    EXPECT_FALSE(req->isHttpError());
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->text(), "hi there");
    EXPECT_TRUE(req->error().empty());
    // Header names are looked up without regard to case: the server sent "Date" and all three
    // spellings must find it.
    for (const char* name : {"Date", "date", "DATE"})
        EXPECT_EQ(req->responseHeader(name), "Tue, 04 Jun 2024 10:20:30 GMT") << name;
    EXPECT_EQ(req->responseHeader("COUNTRY_CODE"), "DE");
    EXPECT_EQ(req->responseHeader("x-echo"), "runner") << "request headers arrive";
    EXPECT_EQ(req->responseHeader("Missing"), "");
    // A missing header reads as an empty string, the same as a header with an empty value, so
    // hasResponseHeader is what tells the two apart.
    EXPECT_FALSE(req->hasResponseHeader("Missing"));
    for (int i = 0; i < 5; ++i) rt.step(0.016);
    EXPECT_EQ(calls, 1) << "completion runs once";
}

TEST(WebRequest, ErrorStatusesAreHttpErrorsThatKeepHeadersAndBody) {
    Server server;
    Runtime rt;
    // One Runtime and one server serve all four statuses in turn, so a failed request must not
    // disturb the next one either.
    for (int status : {400, 404, 500, 503}) {
        auto req = WebRequest::get(server.url("/status/" + std::to_string(status)));
        req->send();
        ASSERT_TRUE(pumpUntil(rt, [&] { return req->isDone(); })) << status;
        EXPECT_EQ(req->result(), WebResult::ProtocolError) << status;
        EXPECT_TRUE(req->isHttpError());
        EXPECT_FALSE(req->isNetworkError());
        EXPECT_EQ(req->responseCode(), status);
        // Only the number is required in the message, for example "404" somewhere in the text; the
        // rest of the wording is left open.
        EXPECT_NE(req->error().find(std::to_string(status)), std::string::npos) << req->error();
        EXPECT_EQ(req->responseHeader("x-reason"), "scripted");
        EXPECT_EQ(req->text(), "failure body");
    }
}

TEST(WebRequest, TimeOutEndsTheRequestAsANetworkError) {
    Server server;
    Runtime rt;
    auto req = WebRequest::get(server.url("/slow"));
    req->setTimeout(1);
    // The clock starts before send(), so the measured time includes the whole timeout and cannot
    // come out shorter because of the measuring.
    auto started = std::chrono::steady_clock::now();
    req->send();
    ASSERT_TRUE(pumpUntil(
        rt, [&] { return req->isDone(); }, 4.0))
        << "the server sleeps 5 s";
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The bound is 0.9 and not 1 to leave room for timer rounding, while still catching a request
    // that fails at once for some other reason.
    EXPECT_GE(took, 0.9);
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(req->error(), "Request timeout");
    EXPECT_TRUE(req->text().empty());
}

TEST(WebRequest, RefusedConnectionIsANetworkError) {
    Runtime rt;
    // The object stays in scope for the whole test so that its port goes on refusing while the
    // request is tried.
    testsupport::RefusingPort refusing;
    auto req = WebRequest::get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/x");
    bool called = false;
    // Stores the result of isNetworkError() instead of plain true, so one flag proves both that
    // the callback ran and that the outcome was already set when it did.
    req->setOnComplete([&](WebRequest& r) { called = r.isNetworkError(); });
    req->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return req->isDone(); }));
    EXPECT_TRUE(called);
    // No HTTP reply was received, so there is no status to report and the code stays 0.
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_EQ(req->error(), "Cannot connect to destination host");
}

TEST(WebRequest, AbortEndsAtOnceWithoutCallbackAndLaterFramesLeaveItAlone) {
    Server server;
    Runtime rt;
    auto req = WebRequest::get(server.url("/slow"));
    bool called = false;
    req->setOnComplete([&](WebRequest&) { called = true; });
    req->send();
    // One frame passes first, so the abort hits a request that is under way and not one just
    // queued.
    rt.step(0.016);
    req->abort();
    // Checked without another frame: abort() is the one path here that finishes a request
    // immediately, where ordinary results wait for a step.
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->wasAborted());
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(req->error(), "Request aborted");
    // Further frames give a leftover completion the chance to show itself; it must neither call
    // back nor stay in the module's count of requests in flight.
    for (int i = 0; i < 10; ++i) rt.step(0.016);
    EXPECT_FALSE(called);
    EXPECT_EQ(rt.module<WebRequestModule>().inFlightCount(), 0u);
    // Aborting an unsent or finished request is harmless.
    auto unsent = WebRequest::get(server.url("/hello"));
    // Never sent, so there is nothing to cancel; the call only has to return. The second abort of
    // req below must likewise keep its first error text.
    unsent->abort();
    req->abort();
    EXPECT_EQ(req->error(), "Request aborted");
}

TEST(WebRequest, OfflineFailsOnTheNextFrameWithoutTouchingTheNetwork) {
    Server server;
    Runtime rt;
    Application::setInternetReachability(NetworkReachability::NotReachable);
    auto req = WebRequest::post(server.url("/echo"), "{}", "application/json");
    int calls = 0;
    req->setOnComplete([&](WebRequest&) { ++calls; });
    req->send();
    EXPECT_FALSE(req->isDone()) << "not inside send()";
    // A single step must be enough: the offline failure is held back from send() to the next
    // frame, so callers see the same order of events as with a real network error.
    rt.step(0.016);
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_TRUE(req->text().empty());
    // Gives a request that had slipped out time to reach the server; without the pause, handled()
    // could read 0 merely because it was asked too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.handled(), 0);

    // Restores reachability on the same Runtime and shows that the earlier offline failure leaves
    // nothing behind that blocks later requests.
    Application::setInternetReachability(NetworkReachability::ReachableViaCarrier);
    auto online = WebRequest::get(server.url("/hello"));
    online->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return online->isDone(); }));
    EXPECT_EQ(online->result(), WebResult::Success);
}

// Both requests are due to fail in the same frame. The first callback aborts the second before its
// turn, so delivery has to look at each request's state again just before calling it. The order of
// the two send() calls matters, because the abort must come before the second callback.
TEST(WebRequest, OfflineRequestAbortedByAnotherCallbackIsNeverCalledBack) {
    Runtime rt;
    Application::setInternetReachability(NetworkReachability::NotReachable);
    auto first = WebRequest::get("http://127.0.0.1:9/a");
    auto second = WebRequest::get("http://127.0.0.1:9/b");
    int secondCalls = 0;
    first->setOnComplete([&](WebRequest&) { second->abort(); });
    second->setOnComplete([&](WebRequest&) { ++secondCalls; });
    first->send();
    second->send();
    rt.step(0.016);
    EXPECT_TRUE(second->wasAborted());
    EXPECT_EQ(second->error(), "Request aborted");
    EXPECT_EQ(secondCalls, 0);
}

TEST(WebRequest, PostBodiesArriveAsSent) {
    Server server;
    Runtime rt;
    std::string json = R"({"gameId":"g1","deviceId":"d é","n":[1,2]})";
    auto raw = WebRequest::post(server.url("/echo"), json, "application/json");
    // The length is given because the bytes hold a zero: a, 0, b, 0xFF. Built from the literal
    // alone, the string would end after "a" and the test would prove nothing about binary bodies.
    std::string bytes("a\0b\xff", 4);
    auto binary = WebRequest::post(server.url("/echo"), bytes, "application/octet-stream");
    // The values contain characters that carry meaning in a form body, namely space, &, =, + and
    // /, so an unescaped one would split or alter a field.
    FormFields fields{{"data", R"({"a":"x y&z=1"})"}, {"auth", "ab+/=="}};
    auto form = WebRequest::postForm(server.url("/form"), fields);
    for (auto* r : {&raw, &binary, &form}) (*r)->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return raw->isDone() && binary->isDone() && form->isDone(); }));
    EXPECT_EQ(raw->text(), json);
    EXPECT_EQ(raw->responseHeader("X-Content-Type"), "application/json");
    EXPECT_EQ(binary->body(), bytes);
    EXPECT_EQ(form->text(), R"({"a":"x y&z=1"}|ab+/==)");
    // Checks the bytes before the server decodes them: the space becomes +, & becomes %26, =
    // becomes %3D and + becomes %2B. The fields follow the order in which they were listed, data
    // before auth.
    EXPECT_EQ(form->requestBody(), "data=%7B%22a%22%3A%22x+y%26z%3D1%22%7D&auth=ab%2B%2F%3D%3D")
        << "order kept";
}

// Letters, digits and * - . _ pass unchanged and a space turns into +, while other bytes become %
// and two capital hex digits. The tilde is escaped too, unlike in ordinary URL escaping, and é
// takes two escapes because it is two bytes in UTF-8.
TEST(WebRequest, FormEscaping) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019", "abcXYZ019"}, {"*-._", "*-._"}, {"a b", "a+b"}, {"+/=", "%2B%2F%3D"}, {"~", "%7E"},
        {"\xc3\xa9", "%C3%A9"},     {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(WebRequest::escapeFormValue(c.in), c.out) << c.in;
}

// httplib answers HEAD through the Get handler, so /hello supplies its usual headers while its "hi
// there" must not show up as text.
TEST(WebRequest, HeadGetsHeadersOnly) {
    Server server;
    Runtime rt;
    auto req = WebRequest::head(server.url("/hello"));
    req->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return req->isDone(); }));
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_EQ(req->responseHeader("date"), "Tue, 04 Jun 2024 10:20:30 GMT");
    EXPECT_TRUE(req->text().empty());
}

TEST(WebRequest, RoutinesAwaitSendAndEarlierSentRequests) {
    Server server;
    // Constructed minus destroyed is the number of awaiters alive. It is taken before the inner
    // scope and compared after it, so a suspended or finished routine that leaked its awaiter
    // would leave the figure higher.
    long before = detail::AwaiterCanary::constructed - detail::AwaiterCanary::destroyed;
    {
        Runtime rt;
        auto& owner = GameObject::create("o").addComponent<Owner>();
        std::string seen;
        uint64_t done = 0, resumed = 0;
        owner.startRoutine(fetchInRoutine(server.url("/hello"), &seen, &done, &resumed));
        auto sent = WebRequest::get(server.url("/hello"));
        sent->send();
        bool resumedSent = false;
        owner.startRoutine(waitForSent(sent, &resumedSent));
        // Waiting on seen is enough for the frame number as well: the routine writes both after
        // the same resume, with no suspension between them.
        ASSERT_TRUE(pumpUntil(rt, [&] { return !seen.empty() && resumedSent; }));
        EXPECT_EQ(seen, "hi there");
        EXPECT_EQ(resumed, done) << "resumes in the frame the result arrived";

        // Awaiting a finished request does not wait.
        bool again = false;
        owner.startRoutine(waitForSent(sent, &again));
        // Read with no frame stepped. The routine runs straight through inside startRoutine,
        // because awaiting a finished request does not suspend it.
        EXPECT_TRUE(again);
    }
    EXPECT_EQ(detail::AwaiterCanary::constructed - detail::AwaiterCanary::destroyed, before);
}

TEST(WebRequest, RuntimeGoingAwayAbortsInFlightRequestsWithoutCallingBack) {
    Server server;
    // The request and both flags are declared outside the inner scope, so they outlive the Runtime
    // and can be examined after it is destroyed.
    auto req = WebRequest::get(server.url("/slow"));
    bool called = false;
    bool routineResumed = false;
    {
        Runtime rt;
        auto& owner = GameObject::create("o").addComponent<Owner>();
        req->setOnComplete([&](WebRequest&) { called = true; });
        req->send();
        owner.startRoutine(waitForSent(req, &routineResumed));
        // After this frame the request is in flight and the routine is suspended on it; leaving
        // the scope then destroys the Runtime with both still pending.
        rt.step(0.016);
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(routineResumed);
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->wasAborted());
    req->abort(); // the runtime is gone: nothing to reach
}

TEST(WebRequest, LocalFilesAreReadOnlyByARequestMadeForThem) {
    Runtime rt;
    fs::path file = fs::path(Application::persistentDataPath()) / "picture.bin";
    // The explicit length of 10 keeps the embedded zero and the byte after it, so a reader that
    // stops at a zero would return too little.
    std::string bytes("\x89PNG\r\n\x1a\n\0\1", 10);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before any
    // request opens the file.
    std::ofstream(file, std::ios::binary) << bytes;
    auto found = WebRequest::readLocalFile("file://" + file.string());
    auto missing = WebRequest::readLocalFile("file://" + (file.parent_path() / "none.bin").string());
    // The same existing file, asked for through get(): only the way the request was made differs,
    // so the refusal cannot come from a missing file.
    auto plain = WebRequest::get("file://" + file.string());
    found->send();
    missing->send();
    plain->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return found->isDone() && missing->isDone() && plain->isDone(); }));
    EXPECT_EQ(found->result(), WebResult::Success);
    EXPECT_EQ(found->body(), bytes);
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_FALSE(missing->error().empty());
    EXPECT_TRUE(plain->isNetworkError());
    EXPECT_EQ(plain->error(), "Unsupported address: only http and https are fetched");
    EXPECT_TRUE(plain->body().empty());

    // Offline, the network is out of reach but the device's own files are not.
    Application::setInternetReachability(NetworkReachability::NotReachable);
    auto offline = WebRequest::readLocalFile("file://" + file.string());
    offline->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return offline->isDone(); }));
    EXPECT_EQ(offline->result(), WebResult::Success);
    EXPECT_EQ(offline->body(), bytes);
}

// Addresses from outside are fetched only over http and https; anything else fails like a network
// error, a frame later, and never reaches libcurl (which would guess a scheme for a bare path).
TEST(WebRequest, OnlyHttpAndHttpsAddressesAreFetched) {
    Server server;
    Runtime rt;
    LogCapture logs;
    fs::path file = fs::path(Application::persistentDataPath()) / "secret.txt";
    std::ofstream(file) << "secret";
    // Covers both cases of the file scheme, bare paths, other network schemes, the empty address
    // and a host with no scheme. The last one names the running server, so guessing http for it
    // would show up in handled().
    const std::string refused[] = {
        "file://" + file.string(),
        "FILE://" + file.string(),
        file.string(),
        "secret.txt",
        "ftp://127.0.0.1/secret.txt",
        "gopher://127.0.0.1:70/",
        "dict://127.0.0.1/",
        "",
        "127.0.0.1:" + std::to_string(server.port()) + "/hello",
    };
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const std::string& url : refused) {
        requests.push_back(WebRequest::get(url));
        requests.back()->send();
        EXPECT_FALSE(requests.back()->isDone()) << url << ": fails on a frame, as a network error would";
    }
    auto upper = WebRequest::get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/hello");
    upper->send();
    // The reverse mistake: a local read handed an http address must be refused instead of being
    // fetched over the network.
    auto notLocal = WebRequest::readLocalFile(server.url("/hello"));
    notLocal->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return upper->isDone() && notLocal->isDone(); }));
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        EXPECT_TRUE(request->isDone()) << refused[i];
        EXPECT_TRUE(request->isNetworkError()) << refused[i];
        EXPECT_EQ(request->responseCode(), 0) << refused[i];
        EXPECT_TRUE(request->body().empty()) << refused[i];
        EXPECT_EQ(request->error(), "Unsupported address: only http and https are fetched") << refused[i];
    }
    EXPECT_EQ(upper->text(), "hi there") << "the scheme is read without regard to case";
    EXPECT_TRUE(notLocal->isNetworkError()) << "a local read takes file:// addresses only";
    EXPECT_EQ(notLocal->error(), "Not a local file address");
    // One log line per refusal: the nine addresses in the list and the local read given an http
    // address, ten in all.
    EXPECT_EQ(logs.count("WebRequest: refused "), std::size(refused) + 1);
    // Only the upper-case HTTP address got through. Had the scheme-less address or the misdirected
    // local read been fetched, the count would be higher.
    EXPECT_EQ(server.handled(), 1);

    auto blocking = WebRequest::head("file://" + file.string());
    // The blocking path needs no frame, so the address check has to hold there as well. The join
    // makes the worker's results visible to this thread before they are read.
    std::thread worker([blocking] { blocking->sendBlocking(); });
    worker.join();
    EXPECT_TRUE(blocking->isNetworkError());
    EXPECT_EQ(blocking->error(), "Unsupported address: only http and https are fetched");
    EXPECT_TRUE(blocking->responseHeaders().empty());
}

// Runs without any Runtime, so the blocking send cannot depend on frames. The lambda copies the
// shared_ptr, and the join orders the worker's writes before the checks.
TEST(WebRequest, BlockingSendWorksFromAWorkerThread) {
    Server server;
    auto req = WebRequest::head(server.url("/hello"));
    req->setTimeout(5);
    std::thread worker([req] { req->sendBlocking(); });
    worker.join();
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_EQ(req->responseHeader("Date"), "Tue, 04 Jun 2024 10:20:30 GMT");
}

TEST(WebRequest, RedirectsAreFollowedButNeverIntoLocalFiles) {
    Server server;
    Runtime rt;
    auto moved = WebRequest::get(server.url("/moved"));
    auto req = WebRequest::get(server.url("/to-file"));
    moved->send();
    req->send();
    ASSERT_TRUE(pumpUntil(rt, [&] { return req->isDone() && moved->isDone(); }));
    EXPECT_EQ(moved->text(), "hi there");
    // Any failure is accepted, since the point is only that the redirect did not succeed; the
    // search for "root:" then looks for the text that a password file normally contains.
    EXPECT_NE(req->result(), WebResult::Success);
    EXPECT_EQ(req->text().find("root:"), std::string::npos);
}
