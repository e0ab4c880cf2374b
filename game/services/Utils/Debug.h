#pragma once
// The service layer's logger: one line per call, "VXLogs->Class->Operation->>text", written only while
// debug logging is on. Lines go to the native log printer; debug copies of server documents go to
// "Debug_Data" under the data folder.
#include <atomic>
#include <concepts>
#include <exception>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "services/Utils/VXFormat.h"

class Debug {
public:
    static constexpr const char* prefix = "VXLogs";

    // A format text together with the place it was written, so LogFormat can tag the line.
    struct Format {
        template <class T>
        requires std::convertible_to<const T&, std::string_view>
        Format(const T& text, std::source_location where = std::source_location::current())
            : text(text), where(where) {}
        std::string_view text;
        std::source_location where;
    };

    static bool DebugLogEnabled();
    // Acts only in the editor; on a device the value fixed at start stays.
    static void DebugLogEnabled(bool enabled);
    static bool IsEditor() { return isEditor.load(std::memory_order_relaxed); }
    static void IsEditor(bool value) { isEditor.store(value, std::memory_order_relaxed); }

    static void Log(std::string_view message, std::source_location where = std::source_location::current());
    template <class... Args> static void LogFormat(Format format, const Args&... args) {
        if (!DebugLogEnabled()) return;
        Emit(format.where, format.text, {VXFormat::ToText(args)...});
    }
    template <class... Args> static void LogImportant(Format format, const Args&... args) {
        if (!DebugLogEnabled()) return;
        Emit(format.where, format.text, {VXFormat::ToText(args)...});
    }
    static void LogException(const std::exception& e,
                             std::source_location where = std::source_location::current());
    static void LogException(std::string_view message,
                             std::source_location where = std::source_location::current());
    static void PrintLogs(std::string_view logMessage);

    static bool SaveServerResponse(std::string_view fileName, std::string_view data);
    static bool DeleteFileRegex(std::string_view fileRegex);
    static std::string GetTimeStampWithDate();
    static bool WriteFile(const std::string& filePath, std::string_view dataToWrite, bool append);
    static void CreateDirectory(const std::string& filePath);

    // Class and operation of a compiler-written function signature ("void A::B(int)" -> A, B);
    // empty parts when there is none.
    struct Caller {
        std::string className;
        std::string operation;
    };
    static Caller FindCaller(std::string_view functionName);

private:
    // format absent: the message is the only argument, so its braces print as they are.
    static void Emit(const std::source_location& where, std::optional<std::string_view> format,
                     std::vector<std::string> args);

    // -1 until the engine's debug-build flag has been read, then 0 or 1.
    static std::atomic<int> isDebugLogEnabled;
    static std::atomic<bool> isEditor;
};
