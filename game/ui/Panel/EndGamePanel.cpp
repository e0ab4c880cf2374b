#include "ui/Panel/EndGamePanel.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "ui/GUIManager.h"

void EndGamePanel::onEnable() {
    // A return from a screen opened from here is the same run: its event went out already.
    if (!GUIManager::bStoreFromEndGameScreen) FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Complete();
    GUIManager* gui = GUIManager::instance.get();
    const DataManager* data = DataManager::instance.get();
    const bool adsRemoved = data && data->getAdRemoval() != 0;
    if (gui && gui->guiState != GUIState::EndGame && !adsRemoved &&
        gui->CallBack_Object.get() != &gameObject()) {
        if (VXAdSupportManager::IsInterstitialAvailable(VXAdSupportManager::RESULT_SCREEN))
            FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial",
                                                                  VXAdSupportManager::RESULT_SCREEN);
        VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::RESULT_SCREEN);
    }
    if (gui) gui->guiState = GUIState::EndGame;
}

void EndGamePanel::CoinUpdate() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->CoinUpdate();
}

void EndGamePanel::TokenUpdate() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->TokenUpdate();
}
