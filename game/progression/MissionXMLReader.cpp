/*
 * Turns XML text into the mission catalogue and the level table, replacing the managers' data only
 * when a whole text passes. Mission text is parsed, copied into plain strings and checked element
 * by element, and only then written into the records. Any refusal returns false with a reason and
 * leaves the caller's data alone, which lets the mission loader try a replacement text first and
 * then fall back to the bundled resource. The managers must exist before either loader runs, since
 * the loaders fill them and do not create them.
 */
#include "progression/MissionXMLReader.h"

#include <optional>
#include <unordered_set>

#include <pugixml.hpp>

#include "core/Data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "progression/MissionKinds.h"
#include "progression/MissionManager.h"
#include "services/PluginsManager.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

// Far above what 150 missions take in any language; a larger text is no catalogue.
constexpr size_t MaxTextBytes = 4u << 20;

// Holds one mission's strings between reading and filling, so a fault in a later mission can still
// refuse the text before any record changes.
struct MissionText {
    std::string type, name, id, diff, star, des, concat, goal, skip, icon;
};

// A missing node or one without text gives an empty string, not a failure, so callers that need
// the child must test for it themselves.
std::string innerText(const pugi::xml_node& node) {
    return node.text().get();
}

// The size is checked before pugixml sees the text, so an oversized one costs no parsing. The
// length is passed explicitly because a string_view need not end in a null.
bool parse(std::string_view text, pugi::xml_document& doc, std::string& error) {
    if (text.size() > MaxTextBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, more than a catalogue holds";
        return false;
    }
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("the document does not read: ") + parsed.description();
        return false;
    }
    return true;
}

// Every listed child must be present, even if empty. The result is nothing on the first fault,
// with the reason in error; the caller puts the mission's index in front of it.
std::optional<MissionText> readMission(const pugi::xml_node& element, std::string& error) {
    MissionText m;
    const std::pair<const char*, std::string*> children[] = {
        {"MissionType", &m.type}, {"MissionName", &m.name}, {"UniqueId", &m.id},      {"Diff", &m.diff},
        {"Star", &m.star},        {"MissionDes", &m.des},   {"ConcatDes", &m.concat}, {"Goal", &m.goal},
        {"SkipCost", &m.skip},    {"BaseImage", nullptr},   {"Icon", &m.icon}};
    for (const auto& [name, field] : children) {
        const pugi::xml_node child = element.child(name);
        if (!child) {
            error = std::string("has no ") + name;
            return std::nullopt;
        }
        // BaseImage has no field: it must exist, but its text is dropped, and fill sets a fixed
        // base image instead.
        if (field) *field = innerText(child);
    }
    // These checks are what allow fill and ReadMissions to dereference ReadWholeNumber on the type
    // and skip cost without testing again.
    for (const auto& [name, field] :
         {std::pair{"MissionType", &m.type}, {"Star", &m.star}, {"Goal", &m.goal}, {"SkipCost", &m.skip}})
        if (!Mission::ReadWholeNumber(*field)) {
            error = std::string(name) + " \"" + *field + "\" is no whole number";
            return std::nullopt;
        }
    return m;
}

// Expects strings that readMission has accepted; an unchecked type or skip cost would dereference
// an empty optional.
void fill(Mission& mission, const MissionText& m) {
    mission.SetMissionType(*Mission::ReadWholeNumber(m.type));
    std::string upper = m.name;
    // Only ASCII letters change. The bytes of other letters in UTF-8 lie outside a to z, so
    // accented or Arabic names pass through intact.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    mission.SetName(std::move(upper));
    mission.SetId(m.id);
    mission.SetDifficulty(m.diff);
    mission.SetNumOfStars(m.star);
    mission.SetMissionDescription(m.des);
    mission.SetMissionConcatDescription(m.concat);
    mission.SetMissionGoal(m.goal);
    mission.SetMissionSkipCost(*Mission::ReadWholeNumber(m.skip));
    mission.SetIconBaseImage("Indian-patch");
    mission.SetIconImage(m.icon);
}

// Checked before any record is touched, so a refused text logs no difficulty error of its own.
MissionDifficulty difficultyOf(std::string text) {
    // Case is ignored but the rest must match whole: "HARD" becomes "hard" and is accepted, while
    // "hard " with a trailing space gives None.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (text == "easy") return MissionDifficulty::Easy;
    if (text == "standard") return MissionDifficulty::Standard;
    if (text == "hard") return MissionDifficulty::Hard;
    return MissionDifficulty::None;
}

// Absent or empty text fails silently, while a text that was read and refused is logged with its
// source. Either way the catalogue is unchanged and the caller may try another source.
bool tryText(const std::optional<std::string>& text, const std::string& source,
             MissionXMLReader::Catalogue& catalogue) {
    if (!text || text->empty()) return false;
    std::string error;
    if (MissionXMLReader::ReadMissions(*text, catalogue, error)) return true;
    engine::Log::error("MissionXMLReader: " + source + " is refused: " + error);
    return false;
}

} // namespace

// Works in two passes: the first reads and checks everything into a local list, the second fills
// the catalogue. Nothing in the second pass can refuse, so the catalogue never mixes two texts.
bool MissionXMLReader::ReadMissions(std::string_view text, Catalogue& catalogue, std::string& error) {
    pugi::xml_document doc;
    if (!parse(text, doc, error)) return false;
    std::vector<MissionText> read;
    std::unordered_set<std::string> ids;
    // Per set, which of Easy, Standard and Hard it holds.
    std::array<std::array<bool, 3>, TOTAL_SETS + 1> sets{};
    // Matches Mission elements at any depth. The position in this list is also the catalogue slot,
    // and the number error messages give, counted from 0.
    for (const pugi::xpath_node& found : doc.select_nodes("//Mission")) {
        const size_t i = read.size();
        if (i == TOTAL_MISSIONS) {
            error = "more than " + std::to_string(TOTAL_MISSIONS) + " missions";
            return false;
        }
        std::string fault;
        std::optional<MissionText> m = readMission(found.node(), fault);
        if (!m) {
            error = "mission " + std::to_string(i) + " " + fault;
            return false;
        }
        if (!MissionKinds::IsKnown(m->id)) {
            error = "mission " + std::to_string(i) + " names no objective kind: \"" + m->id + "\"";
            return false;
        }
        // insert reports false for an id already seen, so each kind appears at most once in the
        // catalogue.
        if (!ids.insert(m->id).second) {
            error = "mission " + std::to_string(i) + " repeats the kind \"" + m->id + "\"";
            return false;
        }
        const int set = *Mission::ReadWholeNumber(m->type);
        const MissionDifficulty difficulty = difficultyOf(m->diff);
        // Must come before the set is used as an index. Sets count from 1, so the table has one
        // extra row and row 0 stays unused.
        if (set < 1 || set > TOTAL_SETS) {
            error = "mission " + m->id + " is in set " + std::to_string(set) + ", outside 1 to " +
                    std::to_string(TOTAL_SETS);
            return false;
        }
        // None has no column in the table, so it has to be refused before the lookup below.
        if (difficulty == MissionDifficulty::None) {
            error = "mission " + m->id + " has the difficulty \"" + m->diff + "\"";
            return false;
        }
        bool& held = sets[static_cast<size_t>(set)][static_cast<size_t>(difficulty)];
        if (held) {
            error = "set " + std::to_string(set) + " holds two missions of difficulty \"" + m->diff + "\"";
            return false;
        }
        held = true;
        read.push_back(std::move(*m));
    }
    // 150 missions, none two of a kind in a set, fill every set with its three.
    if (read.size() != TOTAL_MISSIONS) {
        error = std::to_string(read.size()) + " missions, not " + std::to_string(TOTAL_MISSIONS);
        return false;
    }
    for (size_t i = 0; i < TOTAL_MISSIONS; ++i) {
        // An existing record is rewritten in place, so whoever shares the pointer sees the new
        // text; only an empty slot gets a new object.
        if (!catalogue[i]) catalogue[i] = std::make_shared<Mission>();
        fill(*catalogue[i], read[i]);
    }
    return true;
}

// Follows the same rule as ReadMissions: the levels gather in a local vector, and the count must
// be exactly TOTAL_LEVELS before the caller's vector is touched.
bool MissionXMLReader::ReadLevels(std::string_view text, std::vector<LevelUp>& levels, std::string& error) {
    pugi::xml_document doc;
    if (!parse(text, doc, error)) return false;
    std::vector<LevelUp> read;
    for (const pugi::xpath_node& found : doc.select_nodes("//LevelUp")) {
        if (read.size() == static_cast<size_t>(LevelUpManager::TOTAL_LEVELS)) {
            error = "more than " + std::to_string(LevelUpManager::TOTAL_LEVELS) + " levels";
            return false;
        }
        const std::string stars = innerText(found.node().child("StarsRequired"));
        const std::string coins = innerText(found.node().child("BonusCoins"));
        const std::optional<int> starsRequired = Mission::ReadWholeNumber(stars);
        const std::optional<int> bonusCoins = Mission::ReadWholeNumber(coins);
        // The level number in the message is the count read so far, so the first level is reported
        // as 0.
        if (!starsRequired || !bonusCoins) {
            error = "level " + std::to_string(read.size()) + " reads \"" + stars + "\" stars and \"" + coins +
                    "\" coins, not two whole numbers";
            return false;
        }
        LevelUp& level = read.emplace_back();
        level.numberOfStarsRequired = *starsRequired;
        level.bonusCoins = *bonusCoins;
    }
    if (read.size() != static_cast<size_t>(LevelUpManager::TOTAL_LEVELS)) {
        error = std::to_string(read.size()) + " levels, not " + std::to_string(LevelUpManager::TOTAL_LEVELS);
        return false;
    }
    // Replaces the whole vector, so references to its earlier elements do not survive a successful
    // read.
    levels = std::move(read);
    return true;
}

void MissionXMLReader::ReadMissionXML() {
    MissionManager* manager = MissionManager::instance.get();
    if (!manager) {
        engine::Log::error("MissionXMLReader: no mission manager to fill");
        return;
    }
    const std::string language = Language::SavedName();
    const bool arabic = language == "Arabic";
    const char* resource = arabic ? ArabicResourceName : ResourceName;
    // Only Arabic and English have a replacement file. Any other language, say "French", gets null
    // here and goes straight to the ResourceName text.
    const char* replacement = arabic ? ArabicFileName : language == "English" ? FileName : nullptr;
    // The conditions run left to right, so the file data is requested only when a replacement
    // exists and the network is reachable. A missing or refused replacement falls through to the
    // bundled resource.
    if (replacement &&
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable &&
        tryText(PluginsManager::GetFileData(replacement), replacement, manager->missions))
        return;
    const std::optional<std::string> text = engine::Resources::loadText(resource);
    if (!text) {
        engine::Log::error(std::string("MissionXMLReader: ") + resource +
                           " is missing; the missions stay as they were");
        return;
    }
    // tryText says nothing about an empty text, so in that case this is the only message logged.
    if (!tryText(text, resource, manager->missions))
        engine::Log::error("MissionXMLReader: the missions stay as they were");
}

void MissionXMLReader::ReadLevelUpXML() {
    LevelUpManager* manager = LevelUpManager::instance.get();
    if (!manager) {
        engine::Log::error("MissionXMLReader: no level manager to fill");
        return;
    }
    const std::optional<std::string> text = engine::Resources::loadText(LevelUpResourceName);
    // This starting value is reported only when the resource is absent, because ReadLevels is then
    // skipped; when ReadLevels refuses a text, it overwrites the value with its own reason.
    std::string error = "the text is missing";
    if (!text || !ReadLevels(*text, manager->gameLevels, error))
        engine::Log::error(std::string("MissionXMLReader: ") + LevelUpResourceName + " is refused (" + error +
                           "); the levels stay as they were");
}
