/*
 * Settles a store video's reward: uses up one offer, announces the tokens, credits them and
 * refreshes the panel if there is one.
 */
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "store/StorePanel.h"

void GameManager::GrantStoreVideoTokens() {
    Free_Tokens_Store_count(Free_Tokens_Store_count() - 1);
    StorePanel* store = StorePanel::instance.get();
    // When the count goes from 1 to 0, the button hides and the grid is laid out again.
    if (Free_Tokens_Store_count() <= 0 && store) {
        if (engine::GameObject* offer = store->WatchVideo_Btn.get()) offer->setActive(false);
        store->RelayGrid();
    }
    ShowToastmsg(std::to_string(freeTokens) + "  TOKENS RECEIVED");
    if (DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get())
        data->UpdateReviveCount(freeTokens);
    if (store) store->TokenUpdate();
}
