/*
 * Builds the coloured log lines and passes them, with warnings, errors and failed assertions, to
 * the engine log.
 */
#include "core/Utils/DebugUtils.h"

#include "engine/Log.h"

void DebugUtils::Assert(bool condition, std::string_view message) {
    if (!condition) engine::Log::error("Assertion failed: " + std::string(message));
}

void DebugUtils::LogText(std::string_view text, int colorIndex, DebugCategory category, bool hashes) {
    // With a filter set, lines tagged ALL are dropped too. Warnings and errors bypass the filter.
    if (Category != DebugCategory::ALL && category != Category) return;
    // An index outside 0 to 13 falls back to colour 0.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size())) colorIndex = 0;
    std::string line = hashes ? "###" : "";
    line += "<color=#";
    line += colors[static_cast<size_t>(colorIndex)];
    line += "><b>";
    line += text;
    line += "</b></color>";
    engine::Log::info(line);
}

void DebugUtils::WarningText(std::string_view text) {
    engine::Log::warning(text);
}
void DebugUtils::ErrorText(std::string_view text) {
    engine::Log::error(text);
}
