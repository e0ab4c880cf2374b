/*
 * Looks up, merges and converts to and from text the price list that maps an item name to one item
 * per cohort. A lookup goes from the name to its cohorts, then through the player's cohorts in
 * listed order, and last to cohort 0. It is not read-only: it edits the cohort list and writes the
 * name into the stored item, so lookups must not run side by side.
 */
#include "store/Pricing/PricingItemCollection.h"

#include <algorithm>

#include "services/Utils/Debug.h"

std::shared_ptr<PricingItem> PricingItemCollection::GetItem(std::optional<std::string_view> itemName) {
    if (!itemName || itemName->empty()) {
        Debug::Log("PricingItemCollection->>GetItem->>itemName is null or empty");
        return nullptr;
    }
    // Cohort 0 is the fallback and must not win by its place in the list: with {0, 7} and items
    // under both, leaving it in would return the item of "0".
    if (userCohortIds) {
        if (auto it = std::find(userCohortIds->begin(), userCohortIds->end(), 0); it != userCohortIds->end())
            userCohortIds->erase(it);
    }
    if (!items) {
        Debug::Log("PricingItemCollection->>GetItem->>items is null");
        return nullptr;
    }
    const std::string name(*itemName);
    const auto entry = items->find(name);
    if (entry == items->end()) {
        Debug::Log("PricingItemCollection->>GetItem->>item not exist in pricing data list: " + name);
        return nullptr;
    }
    if (!entry->second) {
        Debug::Log("PricingItemCollection->>GetItem->>item fetch from pricing item list is null: " + name);
        return nullptr;
    }
    const CohortMap& cohorts = *entry->second;
    std::shared_ptr<PricingItem> found;
    if (userCohortIds) {
        for (int cohort : *userCohortIds) {
            if (auto it = cohorts.find(std::to_string(cohort)); it != cohorts.end() && it->second) {
                found = it->second;
                break;
            }
        }
    }
    if (!found) {
        if (auto it = cohorts.find("0"); it != cohorts.end() && it->second) found = it->second;
    }
    // The caller gets the stored object itself, not a copy, so this name and any change the caller
    // makes stay in the list.
    if (found) found->itemName = name;
    return found;
}

PricingItemCollection& PricingItemCollection::Merge(const PricingItemCollection& other) {
    serverItemVersion = other.serverItemVersion;
    isError = other.isError;
    userCohortIds = other.userCohortIds;
    // A list without items leaves this one's in place. The cohort maps are copied, but the items
    // in them are then shared by both lists.
    if (other.items) {
        if (!items) items.emplace();
        for (const auto& [name, cohorts] : *other.items) items->insert_or_assign(name, cohorts);
    }
    return *this;
}

std::string PricingItemCollection::ToString() const {
    return VXJsonHelper::Serialize(*this, VXJsonHelper::ignoreNullAndDefaultSettings).value_or("");
}

std::shared_ptr<PricingItemCollection>
PricingItemCollection::ParseFromJsonString(std::optional<std::string_view> json) {
    auto parsed = VXJsonHelper::Deserialize<PricingItemCollection>(json);
    if (!parsed) return nullptr;
    return std::make_shared<PricingItemCollection>(std::move(*parsed));
}
