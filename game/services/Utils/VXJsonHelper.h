#pragma once
// Typed JSON for records: a record declares its members once with VX_JSON_RECORD; reading skips
// unknown members and keeps the initial values of missing ones; writing keeps declaration order
// (ordered_json), enumerations as numbers, and leaves members out by the chosen settings.
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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

// Declares a record's members for both JSON forms, in declaration order; missing members keep the
// record's initial values.
#define VX_JSON_RECORD(Type, ...)                                                                            \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                        \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                            \
        const Type nlohmann_json_default_obj{};                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))              \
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
        try {
            const auto tree = nlohmann::ordered_json::parse(jsonData->begin(), jsonData->end());
            if (tree.is_null()) return std::nullopt;
            return tree.template get<T>();
        } catch (const std::exception& e) {
            PrintException(e, "Deserialize");
            return std::nullopt;
        }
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
        try {
            const auto tree = nlohmann::ordered_json::parse(VXEncoding::DecodeWithByteOrderMark(*bytes));
            if (tree.is_null()) return std::nullopt;
            return tree.template get<T>();
        } catch (const std::exception& e) {
            PrintException(e, "DeserializeObject_Bytes");
            return std::nullopt;
        }
    }

    static void PrintException(const std::exception& e, std::string_view functionName);

private:
    static const JsonSerializerSettings defaultSerializerSettings;
    static void Prune(nlohmann::ordered_json& tree, const JsonSerializerSettings& settings);
};

class VXJsonExtensions {
public:
    template <class T> static std::optional<std::string> SerializeToJson(const T& obj) {
        return VXJsonHelper::Serialize(obj);
    }
};
