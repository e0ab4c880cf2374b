/*
 * Opens the store panel, then asks the StorePanel instance, if any, for COINS.
 */
#include "engine/GameObject.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"

void GUIManager::ShowStoreNaans_Revive() {
    activateObject(storePanel.get(), true);
    if (StorePanel* store = StorePanel::instance.get()) store->_estore(StorePanel::eStore::COINS);
}
