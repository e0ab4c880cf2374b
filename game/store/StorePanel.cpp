#include "store/StorePanel.h"

#include "engine/GameObject.h"
#include "store/UpgradeData.h"
#include "ui/GUIManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

void StorePanel::_estore(eStore value) {
    m_estore = value;
    ActivatePanel();
}

void StorePanel::ActivatePanel() {
    const std::pair<engine::GameObject*, eStore> tabs[] = {{upgradePanel.get(), eStore::UPGRADE},
                                                           {coinsPanel.get(), eStore::COINS},
                                                           {oneTimeUsePanel.get(), eStore::ONE_TIME_USE}};
    for (const auto& [panel, tab] : tabs)
        if (panel) InfiniteRunnerStarterPackUtility::ActiveRecursively(&panel->transform(), tab == m_estore);
    if (m_estore != eStore::UPGRADE) return;
    if (UpgradeData* upgrades = UpgradeData::instance.get()) upgrades->ShowUpgradeData();
}

void StorePanel::CoinUpdate() {
    stopRoutine("CoinUpdateAnimation");
    startRoutine("CoinUpdateAnimation", GUIManager::CountBalance(CurrentCoins, false));
}
