#pragma once
// The free-coins part of the store's coins page: once the player has liked the game's page, its like
// button shows as done.
#include "engine/Component.h"

class FreeCoins : public engine::Component {
public:
    void onEnable() override;
};
