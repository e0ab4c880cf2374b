/*
 * Sets the banner's active state from the current festival; without a GameManager it is hidden.
 */
#include "progression/BannerDisplay.h"

#include "core/GameManager.h"

void BannerDisplay::Refresh() {
    const GameManager* game = GameManager::instance.get();
    if (engine::GameObject* shown = banner.get())
        shown->setActive(game && game->activeFestival == Festival::RepublicDay);
}
