#pragma once
// The promoted games, in feed order.
#include <vector>

#include "online/MoreGames/StructGameInfo.h"

namespace VXMoreGames {

class GameInfoSo {
public:
    std::vector<StructGameInfo> GameInfoList;
};

} // namespace VXMoreGames
