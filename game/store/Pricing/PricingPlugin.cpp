#include "store/Pricing/PricingPlugin.h"

#include <cctype>

#include "engine/Log.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "store/Pricing/Pricing.h"

std::unique_ptr<PricingPlugin> PricingPlugin::instance;

namespace {

bool EqualsTrueIgnoringCase(const std::string& text) {
    if (text.size() != 4) return false;
    std::string lower;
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
    // The older list is not read yet: the refresh ends at once, with nothing taken.
    engine::Log::info("Price list: older format, no list taken (not available in this build)");
    if (callback) VXMainThreadHelper::ExecuteActionOnMainThread(std::move(callback));
}

std::shared_ptr<PricingItem> PricingPlugin::GetItem(std::optional<std::string_view> itemName) {
    if (!IsInitialized()) {
        Debug::Log("VXPricingPlugins.GetItem->>PricingPlugin is not initialized");
        return nullptr;
    }
    return Pricing::Instance()->GetItem(itemName);
}

bool PricingPlugin::IsInitialized() {
    return !ShouldUseOldPlugin() && Pricing::Instance()->IsInitialized();
}
