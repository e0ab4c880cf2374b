#include "core/Utils/Globals.h"

#include <cctype>

#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

// The key the save data keeps the interface language under (DataManager::getLanguage reads it).
constexpr const char* LanguageKey = "language";

// The dictionaries are filled by the localisation component when it wakes; a lookup that comes
// first reads them itself, once per launch.
struct TextLookupState : engine::RuntimeModule {
    explicit TextLookupState(engine::Runtime&) {}
    bool readTried = false;
};

std::string normalised(std::string_view text) {
    auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string Globals::GetText(std::string_view id) {
    auto& lookup = engine::Runtime::current().module<TextLookupState>();
    if (!LocalizationXML::isXMLDone() && !lookup.readTried) {
        lookup.readTried = true;
        LocalizationXML::ReadXMLData();
    }
    const bool arabic =
        engine::Prefs::getInt(LanguageKey, 0) == static_cast<int>(LanguageSelectionType::Arabic);
    const auto& dictionary = arabic ? LocalizationXML::Arabic_Dic() : LocalizationXML::English_Dic();
    auto it = dictionary.find(id);
    return it == dictionary.end() ? std::string() : it->second;
}

bool Globals::Equals(std::string_view a, std::string_view b) {
    return normalised(a) == normalised(b);
}
