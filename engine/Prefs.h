#pragma once
// The engine's preference store: ints, floats and strings by key, held in memory and committed to one
// file in the save folder by save(). The file is replaced atomically, so a crash mid-save keeps the
// previous save. Any int, float or string reads back as it was saved (infinities, NaN and bytes that
// are not UTF-8 included).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
public:
    static constexpr const char* FileName = "prefs.json";

    explicit PrefsStore(std::string folder);
    // Reads the file; a missing file is an empty store. A value that does not read is logged and dropped
    // alone (the file as it was is kept aside); a file that does not read at all is set aside and the
    // store starts empty. Copies set aside are numbered, never overwritten.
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

private:
    using Value = std::variant<int, float, std::string>;
    std::string folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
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

} // namespace engine
