/*
 * Forwards refreshes and lookups to one of two price-list formats, Pricing or PricingTool, so that
 * callers see PricingItem in both cases. ShouldUseOldPlugin makes the choice on the first call
 * that needs it and keeps it. On the older route a refresh stores the delivered table here, and a
 * lookup converts the entry it finds into a new PricingItem.
 */
#include "store/Pricing/PricingPlugin.h"

#include <cctype>

#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "store/Pricing/Pricing.h"
#include "store/Pricing/PricingTool.h"

std::unique_ptr<PricingPlugin> PricingPlugin::instance;

namespace {

bool EqualsTrueIgnoringCase(const std::string& text) {
    if (text.size() != 4) return false;
    std::string lower;
    // The cast is needed because std::tolower is undefined for a negative char.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

} // namespace

PricingPlugin* PricingPlugin::Instance() {
    if (!instance) instance = std::make_unique<PricingPlugin>();
    return instance.get();
}

void PricingPlugin::ResetForNewLaunch() {
    instance.reset();
}

// With only the v2 address the new format is used. With both, the game variable decides: "TRUE"
// selects the new format, "1" or no value the older. In the remaining cases the older is used. The
// result is kept even when there is no project configuration yet, so that must be in place before
// the first call, IsInitialized included.
bool PricingPlugin::ShouldUseOldPlugin() {
    if (isPluginVersionDecided) return shouldUseOldPlugin;
    bool useOld = true;
    const ProjectManager* project = ProjectManager::GetInstance();
    const bool hasOld = project && !project->pricingToolUrl.empty();
    const bool hasNew = project && !project->pricingToolUrl_v2.empty();
    if (!hasOld && hasNew) {
        useOld = false;
    } else if (hasOld && hasNew) {
        const std::string variable =
            VXPlugins::GameBalancing::GameBalancingPlugin::GetVariableValue(UseNewPluginVariable)
                .value_or("");
        Debug::Log(std::string("PricingPlugin->>ShouldUseOldPlugin->>") + UseNewPluginVariable + ": " +
                   variable);
        useOld = !EqualsTrueIgnoringCase(variable);
    }
    Debug::Log(std::string("PricingPlugin->>ShouldUseOldPlugin->>") + (useOld ? "True" : "False"));
    shouldUseOldPlugin = useOld;
    isPluginVersionDecided = true;
    return shouldUseOldPlugin;
}

void PricingPlugin::RefreshPricingItems(Callback callback, int timeoutInSec) {
    if (!ShouldUseOldPlugin()) {
        Pricing::Instance()->RefreshPricingItems(std::move(callback), timeoutInSec);
        return;
    }
    PricingTool::Instance()->Initialize([callback = std::move(callback)](PricingTool::Table table) {
        // Instance() is asked again instead of capturing this, since ResetForNewLaunch may have
        // destroyed the facade before the table comes.
        PricingPlugin::Instance()->itemCollection_oldPlugin = std::move(table);
        if (callback) callback();
    });
}

std::shared_ptr<PricingItem> PricingPlugin::GetItem(std::optional<std::string_view> itemName) {
    if (!IsInitialized()) {
        Debug::Log("VXPricingPlugins.GetItem->>PricingPlugin is not initialized");
        return nullptr;
    }
    if (!ShouldUseOldPlugin()) return Pricing::Instance()->GetItem(itemName);
    if (!itemName) return nullptr;
    const auto item = ItemCollection::GetItem(*itemName);
    return item ? ConvertOldItem(*item) : nullptr;
}

bool PricingPlugin::IsInitialized() {
    // An older table without items counts as not initialised, so GetItem returns null until a
    // refresh brings one with items.
    if (ShouldUseOldPlugin()) return itemCollection_oldPlugin && itemCollection_oldPlugin->Count() > 0;
    return Pricing::Instance()->IsInitialized();
}

std::shared_ptr<PricingItem> PricingPlugin::ConvertOldItem(const Item& item) {
    auto converted = std::make_shared<PricingItem>();
    converted->itemName = item.ItemName;
    converted->categoryName = item.Category;
    converted->discountAmount = item.Discount();
    converted->isNewItem = item.IsNewItem();
    converted->isHotSale = item.IsHotSelling();
    converted->isOnSale = item.IsOnSale();
    converted->isDiscounted = item.IsOnDiscount();
    converted->quantity = item.Quantity;
    converted->itemOrder = item.Order;
    auto& extras = converted->extrasMap.emplace();
    for (int n = 1; n <= Item::ExtraCount; ++n) extras.emplace("Extra_" + std::to_string(n), item.ExtraOf(n));
    auto& amounts = converted->currencyMap.emplace();
    // Slots without a currency name are skipped. With 100 Coins in slot 1 and 80 Coins in slot 3,
    // emplace refuses the second and the price stays 100.
    for (int slot = 1; slot <= Item::SlotCount; ++slot) {
        const std::string currency = item.CurrencyOf(slot);
        if (currency.empty()) continue;
        if (!amounts.emplace(currency, static_cast<double>(item.PriceOf(slot))).second)
            Debug::Log("PricingPlugin->>ConvertOldItem->>" + item.ItemName.value_or("") + " names " +
                       currency + " again in slot " + std::to_string(slot) + "; the first slot kept");
    }
    return converted;
}
