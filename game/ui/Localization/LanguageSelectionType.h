#pragma once
// The interface language saved under "language"; 1 is the second-language slot.
enum class LanguageSelectionType { English = 0, Arabic = 1, Kurdish = 2 };
