#include "core/Data/SaveDataJson.h"

#include <string>

#include "engine/Log.h"

namespace SaveDataJson {

std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        engine::Log::error("DataManager: " + std::string(what) + " is not JSON (" + e.what() + ")");
    }
    return std::nullopt;
}

} // namespace SaveDataJson
