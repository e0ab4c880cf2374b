/*
 * Asks the pricing plugin to refresh its items, then polls until the callback's flag is set.
 */
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/StorePanel.h"

engine::Routine GameManager::LoadPriceOnline() {
    engine::Handle<GameManager> self = this;
    PricingPlugin::Instance()->RefreshPricingItems(
        [self] {
            // The callback captures a handle, checked here, because the manager may be gone when
            // it runs.
            if (GameManager* manager = self.get()) manager->isPricingToolInitialized = true;
            if (StorePanel* store = StorePanel::instance.get()) store->InitializeIAPItems();
        },
        20);
    while (!isPricingToolInitialized) co_await engine::waitRealSeconds(0.1f);
    engine::Log::info("Price list refreshed");
}
