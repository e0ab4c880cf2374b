/*
 * Converts one field of an untyped JSON object to the type the caller asks for, whatever JSON type
 * the entry holds. The readers look the key up through findEntry and then choose a conversion by
 * the stored type. An absent key or a non-object input gives the caller's default where one is
 * passed. An entry that does not convert gives nothing from the int and float readers but the
 * default from the boolean one, and an explicit null is treated differently from reader to reader.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "services/Utils/Util.h"

using nlohmann::ordered_json;

namespace {

// The pointer aims into jsonData, so it holds only while that object lives unchanged. A key stored
// with null still gives a pointer, which lets callers tell null from absent.
const ordered_json* findEntry(const ordered_json& jsonData, std::string_view key) {
    if (!jsonData.is_object()) return nullptr;
    auto it = jsonData.find(key);
    return it == jsonData.end() ? nullptr : &*it;
}

std::string lowerTrimmed(std::string_view text) {
    std::string out = VXEncoding::Trim(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    std::string t = VXEncoding::Trim(text);
    std::string_view v = t;
    // from_chars rejects a leading plus, so one is dropped here; "+-5" keeps its plus and
    // therefore fails instead of reading as -5.
    if (v.starts_with('+') && !v.starts_with("+-")) v.remove_prefix(1);
    double out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The parse must consume the whole trimmed text: " 1.5 " gives 1.5, while "1.5x" gives
    // nothing.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return out;
}

// A double beyond the float range does not convert: casting it would be undefined.
std::optional<float> toFloat(double value) {
    if (std::abs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

} // namespace

std::string Util::JsonValueToText(const ordered_json& value) {
    switch (value.type()) {
    case ordered_json::value_t::string:
        return value.get<std::string>();
    case ordered_json::value_t::boolean:
        return VXFormat::ToText(value.get<bool>());
    case ordered_json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case ordered_json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case ordered_json::value_t::number_float:
        return VXFormat::ToText(value.get<double>());
    case ordered_json::value_t::null:
        return {};
    default:
        // Arrays and objects come out as compact JSON text.
        return value.dump();
    }
}

ordered_json Util::GetObjectFromJson(const ordered_json& jsonData, std::string_view key,
                                     ordered_json defValue) {
    // A key stored with null returns that null, not defValue; only an absent key or a non-object
    // falls back.
    if (const ordered_json* entry = findEntry(jsonData, key)) return *entry;
    return defValue;
}

std::string Util::GetStringFromJson(const ordered_json& jsonData, std::string_view key,
                                    std::string_view defValue) {
    const ordered_json* entry = findEntry(jsonData, key);
    if (!entry || entry->is_null()) return std::string(defValue);
    std::string text = JsonValueToText(*entry);
    // An empty string counts as missing, so the default replaces it just as it replaces null; a
    // number such as 5 comes back as "5".
    return text.empty() ? std::string(defValue) : text;
}

std::optional<int> Util::GetIntFromJson(const ordered_json& jsonData, std::string_view key, int defValue) {
    const ordered_json* entry = findEntry(jsonData, key);
    if (!entry) return defValue;
    std::optional<double> number;
    switch (entry->type()) {
    case ordered_json::value_t::null:
        // Null reads as 0, not as defValue, which serves only an absent key.
        return 0;
    case ordered_json::value_t::boolean:
        return entry->get<bool>() ? 1 : 0;
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned:
        // The range is tested in the type the number is stored in, so a large unsigned value is
        // not misread as negative. 3000000000 exceeds 2147483647, leaves number unset and ends in
        // the logged failure below.
        if (entry->is_number_unsigned() ? entry->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                        : (entry->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                           entry->get<std::int64_t>() <= std::numeric_limits<int>::max()))
            return static_cast<int>(entry->get<std::int64_t>());
        break;
    case ordered_json::value_t::number_float:
        // 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the range test, so 2147483647.4
        // still fits.
        number = std::nearbyint(entry->get<double>());
        break;
    case ordered_json::value_t::string: {
        const std::string text = entry->get<std::string>();
        int parsed = 0;
        const std::string t = VXEncoding::Trim(text);
        std::string_view v = t;
        if (v.starts_with('+') && !v.starts_with("+-")) v.remove_prefix(1);
        // Text must be a whole integer: " +12 " gives 12, but "12.5" stops at the point and fails,
        // although the JSON number 12.5 would round to 12.
        if (auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), parsed);
            !v.empty() && ec == std::errc() && p == v.data() + v.size())
            return parsed;
        break;
    }
    default:
        break;
    }
    // Halves round to even (the default rounding mode), as the platform's converter does.
    if (number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
        return static_cast<int>(*number);
    Debug::Log("Util.GetIntFromJson->>Exception: cannot convert " + entry->dump() + " of key " +
               std::string(key));
    return std::nullopt;
}

std::optional<float> Util::GetFloatFromJson(const ordered_json& jsonData, std::string_view key,
                                            float defValue) {
    const ordered_json* entry = findEntry(jsonData, key);
    if (!entry) return defValue;
    switch (entry->type()) {
    case ordered_json::value_t::null:
        return 0.0f;
    case ordered_json::value_t::boolean:
        return entry->get<bool>() ? 1.0f : 0.0f;
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned:
    case ordered_json::value_t::number_float:
        // Integers also pass through double, so large ones may lose their low digits.
        if (auto f = toFloat(entry->get<double>())) return f;
        break;
    case ordered_json::value_t::string:
        if (auto n = parseNumber(entry->get<std::string>()))
            if (auto f = toFloat(*n)) return f;
        break;
    default:
        break;
    }
    Debug::Log("Util.GetFloatFromJson->>Exception: cannot convert " + entry->dump() + " of key " +
               std::string(key));
    return std::nullopt;
}

bool Util::GetBoolFromJson(const ordered_json& jsonData, std::string_view key, bool defValue) {
    const ordered_json* entry = findEntry(jsonData, key);
    // Null gives the default here, unlike in the numeric readers, where it reads as zero.
    if (!entry || entry->is_null()) return defValue;
    if (entry->is_boolean()) return entry->get<bool>();
    if (entry->is_number()) return entry->get<double>() != 0;
    if (entry->is_string()) {
        // Case and surrounding white space are ignored, but only these two words count: the text
        // "1" falls to the warning and the default, while the number 1 is true.
        const std::string lower = lowerTrimmed(entry->get<std::string>());
        if (lower == "true") return true;
        if (lower == "false") return false;
    }
    engine::Log::warning("Util.GetBoolFromJson: String '" + JsonValueToText(*entry) +
                         "' was not recognized as a valid Boolean, key: " + std::string(key));
    return defValue;
}

std::optional<std::string> Util::GetValueFromDictonary(const ordered_json& dict, std::string_view key) {
    const ordered_json* entry = findEntry(dict, key);
    // Null and absent both give nothing, whereas an empty string is returned as a present, empty
    // value.
    if (!entry || entry->is_null()) return std::nullopt;
    return JsonValueToText(*entry);
}
