#pragma once
// The promoted games, in feed order.
#include <string>
#include <vector>

#include "online/MoreGames/StructGameInfo.h"

namespace VXMoreGames {

class GameInfoSo {
public:
    std::vector<StructGameInfo> GameInfoList;

    // Authoring command: writes {"GameInfoList": [...]} as "MoreGames/MoreGameInfo.txt" under the
    // folder of shipped configuration files. Never runs in the game.
    bool SaveToJson(const std::string& configFolder) const;
};

} // namespace VXMoreGames
