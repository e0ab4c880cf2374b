#include "world/WorldJson.h"

#include <exception>
#include <string>

#include "engine/Log.h"

std::optional<nlohmann::ordered_json> WorldJson::Parse(std::string_view text, std::string_view what) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        engine::Log::error(std::string(what) + ": the text is not JSON (" + e.what() + ")");
        return std::nullopt;
    }
}
