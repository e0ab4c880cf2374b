/*
 * Gives a test a real HTTP server on loopback, and ports where connecting fails. start() binds on
 * the caller's thread, so the port is known at once, then listens on a second thread that stop()
 * joins. Handlers run on the server's own threads and share with the test only the stopping flag
 * and the answer count, both atomic. pumpUntil() keeps the runtime stepping on the test's thread
 * while those answers arrive.
 */
#include "support/TestHttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/Runtime.h"

namespace testsupport {

TestHttpServer::TestHttpServer() {
    server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++handled_; });
}

TestHttpServer::~TestHttpServer() {
    stop();
}

bool TestHttpServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // Bound already: connections wait in the backlog until the thread listens.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing to a server that is not running yet, and its thread would then wait in
    // accept() for ever: do not hand the server out before it runs.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_.is_running();
}

void TestHttpServer::stop() {
    // Raised before the join, or a handler inside sleepFor() would hold the join up for its full
    // time. It is not lowered again, so after a stop sleepFor() returns at once.
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::sleepFor(double seconds) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int unusedLocalPort() {
    RefusingPort port;
    return port.port();
}

RefusingPort::RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() then reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

bool pumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double budgetSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(budgetSeconds);
    // done() is asked before the clock, so a condition that already holds returns true without a
    // step, even on a budget of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        rt.step(0.016);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
