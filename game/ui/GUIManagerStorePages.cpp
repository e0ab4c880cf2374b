/*
 * Moves the store between its pages by switching page objects on and off. ShowStoreNaans opens the
 * store itself together with the coins page; the power-ups, upgrades, secret-box and clothes
 * switches leave storePanel alone and first ask storePagesSet, which stops them when one of the
 * three shared page handles is empty. isinClothStore is the state they share: the clothes page
 * raises it, and the coins, power-ups and upgrades pages lower it.
 */
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "store/StoreData.h"
#include "store/StoreEventListener.h"
#include "store/StorePanel.h"
#include "store/StoreViewCustomCharacter.h"
#include "ui/GUIManager.h"

void GUIManager::ShowStoreNaans() {
    activateObject(CustomizationPopupGO.get(), false);
    activateObject(CharacterSelectionPanel.get(), false);
    activateObject(missionCompletedPanel.get(), false);
    HideBuyMoreCoinsPopup();
    HideBuyMoreCurrencyPopup();
    isinClothStore = false;

    // The store is activated only while its own flag is off, so going to the coins page inside an
    // open store does not activate the store a second time.
    if (engine::GameObject* store = storePanel.get(); store && !store->activeSelf())
        activateObject(store, true);
    activateObject(storePowerUpsPanel.get(), false);
    activateObject(storeUpgradesPanel.get(), false);
    activateObject(storeFreeCoinsPanel.get(), true);

    if (engine::Prefs::getInt(StoreEventListener::FacebookLikedKey, 0) == 1)
        StoreEventListener::GreyLikeButton();

    // Each link is tested in turn, so a missing catalogue, label or data manager just leaves the
    // old coin text in place.
    if (StoreData* catalogue = StoreData::instance.get())
        if (engine::ui::Label* coins = catalogue->currentCoins.get())
            if (DataManager* data = DataManager::instance.get())
                coins->setText(std::to_string(data->GetTotalCoins()));
    if (StorePanel* store = StorePanel::instance.get()) {
        store->EnableDisableFacebookObjects(true);
        store->UpdateFbButton();
    }
}

// Tests the three handles together before a caller touches one, so it switches its pages or none
// at all; operation only names the caller in the log.
bool GUIManager::storePagesSet(const char* operation) const {
    if (storePowerUpsPanel && storeUpgradesPanel && storeFreeCoinsPanel) return true;
    engine::Log::error(std::string(operation) + ": the store's pages are not set; nothing switched");
    return false;
}

void GUIManager::ShowStorePowerUps() {
    if (!storePagesSet("ShowStorePowerUps")) return;
    isinClothStore = false;
    activateObject(storeUpgradesPanel.get(), false);
    activateObject(storeFreeCoinsPanel.get(), false);
    activateObject(storePowerUpsPanel.get(), true);
}

void GUIManager::ShowStoreUpgrades() {
    if (!storePagesSet("ShowStoreUpgrades")) return;
    isinClothStore = false;
    activateObject(storeUpgradesPanel.get(), true);
    activateObject(storeFreeCoinsPanel.get(), false);
    activateObject(storePowerUpsPanel.get(), false);
}

void GUIManager::ShowStoreSecretBox() {
    if (!storePagesSet("ShowStoreSecretBox")) return;
    activateObject(storePowerUpsPanel.get(), false);
    activateObject(storeUpgradesPanel.get(), false);
    activateObject(storeFreeCoinsPanel.get(), false);
}

void GUIManager::ShowStoreCloths() {
    if (!storePagesSet("ShowStoreCloths")) return;
    activateObject(storePowerUpsPanel.get(), false);
    activateObject(storeUpgradesPanel.get(), false);
    activateObject(storeFreeCoinsPanel.get(), false);
    // The page is shown and the model moved before the flag goes up and the model is asked for its
    // shirt, pants and shoe.
    ShowStoreClothPanel();
    isinClothStore = true;
    if (StoreViewCustomCharacter* model = StoreViewCustomCharacter::instance.get()) {
        model->GetCharacterShirt();
        model->GetCharacterPant();
        model->GetCharacterShoe();
    }
}

void GUIManager::ShowStoreClothPanel() {
    engine::GameObject* page = storeClothesPanel.get();
    if (!page) {
        engine::Log::error("ShowStoreClothPanel: the wardrobe page is not set");
        return;
    }
    // Not shown recursively: the price tag and buy button stay as the model's prices left them.
    if (!page->activeSelf()) page->setActive(true);
    if (engine::ui::Panel* panel = page->getComponent<engine::ui::Panel>()) panel->setAlpha(1);
    if (StoreViewCustomCharacter* model = StoreViewCustomCharacter::instance.get()) {
        engine::Transform& at = model->gameObject().transform();
        // The position is read, changed in x and written back, so the model keeps its y and z.
        engine::Vector3 position = at.localPosition();
        position.x = -335;
        at.setLocalPosition(position);
    }
}

void GUIManager::HideStoreClothPanel() {}

void GUIManager::ToggleStorePanel(bool flag) {
    activateObject(storePanel.get(), flag);
}

void GUIManager::removeStoreItemPreview() {
    // The handle is reset even when it was already empty, so a second call finds nothing to
    // destroy.
    if (engine::GameObject* preview = storeItemPreview.get()) preview->destroy();
    storeItemPreview.reset();
}
