/*
 * Keeps pairs of texts and hands out the one that fits the saved language. Each getter names its
 * pair and a treatment and leaves the choice to pick, so stored texts stay raw and are prepared
 * again on each call. Loading goes from LoadTexts to SetTexts, which parses into a temporary map,
 * checks it against PairNames and only then writes through field. PairNames and the pointer table
 * in field are matched by index, so their order must stay the same.
 */
#include "ui/Localization/PopupTexts.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/ArabicShaper.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

// How a second-language text is prepared for display; English texts bypass it. The choice is fixed
// in each getter and is not read from the JSON.
enum class Treatment { Shaped, VowelSignFix, AsStored };

std::string pick(const std::string& english, const std::string& second, Treatment treatment) {
    if (!Language::IsSecondLanguage()) return english;
    // AsStored leaves the switch for the plain return below. A new treatment needs its own case,
    // or its text would come out unprepared.
    switch (treatment) {
    case Treatment::Shaped:
        // The shaped string is returned and not written back, so the next call again starts from
        // the raw text.
        return engine::ui::ArabicShaper::shape(second);
    case Treatment::VowelSignFix:
        return Fix3dTextCS::Arabic(second);
    case Treatment::AsStored:
        break;
    }
    return second;
}

} // namespace

std::string PopupTexts::Store_Offline() const {
    return pick(Store_Offline_Eng, Store_Offline_Arb, Treatment::Shaped);
}
// The getter and its pair have different names here: the JSON key is "NoVideo". The same holds for
// LevelNum ("Level"), LapCompleteNotificationText ("LapCompleteText"), FinishedText ("Finished")
// and YouhaveText ("youhave").
std::string PopupTexts::NoVideoAvailable() const {
    return pick(NoVideo_Eng, NoVideo_Arb, Treatment::AsStored);
}
std::string PopupTexts::Store_Select() const {
    return pick(Store_Select_Eng, Store_Select_Arb, Treatment::Shaped);
}
std::string PopupTexts::Store_Selected() const {
    return pick(Store_Selected_Eng, Store_Selected_Arb, Treatment::Shaped);
}
std::string PopupTexts::MissionCompleted() const {
    return pick(MissionCompleted_Eng, MissionCompleted_Arb, Treatment::VowelSignFix);
}
std::string PopupTexts::InvalidNumber() const {
    return pick(InvalidNumber_Eng, InvalidNumber_Arb, Treatment::Shaped);
}
// No number is inserted; the caller gets the stored Level text alone.
std::string PopupTexts::LevelNum() const {
    return pick(Level_Eng, Level_Arb, Treatment::Shaped);
}
std::string PopupTexts::LowScore() const {
    return pick(LowScore_Eng, LowScore_Arb, Treatment::Shaped);
}
std::string PopupTexts::MidScore() const {
    return pick(MidScore_Eng, MidScore_Arb, Treatment::Shaped);
}
std::string PopupTexts::HighScore() const {
    return pick(HighScore_Eng, HighScore_Arb, Treatment::Shaped);
}
std::string PopupTexts::ProcessText() const {
    return pick(ProcessText_Eng, ProcessText_Arb, Treatment::Shaped);
}
std::string PopupTexts::EnterHere() const {
    return pick(EnterHere_Eng, EnterHere_Arb, Treatment::Shaped);
}
std::string PopupTexts::ValidNumber() const {
    return pick(ValidNumber_Eng, ValidNumber_Arb, Treatment::Shaped);
}
std::string PopupTexts::LapCompleteNotificationText() const {
    return pick(LapCompleteText_Eng, LapCompleteText_Arb, Treatment::Shaped);
}
std::string PopupTexts::FinishedText() const {
    return pick(Finished_Eng, Finished_Arb, Treatment::VowelSignFix);
}
std::string PopupTexts::YouhaveText() const {
    return pick(youhave_Eng, youhave_Arb, Treatment::Shaped);
}

// Serves both as the list of accepted JSON keys and as the index into the table in field. A new
// pair needs an entry at the same position in both, and both array sizes raised.
const std::array<std::string_view, 16>& PopupTexts::PairNames() {
    static constexpr std::array<std::string_view, 16> names{
        "Store_Offline",    "NoVideo",         "Store_Select", "Store_Selected",
        "MissionCompleted", "InvalidNumber",   "Level",        "LowScore",
        "MidScore",         "HighScore",       "ProcessText",  "EnterHere",
        "ValidNumber",      "LapCompleteText", "Finished",     "youhave"};
    return names;
}

// Finds the name's index and returns the member at that index: "Level" is at 6, so field("Level",
// false) gives the address of Level_Arb. Matching is exact, including case.
std::string* PopupTexts::field(std::string_view pair, bool english) {
    // The table holds addresses inside this object, so it is built per call; a static one would
    // keep pointing at the first instance.
    const std::array<std::pair<std::string*, std::string*>, 16> fields{{
        {&Store_Offline_Eng, &Store_Offline_Arb},
        {&NoVideo_Eng, &NoVideo_Arb},
        {&Store_Select_Eng, &Store_Select_Arb},
        {&Store_Selected_Eng, &Store_Selected_Arb},
        {&MissionCompleted_Eng, &MissionCompleted_Arb},
        {&InvalidNumber_Eng, &InvalidNumber_Arb},
        {&Level_Eng, &Level_Arb},
        {&LowScore_Eng, &LowScore_Arb},
        {&MidScore_Eng, &MidScore_Arb},
        {&HighScore_Eng, &HighScore_Arb},
        {&ProcessText_Eng, &ProcessText_Arb},
        {&EnterHere_Eng, &EnterHere_Arb},
        {&ValidNumber_Eng, &ValidNumber_Arb},
        {&LapCompleteText_Eng, &LapCompleteText_Arb},
        {&Finished_Eng, &Finished_Arb},
        {&youhave_Eng, &youhave_Arb},
    }};
    const auto& names = PairNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == pair) return english ? fields[i].first : fields[i].second;
    // SetTexts relies on this null to recognise an unknown name.
    return nullptr;
}

bool PopupTexts::SetTexts(std::string_view json, std::string& error) {
    std::string why;
    const nlohmann::json document = engine::parseJson(json, &why);
    // A valid array or number is refused as well, because the loop below needs named members.
    if (document.is_discarded() || !document.is_object()) {
        error = why.empty() ? "not a JSON object" : "not a JSON object (" + why + ")";
        return false;
    }
    // Texts wait here until the whole document has passed. The transparent comparator lets count
    // take a string_view without building a string.
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> read;
    for (const auto& [name, pair] : document.items()) {
        if (!field(name, true)) {
            error = name + ": not a popup text";
            return false;
        }
        // Two members that include both keys means exactly these keys, so an extra one is refused.
        // The check must precede pair["Eng"], since indexing a const json object requires the key
        // to exist.
        if (!pair.is_object() || pair.size() != 2 || !pair.contains("Eng") || !pair.contains("Arb")) {
            error = name + ": expected {\"Eng\": text, \"Arb\": text}";
            return false;
        }
        if (!pair["Eng"].is_string() || !pair["Arb"].is_string()) {
            error = name + ": a text is not a string";
            return false;
        }
        read[name] = {pair["Eng"].get<std::string>(), pair["Arb"].get<std::string>()};
    }
    // Unknown names were refused above, so what remains to detect is absence, such as 15 pairs out
    // of 16.
    for (std::string_view name : PairNames()) {
        if (!read.count(name)) {
            error = std::string(name) + ": missing";
            return false;
        }
    }
    // Every name here already got a non-null result from field, so the pointers can be
    // dereferenced unchecked.
    for (auto& [name, texts] : read) {
        *field(name, true) = std::move(texts.first);
        *field(name, false) = std::move(texts.second);
    }
    return true;
}

// Waking does not call this; until it succeeds, or SetTexts is called directly, the getters work
// on whatever the members hold. Failure is reported only in the log.
void PopupTexts::LoadTexts() {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error("PopupTexts: " + std::string(FileName) + " is missing");
        return;
    }
    std::string error;
    if (!SetTexts(*text, error)) engine::Log::error("PopupTexts: " + std::string(FileName) + ": " + error);
}
