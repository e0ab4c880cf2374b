/*
 * Messages pass an atomic level check and then, under one mutex, go to the installed sink or to
 * stderr. A capture swaps in a sink that appends to its own list and lowers the level to Debug;
 * its destructor puts both back, so nested captures must end in reverse order of creation.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// Built on first use, so code that logs during static initialisation still finds a constructed
// mutex.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& sinkSlot() {
    static Log::Sink sink;
    return sink;
}
std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < minimum.load()) return;
    // Held while the sink runs, so a sink must not log or call setSink itself: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex());
    if (auto& sink = sinkSlot()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in NUL, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) { minimum.store(static_cast<int>(level)); }
LogLevel Log::minimumLevel() { return static_cast<LogLevel>(minimum.load()); }

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_unique<State>()), previousLevel_(Log::minimumLevel()) {
    // Heap state with its own mutex, because readers of the lines do not take the sink mutex.
    State* s = state_.get();
    previous_ = Log::setSink([s](LogLevel, std::string_view line) {
        std::lock_guard lock(s->mutex);
        s->lines.emplace_back(line);
    });
    Log::setMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    // Once setSink returns, no write is still inside the capturing sink, so state_ can be
    // destroyed.
    Log::setSink(std::move(previous_));
    Log::setMinimumLevel(previousLevel_);
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (const auto& line : state_->lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::text() const {
    std::lock_guard lock(state_->mutex);
    std::string all;
    for (const auto& line : state_->lines) {
        all += line;
        all += '\n';
    }
    return all;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
