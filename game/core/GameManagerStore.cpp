#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "store/StorePanel.h"

bool GameManager::FirstFbLoginDone() {
    return engine::Prefs::getInt("FirstFbLogin", 0) == 1;
}

void GameManager::GrantStoreVideoTokens() {
    Free_Tokens_Store_count(Free_Tokens_Store_count() - 1);
    StorePanel* store = StorePanel::instance.get();
    if (Free_Tokens_Store_count() <= 0 && store) {
        if (engine::GameObject* offer = store->WatchVideo_Btn.get()) offer->setActive(false);
        store->RelayGrid();
    }
    ShowToastmsg(std::to_string(freeTokens) + "  TOKENS RECEIVED");
    if (DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get())
        data->UpdateReviveCount(freeTokens);
    if (store) store->TokenUpdate();
}
