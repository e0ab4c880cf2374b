#pragma once
// Typed JSON for records: a record declares its members once with VX_JSON_RECORD; reading skips
// unknown members and keeps the initial values of missing ones; writing keeps declaration order
// (ordered_json), enumerations as numbers, and leaves members out by the chosen settings.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "services/Utils/VXEncoding.h"

// Absent values read and write as JSON null.
namespace nlohmann {
template <class T> struct adl_serializer<std::optional<T>> {
    template <class J> static void to_json(J& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <class J> static void from_json(const J& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};
} // namespace nlohmann

// How a record's member names meet the names in the text: the service layer's reader ignores
// letter case, an exact match first (the project's own files rely on it); the engine's form of a
// record matches them exactly.
enum class VXJsonNames { IgnoreCase, Exact };

// A value that does not read, and where it is ("dovuvData.flyDuration", "offers[2].count").
class VXJsonError : public std::invalid_argument {
public:
    VXJsonError(std::string where, const std::string& reason)
        : std::invalid_argument(where + ": " + reason), where_(std::move(where)), reason_(reason) {}
    const std::string& where() const { return where_; }
    const std::string& reason() const { return reason_; }

private:
    std::string where_;
    std::string reason_;
};

// Reads a parsed tree into typed values. Numbers must fit their member: one that an integer or a
// float cannot hold fails the read like any other value of the wrong type, so the caller gets its
// default, never a converted value that wrapped or overflowed.
class VXJsonReader {
public:
    template <class J> static const J* FindMember(const J& object, std::string_view name, VXJsonNames names) {
        if (!object.is_object()) return nullptr;
        if (auto it = object.find(name); it != object.end()) return &*it;
        if (names == VXJsonNames::Exact) return nullptr;
        for (auto it = object.begin(); it != object.end(); ++it)
            if (EqualsIgnoreCase(it.key(), name)) return &*it;
        return nullptr;
    }

    // A member missing from the object keeps the value it has.
    template <class J, class T>
    static void ReadMember(const J& object, std::string_view name, T& out, VXJsonNames names) {
        if (const J* value = FindMember(object, name, names))
            At(std::string(name), [&] { Read(*value, out, names); });
    }

    template <class J> static void RequireObject(const J& j) {
        if (!j.is_object())
            throw std::invalid_argument(std::string("a record must be an object, not ") + j.type_name());
    }

    template <class J, class T> static void Read(const J& j, T& out, VXJsonNames names) {
        if constexpr (std::is_same_v<T, J>) {
            out = j;
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                out.reset();
            } else {
                typename T::value_type value{};
                Read(j, value, names);
                out = std::move(value);
            }
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            out = j.template get<T>();
        } else if constexpr (std::is_integral_v<T>) {
            out = ToInteger<T>(j);
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(ToInteger<std::underlying_type_t<T>>(j));
        } else if constexpr (std::is_floating_point_v<T>) {
            out = ToFloating<T>(j);
        } else if constexpr (IsList<T>::value) {
            if (!j.is_array())
                throw std::invalid_argument(std::string("type must be array, but is ") + j.type_name());
            out.clear();
            size_t index = 0;
            for (const J& element : j) {
                typename T::value_type value{};
                At("[" + std::to_string(index++) + "]", [&] { Read(element, value, names); });
                out.insert(out.end(), std::move(value));
            }
        } else if constexpr (IsTextMap<T>::value) {
            if (!j.is_object())
                throw std::invalid_argument(std::string("type must be object, but is ") + j.type_name());
            out.clear();
            for (auto it = j.begin(); it != j.end(); ++it) {
                typename T::mapped_type value{};
                At(it.key(), [&] { Read(*it, value, names); });
                out.insert_or_assign(it.key(), std::move(value));
            }
        } else if constexpr (requires { VXJsonReadMembers(j, out, names); }) {
            VXJsonReadMembers(j, out, names);
        } else {
            out = j.template get<T>();
        }
    }

private:
    // Runs one step of a read; a failure inside it names the step before the places below it.
    template <class F> static void At(const std::string& step, F&& read) {
        try {
            read();
        } catch (const VXJsonError& e) {
            throw VXJsonError(step + (e.where().starts_with('[') ? "" : ".") + e.where(), e.reason());
        } catch (const std::exception& e) {
            throw VXJsonError(step, e.what());
        }
    }

    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsList : std::false_type {};
    template <class T, class A> struct IsList<std::vector<T, A>> : std::true_type {};
    template <class T, class C, class A> struct IsList<std::set<T, C, A>> : std::true_type {};
    template <class T> struct IsTextMap : std::false_type {};
    template <class T, class C, class A> struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    template <class T> static std::string TypeText() {
        return std::to_string(sizeof(T) * 8) +
               (std::is_signed_v<T> ? "-bit integer" : "-bit unsigned integer");
    }

    // Booleans read as 1 and 0; a decimal number loses its fraction.
    template <class T, class J> static T ToInteger(const J& j) {
        switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return j.template get<bool>() ? T{1} : T{0};
        case nlohmann::json::value_t::number_integer:
            if (const auto v = j.template get<std::int64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
            break;
        case nlohmann::json::value_t::number_unsigned:
            if (const auto v = j.template get<std::uint64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
            break;
        case nlohmann::json::value_t::number_float: {
            // 2^digits is the first whole number past the type's largest, and exact as a double.
            const double whole = std::trunc(j.template get<double>());
            const double past = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (whole < past && whole >= (std::is_signed_v<T> ? -past : 0.0)) return static_cast<T>(whole);
            break;
        }
        default:
            throw std::invalid_argument(std::string("type must be number, but is ") + j.type_name());
        }
        throw std::out_of_range("the number " + j.dump() + " does not fit a " + TypeText<T>());
    }

    template <class T, class J> static T ToFloating(const J& j) {
        if (!j.is_number() && !j.is_boolean())
            throw std::invalid_argument(std::string("type must be number, but is ") + j.type_name());
        const double value = j.is_boolean() ? (j.template get<bool>() ? 1.0 : 0.0) : j.template get<double>();
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            throw std::out_of_range("the number " + j.dump() + " does not fit a " +
                                    std::to_string(sizeof(T) * 8) + "-bit decimal number");
        return static_cast<T>(value);
    }
};

#define VX_JSON_READ_MEMBER(member)                                                                          \
    VXJsonReader::ReadMember(vx_json_j, #member, vx_json_t.member, vx_json_names);

// Declares a record's members for both JSON forms, in declaration order; members missing from the
// text keep the record's initial values. Records are read only through VXJsonHelper or
// VXJsonReader, which check names and number ranges.
#define VX_JSON_RECORD(Type, ...)                                                                            \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                        \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void VXJsonReadMembers(const BasicJsonType& vx_json_j, Type& vx_json_t, VXJsonNames vx_json_names) {     \
        VXJsonReader::RequireObject(vx_json_j);                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VX_JSON_READ_MEMBER, __VA_ARGS__))                          \
    }

struct JsonSerializerSettings {
    // Members holding null are left out.
    bool ignoreNullValues = false;
    // Members equal to their type's default (0, false, null) are left out.
    bool ignoreDefaultValues = false;
};

class VXJsonHelper {
public:
    static const JsonSerializerSettings ignoreNullAndDefaultSettings;

    template <class T> static std::optional<T> Deserialize(std::optional<std::string_view> jsonData) {
        if (!jsonData || jsonData->empty()) return std::nullopt;
        return ReadText<T>(*jsonData, VXJsonNames::IgnoreCase, "Deserialize");
    }

    // The engine's form of a record, for the game core's configuration files: names match exactly.
    template <class T>
    static std::optional<T> DeserializeExactNames(std::optional<std::string_view> jsonData) {
        if (!jsonData || jsonData->empty()) return std::nullopt;
        return ReadText<T>(*jsonData, VXJsonNames::Exact, "Deserialize");
    }
    // The same, with the reason in error when the text gives no record.
    template <class T>
    static std::optional<T> DeserializeExactNames(std::optional<std::string_view> jsonData,
                                                  std::string& error) {
        if (!jsonData || jsonData->empty()) {
            error = "there is no text";
            return std::nullopt;
        }
        return ReadText<T>(*jsonData, VXJsonNames::Exact, "Deserialize", &error);
    }

    template <class T> static std::optional<std::string> Serialize(const T& obj) {
        try {
            return Serialize(obj, defaultSerializerSettings);
        } catch (const std::exception& e) {
            PrintException(e, "Serialize");
            return std::nullopt;
        }
    }
    template <class T> static std::optional<std::string> Serialize(const T* obj) {
        if (!obj) return std::nullopt;
        return Serialize(*obj);
    }

    template <class T>
    static std::optional<std::string> Serialize(const T& obj,
                                                const JsonSerializerSettings& serializerSettings) {
        try {
            nlohmann::ordered_json tree = obj;
            Prune(tree, serializerSettings);
            return tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
        } catch (const std::exception& e) {
            PrintException(e, "SerializeWithSettings");
            return std::nullopt;
        }
    }

    template <class T> static std::optional<T> DeserializeObject_Bytes(const std::optional<Bytes>& bytes) {
        if (!bytes) return std::nullopt;
        return ReadText<T>(VXEncoding::DecodeWithByteOrderMark(*bytes), VXJsonNames::IgnoreCase,
                           "DeserializeObject_Bytes");
    }

    static void PrintException(const std::exception& e, std::string_view functionName);

private:
    static const JsonSerializerSettings defaultSerializerSettings;
    static void Prune(nlohmann::ordered_json& tree, const JsonSerializerSettings& settings);

    template <class T>
    static std::optional<T> ReadText(std::string_view text, VXJsonNames names, std::string_view tag,
                                     std::string* reason = nullptr) {
        try {
            std::string error;
            const auto tree = engine::parseJson<nlohmann::ordered_json>(text, &error);
            if (tree.is_discarded()) throw std::invalid_argument(error);
            if (tree.is_null()) {
                if (reason) *reason = "the document is null";
                return std::nullopt;
            }
            T record{};
            VXJsonReader::Read(tree, record, names);
            return record;
        } catch (const std::exception& e) {
            PrintException(e, tag);
            if (reason) *reason = e.what();
            return std::nullopt;
        }
    }
};

class VXJsonExtensions {
public:
    template <class T> static std::optional<std::string> SerializeToJson(const T& obj) {
        return VXJsonHelper::Serialize(obj);
    }
};
