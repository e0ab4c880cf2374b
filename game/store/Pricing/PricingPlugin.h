#pragma once
// The game's only door to the price list. It picks the list's format once per process, from the
// project configuration's two addresses and a game variable, and then forwards to that format.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "store/Pricing/ItemCollection.h"
#include "store/Pricing/PricingItem.h"

class PricingPlugin {
public:
    using Callback = std::function<void()>;

    static constexpr const char* UseNewPluginVariable = "VX_SHOULD_USE_NEW_PRICING_PLUGIN";

    static PricingPlugin* Instance();
    // Forgets the facade and its format choice, as a new process does.
    static void ResetForNewLaunch();

    // The older format's table, as its last refresh delivered it (main thread).
    std::shared_ptr<const ItemCollection> itemCollection_oldPlugin;
    bool isPluginVersionDecided = false;
    bool shouldUseOldPlugin = true;

    void RefreshPricingItems(Callback callback, int timeoutInSec);
    std::shared_ptr<PricingItem> GetItem(std::optional<std::string_view> itemName);
    bool IsInitialized();
    bool ShouldUseOldPlugin();

    // A new item of the current format made from an older one; a currency named in two slots keeps
    // the first (logged).
    static std::shared_ptr<PricingItem> ConvertOldItem(const Item& item);

private:
    static std::unique_ptr<PricingPlugin> instance;
};
