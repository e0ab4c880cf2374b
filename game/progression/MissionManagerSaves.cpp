// The active missions and the set history as JSON texts. A member left out keeps its default; one of
// the wrong kind makes the whole text unreadable, so a damaged save never plays half a set.
#include <limits>

#include "core/Data/SaveDataJson.h"
#include "engine/Log.h"
#include "progression/MissionManager.h"

using nlohmann::json;

namespace {

// True means "nothing wrong": a missing member leaves out untouched, and only a member that is not
// a string fails.
bool readText(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

using SaveDataJson::ReadInt;

// The full int range, so these members are held to what their field can store and to no tighter
// limit.
constexpr int IntLow = std::numeric_limits<int>::min();
constexpr int IntHigh = std::numeric_limits<int>::max();

// The chain stops at the first member that fails, and the half-filled mission is then dropped. An
// empty id is refused as well, since the objective table is looked up by it.
std::shared_ptr<Mission> readMission(const json& object) {
    if (!object.is_object()) return nullptr;
    auto mission = std::make_shared<Mission>();
    // Read through a plain int bounded by 0 and None, so the cast back at the end can only give a
    // value within the enum's range.
    int difficulty = static_cast<int>(mission->difficulty);
    const bool read =
        readText(object, "id", mission->id) && !mission->id.empty() &&
        readText(object, "missionName", mission->missionName) &&
        ReadInt(object, "missionGoal", IntLow, IntHigh, mission->missionGoal) &&
        readText(object, "missionDescription", mission->missionDescription) &&
        readText(object, "MissionDes_NonConcatinate", mission->MissionDes_NonConcatinate) &&
        ReadInt(object, "numOfStars", IntLow, IntHigh, mission->numOfStars) &&
        ReadInt(object, "difficulty", 0, static_cast<int>(MissionDifficulty::None), difficulty) &&
        readText(object, "missionConcatDes", mission->missionConcatDes) &&
        readText(object, "completeMissionDescription", mission->completeMissionDescription) &&
        ReadInt(object, "missionType", IntLow, IntHigh, mission->missionType) &&
        ReadInt(object, "skipCost", IntLow, IntHigh, mission->skipCost) &&
        readText(object, "iconBaseImage", mission->iconBaseImage) &&
        readText(object, "iconImage", mission->iconImage) &&
        ReadInt(object, "CurrentProgress", IntLow, IntHigh, mission->CurrentProgress);
    if (!read) return nullptr;
    mission->difficulty = static_cast<MissionDifficulty>(difficulty);
    return mission;
}

// An entry that is null or not an object fails readMission, and with it the whole set. A set
// written with an empty slot therefore reads back as nothing.
std::optional<MissionManager::MissionSet> readSet(const json& doc) {
    if (!doc.is_array() || doc.size() != MissionManager::ACTIVE_MISSIONS) return std::nullopt;
    MissionManager::MissionSet set;
    for (size_t i = 0; i < set.size(); ++i)
        if (!(set[i] = readMission(doc[i]))) return std::nullopt;
    return set;
}

// An empty slot becomes JSON null instead of being left out, so the later missions keep their
// index. The ordered type writes the members in the order they are assigned.
nlohmann::ordered_json writeMission(const std::shared_ptr<Mission>& mission) {
    if (!mission) return nullptr;
    nlohmann::ordered_json object;
    object["id"] = mission->id;
    object["missionName"] = mission->missionName;
    object["missionGoal"] = mission->missionGoal;
    object["missionDescription"] = mission->missionDescription;
    object["MissionDes_NonConcatinate"] = mission->MissionDes_NonConcatinate;
    object["numOfStars"] = mission->numOfStars;
    object["difficulty"] = static_cast<int>(mission->difficulty);
    object["missionConcatDes"] = mission->missionConcatDes;
    object["completeMissionDescription"] = mission->completeMissionDescription;
    object["missionType"] = mission->missionType;
    object["skipCost"] = mission->skipCost;
    object["iconBaseImage"] = mission->iconBaseImage;
    object["iconImage"] = mission->iconImage;
    object["CurrentProgress"] = mission->CurrentProgress;
    // Written for the text alone: readMission does not look at it, and the progress that comes
    // back is CurrentProgress.
    object["Progress"] = mission->Progress();
    return object;
}

nlohmann::ordered_json writeSet(const MissionManager::MissionSet& set) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const auto& mission : set) doc.push_back(writeMission(mission));
    return doc;
}

// Writes one line without indentation and leaves non-ASCII text as UTF-8. The replace handler puts
// a replacement character for invalid UTF-8, where the default handler would throw and the save
// would fail.
std::string dump(const nlohmann::ordered_json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::string MissionManager::WriteSet(const MissionSet& set) {
    return dump(writeSet(set));
}

// Gives nothing in two cases: the text is not JSON, or it is JSON of the wrong shape. The second
// is logged here.
std::optional<MissionManager::MissionSet> MissionManager::ReadSet(std::string_view text) {
    const std::optional<json> doc = SaveDataJson::Parse(text, "the saved active missions");
    if (!doc) return std::nullopt;
    std::optional<MissionSet> set = readSet(*doc);
    if (!set) engine::Log::error("MissionManager: the saved active missions are not three missions");
    return set;
}

// Null sets are left out, so the written list can be shorter than the one passed in.
std::string MissionManager::WriteList(const std::vector<std::shared_ptr<MissionSet>>& list) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const auto& set : list)
        if (set) doc.push_back(writeSet(*set));
    return dump(doc);
}

// One bad set discards the whole history, while an empty array is valid and gives an empty list.
// The sets are new objects, so the last one is not the active set until the caller makes it so.
std::optional<std::vector<std::shared_ptr<MissionManager::MissionSet>>>
MissionManager::ReadList(std::string_view text) {
    const std::optional<json> doc = SaveDataJson::Parse(text, "the saved mission sets");
    if (!doc) return std::nullopt;
    std::vector<std::shared_ptr<MissionSet>> list;
    bool read = doc->is_array();
    if (read) {
        list.reserve(doc->size());
        for (const json& item : *doc) {
            std::optional<MissionSet> set = readSet(item);
            if (!set) {
                read = false;
                break;
            }
            list.push_back(std::make_shared<MissionSet>(*set));
        }
    }
    if (!read) {
        engine::Log::error("MissionManager: the saved mission sets are not a list of sets of three");
        return std::nullopt;
    }
    return list;
}
