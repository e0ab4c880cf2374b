// The distance milestones and the characters' collected add-ons, saved as JSON texts.
//
// A saved text that does not read back (not JSON, or not the list it should be) is logged and
// treated as missing; before a rebuilt list replaces it, the damaged text is kept under its key
// followed by ".damaged".
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/Data/DataManager.h"
#include "core/Data/SaveDataJson.h"
#include "core/Data/SaveDataPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "store/CharacterEquip.h"

using engine::Prefs;
using nlohmann::json;
using AddOn = Add_On_Rewards::eAddOns;

namespace {

// The keys and suffixes below name data already on players' devices, so changing one makes
// existing saves look missing and the lists start afresh.
constexpr const char* MileStoneKey = "MileStone";
constexpr const char* LastMileStoneKey = "LastMileStone";
constexpr const char* ClearedKey = "TotalMilestoneCleared";
constexpr const char* MileStoneDataKey = "MileStoneData";
constexpr const char* AdonsCollectionListKey = "CharacterAdonsCollectionList";
// Appended directly to a character's name, with no separator, to form the key of that character's
// own add-on list.
constexpr const char* AdonsSuffix = "adons";
constexpr const char* StateSuffix = "state";

// Upper bound for an add-on number read back from a save. An enumerator placed after ANKLET would
// be written but refused on reading until this constant moves with it.
constexpr int LastAddOn = static_cast<int>(AddOn::ANKLET);
constexpr int LastCatalogueCharacter = static_cast<int>(CharacterData::eCharacter::YELNA);

using SaveDataJson::ReadInt;

// A missing member counts as success and leaves out as the caller set it, so the record's default
// stands. A member of another type fails, which makes the whole list unreadable.
bool readBool(const json& object, const char* name, bool& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

constexpr int IntLow = std::numeric_limits<int>::min();
constexpr int IntHigh = std::numeric_limits<int>::max();

// One bad record rejects the whole list, so the caller rebuilds it instead of working with a
// partial one. An empty array is a valid, empty list and differs from nullopt.
std::optional<std::vector<DataManager::TotalMileStoneCleared>> readCleared(const json& doc) {
    if (!doc.is_array()) return std::nullopt;
    std::vector<DataManager::TotalMileStoneCleared> list;
    for (const json& item : doc) {
        DataManager::TotalMileStoneCleared record;
        if (!item.is_object() || !ReadInt(item, "milestoneindex", 0, IntHigh, record.milestoneindex))
            return std::nullopt;
        list.push_back(record);
    }
    return list;
}

// The enumerations are read into plain ints first and cast only after their range check, so no
// record ever holds a character or add-on outside the catalogue.
std::optional<std::vector<DataManager::MileStone_AdonsData>> readMilestones(const json& doc) {
    if (!doc.is_array()) return std::nullopt;
    std::vector<DataManager::MileStone_AdonsData> list;
    for (const json& item : doc) {
        DataManager::MileStone_AdonsData record;
        int character = 0;
        int addOn = 0;
        if (!item.is_object() || !ReadInt(item, "milestone", IntLow, IntHigh, record.milestone) ||
            !readBool(item, "IsClaimed", record.IsClaimed) ||
            !ReadInt(item, "m_character", 0, LastCatalogueCharacter, character) ||
            !ReadInt(item, "m_adons", 0, LastAddOn, addOn))
            return std::nullopt;
        record.m_character = static_cast<CharacterData::eCharacter>(character);
        record.m_adons = static_cast<AddOn>(addOn);
        list.push_back(record);
    }
    return list;
}

// The list is a bare array of numbers, for example [0,2]. Fractions, strings and booleans are
// refused, and so is the list that contains them.
std::optional<std::vector<AddOn>> readAddOns(const json& doc) {
    if (!doc.is_array()) return std::nullopt;
    std::vector<AddOn> list;
    for (const json& item : doc) {
        if (!item.is_number_integer()) return std::nullopt;
        // Read wide and range checked before the cast: taken as a 32-bit int, 4294967296 could
        // wrap to 0 and pass for the first add-on.
        const auto value = item.get<long long>();
        if (value < 0 || value > LastAddOn) return std::nullopt;
        list.push_back(static_cast<AddOn>(value));
    }
    return list;
}

// The collection list stores LittleSolvaniManager's character numbers, not CharacterData's, so it
// has its own upper bound. DEFAULT itself is still accepted.
constexpr int LastOlderLineCharacter = static_cast<int>(LittleSolvaniManager::Character::DEFAULT);

std::optional<std::vector<DataManager::MileStoneRewards>> readCollectionList(const json& doc) {
    if (!doc.is_array()) return std::nullopt;
    std::vector<DataManager::MileStoneRewards> list;
    for (const json& item : doc) {
        int character = 0;
        int addOn = 0;
        int count = 0;
        // Every member is required: a record without its character or add-on means nothing.
        if (!item.is_object() || !item.contains("m_Character") || !item.contains("m_adons") ||
            !item.contains("count") || !ReadInt(item, "m_Character", 0, LastOlderLineCharacter, character) ||
            !ReadInt(item, "m_adons", 0, LastAddOn, addOn) || !ReadInt(item, "count", IntLow, IntHigh, count))
            return std::nullopt;
        list.emplace_back(static_cast<LittleSolvaniManager::Character>(character), static_cast<AddOn>(addOn),
                          count);
    }
    return list;
}

// Members in declaration order, enumerations as numbers.
using ordered = nlohmann::ordered_json;

// Member names must match those readCleared looks up. Indices 0 and 1 become
// [{"milestoneindex":0},{"milestoneindex":1}].
std::string clearedJson(const std::vector<DataManager::TotalMileStoneCleared>& list) {
    ordered doc = ordered::array();
    for (const auto& record : list) doc.push_back({{"milestoneindex", record.milestoneindex}});
    return doc.dump();
}

std::string milestonesJson(const std::vector<DataManager::MileStone_AdonsData>& list) {
    ordered doc = ordered::array();
    for (const auto& record : list)
        doc.push_back({{"milestone", record.milestone},
                       {"IsClaimed", record.IsClaimed},
                       {"m_character", static_cast<int>(record.m_character)},
                       {"m_adons", static_cast<int>(record.m_adons)}});
    return doc.dump();
}

std::string addOnsJson(const std::vector<AddOn>& list) {
    ordered doc = ordered::array();
    for (AddOn addOn : list) doc.push_back(static_cast<int>(addOn));
    return doc.dump();
}

std::string collectionListJson(const std::vector<DataManager::MileStoneRewards>& list) {
    ordered doc = ordered::array();
    for (const auto& record : list)
        doc.push_back({{"m_Character", static_cast<int>(record.m_Character)},
                       {"m_adons", static_cast<int>(record.m_adons)},
                       {"count", record.count}});
    return doc.dump();
}

// The saved list under the key: nothing when the key is missing, and nothing (logged, the text
// kept aside) when it does not read back.
template <class Reader> auto readSaved(std::string_view key, Reader reader) -> decltype(reader(json())) {
    // A missing key returns quietly, without a log line. The caller gets nullopt for both missing
    // and damaged, and needs hasKey to tell them apart.
    if (!Prefs::hasKey(key)) return std::nullopt;
    const std::string text = Prefs::getString(key);
    if (auto doc = SaveDataJson::Parse(text, "the saved " + std::string(key))) {
        if (auto list = reader(*doc)) return list;
        engine::Log::error("DataManager: the saved " + std::string(key) + " is not the list it should be");
    }
    return std::nullopt;
}

// Must run before the new text is written under the key, or the damaged one is already gone. It
// does nothing for a missing key, so a first start is not reported as damage. A second damaged
// text replaces the one kept earlier.
void keepDamagedAside(std::string_view key) {
    if (!Prefs::hasKey(key)) return;
    const std::string aside = std::string(key) + ".damaged";
    Prefs::setString(aside, Prefs::getString(key));
    engine::Log::warning("DataManager: " + std::string(key) + " is rebuilt; the damaged text is kept under " +
                         aside);
}

bool contains(const std::vector<AddOn>& list, AddOn addOn) {
    return std::find(list.begin(), list.end(), addOn) != list.end();
}

// The result points into the handler's own list, so it holds only while that list is unchanged. It
// is null without a handler or when no name matches exactly.
const CharacterData* findCharacter(const DataHandler* handler, std::string_view name) {
    if (!handler) return nullptr;
    for (const CharacterData& entry : handler->m_characterDataList)
        if (CharacterData::Name(entry.m_character) == name) return &entry;
    return nullptr;
}

} // namespace

// ---- milestones -----------------------------------------------------------------------------------

void DataManager::LoadMilestoneLists() {
    // A saved table wins over the data asset, because it carries the IsClaimed flags. Milestones
    // changed in the asset therefore do not reach a player whose table reads back.
    if (auto saved = readSaved(MileStoneDataKey, readMilestones)) {
        m_mileStone_AdonsDataList = std::move(*saved);
    } else {
        keepDamagedAside(MileStoneDataKey);
        m_mileStone_AdonsDataList.clear();
        if (const DataHandler* data = handler())
            for (const Add_On_Rewards& reward : data->m_Add_on_reward)
                m_mileStone_AdonsDataList.push_back(
                    {reward.m_Distance, false, reward.m_Character, reward.m_AddOns});
        // A data asset without milestones did not load: a table saved from it would stay empty for good,
        // also once a later build ships a good asset.
        if (!m_mileStone_AdonsDataList.empty())
            Prefs::setString(MileStoneDataKey, milestonesJson(m_mileStone_AdonsDataList));
    }

    // Index into m_Add_on_reward of the next milestone to pass. It has to be known before the
    // cleared list is handled, since a rebuild of that list counts up to it.
    milestoneIndex = Prefs::hasKey(LastMileStoneKey) ? Prefs::getInt(LastMileStoneKey, 0) : 0;
    const int milestones = handler() ? static_cast<int>(handler()->m_Add_on_reward.size()) : 0;

    if (auto saved = readSaved(ClearedKey, readCleared)) {
        m_TotalMileStoneClearedList = std::move(*saved);
    } else {
        // Every milestone below the next one has been passed; on a first start that is none.
        keepDamagedAside(ClearedKey);
        // The smaller bound keeps the rebuilt indices inside the asset: a saved index of 3 gives
        // 0, 1 and 2 with five milestones, but 0 and 1 with only two. A negative index gives none.
        m_TotalMileStoneClearedList.clear();
        for (int i = 0; i < std::min(milestoneIndex, milestones); ++i)
            m_TotalMileStoneClearedList.push_back({i});
        Prefs::setString(ClearedKey, clearedJson(m_TotalMileStoneClearedList));
    }
}

// Uses the same conversion as the test in UpdateMilestone, so a milestone counts as reached
// exactly when the number returned here reaches its distance.
int DataManager::GetMileStone() const {
    return SaveDataPrefs::TruncateToInt(Prefs::getFloat(MileStoneKey, 0));
}

// The distance is added and saved before any check, so it still counts once all milestones are
// passed or while there is no handler. One call passes at most one milestone: with milestones at
// 100 and 200, a total going from 90 to 220 passes the first, and the next call passes the second.
void DataManager::UpdateMilestone(float distance) {
    const float total = Prefs::getFloat(MileStoneKey, 0) + distance;
    Prefs::setFloat(MileStoneKey, total);
    const DataHandler* data = handler();
    if (!data || milestoneIndex < 0 || milestoneIndex >= static_cast<int>(data->m_Add_on_reward.size()))
        return;
    // The total is cut to a whole number first: 99.9 does not pass a milestone at 100, while 100.0
    // does.
    if (SaveDataPrefs::TruncateToInt(total) <
        data->m_Add_on_reward[static_cast<size_t>(milestoneIndex)].m_Distance)
        return;
    PassMilestone();
}

// Passes the next milestone whatever the distance and leaves the saved total alone. Later calls of
// UpdateMilestone then compare that total with the milestone after it.
void DataManager::UnlockMilestoneCheat() {
    const DataHandler* data = handler();
    if (!data || milestoneIndex < 0 || milestoneIndex >= static_cast<int>(data->m_Add_on_reward.size()))
        return;
    PassMilestone();
}

// Needs a handler and a milestoneIndex inside m_Add_on_reward. Nothing is checked here; both
// callers do so first. It records progress only and neither marks a reward as claimed nor collects
// its add-on.
void DataManager::PassMilestone() {
    const Add_On_Rewards& reward = handler()->m_Add_on_reward[static_cast<size_t>(milestoneIndex)];
    engine::Log::info("DataManager: milestone at " + std::to_string(reward.m_Distance));
    // The index goes into the list before it is raised: passing milestone 2 adds 2 to the cleared
    // list and saves 3 as LastMileStone.
    m_TotalMileStoneClearedList.push_back({milestoneIndex});
    const std::string cleared = clearedJson(m_TotalMileStoneClearedList);
    Prefs::setString(ClearedKey, cleared);
    engine::Log::info("DataManager: " + cleared);
    ++milestoneIndex;
    Prefs::setInt(LastMileStoneKey, milestoneIndex);
    engine::Log::info("DataManager: LastMileStone " + std::to_string(Prefs::getInt(LastMileStoneKey, 0)));
}

// ---- add-ons --------------------------------------------------------------------------------------

std::vector<AddOn> DataManager::GetadonsCollection(std::string_view key) const {
    if (auto saved = readSaved(key, readAddOns)) return std::move(*saved);
    return {};
}

void DataManager::StoreAdonsCollection(std::string_view key) {
    // The saved text is read again because the empty list from GetadonsCollection no longer shows
    // whether it was damaged. Without this step the write below would destroy the old text.
    if (Prefs::hasKey(key) && !readSaved(key, readAddOns)) keepDamagedAside(key);
    Prefs::setString(key, addOnsJson(m_characteradonscollected));
}

std::optional<std::vector<DataManager::MileStoneRewards>> DataManager::SavedAdonsCollectionList() {
    // Empty text means an empty list, not damage, so nullopt is left for text that is there but
    // does not read back. StoreAdonsCollectionList relies on that difference.
    if (Prefs::getString(AdonsCollectionListKey).empty()) return std::vector<MileStoneRewards>{};
    return readSaved(AdonsCollectionListKey, readCollectionList);
}

void DataManager::StoreAdonsCollectionList() {
    if (!SavedAdonsCollectionList()) keepDamagedAside(AdonsCollectionListKey);
    Prefs::setString(AdonsCollectionListKey, collectionListJson(CharacterAdonsCollectionList));
}

// Writes the table as it stands in memory, so LoadMilestoneLists has to run first; otherwise the
// saved claims are replaced by whatever the list holds.
void DataManager::StoreMileStoneData() {
    Prefs::setString(MileStoneDataKey, milestonesJson(m_mileStone_AdonsDataList));
}

void DataManager::SaveCollectedAdons(const Add_On_Rewards& reward) {
    const std::string key = std::string(CharacterData::Name(reward.m_Character)) + AdonsSuffix;
    // m_characteradonscollected is a working copy shared by all characters. It is reloaded for
    // this key before use and afterwards holds the list of the character handled last.
    m_characteradonscollected = GetadonsCollection(key);
    // An add-on already held changes nothing: no second entry, no rise of the unseen counter and
    // no write.
    if (!contains(m_characteradonscollected, reward.m_AddOns)) {
        m_characteradonscollected.push_back(reward.m_AddOns);
        m_unseenRewards(SaveDataPrefs::Sum(m_unseenRewards(), 1));
        StoreAdonsCollection(key);
    }
    engine::Log::info("DataManager: " + key + " holds " + std::to_string(m_characteradonscollected.size()));
}

void DataManager::SaveCollectedAdons(std::string_view characterName, AddOn addOn) {
    // The key comes straight from the given name, so the add-on is stored even when the catalogue
    // has no such character. Only the stage update further down needs a catalogue entry.
    const std::string key = std::string(characterName) + AdonsSuffix;
    m_characteradonscollected = GetadonsCollection(key);
    if (!contains(m_characteradonscollected, addOn)) {
        m_characteradonscollected.push_back(addOn);
        m_unseenRewards(SaveDataPrefs::Sum(m_unseenRewards(), 1));
        StoreAdonsCollection(key);
    }
    engine::Log::info("DataManager: " + key + " holds " + std::to_string(m_characteradonscollected.size()));

    const CharacterData* entry = findCharacter(handler(), characterName);
    if (!entry) return;
    // The first stage in the list belongs to state value 1, hence k - 1 as the index. The loop
    // runs for duplicates too, and stages need not be completed in order: if only the second is
    // complete, its state is stored. If none is complete, the stored state stays as it was.
    const auto& stages = entry->m_characterUnlockandRewards;
    // The last complete stage is what stays stored.
    for (size_t k = 1; k <= stages.size() && k <= static_cast<size_t>(CharacterEquip::CharacterState::STAGE2);
         ++k)
        if (ContainsAllItems(m_characteradonscollected, stages[k - 1].m_adonsType))
            Prefs::setString(std::string(characterName) + StateSuffix,
                             CharacterEquip::Name(static_cast<CharacterEquip::CharacterState>(k)));
}

// Reads and parses the saved list on every call instead of using m_characteradonscollected, which
// may belong to another character.
bool DataManager::HasCharacterAdons(std::string_view characterName, AddOn addOn) const {
    return contains(GetadonsCollection(std::string(characterName) + AdonsSuffix), addOn);
}

// True when a holds everything in b; extra items in a do not matter. An empty b is always
// satisfied, so a stage that asks for no add-ons counts as complete.
bool DataManager::ContainsAllItems(const std::vector<AddOn>& a, const std::vector<AddOn>& b) {
    return std::all_of(b.begin(), b.end(), [&a](AddOn addOn) { return contains(a, addOn); });
}

int DataManager::GetExtraRewardInfo(LittleSolvaniManager::Character character,
                                    PowerUpDataManager::eRewardType kind) const {
    using Character = LittleSolvaniManager::Character;
    if (character != Character::SOLVANI_WARRIOR && character != Character::SOLVANI_MIGHTY &&
        character != Character::SOLVANI_SUPREME)
        return 0;
    // The two character enumerations are one apart: value n in LittleSolvaniManager is n + 1 in
    // CharacterData. Inserting an enumerator in only one of them breaks this mapping for the
    // characters behind it.
    const auto catalogueCharacter = static_cast<CharacterData::eCharacter>(static_cast<int>(character) + 1);
    const std::vector<AddOn> collected =
        GetadonsCollection(std::string(CharacterData::Name(catalogueCharacter)) + AdonsSuffix);

    const DataHandler* data = handler();
    if (!data) return 0;
    const CharacterData* entry = nullptr;
    for (const CharacterData& candidate : data->m_characterDataList)
        if (candidate.m_character == catalogueCharacter) {
            entry = &candidate;
            break;
        }
    if (!entry) return 0;

    // There is no break on purpose of the result: the last complete stage in list order wins, so
    // with the first and third complete the third one's rewards apply.
    const CharacterData::CharacterUnlockandRewards* stage = nullptr;
    for (const auto& candidate : entry->m_characterUnlockandRewards)
        if (ContainsAllItems(collected, candidate.m_adonsType)) stage = &candidate;
    if (!stage) return 0;

    // The first extra of the wanted kind decides. A Count of 2 is returned as 2 whatever the
    // duration, while a Count of 0 with a duration of 5 gives 5. The caller cannot tell from the
    // number which of the two it got, and 0 also stands for no reward.
    for (const auto& extra : stage->m_extraRewards)
        if (extra.m_PowerUp == kind) return extra.Count != 0 ? extra.Count : extra.extra_time_duration;
    return 0;
}
