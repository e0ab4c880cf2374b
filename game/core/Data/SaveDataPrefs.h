#pragma once
// Small shared steps of the save data's accessors: the stored kinds that are not plain store
// entries, and the platform's number conversions.
#include <string_view>

namespace SaveDataPrefs {

// "int as text": the decimal text under the plain key; the fallback when missing or not a number.
int GetIntText(std::string_view key, int fallback);
void SetIntText(std::string_view key, int value);
// A flag kept as the text "1" or "0": set unless the text is "0" (missing reads "0").
bool GetFlagText(std::string_view key);
void SetFlagText(std::string_view key, bool value);

// a + b held to the 32-bit range (logged when it has to be): a save edited or damaged near the edge
// must not wrap a balance round to the other sign.
int Sum(int a, long long b);

// The nearest 32-bit integer, a half going to the even neighbour; clamped, and 0 for NaN.
int RoundHalfToEven(double value);
// Toward zero, clamped, and 0 for NaN.
int TruncateToInt(double value);
// Length in UTF-16 code units, as the platform's strings count it.
size_t Utf16Length(std::string_view text);

} // namespace SaveDataPrefs
