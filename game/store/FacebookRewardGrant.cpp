/*
 * Turns one price-list item into three balance changes and a stored claim. The overload without
 * arguments finds the item and passes it on; the other tests the claim again because callers can
 * enter there directly. All amounts are read before any balance moves, then the balances, the
 * store's counters, the claim flag and the commit request follow in that order.
 */
#include "store/FacebookRewardGrant.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "store/Pricing/PricingPlugin.h"
#include "store/StorePanel.h"
#include "store/UpgradeXMLReader.h"

namespace {

// A negative amount from the server would take from the player: nothing is paid for it.
int payable(int amount, const char* what) {
    // Zero passes unchanged. An amount of -5 is logged and becomes 0, while the item's other
    // amounts are still paid.
    if (amount >= 0) return amount;
    engine::Log::error(std::string("FacebookRewardGrant: FB_REWARD's ") + what + " is " +
                       std::to_string(amount) + "; none paid");
    return 0;
}

} // namespace

bool FacebookRewardGrant::IsClaimed() {
    // A key that was never stored reads as 0, so a new install counts as unclaimed.
    return engine::Prefs::getInt(ClaimedKey, 0) == 1;
}

FacebookRewardGrant::Paid FacebookRewardGrant::Grant() {
    if (IsClaimed()) return {Result::AlreadyClaimed};
    return Grant(PricingPlugin::Instance()->GetItem(ItemName));
}

FacebookRewardGrant::Paid FacebookRewardGrant::Grant(const std::shared_ptr<PricingItem>& item) {
    if (IsClaimed()) return {Result::AlreadyClaimed};
    DataManager* data = DataManager::instance.get();
    if (!item || !data) {
        engine::Log::error(std::string("FacebookRewardGrant: ") +
                           (item ? "no save data" : "the price list has no FB_REWARD") +
                           "; the login reward stays unclaimed");
        return {Result::NoItem};
    }
    Paid paid{Result::Granted};
    paid.tokens = payable(item->GetPrice_Int(Globals::CurrencyPricingTool::Gems), "Gems");
    paid.coins = payable(item->GetPrice_Int(Globals::CurrencyPricingTool::Coins), "Coins");
    const std::string extra = item->Extra_1();
    // Text that does not parse leaves headStarts at its default of 0; the tokens and coins are
    // still paid and the claim is still stored.
    if (const std::optional<int> headStarts = UpgradeXMLReader::ReadWholeNumber(extra))
        paid.headStarts = payable(*headStarts, "Extra_1");
    else
        engine::Log::error("FacebookRewardGrant: FB_REWARD's Extra_1 \"" + extra +
                           "\" is no whole number; no head starts paid");

    data->UpdateReviveCount(paid.tokens);
    data->adjustTotalCoins(paid.coins);
    data->UpdateHeadStartCount(paid.headStarts);
    // The counters are restarted after the balances have changed, and only if a store panel
    // exists; the payment does not depend on one.
    if (StorePanel* store = StorePanel::instance.get()) {
        store->CoinUpdate();
        store->TokenUpdate();
    }
    engine::Prefs::setInt(ClaimedKey, 1);
    data->RequestCommit();
    return paid;
}
