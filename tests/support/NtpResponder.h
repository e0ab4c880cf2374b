#pragma once
// A UDP responder on 127.0.0.1 that answers NTP client requests in server mode with a chosen
// transmit time: a time server that answers at once, for tests that need the server clock set.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "services/ServerTime/VXInternetConfigData.h"

namespace testsupport {

class NtpResponder {
public:
    NtpResponder() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{0, 50000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~NtpResponder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Milliseconds since 1970 UTC sent as the transmit time (may be before 1970).
    void setTime(std::int64_t millis) { millis_ = millis; }
    int answered() const { return answered_; }

private:
    void Serve() {
        while (!stop_) {
            std::uint8_t packet[48];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got != 48 || (packet[0] & 7) != 3) continue;
            std::uint8_t reply[48] = {};
            reply[0] = 0x24; // version 4, server
            reply[1] = 8;
            const std::int64_t since1900 = millis_ + 2208988800LL * 1000;
            const std::uint64_t seconds = static_cast<std::uint64_t>(since1900 / 1000);
            const std::uint64_t fraction = ((static_cast<std::uint64_t>(since1900 % 1000) << 32) + 999) / 1000;
            for (int i = 0; i < 4; ++i) {
                reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
                reply[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
            }
            ::sendto(fd_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), length);
            ++answered_;
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> millis_{0};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

// For the length of a test, the server clock's only default server is a responder on this machine
// that answers at once, so a launch's clock refresh ends in milliseconds of wall time.
class AnsweringTimeServer {
public:
    AnsweringTimeServer() {
        responder_.setTime(1'767'225'600'000); // 2026-01-01 00:00 UTC
        VXInternetConfigData::SetDefaultTimeServers({"127.0.0.1"});
        VXInternetConfigData::SetNtpPort(responder_.port());
    }
    ~AnsweringTimeServer() {
        VXInternetConfigData::SetDefaultTimeServers(saved_);
        VXInternetConfigData::SetNtpPort(123);
    }
    AnsweringTimeServer(const AnsweringTimeServer&) = delete;
    AnsweringTimeServer& operator=(const AnsweringTimeServer&) = delete;
    NtpResponder& responder() { return responder_; }

private:
    std::vector<std::string> saved_ = VXInternetConfigData::DefaultTimeServers();
    NtpResponder responder_;
};

} // namespace testsupport
