/*
 * Picks the label resource by language, parses it and fills the profile's statsData. ReadStatsXML
 * handles the profile and the logging, while ReadStats works only on its arguments and can be used
 * on any text.
 */
#include "progression/StatsXMLReader.h"

#include <pugixml.hpp>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

// Far above what a few dozen labels take in any language.
constexpr size_t MaxTextBytes = 256u << 10;
// The panel has eleven rows; a file with thousands of Stat elements is no statistics file.
constexpr size_t MaxRows = 256;

} // namespace

bool StatsXMLReader::ReadStats(std::string_view text, std::vector<ProfileManager::StatsData>& rows,
                               std::string& error) {
    // Checked before parsing, so an oversized text costs no document tree.
    if (text.size() > MaxTextBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, more than a statistics file holds";
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("the document does not read: ") + parsed.description();
        return false;
    }
    // Rows gather in a local list and are moved out only at the end, so a failure halfway leaves
    // the caller's rows untouched.
    std::vector<ProfileManager::StatsData> read;
    for (const pugi::xpath_node& found : doc.select_nodes("//Stat")) {
        // Row 256 is still accepted; the next Stat element fails the whole read.
        if (read.size() == MaxRows) {
            error = "more than " + std::to_string(MaxRows) + " Stat elements";
            return false;
        }
        const pugi::xml_node label = found.node().child("StatDescription");
        if (!label) {
            // The number counts from zero: Stat 0 is the first element. An empty StatDescription
            // is not an error and gives an empty label.
            error = "Stat " + std::to_string(read.size()) + " has no StatDescription";
            return false;
        }
        read.emplace_back().SetDescription(label.child_value());
    }
    rows = std::move(read);
    return true;
}

void StatsXMLReader::ReadStatsXML() {
    ProfileManager* profile = ProfileManager::instance.get();
    if (!profile) {
        engine::Log::error("StatsXMLReader: no profile to fill");
        return;
    }
    const DataManager* data = DataManager::instance.get();
    // Without save data the language is unknown and the default resource is used.
    const bool arabic = data && data->getLanguage() == static_cast<int>(LanguageSelectionType::Arabic);
    const char* name = arabic ? ArabicResourceName : ResourceName;
    profile->statsData.clear();
    const std::optional<std::string> text = engine::Resources::loadText(name);
    // This reason stands only when the resource did not load, because ReadStats is then not
    // called; otherwise ReadStats supplies its own.
    std::string error = "is missing";
    if (!text || !ReadStats(*text, profile->statsData, error))
        engine::Log::error(std::string("StatsXMLReader: ") + name + ": " + error);
}
