#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, started by the test that needs it and stopped
// (and joined) when it goes. Handlers that wait use sleepFor(), which ends early once the server
// stops, so a test never hangs on its own server.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace engine {
class Runtime;
}

namespace testsupport {

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Register handlers before start().
    httplib::Server& server() { return server_; }
    // Binds and listens on a thread; false when it could not bind.
    bool start();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path = "") const;
    // Sleeps up to the given seconds, less if the server is stopping.
    void sleepFor(double seconds) const;
    // Requests the server has answered so far.
    int handled() const { return handled_.load(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> handled_{0};
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed). Another test running alongside may
// take it in the meantime: RefusingPort below cannot be taken.
int unusedLocalPort();

// A port on 127.0.0.1 that refuses connections: bound but never listening, and held while this
// lives, so a server of a test running alongside cannot take it.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 1;
};

// Steps the runtime (0.016 s frames, short real sleeps) until done() or the real-time budget runs out.
// Returns done().
bool pumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double budgetSeconds = 10.0);

} // namespace testsupport
