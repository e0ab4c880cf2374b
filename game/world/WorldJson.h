#pragma once
// The one place where the world parses JSON text of its own files: a failure is logged with what was
// being read and gives nothing.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

class WorldJson {
public:
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view what);
};
