#pragma once
// The one place where the save data and its authored tables turn text into JSON (nesting bounded as
// for all outside JSON). A text that does not parse is logged with what it was meant to be and gives
// nothing.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace SaveDataJson {

std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);

// An optional member of a saved record: absent keeps `out`; present it must be a whole number within
// [low, high], else false.
bool ReadInt(const nlohmann::json& object, const char* name, int low, int high, int& out);

} // namespace SaveDataJson
