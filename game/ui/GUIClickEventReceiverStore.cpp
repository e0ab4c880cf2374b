// The store and wardrobe commands; the rows not written here come with the store's screens.
#include <optional>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "store/CharacterCustomization.h"
#include "store/SpecialPowerUpPanel.h"
#include "store/StoreData.h"
#include "store/StorePanel.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"
#include "store/WardrobeData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

namespace {

// Anything but NotReachable counts as online, whatever kind of connection it is.
bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Goes through the store screen's own _estore setter. Without a store screen it only logs, and the
// caller carries on with whatever it does next.
void storeTab(StorePanel::eStore tab) {
    if (StorePanel* store = StorePanel::instance.get())
        store->_estore(tab);
    else
        engine::Log::error("Store: no store screen; the tab stays as it was");
}

// NONE stands both for no chosen tab and for no store screen, so the "already on this tab" tests
// in storeAndWardrobe do not match when the store is absent.
StorePanel::eStore currentTab() {
    const StorePanel* store = StorePanel::instance.get();
    return store ? store->_estore() : StorePanel::eStore::NONE;
}

// An unset reference counts as hidden, so callers can test panels that were never assigned.
bool activeInHierarchy(const engine::Handle<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

} // namespace

// Writes the current coin total into the store's label. If the catalogue, the label or the save
// data is missing the old text stays, so it can be called after a purchase without checks.
void GUIClickEventReceiver::storeCoinLabel() {
    StoreData* catalogue = StoreData::instance.get();
    engine::ui::Label* label = catalogue ? catalogue->currentCoins.get() : nullptr;
    const DataManager* data = DataManager::instance.get();
    if (label && data) label->setText(std::to_string(data->GetTotalCoins()));
}

// The menu's ways in: the store opens over the menu and returns to it.
void GUIClickEventReceiver::storeFromMenu(GUIManager& gui) {
    // False marks a visit that did not start on the result screen. enterEndGame reads the same
    // flag to decide whether to send the run's event.
    GUIManager::bStoreFromEndGameScreen = false;
    gui.showGUI(GUIState::Store);
    // The return address: GotoSpecificPanel compares CallBack_Object with the known panels to
    // choose where Back leads.
    gui.CallBack_Object = gui.mainMenuPanel;
}

// Dispatches one press by clickType. Upgrade rows are handled first because they need no screen
// manager; everything else does. It returns true for every press except BackFromStore, which
// passes on the result of backFromStore.
bool GUIClickEventReceiver::storeAndWardrobe() {
    const int value = static_cast<int>(clickType);
    // The five upgrade click types must stay consecutive in the enumeration: the range test covers
    // them as a block, and subtracting Upgrade1 turns the type into a table row, so Upgrade1 gives
    // row 0 and Upgrade5 row 4.
    if (value >= static_cast<int>(ClickType::Upgrade1) && value <= static_cast<int>(ClickType::Upgrade5)) {
        upgradePurchase(value - static_cast<int>(ClickType::Upgrade1));
        return true;
    }
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) {
        engine::Log::error("GUIClickEventReceiver: no screen manager; " + clickDescription() +
                           " does nothing");
        return true;
    }
    switch (clickType) {
    case ClickType::Store:
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Shop);
        GUIManager::bStoreFromEndGameScreen = false;
        // NONE is set before the store is shown because enterStore opens the coin page when it
        // finds that value.
        storeTab(StorePanel::eStore::NONE);
        gui->showGUI(GUIState::Store);
        gui->CallBack_Object = gui->mainMenuPanel;
        menuEvent("Main_Menu", "Shop");
        return true;
    case ClickType::StoreFromCurrencyTab:
        storeFromMenu(*gui);
        storeTab(StorePanel::eStore::COINS);
        return true;
    case ClickType::TapjoyOffersFromMainMenu:
        // Offline, the store is not opened and the menu stays under the error popup.
        if (online())
            storeFromMenu(*gui);
        else
            gui->ShowErrorPopUp();
        return true;
    case ClickType::StoreFromEndGameScreen:
        GUIManager::bStoreFromEndGameScreen = true;
        // Chosen before showGUI, so enterStore finds a tab already set and does not fall back to
        // the coin page.
        storeTab(StorePanel::eStore::UPGRADE);
        gui->showGUI(GUIState::Store);
        gui->CallBack_Object = gui->endGamePanel;
        engine::Log::info("StoreFromEndGameScreen from endscreen");
        return true;
    case ClickType::PopUpToStoreNaans:
        popUpToStoreNaans(*gui);
        return true;
    case ClickType::RealMoneyPurchase:
        // Back should lead to whichever panel is on screen now. Upgrades is tested before
        // missions, and the main menu is the answer when neither is visible.
        if (activeInHierarchy(gui->upgradesPanel))
            gui->CallBack_Object = gui->upgradesPanel;
        else if (activeInHierarchy(gui->missionsPanel))
            gui->CallBack_Object = gui->missionsPanel;
        else
            gui->CallBack_Object = gui->mainMenuPanel;
        gui->ShowStoreNaans();
        return true;
    case ClickType::StoreNaans:
        storeTab(StorePanel::eStore::COINS);
        menuEvent("Shop", "Store");
        return true;
    case ClickType::StoreUpgrades:
        // Pressing the tab already open does nothing, so its menu event is not sent twice in a
        // row.
        if (currentTab() == StorePanel::eStore::UPGRADE) return true;
        storeTab(StorePanel::eStore::UPGRADE);
        storeCoinLabel();
        menuEvent("Shop", "Upgrade");
        return true;
    case ClickType::StorePowerUps:
        if (currentTab() == StorePanel::eStore::ONE_TIME_USE) return true;
        storeTab(StorePanel::eStore::ONE_TIME_USE);
        storeCoinLabel();
        if (StoreData* catalogue = StoreData::instance.get()) catalogue->UpdateDate();
        menuEvent("Shop", "Single_Use");
        return true;
    case ClickType::StoreClothes:
        gui->ShowStoreCloths();
        return true;
    case ClickType::StoreSecrectBox:
        gui->ShowStoreSecretBox();
        return true;
    case ClickType::BackFromStore:
        return backFromStore(*gui);
    case ClickType::MainMenuFromStore:
        // The item preview is removed on both branches, so it does not outlive the store even when
        // there is no game manager to lead back to the menu.
        if (GameManager* game = GameManager::instance.get()) {
            game->showStore(false);
            gui->removeStoreItemPreview();
            game->backToMainMenu(false);
        } else {
            gui->removeStoreItemPreview();
        }
        buttonBackSound();
        return true;
    case ClickType::EndGameFromStore:
        if (GameManager* game = GameManager::instance.get()) game->showStore(false);
        gui->removeStoreItemPreview();
        gui->showGUI(GUIState::EndGame);
        return true;
    case ClickType::UpgradeSpecialPowerUp:
        if (SpecialPowerUpPanel* panel = SpecialPowerUpPanel::instance.get()) panel->UpgradeCurrentItem();
        return true;
    case ClickType::OnClickSpecialPowerUpPanel:
        gui->showGUI(GUIState::SpecialPowerUp);
        FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap::Me);
        return true;
    case ClickType::Character:
        characterPurchase(*gui);
        return true;
    case ClickType::ShowShirts:
    case ClickType::ShowPants:
    case ClickType::ShowShoes:
        if (CharacterCustomization* tabs = CharacterCustomization::instance.get()) {
            // The three cases share one lookup of the wardrobe, so the click type is tested again
            // to pick the tab.
            if (clickType == ClickType::ShowShirts) tabs->SetShirtsTabSelected1();
            if (clickType == ClickType::ShowPants) tabs->SetPantsTabSelected1();
            if (clickType == ClickType::ShowShoes) tabs->SetShoesTabSelected1();
        }
        return true;
    case ClickType::CustomizationPopupRemove:
        gui->activateObject(gui->CustomizationPopupGO.get(), false);
        return true;
    case ClickType::RemoveAndExit:
        gui->activateObject(gui->CustomizationPopupGO.get(), false);
        buttonBackSound();
        returnAfterWardrobePopup(*gui);
        if (StoreViewCustomCharacter* model = StoreViewCustomCharacter::instance.get())
            model->SetOriginalCostume();
        return true;
    case ClickType::BuyNow:
        // The popup closes and the wardrobe is left only after a completed purchase. When coins
        // are short, outfitPurchase returns false and this popup is left as it is.
        if (outfitPurchase(*gui, true)) {
            gui->activateObject(gui->CustomizationPopupGO.get(), false);
            buttonBackSound();
            returnAfterWardrobePopup(*gui);
        }
        return true;
    case ClickType::BuyNowInsideShop:
        if (outfitPurchase(*gui, false)) {
            // Used without a null check because outfitPurchase returns true only after finding
            // this same instance.
            StoreViewCustomCharacter* model = StoreViewCustomCharacter::instance.get();
            model->UpdateGlowOnSelected();
            model->DisplayOrHidePriceAndBuyButton();
        }
        return true;
    default:
        break;
    }
    notBuiltYet();
    return true;
}

// Takes the player from a popup to the coin page, from wherever the popup appeared. The screen
// underneath has to be recorded in CallBack_Object before it is hidden, or Back could not return
// to it.
void GUIClickEventReceiver::popUpToStoreNaans(GUIManager& gui) {
    DisablePopUp();
    // Both the state and the visible panel must say pause. In states other than Pause and
    // MissionComplete, CallBack_Object keeps its earlier value.
    if (gui.guiState == GUIState::Pause && activeInHierarchy(gui.pausePanel)) {
        gui.CallBack_Object = gui.pausePanel;
        gui.TogglePauseMenu(false);
    } else if (gui.guiState == GUIState::MissionComplete) {
        gui.CallBack_Object = gui.missionCompletedPanel;
    }
    gui.activateObject(gui.CharacterSelectionPanel.get(), false);
    gui.activateObject(gui.missionCompletedPanel.get(), false);
    // Either sign that the store is up is enough to skip showGUI, which would run enterStore again
    // along with its ad calls.
    if (gui.guiState != GUIState::Store && !activeInHierarchy(gui.storePanel)) gui.showGUI(GUIState::Store);
    storeTab(StorePanel::eStore::COINS);
    if (StorePanel* store = StorePanel::instance.get()) store->ActivatePanel();
}

// Handles Back in order of what lies on top: an open mystery box reward swallows the press, then a
// popup is closed, then a detour to the coin page returns to the wardrobe, and only then is the
// store or wardrobe itself left.
bool GUIClickEventReceiver::backFromStore(GUIManager& gui) {
    if (GUIManager::IsmysteryboxRewardPanelOpen) return false;
    if (GUIManager::ispopupOn) {
        popupClose();
        return true;
    }
    if (gui.shouldGetBackToClothsStore) {
        gui.ShowStoreCloths();
        // Cleared once used, so the next Back leaves the wardrobe in the ordinary way.
        // outfitPurchase sets it when the coins do not cover an outfit.
        gui.shouldGetBackToClothsStore = false;
        return true;
    }
    if (!gui.isinClothStore) {
        if (AudioManager::SoundEffectsOn()) {
            if (!adsRemoved()) {
                if (VXAdSupportManager::IsInterstitialAvailable(VXAdSupportManager::MAIN_MENU))
                    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial",
                                                                          VXAdSupportManager::MAIN_MENU);
                VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::MAIN_MENU);
            }
            buttonBackSound();
        }
        GotoSpecificPanel();
        return true;
    }
    // The wardrobe is left only once the starting outfit is owned.
    const bool startingOutfitOwned = engine::Prefs::getInt("PantBought_0", 0) == 1 &&
                                     engine::Prefs::getInt("ShirtBought_0", 0) == 1 &&
                                     engine::Prefs::getInt("ShoesBought_0", 0) == 1;
    // All three pieces with index 0 must be marked as bought. If one is missing the press counts
    // as handled but the player stays in the wardrobe.
    if (startingOutfitOwned) {
        GotoSpecificPanel();
        return false;
    }
    return true;
}

// Buys or selects the highlighted character. Buying does not go through setSelectedCharacter here;
// that call is made only when the cost is -1.
void GUIClickEventReceiver::characterPurchase(GUIManager& gui) {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    const int character = data->highLightedCharacter;
    const int cost = data->getCharacterCost(character);
    // A cost of -1 means there is nothing to pay, so the character is selected at once. This has
    // to come before the balance test and the charge, where -1 would add a coin.
    if (cost == -1) {
        data->setSelectedCharacter(character);
        return;
    }
    // An exact balance is enough: 300 coins buy a character costing 300 and leave 0, while 299
    // open the coin popup.
    if (data->GetTotalCoins() < cost) {
        gui.ShowBuyMoreCoinsPopup();
        return;
    }
    data->adjustTotalCoins(-cost);
    data->purchaseCharacter(character);
    storeCoinLabel();
}

// Buys the next level of one upgrade. Every check comes before the first change, so a refused
// purchase leaves the level and the coins as they were.
void GUIClickEventReceiver::upgradePurchase(int row) {
    UpgradeData* upgrades = UpgradeData::instance.get();
    DataManager* data = DataManager::instance.get();
    if (!upgrades || !data || row >= static_cast<int>(upgrades->upgradeDataItem.size())) {
        engine::Log::error("Upgrade: no upgrade table or save data; row " + std::to_string(row) +
                           " buys nothing");
        return;
    }
    UpgradeDataItem& item = upgrades->upgradeDataItem[static_cast<size_t>(row)];
    // The price is copied before incrementUpgradeLevel runs, so the sum charged is the one tested
    // against the balance, whatever the new level does to the item's cost.
    const std::string price = item.getCost();
    const std::optional<int> read = UpgradeXMLReader::ReadWholeNumber(price);
    // -1 is the top level's; any other price below 0 would pay the player.
    if (!read || (*read < 0 && *read != -1)) {
        engine::Log::error("Upgrade: " + item.name + " costs \"" + price +
                           "\", which is no price; nothing bought");
        return;
    }
    const int cost = *read;
    // Rows 0 to 3 send analytics; row 4, the fifth upgrade, is bought without them.
    const bool reported = row < 4;
    // With a cost of -1 any balance from 0 up passes this test, so the top level does not raise
    // the coin popup.
    if (data->GetTotalCoins() < cost) {
        if (reported)
            FirebaseAnalyticsManager::SendAnalyticsEvent_PowerupUpgrade(item.name, item.getUpgradelevel(),
                                                                        "Insufficient_Balance");
        if (GUIManager* gui = GUIManager::instance.get()) gui->ShowBuyMoreCoinsPopup();
        return;
    }
    item.incrementUpgradeLevel();
    upgrades->UpdateUgradeStatus(row);
    StorePanel* store = StorePanel::instance.get();
    // Leaves before the charge: subtracting -1 would hand the player a coin.
    if (cost == -1) {
        if (store) store->CoinUpdate();
        return;
    }
    data->adjustTotalCoins(-cost);
    data->SpentCoinOnShopping(cost);
    if (reported) {
        // Read after the increment, so the success event carries the new level, while the
        // "Insufficient_Balance" event above carries the level still held. The balance sent below
        // is likewise the one after payment: 1000 coins less a price of 300 is sent as 700.
        const int level = item.getUpgradelevel();
        FirebaseAnalyticsManager::SendAnalyticsEvent_PowerupUpgrade(item.name, level, "Successful");
        VXAnalyticsManager::SendEvent_LittleDuravek("Upgrade", item.name, std::to_string(level), "", "", "",
                                                    "", "", "", "", "", "Sink", "1", std::to_string(cost),
                                                    std::to_string(data->GetTotalCoins()));
    }
    if (store) store->CoinUpdate();
}

// Leaves the store for the panel remembered in CallBack_Object. Each branch restores the state
// that belongs to the panel, and the store is hidden last, except when the target is the store
// itself.
void GUIClickEventReceiver::GotoSpecificPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const engine::GameObject* target = gui->CallBack_Object.get();
    // The null test on target matters: without it an empty CallBack_Object would equal the first
    // panel reference that is also unset. As written, an empty target falls through to the main
    // menu.
    const auto is = [target](const engine::Handle<engine::GameObject>& panel) {
        return target && target == panel.get();
    };
    if (is(gui->endGamePanel)) {
        gui->showGUI(GUIState::EndGame);
    } else if (is(gui->revivePanel)) {
        if (GameManager* game = GameManager::instance.get()) {
            game->pauseGame(true, false, false);
            // The offer's delay and countdown run on game time, which the pause stops.
            if (gui->isReviveUsed) liftPauseForOffer();
            game->sRevivePanel_Show();
        }
    } else if (is(gui->pausePanel)) {
        gui->TogglePauseMenu(true);
        gui->showGUI(GUIState::Pause);
    } else if (is(gui->missionCompletedPanel)) {
        gui->showGUI(GUIState::MissionComplete);
    } else if (is(gui->upgradesPanel)) {
        gui->showGUI(GUIState::Upgrade);
    } else if (is(gui->storePanel)) {
        // Back to the store's own first page: the store stays up.
        gui->showGUI(GUIState::Store);
        // Returning here skips the line at the end that hides the store.
        return;
    } else if (is(gui->specialPowerUpPanel)) {
        gui->showGUI(GUIState::SpecialPowerUp);
    } else {
        // The menu is shown directly instead of through showGUI, so the overlay has to be switched
        // off by hand. activateObject sets guiState to MainMenu itself, and the ad calls of
        // enterMainMenu do not run.
        if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
        gui->activateObject(gui->mainMenuPanel.get(), true);
    }
    gui->activateObject(gui->storePanel.get(), false);
}

// Pays for the outfit on the preview model and marks its three pieces as owned. It returns true
// only when both are done, and callers rely on that before closing the popup or refreshing the
// price.
bool GUIClickEventReceiver::outfitPurchase(GUIManager& gui, bool markFirst) {
    StoreViewCustomCharacter* model = StoreViewCustomCharacter::instance.get();
    DataManager* data = DataManager::instance.get();
    if (!model || !data) {
        engine::Log::error("Wardrobe: no preview model or save data; nothing bought");
        return false;
    }
    // Copied before anything changes, so resetting the model's costs below cannot alter the
    // charge. A total of 0 passes for any balance of 0 or more and still marks the pieces.
    const int price = model->totalcost;
    if (data->GetTotalCoins() < price) {
        // Lets backFromStore bring the player back to the wardrobe after a trip to the coin page.
        gui.shouldGetBackToClothsStore = true;
        gui.ShowBuyMoreCoinsPopup();
        return false;
    }
    // Ownership is one stored key per piece, built from a prefix and the piece's index: pant 3 is
    // stored under PantBought followed by 3. The applied index is then passed to the matching
    // setter.
    const auto markOwned = [] {
        const int pant = StoreViewCustomCharacter::GetCurrentAppliedPant();
        engine::Prefs::setInt(OutfitKeys::PantBought + std::to_string(pant), 1);
        StoreViewCustomCharacter::SetCurrentAppliedPant(pant);
        const int shirt = StoreViewCustomCharacter::GetCurrentAppliedShirt();
        engine::Prefs::setInt(OutfitKeys::ShirtBought + std::to_string(shirt), 1);
        StoreViewCustomCharacter::SetCurrentAppliedShirt(shirt);
        const int shoes = StoreViewCustomCharacter::GetCurrentAppliedShoes();
        engine::Prefs::setInt(OutfitKeys::ShoesBought + std::to_string(shoes), 1);
        StoreViewCustomCharacter::SetCurrentShoes(shoes);
    };
    // markFirst only moves the marking before or after the payment. BuyNow marks first,
    // BuyNowInsideShop pays first; in both orders each happens once.
    if (markFirst) markOwned();
    data->adjustTotalCoins(-price);
    if (!markFirst) markOwned();
    storeCoinLabel();
    model->ResetConstimeCosts();
    return true;
}

// Leaves the wardrobe from its popup. It reads CallBack_Object as GotoSpecificPanel does, but the
// pause panel can also stand for a revive offer here, which needs its own ending. The store is
// hidden last on every path.
void GUIClickEventReceiver::returnAfterWardrobePopup(GUIManager& gui) {
    const engine::GameObject* target = gui.CallBack_Object.get();
    const auto is = [target](const engine::Handle<engine::GameObject>& panel) {
        return target && target == panel.get();
    };
    if (is(gui.endGamePanel)) {
        gui.showGUI(GUIState::EndGame);
    } else if (is(gui.pausePanel)) {
        GameManager* game = GameManager::instance.get();
        DataManager* data = DataManager::instance.get();
        // Only a detour from the revive offer ends the run; a player who merely paused comes back to
        // the pause menu.
        if (game && data && gui.isReviveUsed && data->GetReviveCount() < game->ReviveNeedCount) {
            // Cleared before the run ends, so a later visit from an ordinary pause is not taken
            // for a revive detour.
            gui.isReviveUsed = false;
            game->gameOver_2(game->Revive_GameoverType);
        } else {
            if (game) game->pauseGame(true, true, false);
            gui.TogglePauseMenu(true);
        }
    } else if (is(gui.missionsPanel)) {
        gui.showGUI(GUIState::Missions);
    } else if (is(gui.upgradesPanel)) {
        gui.showGUI(GUIState::Upgrade);
    } else {
        gui.ToggleMainMenuPanel(true);
    }
    gui.activateObject(gui.storePanel.get(), false);
}
