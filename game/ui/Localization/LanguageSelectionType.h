#pragma once
// The interface language saved under "language"; 1 is the second-language slot (Arabic in the
// shipped build, Hindi in a Devanagari build). Most readers decide by the value's name: "Arabic"
// picks the second slot, "English" is tested by a few, and any other name reads as English.
#include <string>

enum class LanguageSelectionType { English = 0, Arabic = 1, Kurdish = 2 };

// "English", "Arabic" or "Kurdish"; a value without a name is spelled as its number ("7").
std::string LanguageSelectionName(int value);

namespace Language {
// The saved value, as the save data reads it (0 when nothing is saved).
int Saved();
std::string SavedName();
// The saved value's name is "Arabic": the second-language texts and the right-to-left layout.
bool IsSecondLanguage();
} // namespace Language
