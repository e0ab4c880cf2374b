/*
 * Keeps counts and flags as text in the preference store and narrows wider numbers to int without
 * wrapping. Counts pass through SecurePlayerPrefs with the save data's key, while flags go
 * straight to the store.
 */
#include "core/Data/SaveDataPrefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Data/DataManager.h"
#include "core/Data/SecurePlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Utf8.h"

namespace SaveDataPrefs {

int GetIntText(std::string_view key, int fallback) {
    return SecurePlayerPrefs::GetInt(key, fallback, DataManager::encryptionKey());
}

void SetIntText(std::string_view key, int value) {
    SecurePlayerPrefs::SetInt(key, value, DataManager::encryptionKey());
}

bool GetFlagText(std::string_view key) {
    // Any other text, even an empty one, reads as set.
    return engine::Prefs::getString(key, "0") != "0";
}

void SetFlagText(std::string_view key, bool value) {
    engine::Prefs::setString(key, value ? "1" : "0");
}

namespace {
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // The bounds are tested before the cast because converting an out-of-range double to int is
    // undefined; infinities end here too.
    if (value <= lowest) return std::numeric_limits<int>::min();
    if (value >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
} // namespace

// Cutting `b` to twice the int range never changes the result: even a = 2147483647 with b =
// -4294967296 gives -2147483649, already below the range and held at its edge.
int Sum(int a, long long b) {
    constexpr long long lowest = std::numeric_limits<int>::min();
    constexpr long long highest = std::numeric_limits<int>::max();
    // Both terms are far inside the range of long long, so the sum itself cannot overflow.
    const long long sum = static_cast<long long>(a) + std::clamp(b, 2 * lowest, 2 * highest);
    if (sum >= lowest && sum <= highest) return static_cast<int>(sum);
    engine::Log::warning(
        "DataManager: a saved count is at the edge of the whole-number range and stays there");
    return static_cast<int>(std::clamp(sum, lowest, highest));
}

// 2.5 gives 2 and 3.5 gives 4.
int RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return clampToInt(std::nearbyint(value));
}

int TruncateToInt(double value) {
    return clampToInt(std::trunc(value));
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // A code point above 0xFFFF takes a surrogate pair, hence two units.
    for (char32_t c : engine::ui::decodeUtf8(text)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

} // namespace SaveDataPrefs
