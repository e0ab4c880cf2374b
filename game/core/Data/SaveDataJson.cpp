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

} // namespace SaveDataJson
