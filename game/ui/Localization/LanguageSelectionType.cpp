/*
 * Turns the saved language number into a name and answers whether it is the second language. Both
 * answers go through Saved, and nothing is cached here, so each call asks again.
 */
#include "ui/Localization/LanguageSelectionType.h"

#include "core/Data/DataManager.h"
#include "engine/Prefs.h"

std::string LanguageSelectionName(int value) {
    switch (static_cast<LanguageSelectionType>(value)) {
    case LanguageSelectionType::English:
        return "English";
    case LanguageSelectionType::Arabic:
        return "Arabic";
    case LanguageSelectionType::Kurdish:
        return "Kurdish";
    }
    return std::to_string(value);
}

namespace Language {

int Saved() {
    if (const DataManager* data = DataManager::instance.get()) return data->getLanguage();
    // Screens built without the save data's component (tools, tests) read the same key.
    return engine::Prefs::getInt("language", 0);
}

std::string SavedName() {
    return LanguageSelectionName(Saved());
}

bool IsSecondLanguage() {
    // Only the number 1 has this name, so Kurdish counts as not second.
    return SavedName() == "Arabic";
}

} // namespace Language
