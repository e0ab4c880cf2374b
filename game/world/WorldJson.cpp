/*
 * Turns a discarded parse result into a logged error, with the source's label and the parser's
 * reason, and an empty optional for the caller.
 */
#include "world/WorldJson.h"

#include <string>

#include "engine/Json.h"
#include "engine/Log.h"

std::optional<nlohmann::ordered_json> WorldJson::Parse(std::string_view text, std::string_view what) {
    std::string why;
    auto json = engine::parseJson<nlohmann::ordered_json>(text, &why);
    if (json.is_discarded()) {
        engine::Log::error(std::string(what) + ": the text is not JSON (" + why + ")");
        return std::nullopt;
    }
    return json;
}
