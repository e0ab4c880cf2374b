/*
 * Reads and writes the small settings record of the cross-promotion feature as JSON. FromJson
 * fetches both numbers through WholeNumber, checks their ranges and only then builds the record,
 * so a caller never sees a half-filled one. ToJson uses the same two keys, and SaveToJson writes
 * its text under the config folder.
 */
#include "online/MoreGames/VXMoreGameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "online/MoreGames/StructGameInfo.h"

namespace VXMoreGames {

namespace {

// The member as a whole number, or nothing (error set) when it holds something else; a missing key
// gives 0.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& j, const char* key, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    // An explicit null ends up here and is refused; only a key that is absent counts as 0.
    if (!it->is_number_integer()) {
        error = std::string(key) + ": expected a whole number";
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

} // namespace

std::optional<VXMoreGameConfig> VXMoreGameConfig::FromJson(std::string_view text, std::string& error) {
    const auto j = engine::parseJson<nlohmann::json>(text, &error);
    if (j.is_discarded()) return std::nullopt;
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto logic = WholeNumber(j, "m_ThumbnailLogic", error);
    // Tests whether a number was read at all; a value of 0 passes.
    if (!logic) return std::nullopt;
    // Checked before the cast below, which would accept any number as an enum value.
    if (*logic != 0 && *logic != 1) {
        error = "m_ThumbnailLogic: expected 0 (RANDOM) or 1 (STATIC)";
        return std::nullopt;
    }
    const auto count = WholeNumber(j, "m_MoreGameOnLaunchSessionCnt", error);
    if (!count) return std::nullopt;
    // Compared while still 64 bits wide: 2147483648 is refused here, where a cast to int could not
    // hold it.
    if (*count < 0 || *count > INT32_MAX) {
        error = "m_MoreGameOnLaunchSessionCnt: expected 0 or more";
        return std::nullopt;
    }
    VXMoreGameConfig config;
    config.m_ThumbnailLogic = static_cast<MOREGAMES_THUMBNAIL_LOGIC>(*logic);
    config.m_MoreGameOnLaunchSessionCnt = static_cast<int>(*count);
    return config;
}

std::string VXMoreGameConfig::ToJson() const {
    const nlohmann::ordered_json doc = {{"m_ThumbnailLogic", static_cast<int>(m_ThumbnailLogic)},
                                        {"m_MoreGameOnLaunchSessionCnt", m_MoreGameOnLaunchSessionCnt}};
    return doc.dump();
}

bool VXMoreGameConfig::SaveToJson(const std::string& configFolder) const {
    return WriteAuthoredFile(configFolder + "/MoreGames/MoreGameConfig.txt", ToJson());
}

} // namespace VXMoreGames
