// The desktop stand-in of the maker's native library: it records each call and reports it in the
// service layer's log; the log lines it is handed go to the engine log.
#include "services/Analytics/VXPluginsNative.h"

#include <mutex>

#include "engine/Log.h"
#include "services/Utils/Debug.h"

namespace {

// Guards the call list, the line counter and the last line together, because log lines may arrive
// on any thread while a reader copies them.
std::mutex callsMutex;
// Built on first use, so a call made during static initialization still finds a constructed list.
// The returned reference is not protected by itself: hold callsMutex for as long as it is used.
std::vector<VXPluginsNative::Call>& calls() {
    static std::vector<VXPluginsNative::Call> all;
    return all;
}
size_t printedLines = 0;
std::string lastPrinted;

std::optional<std::string> text(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Null texts print as "null", so _SetPBUserId(nullptr) logs "vxplugins _SetPBUserId(null)". The
// line is built first because the arguments are moved into the list afterwards. The lock ends
// before Debug::Log: a logger that passes the line on to _PrintNativeLog would otherwise wait for
// this same non-recursive mutex.
void record(const char* entryPoint, std::vector<std::optional<std::string>> args) {
    std::string line = std::string("vxplugins ") + entryPoint + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].value_or("null");
    line += ")";
    {
        std::lock_guard lock(callsMutex);
        calls().push_back({entryPoint, std::move(args)});
    }
    Debug::Log(line);
}

} // namespace

extern "C" {

void _OnPause() { record("_OnPause", {}); }
void _OnResume() { record("_OnResume", {}); }
void _OnApplicationQuit() { record("_OnApplicationQuit", {}); }
void _SetDebugFlag(std::int32_t value) { record("_SetDebugFlag", {std::to_string(value)}); }
void _InitializePluginsManagerWithBlockedDevices(const char* configData, const char* blockedDevices) {
    record("_InitializePluginsManagerWithBlockedDevices", {text(configData), text(blockedDevices)});
}
void _InitializePluginsManager(const char* configData) { record("_InitializePluginsManager", {text(configData)}); }
void _InitializeVXA(const char* gameId, const char* checkUrl, const char* sendUrl, const char* configData) {
    record("_InitializeVXA", {text(gameId), text(checkUrl), text(sendUrl), text(configData)});
}
void _SetCustomHeadersForVXA(const char* customHeadersJson) {
    record("_SetCustomHeadersForVXA", {text(customHeadersJson)});
}
void _SendEvent(const char* eventName, const char* subEvent, const char* currencyName, const char* currencyValue,
                const char* accountBalance) {
    record("_SendEvent", {text(eventName), text(subEvent), text(currencyName), text(currencyValue), text(accountBalance)});
}
void _SetPBUserId(const char* pbUserId) { record("_SetPBUserId", {text(pbUserId)}); }

// Bypasses record(), so log lines never appear in Calls(). A null line counts as an empty one, and
// the engine log is written after the lock is released.
void _PrintNativeLog(const char* logLine) {
    const std::string line = logLine ? logLine : "";
    {
        std::lock_guard lock(callsMutex);
        ++printedLines;
        lastPrinted = line;
    }
    engine::Log::info(line);
}

} // extern "C"

namespace VXPluginsNative {

// Returns a copy made under the lock, so the caller can walk it while further calls are recorded.
std::vector<Call> Calls() {
    std::lock_guard lock(callsMutex);
    return calls();
}

size_t CallCount(std::string_view entryPoint) {
    std::lock_guard lock(callsMutex);
    size_t n = 0;
    for (const auto& c : calls()) n += c.entryPoint == entryPoint;
    return n;
}

std::optional<Call> LastCall(std::string_view entryPoint) {
    std::lock_guard lock(callsMutex);
    // Searches from the newest call backwards, so the first match is the latest one.
    for (auto it = calls().rbegin(); it != calls().rend(); ++it)
        if (it->entryPoint == entryPoint) return *it;
    return std::nullopt;
}

size_t PrintedLineCount() {
    std::lock_guard lock(callsMutex);
    return printedLines;
}

std::string LastPrintedLine() {
    std::lock_guard lock(callsMutex);
    return lastPrinted;
}

void ClearCalls() {
    // One lock covers all three resets, so no reader sees an empty list beside an old line count.
    std::lock_guard lock(callsMutex);
    calls().clear();
    printedLines = 0;
    lastPrinted.clear();
}

} // namespace VXPluginsNative
