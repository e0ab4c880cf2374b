/*
 * Turns a value of a supported type into text and logs it. The public templates convert through
 * VXFormat::ToText and pass the result to private non-template functions, so the filter and markup
 * are kept in one place in the source file. Category is shared by the whole program, and changing
 * it affects later Log and Log1 calls everywhere.
 */
#pragma once
// Colour-tagged console logging with a category filter.
#include <array>
#include <string>
#include <string_view>

#include "services/Utils/VXFormat.h"

// From USER5 on, the number no longer matches the name, because CRITICAL takes 5; a filter stored
// as a number must use these values.
enum class DebugCategory {
    ALL = 0,
    USER1 = 1,
    USER2 = 2,
    USER3 = 3,
    USER4 = 4,
    CRITICAL = 5,
    USER5 = 6,
    USER6 = 7,
    USER7 = 8,
    EVENTS = 9
};

class DebugUtils {
public:
    // The colorIndex argument of Log and Log1 picks from this list, so reordering it recolours
    // existing calls.
    static constexpr std::array<const char*, 14> colors = {"FF0000", "FF9933", "669999", "52CC29", "99CCFF",
                                                           "FFFF00", "CC6699", "D96EBF", "66FFCC", "FFFFFF",
                                                           "666699", "AC5930", "BAC74A", "E38B81"};
    // Only lines of this category are written, unless it is ALL.
    static inline DebugCategory Category = DebugCategory::ALL;

    std::string BuildLog;

    DebugUtils() = default;

    static bool BIsDebugBuild() { return true; }

    // A false condition is logged as an error with the message; nothing is thrown across a frame.
    static void Assert(bool condition, std::string_view message = "");

    template <class T>
    static void Log(const T& obj, int colorIndex = 0, DebugCategory category = DebugCategory::ALL) {
        LogText(VXFormat::ToText(obj), colorIndex, category, false);
    }
    // Same as Log, but the line starts with "###" ahead of the colour tag.
    template <class T>
    static void Log1(const T& obj, int colorIndex = 0, DebugCategory category = DebugCategory::ALL) {
        LogText(VXFormat::ToText(obj), colorIndex, category, true);
    }
    template <class T> static void Warning(const T& obj) { WarningText(VXFormat::ToText(obj)); }
    template <class T> static void Error(const T& obj) { ErrorText(VXFormat::ToText(obj)); }
    template <class T> static void LogError(const T& obj) { ErrorText(VXFormat::ToText(obj)); }

private:
    static void LogText(std::string_view text, int colorIndex, DebugCategory category, bool hashes);
    static void WarningText(std::string_view text);
    static void ErrorText(std::string_view text);
};
