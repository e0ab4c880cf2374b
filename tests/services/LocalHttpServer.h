#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, for tests that speak HTTP, and a frame pump that
// steps the runtime until a condition holds or real time runs out.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/Runtime.h"

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& routes() { return server_; }

    // Call after the routes are set.
    void start() {
        // One request per connection: a client's idle keep-alive connection would hold teardown up.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only acts on a running server, so teardown must not race the start.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        released_ = true;
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    // Handlers that hang wait on this, so teardown never waits for them long.
    bool released() const { return released_; }
    void holdUntilReleased() const {
        while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> released_{false};
};

// Steps 10 ms frames until done() holds; false when `seconds` of real time pass first.
inline bool PumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt.step(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
