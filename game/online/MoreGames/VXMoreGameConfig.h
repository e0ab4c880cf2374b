#pragma once
// The cross-promotion's settings, read from "MoreGames/MoreGameConfig.txt".
#include <optional>
#include <string>
#include <string_view>

namespace VXMoreGames {

enum class MOREGAMES_THUMBNAIL_LOGIC { RANDOM = 0, STATIC = 1 };

class VXMoreGameConfig {
public:
    MOREGAMES_THUMBNAIL_LOGIC m_ThumbnailLogic = MOREGAMES_THUMBNAIL_LOGIC::RANDOM;
    // Open the screen by itself on every n-th launch; 0 never.
    int m_MoreGameOnLaunchSessionCnt = 0;

    // A missing key keeps 0. Refused (nothing, reason in error): not an object, a logic other than
    // 0 or 1, a negative count, or a value of the wrong type.
    static std::optional<VXMoreGameConfig> FromJson(std::string_view text, std::string& error);
    std::string ToJson() const;
    // Authoring command: writes "MoreGames/MoreGameConfig.txt" under the folder of shipped
    // configuration files. Never runs in the game.
    bool SaveToJson(const std::string& configFolder) const;
};

} // namespace VXMoreGames
