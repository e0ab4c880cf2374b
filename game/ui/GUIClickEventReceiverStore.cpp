// The store and wardrobe commands; the rows not written here come with the store's screens.
#include <optional>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "store/StorePanel.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

bool GUIClickEventReceiver::storeAndWardrobe() {
    const int value = static_cast<int>(clickType);
    if (value >= static_cast<int>(ClickType::Upgrade1) && value <= static_cast<int>(ClickType::Upgrade5)) {
        upgradePurchase(value - static_cast<int>(ClickType::Upgrade1));
        return true;
    }
    notBuiltYet();
    return true;
}

void GUIClickEventReceiver::upgradePurchase(int row) {
    UpgradeData* upgrades = UpgradeData::instance.get();
    DataManager* data = DataManager::instance.get();
    if (!upgrades || !data || row >= static_cast<int>(upgrades->upgradeDataItem.size())) {
        engine::Log::error("Upgrade: no upgrade table or save data; row " + std::to_string(row) +
                           " buys nothing");
        return;
    }
    UpgradeDataItem& item = upgrades->upgradeDataItem[static_cast<size_t>(row)];
    const std::string price = item.getCost();
    const std::optional<int> read = UpgradeXMLReader::ReadWholeNumber(price);
    // -1 is the top level's; any other price below 0 would pay the player.
    if (!read || (*read < 0 && *read != -1)) {
        engine::Log::error("Upgrade: " + item.name + " costs \"" + price +
                           "\", which is no price; nothing bought");
        return;
    }
    const int cost = *read;
    const bool reported = row < 4;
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
    if (cost == -1) {
        if (store) store->CoinUpdate();
        return;
    }
    data->adjustTotalCoins(-cost);
    data->SpentCoinOnShopping(cost);
    if (reported) {
        const int level = item.getUpgradelevel();
        FirebaseAnalyticsManager::SendAnalyticsEvent_PowerupUpgrade(item.name, level, "Successful");
        VXAnalyticsManager::SendEvent_LittleDuravek("Upgrade", item.name, std::to_string(level), "", "", "",
                                                    "", "", "", "", "", "Sink", "1", std::to_string(cost),
                                                    std::to_string(data->GetTotalCoins()));
    }
    if (store) store->CoinUpdate();
}

void GUIClickEventReceiver::GotoSpecificPanel() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    const engine::GameObject* target = gui->CallBack_Object.get();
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
        return;
    } else if (is(gui->specialPowerUpPanel)) {
        gui->showGUI(GUIState::SpecialPowerUp);
    } else {
        if (UIManager* ui = UIManager::Instance()) ui->SetActiveBlackTilt(false);
        gui->activateObject(gui->mainMenuPanel.get(), true);
    }
    gui->activateObject(gui->storePanel.get(), false);
}
