/*
 * Turns text into a JSON document and reads range-checked whole numbers from its members, with
 * failure told through the return value.
 */
#include "core/Data/SaveDataJson.h"

#include <string>

#include "engine/Json.h"
#include "engine/Log.h"

namespace SaveDataJson {

std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what) {
    std::string error;
    nlohmann::json doc = engine::parseJson(text, &error);
    if (!doc.is_discarded()) return doc;
    engine::Log::error("DataManager: " + std::string(what) + " is not JSON (" + error + ")");
    return std::nullopt;
}

bool ReadInt(const nlohmann::json& object, const char* name, int low, int high, int& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return false;
    // Read wide first, so a number too big for int fails the range check instead of being cut
    // down: 3000000000 is refused whatever `high` is.
    const auto value = it->get<long long>();
    if (value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace SaveDataJson
