#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "store/StoreData.h"
#include "store/StoreEventListener.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"

void GUIManager::ShowStoreNaans() {
    activateObject(CustomizationPopupGO.get(), false);
    activateObject(CharacterSelectionPanel.get(), false);
    activateObject(missionCompletedPanel.get(), false);
    HideBuyMoreCoinsPopup();
    HideBuyMoreCurrencyPopup();
    isinClothStore = false;

    if (engine::GameObject* store = storePanel.get(); store && !store->activeSelf())
        activateObject(store, true);
    activateObject(storePowerUpsPanel.get(), false);
    activateObject(storeUpgradesPanel.get(), false);
    activateObject(storeFreeCoinsPanel.get(), true);

    if (engine::Prefs::getInt(StoreEventListener::FacebookLikedKey, 0) == 1)
        StoreEventListener::GreyLikeButton();

    if (StoreData* catalogue = StoreData::instance.get())
        if (engine::ui::Label* coins = catalogue->currentCoins.get())
            if (DataManager* data = DataManager::instance.get())
                coins->setText(std::to_string(data->GetTotalCoins()));
    if (StorePanel* store = StorePanel::instance.get()) {
        store->EnableDisableFacebookObjects(true);
        store->UpdateFbButton();
    }
}
