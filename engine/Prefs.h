#pragma once
// The engine's preference store: ints, floats and strings by key, held in memory and committed to one
// file in the save folder by save(). The file is replaced atomically, so a crash mid-save keeps the
// previous save, and the file each save replaces is kept as the last good copy to start from when the
// current one is damaged. Any int, float or string reads back as it was saved (infinities, NaN and
// bytes that are not UTF-8 included).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace engine {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.json";
    static constexpr const char* LastGoodFileName = "prefs.json.bak";

    explicit PrefsStore(std::string folder);
    // Reads the file; a missing file is an empty store. A value that does not read is logged and dropped
    // alone (the file as it was is kept aside); a file that does not read at all is set aside and the
    // store starts from the last good copy (logged), or empty when there is none. Copies set aside are
    // numbered, never overwritten.
    void load();
    bool save();

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    size_t size() const { return values_.size(); }
    bool dirty() const { return dirty_; }
    std::string path() const;
    std::string lastGoodPath() const;

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    enum class FileState { Missing, Damaged, Read, ReadWithLosses };
    FileState readInto(const std::string& file, Values& into, size_t& digest) const;
    void keepLastGood();

    std::string folder_;
    Values values_;
    bool dirty_ = false;
    // What this store last read whole from its file or wrote to it: only that file, found unchanged,
    // becomes the last good copy.
    std::optional<size_t> onDisk_;
};

class Prefs {
public:
    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string_view fallback = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static bool save();
};

// Writes a whole file through a temporary in the same folder: write, flush to disk, rename.
bool writeFileAtomically(const std::string& path, std::string_view contents);

// Moves a saved file that does not read out of the way, so no later save overwrites it: to
// <path>.damaged, or .damaged.1, .damaged.2, ... when those are taken. Returns the new name; ec is set
// when the file could not be moved.
std::string setDamagedFileAside(const std::string& path, std::error_code& ec);
// The same, but the file stays where it is and a copy is kept aside.
std::string copyDamagedFileAside(const std::string& path, std::error_code& ec);

} // namespace engine
