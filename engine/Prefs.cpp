#include "engine/Prefs.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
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

namespace {

// The file is one JSON object; each key maps to [type, value]: "i" an int, "f" a float (a number, or
// "inf", "-inf", "nan", which JSON has no number for), "s" a text. JSON strings must be UTF-8, so a text
// that is not is stored as ["sx", hex of its bytes] and such a key as NUL followed by the hex of its
// bytes; a key that itself starts with NUL is stored that way too, so the two forms never clash.
constexpr char kRawKeyMark = '\0';

bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Well-formed sequences only: no overlong forms, surrogates or code points past U+10FFFF.
        size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else
            return false;
        if (s.size() - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        out.push_back(digits[static_cast<unsigned char>(b) >> 4]);
        out.push_back(digits[static_cast<unsigned char>(b) & 0xF]);
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high << 4 | low));
    }
    return out;
}

std::string keyName(const std::string& key) {
    if (isUtf8(key) && (key.empty() || key.front() != kRawKeyMark)) return key;
    return kRawKeyMark + toHex(key);
}

std::optional<std::string> keyFromName(const std::string& name) {
    if (name.empty() || name.front() != kRawKeyMark) return name;
    return fromHex(std::string_view(name).substr(1));
}

nlohmann::json floatEntry(float f) {
    if (std::isnan(f)) return {"f", "nan"};
    if (std::isinf(f)) return {"f", f > 0 ? "inf" : "-inf"};
    return {"f", f};
}

// One entry of the file, or nothing with the reason in why.
template <class Value> std::optional<Value> readEntry(const nlohmann::json& entry, std::string& why) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
        why = "not a [type, value] pair";
        return std::nullopt;
    }
    const std::string& type = entry[0].get_ref<const std::string&>();
    const nlohmann::json& v = entry[1];
    if (type == "i" && v.is_number_integer()) {
        // The file's number may be any 64-bit integer; a wrapped one would be a wrong value.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) return Value(static_cast<int>(v.get<std::int64_t>()));
        why = "the integer " + v.dump() + " is out of range";
        return std::nullopt;
    }
    if (type == "f" && v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return Value(static_cast<float>(d));
        why = "the number " + v.dump() + " is out of a float's range";
        return std::nullopt;
    }
    if (type == "f" && v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "inf") return Value(std::numeric_limits<float>::infinity());
        if (s == "-inf") return Value(-std::numeric_limits<float>::infinity());
        if (s == "nan") return Value(std::numeric_limits<float>::quiet_NaN());
    }
    if (type == "s" && v.is_string()) return Value(v.get<std::string>());
    if (type == "sx" && v.is_string()) {
        if (auto bytes = fromHex(v.get_ref<const std::string&>())) return Value(std::move(*bytes));
    }
    why = "a value of type \"" + type + "\" that does not read";
    return std::nullopt;
}

// A file set aside is never overwritten by a later one: those are numbered.
std::optional<std::string> freeAsideName(const std::string& path) {
    std::error_code ec;
    std::string target = path + ".damaged";
    for (int n = 1; n <= 1000; ++n) {
        if (!fs::exists(target, ec) && !ec) return target;
        target = path + ".damaged." + std::to_string(n);
    }
    return std::nullopt;
}

size_t digestOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

} // namespace

std::string setDamagedFileAside(const std::string& path, std::error_code& ec) {
    ec.clear();
    const std::optional<std::string> target = freeAsideName(path);
    if (!target) {
        ec = std::make_error_code(std::errc::file_exists);
        return {};
    }
    fs::rename(path, *target, ec);
    return ec ? std::string() : *target;
}

std::string copyDamagedFileAside(const std::string& path, std::error_code& ec) {
    ec.clear();
    const std::optional<std::string> target = freeAsideName(path);
    if (!target) {
        ec = std::make_error_code(std::errc::file_exists);
        return {};
    }
    fs::copy_file(path, *target, fs::copy_options::none, ec);
    return ec ? std::string() : *target;
}

PrefsStore::PrefsStore(std::string folder) : folder_(std::move(folder)) {}

std::string PrefsStore::path() const {
    return (fs::path(folder_) / FileName).string();
}
std::string PrefsStore::lastGoodPath() const {
    return (fs::path(folder_) / LastGoodFileName).string();
}

PrefsStore::FileState PrefsStore::readInto(const std::string& file, Values& into, size_t& digest) const {
    auto text = readFile(file);
    if (!text) return FileState::Missing;
    auto doc = parseJson(*text);
    if (doc.is_discarded() || !doc.is_object()) return FileState::Damaged;
    digest = digestOf(*text);
    // A value that does not read costs only itself.
    bool dropped = false;
    for (auto& [name, entry] : doc.items()) {
        std::string why = "its key does not read";
        std::optional<std::string> key = keyFromName(name);
        std::optional<Value> value = key ? readEntry<Value>(entry, why) : std::nullopt;
        if (value) {
            into.insert_or_assign(std::move(*key), std::move(*value));
        } else {
            Log::error("Prefs: the value of " + nlohmann::json(name).dump() + " in " + file +
                       " is dropped: " + why);
            dropped = true;
        }
    }
    if (dropped) {
        // The file as it was stays aside: the readable values are written back over it.
        std::error_code ec;
        const std::string aside = copyDamagedFileAside(file, ec);
        if (ec)
            Log::error("Prefs: could not keep " + file + " aside: " + ec.message());
        else
            Log::error("Prefs: " + file + " had values that do not read; the file as it was is kept as " +
                       aside);
    }
    return dropped ? FileState::ReadWithLosses : FileState::Read;
}

void PrefsStore::load() {
    values_.clear();
    dirty_ = false;
    onDisk_.reset();
    size_t digest = 0;
    switch (readInto(path(), values_, digest)) {
    case FileState::Missing:
        return;
    case FileState::Read:
        onDisk_ = digest;
        return;
    case FileState::ReadWithLosses:
        dirty_ = !save();
        return;
    case FileState::Damaged:
        break;
    }
    // Keep the damaged file for inspection instead of overwriting it with the next save.
    std::error_code ec;
    const std::string aside = setDamagedFileAside(path(), ec);
    if (ec)
        Log::error("Prefs: " + path() + " is damaged and could not be set aside: " + ec.message());
    else
        Log::error("Prefs: " + path() + " is damaged; kept as " + aside);

    switch (readInto(lastGoodPath(), values_, digest)) {
    case FileState::Missing:
        Log::error("Prefs: there is no last good copy; starting empty");
        return;
    case FileState::Damaged: {
        const std::string lastAside = setDamagedFileAside(lastGoodPath(), ec);
        Log::error("Prefs: the last good copy " + lastGoodPath() + " is damaged too" +
                   (ec ? std::string() : " (kept as " + lastAside + ")") + "; starting empty");
        values_.clear();
        return;
    }
    case FileState::Read:
    case FileState::ReadWithLosses:
        break;
    }
    // Written back at once, so a crash before the next save still finds these values.
    Log::error("Prefs: starting from the last good copy " + lastGoodPath() +
               "; what was saved after it is lost");
    dirty_ = !save();
}

// The file about to be replaced becomes the last good copy, itself written atomically, so prefs.json
// is never missing on the way and a crash leaves one good copy or the other.
void PrefsStore::keepLastGood() {
    auto text = readFile(path());
    if (!text) return;
    if (digestOf(*text) != *onDisk_) {
        Log::warning("Prefs: " + path() + " changed since it was read; the last good copy stays as it was");
        return;
    }
    if (!writeFileAtomically(lastGoodPath(), *text))
        Log::warning("Prefs: could not keep the last good copy as " + lastGoodPath());
}

bool PrefsStore::save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        nlohmann::json& entry = doc[keyName(key)];
        if (auto* i = std::get_if<int>(&value))
            entry = {"i", *i};
        else if (auto* f = std::get_if<float>(&value))
            entry = floatEntry(*f);
        else if (const auto& s = std::get<std::string>(value); isUtf8(s))
            entry = {"s", s};
        else
            entry = {"sx", toHex(s)};
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Every string above is UTF-8, so the dump cannot fail; replace only keeps it from ever throwing.
    const std::string json = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (onDisk_) keepLastGood();
    if (!writeFileAtomically(path(), json)) {
        Log::error("Prefs: could not write " + path());
        return false;
    }
    onDisk_ = digestOf(json);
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

// A key already stored is written in place: values set every frame (the run's distances) then cost
// no copy of their key.
void PrefsStore::setInt(std::string_view key, int value) {
    if (auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    dirty_ = true;
}
void PrefsStore::setFloat(std::string_view key, float value) {
    if (auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    dirty_ = true;
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    // A key already held keeps its node and, when it held text, its buffer: saving a counter
    // during a run then allocates nothing.
    if (auto it = values_.find(key); it != values_.end()) {
        if (auto* text = std::get_if<std::string>(&it->second))
            text->assign(value);
        else
            it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    dirty_ = true;
}
bool PrefsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}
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

int Prefs::getInt(std::string_view key, int fallback) {
    return Runtime::current().prefs().getInt(key, fallback);
}
float Prefs::getFloat(std::string_view key, float fallback) {
    return Runtime::current().prefs().getFloat(key, fallback);
}
std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    return Runtime::current().prefs().getString(key, fallback);
}
void Prefs::setInt(std::string_view key, int value) {
    Runtime::current().prefs().setInt(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    Runtime::current().prefs().setFloat(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    Runtime::current().prefs().setString(key, value);
}
bool Prefs::hasKey(std::string_view key) {
    return Runtime::current().prefs().hasKey(key);
}
void Prefs::deleteKey(std::string_view key) {
    Runtime::current().prefs().deleteKey(key);
}
void Prefs::deleteAll() {
    Runtime::current().prefs().deleteAll();
}
bool Prefs::save() {
    return Runtime::current().prefs().save();
}

} // namespace engine
