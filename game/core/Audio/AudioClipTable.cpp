/*
 * Reads the game's sound table from JSON and copies it onto the audio manager. Two lists of names
 * and member pointers, one for single clips and one for clip groups, drive the whole process: they
 * decide which names the parser accepts, which members are assigned and which fields are reported
 * missing. Parsing is strict and stops at the first error, giving no table at all. Loading turns
 * such an error, or a missing file, into a log entry and an empty table, so the caller gets a
 * table either way.
 */
#include "core/Audio/AudioClipTable.h"

#include <cmath>
#include <utility>

#include "core/Data/SaveDataJson.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

using Clip = AudioManager::Clip;
using ClipGroup = AudioManager::ClipGroup;

// Ties each JSON field name to the AudioManager member it fills. A new single clip needs an entry
// here: without one the parser rejects its name and applyTo cannot assign it. The strings are the
// keys of the file, so renaming one breaks existing tables. The list is built once, on first use.
const std::vector<std::pair<const char*, Clip AudioManager::*>>& ClipFields() {
    static const std::vector<std::pair<const char*, Clip AudioManager::*>> fields = {
        {"checkPointSFX", &AudioManager::checkPointSFX},
        {"backgroundMusic_InGame", &AudioManager::backgroundMusic_InGame},
        {"backgroundMusic_Menu", &AudioManager::backgroundMusic_Menu},
        {"obstacleCollision", &AudioManager::obstacleCollision},
        {"powerUpCollection", &AudioManager::powerUpCollection},
        {"guiTap", &AudioManager::guiTap},
        {"DoubleNan", &AudioManager::DoubleNan},
        {"NanCollected", &AudioManager::NanCollected},
        {"Crash", &AudioManager::Crash},
        {"TruckCrash", &AudioManager::TruckCrash},
        {"BarrigadeCrash", &AudioManager::BarrigadeCrash},
        {"TaxiCrash", &AudioManager::TaxiCrash},
        {"ReviveUsed", &AudioManager::ReviveUsed},
        {"NanMagnet", &AudioManager::NanMagnet},
        {"Shield", &AudioManager::Shield},
        {"SpeedBoost", &AudioManager::SpeedBoost},
        {"Stumble", &AudioManager::Stumble},
        {"TaxiHorn1", &AudioManager::TaxiHorn1},
        {"CarMoving", &AudioManager::CarMoving},
        {"stoneRolling", &AudioManager::stoneRolling},
        {"TaxiHorn2", &AudioManager::TaxiHorn2},
        {"Boy_Accident", &AudioManager::Boy_Accident},
        {"OldMan_Shouting_Accident", &AudioManager::OldMan_Shouting_Accident},
        {"Pause", &AudioManager::Pause},
        {"BirdSteal", &AudioManager::BirdSteal},
        {"PigeonSound", &AudioManager::PigeonSound},
        {"SlideSound", &AudioManager::SlideSound},
        {"Claypot_break", &AudioManager::Claypot_break},
        {"Rocket_Expulsion", &AudioManager::Rocket_Expulsion},
        {"Character_InitialDialogue", &AudioManager::Character_InitialDialogue},
        {"SafeBox_Opening", &AudioManager::SafeBox_Opening},
        {"SafeBox", &AudioManager::SafeBox},
        {"Collectable_Magnet", &AudioManager::Collectable_Magnet},
        {"Collectable_Shield", &AudioManager::Collectable_Shield},
        {"Collectable_Token", &AudioManager::Collectable_Token},
        {"DailyChallenge_Letter", &AudioManager::DailyChallenge_Letter},
        {"solvaniFlightMode", &AudioManager::solvaniFlightMode},
        {"parachuteSound", &AudioManager::parachuteSound},
        {"ganeshaDrum1", &AudioManager::ganeshaDrum1},
        {"ganeshaDrum2", &AudioManager::ganeshaDrum2},
        {"bossFightBG", &AudioManager::bossFightBG},
        {"projectileSfx", &AudioManager::projectileSfx},
        {"rezudazaLaughterSfx", &AudioManager::rezudazaLaughterSfx},
        {"portalEntrySfx", &AudioManager::portalEntrySfx},
        {"enemyNarrativeVO", &AudioManager::enemyNarrativeVO},
        {"enemyShockSfx", &AudioManager::enemyShockSfx},
        {"finalAttackSFX", &AudioManager::finalAttackSFX},
        {"SpinWheelModeTransitionSound", &AudioManager::SpinWheelModeTransitionSound},
        {"SpinWheelSound", &AudioManager::SpinWheelSound},
        {"SpinButtonSound", &AudioManager::SpinButtonSound},
        {"SpinWheelAmbienceSound", &AudioManager::SpinWheelAmbienceSound},
    };
    return fields;
}

// The counterpart for members that hold several clips. A name should stand in one of the two lists
// only, since the parser uses the other list to tell a misplaced field from an unknown one.
const std::vector<std::pair<const char*, ClipGroup AudioManager::*>>& GroupFields() {
    static const std::vector<std::pair<const char*, ClipGroup AudioManager::*>> fields = {
        {"Jump_Sound", &AudioManager::Jump_Sound},
        {"Kallu_Laugh", &AudioManager::Kallu_Laugh},
        {"Ballu_Laugh", &AudioManager::Ballu_Laugh},
        {"Taunt", &AudioManager::Taunt},
        {"rezudazaAttackSfx", &AudioManager::rezudazaAttackSfx},
        {"rezudazaHitSfx", &AudioManager::rezudazaHitSfx},
        {"rezudazaReviveSfx", &AudioManager::rezudazaReviveSfx},
        {"duravekDeflectSfx", &AudioManager::duravekDeflectSfx},
        {"flyAwaySfx", &AudioManager::flyAwaySfx},
        {"narrativeSFX", &AudioManager::narrativeSFX},
        {"stabbingSFX", &AudioManager::stabbingSFX},
    };
    return fields;
}

// A template because the two lists hold different member pointer types; only the names are
// compared, by content.
template <class Fields> bool Known(const Fields& fields, std::string_view name) {
    for (const auto& [field, member] : fields)
        if (name == field) return true;
    return false;
}

// A clip of the table, or nothing with the reason.
std::optional<Clip> ReadClip(const nlohmann::json& j, const std::string& where, std::string& error) {
    if (!j.is_object()) {
        error = where + " is not a clip {\"name\", \"length\"}";
        return std::nullopt;
    }
    // Unknown keys are refused instead of ignored, so a misspelling such as "lenght" is named in
    // the error.
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "length") {
            error = where + " has an unknown key \"" + key + "\"";
            return std::nullopt;
        }
    const auto name = j.find("name");
    // The order of the tests matters: the iterator must be valid before it is read, and the value
    // must be a string before get, which throws on another type.
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = where + " has no name";
        return std::nullopt;
    }
    // The length must be above 0 and at most 3600 seconds: 0 is refused, 0.5 and 3600 pass, 3600.5
    // is refused. The test is written as a negated "greater than", which a NaN would fail as well.
    const auto length = j.find("length");
    // An hour bounds any clip the game plays; a loop repeats.
    if (length == j.end() || !length->is_number() || !(length->get<double>() > 0) ||
        length->get<double>() > 3600) {
        error = where + ".length is not a number of seconds above 0 and up to 3600";
        return std::nullopt;
    }
    return engine::AudioClip::create(name->get<std::string>(), length->get<float>());
}

} // namespace

// Builds the table in a local object and returns it only when every entry has passed, so callers
// never see a half-read one. On failure the result is empty and error holds the reason, prefixed
// with source and the path to the bad entry. All top-level keys are optional, and an empty object
// gives a valid table without clips.
std::optional<AudioClipTable> AudioClipTable::FromText(std::string_view text, std::string_view source,
                                                       std::string& error) {
    const std::string what(source);
    const auto doc = SaveDataJson::Parse(text, what);
    // Text that does not parse and valid JSON of another kind, such as an array, end in the same
    // message.
    if (!doc || !doc->is_object()) {
        error = what + " is not a JSON object";
        return std::nullopt;
    }
    AudioClipTable table;
    for (const auto& [key, value] : doc->items()) {
        if (key == "soundEffectsVolume") {
            // Only a finite number is accepted. When the key is absent, the table keeps its
            // member's initial value.
            if (!value.is_number() || !std::isfinite(value.get<double>())) {
                error = what + ".soundEffectsVolume is not a number";
                return std::nullopt;
            }
            table.soundEffectsVolume = value.get<float>();
        } else if (key == "clips") {
            if (!value.is_object()) {
                error = what + ".clips is not an object of clip fields";
                return std::nullopt;
            }
            for (const auto& [field, clip] : value.items()) {
                const std::string where = what + ".clips." + field;
                if (!Known(ClipFields(), field)) {
                    // The message depends on whether the other list knows the name: "Taunt" under
                    // clips is reported as a group that belongs in groups, while a name in neither
                    // list is reported as no clip field.
                    error =
                        where + (Known(GroupFields(), field) ? " is a clip group: it belongs in groups"
                                                             : " is not a clip field of the audio manager");
                    return std::nullopt;
                }
                auto read = ReadClip(clip, where, error);
                // ReadClip has already filled error with the exact place, so it is passed on
                // unchanged.
                if (!read) return std::nullopt;
                table.clips[field] = std::move(*read);
            }
        } else if (key == "groups") {
            if (!value.is_object()) {
                error = what + ".groups is not an object of clip groups";
                return std::nullopt;
            }
            for (const auto& [field, list] : value.items()) {
                const std::string where = what + ".groups." + field;
                if (!Known(GroupFields(), field)) {
                    error =
                        where + (Known(ClipFields(), field) ? " is a single clip: it belongs in clips"
                                                            : " is not a clip group of the audio manager");
                    return std::nullopt;
                }
                // An empty list is refused, so a group present in the table has at least one clip.
                if (!list.is_array() || list.empty()) {
                    error = where + " is not a list of at least one clip";
                    return std::nullopt;
                }
                ClipGroup group;
                for (size_t i = 0; i < list.size(); ++i) {
                    // The index goes into the path, so a fault in the second clip of Taunt is
                    // reported at ".groups.Taunt[1]".
                    auto read = ReadClip(list[i], where + "[" + std::to_string(i) + "]", error);
                    if (!read) return std::nullopt;
                    group.push_back(std::move(*read));
                }
                // The group is stored only after all its clips were read, in the order of the
                // file.
                table.groups[field] = std::move(group);
            }
        } else {
            error = what + " has an unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return table;
}

// Does not report failure to the caller: a missing or invalid file is logged as an error and
// yields an empty table, which applyTo can still take.
AudioClipTable AudioClipTable::Load() {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error("AudioClipTable: " + std::string(FileName) +
                           " is missing; the game plays no sound");
        return {};
    }
    std::string error;
    auto table = FromText(*text, FileName, error);
    if (!table) {
        engine::Log::error("AudioClipTable: " + error + "; the game plays no sound");
        return {};
    }
    // Gaps are only a warning, because a table that parsed is usable without the missing sounds.
    // All missing names go into one message.
    if (const auto missing = table->missingFields(); !missing.empty()) {
        std::string list;
        // The separator is left out while the list is still empty, so two names read "Crash,
        // Shield".
        for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
        engine::Log::warning("AudioClipTable: " + std::string(FileName) + " sets no clip for " + list);
    }
    // Moves the table out of the optional, which avoids copying both maps.
    return std::move(*table);
}

// Fields the table does not set keep whatever the manager already holds, so applying an empty
// table removes no clips. The volume is different: it is written each time, even from an empty
// table.
void AudioClipTable::applyTo(AudioManager& manager) const {
    for (const auto& [field, member] : ClipFields())
        if (auto it = clips.find(field); it != clips.end()) manager.*member = it->second;
    for (const auto& [field, member] : GroupFields())
        if (auto it = groups.find(field); it != groups.end()) manager.*member = it->second;
    manager.soundEffectsVolume = soundEffectsVolume;
}

// Lists single clips first, then groups, each in the order of its field list and not of the file.
// An empty table therefore returns every known name.
std::vector<std::string> AudioClipTable::missingFields() const {
    std::vector<std::string> out;
    for (const auto& [field, member] : ClipFields())
        if (!clips.count(field)) out.emplace_back(field);
    for (const auto& [field, member] : GroupFields())
        if (!groups.count(field)) out.emplace_back(field);
    return out;
}
