#pragma once
// The game's only door to the price list. It picks the list's format once per process, from the
// project configuration's two addresses and a game variable, and then forwards to that format.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "store/Pricing/PricingItem.h"

class PricingPlugin {
public:
    using Callback = std::function<void()>;

    static constexpr const char* UseNewPluginVariable = "VX_SHOULD_USE_NEW_PRICING_PLUGIN";

    static PricingPlugin* Instance();
    // Forgets the facade and its format choice, as a new process does.
    static void ResetForNewLaunch();

    bool isPluginVersionDecided = false;
    bool shouldUseOldPlugin = true;

    void RefreshPricingItems(Callback callback, int timeoutInSec);
    std::shared_ptr<PricingItem> GetItem(std::optional<std::string_view> itemName);
    bool IsInitialized();
    bool ShouldUseOldPlugin();

private:
    static std::unique_ptr<PricingPlugin> instance;
};
