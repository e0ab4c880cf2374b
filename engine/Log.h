#pragma once
// The engine's minimal logger: one line per message, to stderr or a sink a test installs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Messages below this level are dropped (default Info).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);
};

// Collects every line while alive; tests use it to see logged, absorbed failures.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(std::string_view text) const;
    std::string text() const;
    size_t count(std::string_view text) const;
    void clear();

private:
    struct State;
    std::unique_ptr<State> state_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

} // namespace engine
