#pragma once
// The entry points of the maker's native library "vxplugins". Texts are NUL-terminated UTF-8 owned by
// the caller (null for a missing text); flags are 0 or 1. _PrintNativeLog may be called from any
// thread. The library does not exist on the desktop: VXPluginsNative.cpp stands in for it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
void _OnPause();
void _OnResume();
void _OnApplicationQuit();
void _SetDebugFlag(std::int32_t value);
void _InitializePluginsManagerWithBlockedDevices(const char* configData, const char* blockedDevices);
void _InitializePluginsManager(const char* configData);
void _InitializeVXA(const char* gameId, const char* checkUrl, const char* sendUrl, const char* configData);
void _SetCustomHeadersForVXA(const char* customHeadersJson);
void _SendEvent(const char* eventName, const char* subEvent, const char* currencyName, const char* currencyValue,
                const char* accountBalance);
void _SetPBUserId(const char* pbUserId);
void _PrintNativeLog(const char* logLine);
}

// What the desktop library was called with, for tests and diagnostics.
namespace VXPluginsNative {

struct Call {
    std::string entryPoint;
    // Null texts are absent.
    std::vector<std::optional<std::string>> args;
};

std::vector<Call> Calls();
size_t CallCount(std::string_view entryPoint);
std::optional<Call> LastCall(std::string_view entryPoint);
// Log lines are counted, not kept (there are many).
size_t PrintedLineCount();
std::string LastPrintedLine();
void ClearCalls();

} // namespace VXPluginsNative
