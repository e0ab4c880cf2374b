/*
 * Asks time servers for the current time, over HTTP or NTP, one after another until one answers.
 * GetCurrentMillis makes one such pass on the calling thread; MonitorLoop repeats it on the
 * prober's own thread, publishes the result in atomics and posts the time to the main thread for
 * VXTimer. A probe reports failure as a value of 0 or less instead of throwing, which is what
 * moves the pass on to the next server. The ProbeStop signal cuts passes and pauses short, so it
 * must be in place before a pass begins.
 */
#include "services/ServerTime/VXInternetThread.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "engine/web/WebRequest.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/ServerTime/VXTimer.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"

namespace {

constexpr int kNtpTimeoutMillis = 5000;
constexpr int kNtpPollMillis = 20;
// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::int64_t kNtpEpochOffsetMillis = 2208988800LL * 1000;

std::string ThreadId() {
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}

// Closes the socket on every way out of the probe.
struct SocketGuard {
    explicit SocketGuard(int fd) : fd(fd) {}
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    int fd;
};

struct AddressGuard {
    explicit AddressGuard(addrinfo* list) : list(list) {}
    ~AddressGuard() {
        if (list) freeaddrinfo(list);
    }
    AddressGuard(const AddressGuard&) = delete;
    AddressGuard& operator=(const AddressGuard&) = delete;
    addrinfo* list;
};

} // namespace

VXInternetThread::VXInternetThread(VXInternetConfigData config) : configData(std::move(config)) {}

VXInternetThread::~VXInternetThread() {
    // Cleared before the signal, so that a loop woken from its pause finds its condition false and
    // ends. The join then keeps the thread from outliving the members it uses.
    isThreadRunning = false;
    // Only a running loop's own signal is stopped; a fetch attempt's is the launch's, shared.
    if (currentThread.joinable()) {
        abandoned->Stop();
        currentThread.join();
    }
}

// Walks the list once from its first entry. If servers A, B and C all fail, it asks each, pauses a
// second after each, and ends when the rotation comes back to A; the callback then gets 0. If even
// the default list is empty, the loop is skipped and the result is also 0.
std::int64_t VXInternetThread::GetCurrentMillis(const Callback& callback, std::int32_t& statusCode) {
    statusCode = 404;
    const std::string first = configData.GetFirstServer();
    std::string server = first;
    std::int64_t value = 0;
    while (!server.empty()) {
        value = server.rfind("http", 0) == 0 ? GetMillisFromHTTPServer(server, statusCode)
                                             : GetMillisFromNTPServer(server, statusCode);
        // Read before the value is checked, so the index has moved on even after a success; the
        // reset below the loop brings the next pass back to the first entry.
        const std::string next = configData.GetNextServer();
        if (value > 0) break;
        // The pause between servers; the end of the launch cuts it short.
        if (!abandoned->SleepFor(std::chrono::milliseconds(1000))) return 0;
        if (next == first) break;
        server = next;
    }
    configData.ResetServerIndex();
    // A time before 1970 is no answer.
    if (value < 0) value = 0;
    if (callback) callback(value);
    return value;
}

// The time comes from the answer's Date header, which counts whole seconds. An exception gives 0
// and leaves the status at 404, while an answer without a date gives 0 but still reports its own
// status code.
std::int64_t VXInternetThread::GetMillisFromHTTPServer(const std::string& server, std::int32_t& statusCode) {
    statusCode = 404;
    const auto started = std::chrono::steady_clock::now();
    try {
        // The HTTP layer counts whole seconds and reads 0 as "no limit": a time-out of 0 or less ends
        // the probe at once instead, as a time-out would.
        if (configData.timeoutInMillis <= 0) throw std::runtime_error("Request timeout");
        auto request = engine::WebRequest::head(server);
        // Rounded up, since 500 ms would otherwise become 0 and lift the limit: 500 gives 1, 1500
        // gives 2 and 5000 stays 5.
        request->setTimeout((configData.timeoutInMillis + 999) / 1000);
        request->setHeader("Cache-Control", "no-cache, no-store");
        request->setHeader("Pragma", "no-cache");
        request->sendBlocking(&abandoned->Flag());
        if (request->result() != engine::WebResult::Success) throw std::runtime_error(request->error());

        std::int64_t value = 0;
        const engine::WebHeaders& headers = request->responseHeaders();
        if (headers.empty()) {
            Debug::Log("VXInternetThread->>GetDateFromHTTPresponseHeader->>Headers are null");
        } else {
            std::string date;
            for (const char* key : {"Date", "date", "DATE"})
                if (request->hasResponseHeader(key)) {
                    date = request->responseHeader(key);
                    break;
                }
            if (!date.empty()) {
                value = Util::GetMillisFromServerTime(date);
            } else {
                Debug::Log("VXInternetThread->>GetDateFromHTTPresponseHeader->>No date found in header");
                if (Debug::DebugLogEnabled()) {
                    std::string all;
                    for (const auto& [key, header] : headers) all += "Key: " + key + ", Value: " + header + ", ";
                    Debug::Log("VXInternetThread->>GetDateFromHTTPresponseHeader->>Headers: " + all);
                }
            }
        }
        statusCode = static_cast<std::int32_t>(request->responseCode());
        const auto taken =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        Debug::LogFormat("VXInternetThread->>GetMillisFromHTTPServer->>Server: {0}, StatusCode: {1}, "
                         "TimeTaken(Millis):{2}",
                         server, statusCode, taken % 1000);
        return value;
    } catch (const std::exception& e) {
        Debug::Log("VXInternetThread->>RefreshTimeFromHTTPServer->>Exception: " + std::string(e.what()) +
                   ", server: " + server);
        return 0;
    }
}

// The transmit time is two big-endian 32-bit words: seconds since 1900 and a fraction in units of
// 1/2^32 second. Seconds 2208988801 with fraction 0x80000000 make 2208988801500 ms since 1900,
// which is 1500 once the offset is taken off. An all-zero field gives a negative result, which the
// pass treats as no answer.
std::int64_t VXInternetThread::MillisFromNtpAnswer(const std::uint8_t (&packet)[48]) {
    // Each byte is widened before the shift, because a byte of 0x80 or more moved up by 24 bits
    // would not fit in an int.
    auto word = [&packet](int at) {
        return (static_cast<std::uint64_t>(packet[at]) << 24) | (static_cast<std::uint64_t>(packet[at + 1]) << 16) |
               (static_cast<std::uint64_t>(packet[at + 2]) << 8) | static_cast<std::uint64_t>(packet[at + 3]);
    };
    const std::uint64_t seconds = word(40);
    const std::uint64_t fraction = word(44);
    const std::uint64_t millisSince1900 = seconds * 1000 + (fraction * 1000) / 0x100000000ULL;
    return static_cast<std::int64_t>(millisSince1900) - kNtpEpochOffsetMillis;
}

// Sends one request and waits for one reply, without a retry. A failure at any step is logged and
// gives 0 with status 404.
std::int64_t VXInternetThread::GetMillisFromNTPServer(const std::string& server, std::int32_t& statusCode) {
    statusCode = 404;
    const auto started = std::chrono::steady_clock::now();
    try {
        std::uint8_t packet[48] = {};
        packet[0] = 0x1B; // leap 0, version 3, client

        addrinfo hints{};
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(VXInternetConfigData::NtpPort());
        if (const int rc = getaddrinfo(server.c_str(), port.c_str(), &hints, &found); rc != 0 || !found)
            throw std::runtime_error(std::string("No such host is known: ") + gai_strerror(rc));
        AddressGuard addresses(found);
        // The hints leave the address family open, so the resolver may put an IPv6 address first,
        // which the IPv4 socket below could not connect to.
        if (found->ai_family != AF_INET) throw std::runtime_error("The first address of the host is not IPv4");

        SocketGuard socket(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        if (socket.fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
        timeval timeout{kNtpTimeoutMillis / 1000, (kNtpTimeoutMillis % 1000) * 1000};
        setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Connected, so the kernel hands over only datagrams from the server that was asked.
        if (::connect(socket.fd, found->ai_addr, found->ai_addrlen) != 0)
            throw std::runtime_error(std::string("connect: ") + std::strerror(errno));
        if (::send(socket.fd, packet, sizeof packet, 0) != static_cast<ssize_t>(sizeof packet))
            throw std::runtime_error(std::string("send: ") + std::strerror(errno));
        // Awaited in short polls, so the end of the launch need not wait out the time-out.
        int waited = 0;
        // With 20 ms polls and a limit of 5000 ms, the wait gives up after 250 empty rounds. A
        // poll interrupted by a signal counts as a full round, so interruptions cannot add rounds.
        for (;;) {
            if (abandoned->Stopped()) throw std::runtime_error("Probe abandoned");
            pollfd ready{socket.fd, POLLIN, 0};
            const int rc = ::poll(&ready, 1, kNtpPollMillis);
            if (rc > 0) break;
            if (rc < 0 && errno != EINTR) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
            if ((waited += kNtpPollMillis) >= kNtpTimeoutMillis)
                throw std::runtime_error("receive: " + std::string(std::strerror(EAGAIN)));
        }
        // A poll result above 0 can also mean an error on the socket, such as a refused port, and
        // recv is what reports it. The reply overwrites the request in the same buffer. The low
        // three bits of its first byte must be 4; the request's 0x1B has 3 there, so a mere echo
        // is turned down.
        const ssize_t received = ::recv(socket.fd, packet, sizeof packet, 0);
        if (received < 0) throw std::runtime_error(std::string("receive: ") + std::strerror(errno));
        // Only a whole answer in server mode carries a transmit time worth reading.
        if (received != static_cast<ssize_t>(sizeof packet) || (packet[0] & 0x07) != 4)
            throw std::runtime_error("The answer is not an NTP server reply");

        const std::int64_t value = MillisFromNtpAnswer(packet);
        // NTP has no HTTP code, so 200 stands for success; a time at or before 1970 keeps the
        // failure code.
        statusCode = value > 0 ? 200 : 404;
        const auto taken =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        Debug::LogFormat("VXInternetThread->>GetMillisFromNTPServer->>Server: {0}, TimeTaken(Millis):{1}", server,
                         taken);
        return value;
    } catch (const std::exception& e) {
        Debug::Log("VXInternetThread->>Exception: " + std::string(e.what()));
        return 0;
    }
}

// The order matters. The old loop reads the stop signal, so it is joined before the signal is
// replaced; reusing a stopped signal would cut the new loop's passes short. The flags are set
// before the thread starts, because the new loop tests isThreadRunning straight away.
void VXInternetThread::StartInternetMonitorThread() {
    if (isThreadRunning) {
        Debug::Log("VXInternetThread->>StartInternetMonitorThread->>Thread is already running");
        return;
    }
    // A loop that was stopped ends after its current pass; wait for it before starting anew.
    if (currentThread.joinable()) currentThread.join();
    abandoned = std::make_shared<ProbeStop>();
    isThreadRunning = true;
    loopEnded = false;
    currentThread = std::thread([this] { MonitorLoop(); });
}

// Only signals and returns, so the caller is not held up by a pass in progress; the thread stays
// joinable until the next start or the destructor joins it.
void VXInternetThread::StopInternetMonitorThread() {
    isThreadRunning = false;
    abandoned->Stop();
    currentMillis = -1;
    std::ostringstream id;
    id << currentThread.get_id();
    Debug::Log("VXInternetThread->>StopInternetMonitorThread->>Stoping for Thread: " + id.str());
}

void VXInternetThread::MonitorLoop() {
    const std::string id = ThreadId();
    try {
        Debug::Log("VXInternetThread->>StartInternetMonitorThread->>Starting for Thread: " + id);
        std::int32_t interval = configData.updateIntervalInMillisIfNotReachable;
        try {
            while (isThreadRunning) {
                std::int32_t status = 404;
                currentMillis = GetCurrentMillis(nullptr, status);
                // A pass that gets no answer leaves 404, which the default list holds as invalid,
                // so it reads as no connection.
                isInternetConnected = configData.IsHttpCodeValid(status);
                if (currentMillis < 1) {
                    interval = configData.updateIntervalInMillisIfNotReachable;
                    updateTimeIncrement = 0;
                } else {
                    // With the defaults, good passes in a row wait 3000, 4000, 5000 ms and so on.
                    // At 21000 the limit of 20000 is passed, the increment drops to 0, and the
                    // interval stays there until a failed pass puts it back to 3000.
                    interval += updateTimeIncrement;
                    updateTimeIncrement = interval > configData.maxUpdateIntervalInMillis ? 0 : 1000;
                }
                updateTimeInterval = interval;
                if (Debug::DebugLogEnabled())
                    Debug::LogFormat("VXInternetThread->>Thread->>UpdateIntervalMillis: {0}, IsInternetAvail: {1}, "
                                     "CurrentTimeMillis: {2}, StatusCode: {3}, ThreadId: {4}",
                                     interval, currentMillis >= 1, currentMillis.load(), status, id);
                if (isThreadRunning) {
                    // Copied because the action runs later, when the member may already hold
                    // another pass's result or the -1 of a stop.
                    const std::int64_t millis = currentMillis;
                    VXMainThreadHelper::ExecuteActionOnMainThread([millis] { VXTimer::OnMonitorTime(millis); });
                }
                // A stop cuts the interval short.
                if (isThreadRunning) abandoned->SleepFor(std::chrono::milliseconds(interval));
            }
        } catch (const std::exception& e) {
            Debug::Log("VXInternetThread->>Thread->>Exception inside Thread, " + std::string(e.what()));
        }
    } catch (const std::exception& e) {
        Debug::Log("VXInternetThread->>Thread->>Exception outside Thread, " + std::string(e.what()));
    }
    Debug::Log("VXInternetThread->>Thread->>Stopping Thread, " + id +
               ", IsThreadRunning: " + VXFormat::ToText(isThreadRunning.load()));
    // Set last, so that IsThreadAlive turns false only when the loop has nothing left to do and
    // the join in the next start is short.
    loopEnded = true;
}
