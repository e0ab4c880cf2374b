/*
 * Holds a dictionary of typed values in memory and mirrors it to one file. The public methods take
 * storeMutex and then work through the helpers whose names end in Locked; the mutex is not
 * recursive, so code that holds it must not call a public method. Setters go through setLocked,
 * which applies a value, checks the size of the whole store and saves; getters go through get,
 * which looks the key up and converts. Getters and setters load the file when no store exists,
 * while HasKey, DeleteKey and Save do not.
 */
#include "services/Utils/VXPlayerPref.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "services/Plateform.h"
#include "services/Utils/Debug.h"
#include "services/Utils/NrbfCodec.h"
#include "services/Utils/Util.h"
#include "services/VXHostManager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "/VXPlayerPref.bin";

// An empty prefPath marks a store kept in memory: saveLocked then returns without writing.
struct Store {
    std::string prefPath;
    NrbfDictionary prefDict;
};

std::mutex storeMutex;
std::unique_ptr<Store> instance;

std::string valueText(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else
                return VXFormat::ToText(v);
        },
        value);
}

// Nothing when no data folder is known: an empty folder would put the file at the filesystem's root.
std::optional<std::string> folderForStore() {
    // The caller holds storeMutex and this call takes the host manager's folderMutex, so the lock
    // order is store first, folder second; the opposite order elsewhere could deadlock.
    const std::string dataFolder = VXHostManager::GetVXPluginsDataFolderPath();
    std::string folder = dataFolder;
    if (Util::GetRuntimePlatform() == Plateform::IOS) {
        engine::Log::info("Path: " + dataFolder);
        // On iOS the last part of the path is replaced: "/a/quellmoten" has the parent "/a", which
        // gives "/a/Library/Prefrences". An empty data folder has no parent and stays empty for
        // the check below.
        const std::string parent = fs::path(dataFolder).parent_path().string();
        if (!parent.empty()) folder = parent + "/Library/Prefrences";
    }
    if (fs::path(folder).relative_path().empty()) return std::nullopt;
    return folder;
}

// A file that does not read is moved aside, never overwritten, so its values can still be recovered.
void setAside(const std::string& path) {
    std::error_code ec;
    const std::string target = engine::setDamagedFileAside(path, ec);
    if (ec)
        Debug::LogImportant("VXPlayerPref: cannot set the damaged store file aside: {0}", ec.message());
    else
        Debug::LogImportant("VXPlayerPref: damaged store file set aside as {0}", target);
}

void saveLocked() {
    if (!instance || instance->prefPath.empty()) return;
    if (!Util::WriteObjectToStorage(instance->prefDict, instance->prefPath))
        Debug::Log("Save()->>Error in saving VXPref Data");
}

Store& createLocked() {
    if (instance) return *instance;
    Debug::LogImportant("Creating new VXPlayerPref Object");
    auto store = std::make_unique<Store>();
    const std::optional<std::string> folder = folderForStore();
    if (!folder) {
        Debug::LogImportant("No data folder is known: the store is kept in memory only and not saved");
        instance = std::move(store);
        return *instance;
    }
    store->prefPath = *folder + kFileName;
    Debug::LogImportant("Data path for VX Pref: {0}", store->prefPath);
    std::error_code ec;
    // Asked before the read, because a failed read alone does not tell a missing file, normal on a
    // first start, from a damaged one that must be moved away.
    const bool present = fs::exists(store->prefPath, ec);
    if (auto graph = Util::ReadObjectFromStorage(store->prefPath)) {
        store->prefDict = std::move(*graph);
    } else {
        Debug::Log("No Data found for VXPlayerPrefData");
        if (present) setAside(store->prefPath);
    }
    // saveLocked works on instance, so the store must be put there first. This save also creates
    // the file on a first start.
    instance = std::move(store);
    saveLocked();
    return *instance;
}

// Gives null for a missing key, but a pointer to the value when the key holds an absent value. Use
// the pointer under the lock, and not after entries are added or removed.
NrbfValue* findLocked(std::string_view key) {
    auto& entries = createLocked().prefDict.entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    return it == entries.end() ? nullptr : &it->second;
}

// Applies the change first and measures afterwards, since the limit concerns the whole dictionary.
// An empty key is turned away before createLocked, so it never creates a store.
void setLocked(std::string_view key, NrbfValue value) {
    if (key.empty()) {
        Debug::Log("Key or Value is null, key: " + std::string(key) + ", Value: " + valueText(value));
        return;
    }
    Store& store = createLocked();
    NrbfValue* existing = findLocked(key);
    std::optional<NrbfValue> previous;
    if (existing) {
        previous = std::exchange(*existing, std::move(value));
    } else {
        store.prefDict.entries.emplace_back(std::string(key), std::move(value));
    }
    // A store that loading would refuse must never be written: the value is refused instead.
    if (NrbfCodec::MaterialisedBytes(store.prefDict) > NrbfCodec::MaxMaterialisedBytes) {
        // Undoes exactly what was done: a replaced value returns to its place, and a new entry is
        // the last one, so pop_back removes it. Version and file stay as they were.
        if (existing)
            *existing = std::move(*previous);
        else
            store.prefDict.entries.pop_back();
        Debug::LogImportant("The value of {0} is not stored: the store would take more than {1} bytes", key,
                            NrbfCodec::MaxMaterialisedBytes);
        return;
    }
    ++store.prefDict.version;
    saveLocked();
}

// Looks the key up and converts; conv returns nothing for a value that does not convert (logged).
template <class T, class Conv> T get(std::string_view key, T defValue, Conv conv) {
    // The lock stays held while conv runs, because value points into the dictionary and another
    // thread could change it.
    std::lock_guard lock(storeMutex);
    const NrbfValue* value = findLocked(key);
    if (!value || std::holds_alternative<std::monostate>(*value)) return defValue;
    std::optional<T> converted = conv(*value);
    return converted ? *converted : defValue;
}

std::string lowerTrimmed(std::string_view text) {
    std::string out = VXEncoding::Trim(text);
    // tolower is undefined for most negative values, and a plain char may be negative for bytes
    // above 127, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

void VXPlayerPref::CreateInstance() {
    std::lock_guard lock(storeMutex);
    createLocked();
}

void VXPlayerPref::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(storeMutex);
    setLocked(key, value);
}

void VXPlayerPref::SetString(std::string_view key, std::optional<std::string_view> value) {
    std::lock_guard lock(storeMutex);
    // An absent text still makes an entry: HasKey then answers true while the getters give their
    // default.
    setLocked(key, value ? NrbfValue(std::string(*value)) : NrbfValue(std::monostate{}));
}

void VXPlayerPref::SetBool(std::string_view key, bool value) {
    std::lock_guard lock(storeMutex);
    setLocked(key, value);
}

void VXPlayerPref::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(storeMutex);
    setLocked(key, value);
}

void VXPlayerPref::SetLong(std::string_view key, std::int64_t value) {
    std::lock_guard lock(storeMutex);
    setLocked(key, value);
}

std::int32_t VXPlayerPref::GetInt(std::string_view key, std::int32_t defValue) {
    return get<std::int32_t>(key, defValue, [&](const NrbfValue& value) -> std::optional<std::int32_t> {
        // Both limits fit a double exactly, so one pair serves the int64 and the float check:
        // 2147483647 passes and 2147483648 does not.
        constexpr double lo = std::numeric_limits<std::int32_t>::min(),
                         hi = std::numeric_limits<std::int32_t>::max();
        if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
        if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
        if (auto* l = std::get_if<std::int64_t>(&value)) {
            if (*l >= lo && *l <= hi) return static_cast<std::int32_t>(*l);
        } else if (auto* f = std::get_if<float>(&value)) {
            // Halves go to the even neighbour (the default rounding mode).
            const double r = std::nearbyint(static_cast<double>(*f));
            // 2.5 rounds to 2 and 3.5 to 4. NaN fails both comparisons and so ends in the range
            // message below.
            if (r >= lo && r <= hi) return static_cast<std::int32_t>(r);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            std::string t = VXEncoding::Trim(*s);
            std::string_view v = t;
            // from_chars takes a minus sign but no plus, so one plus is dropped: " +42 " gives 42.
            // "+-5" keeps its plus and is refused instead of being read as -5.
            if (v.starts_with('+') && !v.starts_with("+-")) v.remove_prefix(1);
            std::int32_t parsed = 0;
            // The number must reach the end of the text: "12abc" stops after "12" and is refused.
            // "2147483648" overflows, which sets ec, and is refused too.
            if (auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), parsed);
                !v.empty() && ec == std::errc() && p == v.data() + v.size())
                return parsed;
            Debug::Log("VXPlayerPref.GetInt->>Exception: Input string was not in a correct format. key: " +
                       std::string(key) + ", Value: " + *s);
            return std::nullopt;
        }
        Debug::Log(
            "VXPlayerPref.GetInt->>Exception: Value was either too large or too small for an Int32. key: " +
            std::string(key) + ", Value: " + valueText(value));
        return std::nullopt;
    });
}

std::string VXPlayerPref::GetString(std::string_view key, std::string_view defValue) {
    return get<std::string>(
        key, std::string(defValue),
        [](const NrbfValue& value) -> std::optional<std::string> { return valueText(value); });
}

bool VXPlayerPref::GetBool(std::string_view key, bool defValue) {
    return get<bool>(key, defValue, [&](const NrbfValue& value) -> std::optional<bool> {
        if (auto* b = std::get_if<bool>(&value)) return *b;
        if (auto* i = std::get_if<std::int32_t>(&value)) return *i != 0;
        if (auto* l = std::get_if<std::int64_t>(&value)) return *l != 0;
        if (auto* f = std::get_if<float>(&value)) return *f != 0;
        // std::get throws when the value is not a string, so a type added to NrbfValue needs its
        // own check above. " TRUE " becomes "true"; the text "1" is refused, although the number 1
        // counts as true.
        const std::string text = lowerTrimmed(std::get<std::string>(value));
        if (text == "true") return true;
        if (text == "false") return false;
        Debug::Log("VXPlayerPref.GetBool->>Exception: String '" + std::get<std::string>(value) +
                   "' was not recognized as a valid Boolean. key: " + std::string(key));
        return std::nullopt;
    });
}

// Takes a stored float and nothing else: after SetInt of 5, GetFloat with a default of 1.5 gives
// 1.5. GetLong is as strict about int64.
float VXPlayerPref::GetFloat(std::string_view key, float defValue) {
    return get<float>(key, defValue, [](const NrbfValue& value) -> std::optional<float> {
        if (auto* f = std::get_if<float>(&value)) return *f;
        return std::nullopt;
    });
}

std::int64_t VXPlayerPref::GetLong(std::string_view key, std::int64_t defValue) {
    return get<std::int64_t>(key, defValue, [](const NrbfValue& value) -> std::optional<std::int64_t> {
        if (auto* l = std::get_if<std::int64_t>(&value)) return *l;
        return std::nullopt;
    });
}

bool VXPlayerPref::HasKey(std::string_view key) {
    std::lock_guard lock(storeMutex);
    // Answers false without loading the file, so after ReleaseInstance a saved key is reported
    // missing until another call creates the store.
    if (!instance) return false;
    return findLocked(key) != nullptr;
}

void VXPlayerPref::DeleteKey(std::string_view key) {
    std::lock_guard lock(storeMutex);
    if (!instance) return;
    auto& entries = instance->prefDict.entries;
    const auto removed = std::erase_if(entries, [&](const auto& e) { return e.first == key; });
    // version moves when an entry was really removed; saveLocked is called either way.
    if (removed > 0) ++instance->prefDict.version;
    saveLocked();
    Debug::Log("Delete Key from VXPlayerPref: " + std::string(key));
}

void VXPlayerPref::Save() {
    std::lock_guard lock(storeMutex);
    saveLocked();
}

std::string VXPlayerPref::prefPath() {
    std::lock_guard lock(storeMutex);
    return instance ? instance->prefPath : std::string();
}

void VXPlayerPref::ReleaseInstance() {
    std::lock_guard lock(storeMutex);
    // Nothing is written here, so the values of a store without a path are lost with it.
    instance.reset();
}
