#pragma once
// Untyped JSON: objects as dictionaries in member order, arrays as lists, numbers as 64-bit integers
// or doubles, null as an absent value.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class Json {
public:
    // Nothing for an absent text; nothing (logged) for text that is not JSON or is nested too deeply.
    static std::optional<nlohmann::ordered_json> Deserialize(std::optional<std::string_view> json);
    // Compact JSON text; texts that are not valid UTF-8 are written with U+FFFD.
    static std::string Serialize(const nlohmann::ordered_json& obj);
};
