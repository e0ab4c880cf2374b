#include "engine/Prefs.h"

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

PrefsStore::PrefsStore(std::string folder) : folder_(std::move(folder)) {}

std::string PrefsStore::path() const { return (fs::path(folder_) / FileName).string(); }

void PrefsStore::load() {
    values_.clear();
    dirty_ = false;
    auto text = readFile(path());
    if (!text) return;
    auto doc = parseJson(*text);
    bool damaged = doc.is_discarded() || !doc.is_object();
    std::map<std::string, Value, std::less<>> loaded;
    if (!damaged) {
        for (auto& [key, entry] : doc.items()) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
                damaged = true;
                break;
            }
            const std::string type = entry[0].get<std::string>();
            const auto& v = entry[1];
            if (type == "i" && v.is_number_integer())
                loaded[key] = v.get<int>();
            else if (type == "f" && v.is_number())
                loaded[key] = v.get<float>();
            else if (type == "s" && v.is_string())
                loaded[key] = v.get<std::string>();
            else {
                damaged = true;
                break;
            }
        }
    }
    if (damaged) {
        // Keep the damaged file for inspection instead of overwriting it with the next save.
        std::string aside = path() + ".damaged";
        std::error_code ec;
        fs::rename(path(), aside, ec);
        Log::error("Prefs: " + path() + " is damaged; starting empty (kept as " + aside + ")");
        return;
    }
    values_ = std::move(loaded);
}

bool PrefsStore::save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {"i", *i};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {"f", *f};
        else
            doc[key] = {"s", std::get<std::string>(value)};
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!writeFileAtomically(path(), doc.dump(1))) {
        Log::error("Prefs: could not write " + path());
        return false;
    }
    dirty_ = false;
    return true;
}

int PrefsStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

void PrefsStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void PrefsStore::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}
bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void PrefsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}
void PrefsStore::deleteAll() {
    values_.clear();
    dirty_ = true;
}

int Prefs::getInt(std::string_view key, int fallback) { return Runtime::current().prefs().getInt(key, fallback); }
float Prefs::getFloat(std::string_view key, float fallback) {
    return Runtime::current().prefs().getFloat(key, fallback);
}
std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    return Runtime::current().prefs().getString(key, fallback);
}
void Prefs::setInt(std::string_view key, int value) { Runtime::current().prefs().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { Runtime::current().prefs().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) {
    Runtime::current().prefs().setString(key, value);
}
bool Prefs::hasKey(std::string_view key) { return Runtime::current().prefs().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { Runtime::current().prefs().deleteKey(key); }
void Prefs::deleteAll() { Runtime::current().prefs().deleteAll(); }
bool Prefs::save() { return Runtime::current().prefs().save(); }

} // namespace engine
