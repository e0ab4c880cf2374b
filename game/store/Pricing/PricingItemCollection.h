#pragma once
// The whole price list: item name -> cohort id (decimal text) -> item, with the player's cohorts.
// After publication only main-thread lookups touch it (they take cohort 0 out of the cohort list and
// parse an item's texts on first use).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/Pricing/PricingItem.h"

class PricingItemCollection {
public:
    // A null entry is kept as a null pointer.
    using CohortMap = std::map<std::string, std::shared_ptr<PricingItem>>;
    using ItemMap = std::map<std::string, std::optional<CohortMap>>;

    std::optional<std::vector<int>> userCohortIds;
    double serverItemVersion = 0;
    bool isError = false;
    bool shouldMergeWithLocalData = false;
    std::optional<ItemMap> items;

    bool IsValid() const { return !isError && items.has_value(); }
    double PricingListVersion() const { return serverItemVersion; }
    const std::optional<ItemMap>& Items() const { return items; }
    bool ShouldMergeWithLocalData() const { return shouldMergeWithLocalData; }
    bool IsError() const { return isError; }

    // The stored item for the player's first listed cohort that has one, else the default cohort's.
    std::shared_ptr<PricingItem> GetItem(std::optional<std::string_view> itemName);
    // Takes the other list's version, error flag and cohorts; each item name it carries replaces
    // this list's entry for that name as a whole.
    PricingItemCollection& Merge(const PricingItemCollection& other);
    // The JSON text as the cache stores it: nulls, false flags and zeros left out.
    std::string ToString() const;
    // Nothing for empty text, text that does not parse or holds a wrong type (logged).
    static std::shared_ptr<PricingItemCollection> ParseFromJsonString(std::optional<std::string_view> json);
};

template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const PricingItemCollection& list) {
    j = BasicJsonType::object();
    j["userCohortIds"] = list.userCohortIds;
    j["serverItemVersion"] = list.serverItemVersion;
    j["error"] = list.isError;
    j["shouldMergeWithLocalData"] = list.shouldMergeWithLocalData;
    if (!list.items) {
        j["items"] = nullptr;
        return;
    }
    BasicJsonType items = BasicJsonType::object();
    for (const auto& [name, cohorts] : *list.items) {
        if (!cohorts) {
            items[name] = nullptr;
            continue;
        }
        BasicJsonType byCohort = BasicJsonType::object();
        for (const auto& [cohort, item] : *cohorts) {
            if (item)
                byCohort[cohort] = *item;
            else
                byCohort[cohort] = nullptr;
        }
        items[name] = std::move(byCohort);
    }
    j["items"] = std::move(items);
}

template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void VXJsonReadMembers(const BasicJsonType& j, PricingItemCollection& list, VXJsonNames names) {
    VXJsonReader::RequireObject(j);
    VXJsonReader::ReadMember(j, "userCohortIds", list.userCohortIds, names);
    VXJsonReader::ReadMember(j, "serverItemVersion", list.serverItemVersion, names);
    VXJsonReader::ReadMember(j, "error", list.isError, names);
    VXJsonReader::ReadMember(j, "shouldMergeWithLocalData", list.shouldMergeWithLocalData, names);
    const BasicJsonType* items = VXJsonReader::FindMember(j, "items", names);
    if (!items) return;
    if (items->is_null()) {
        list.items.reset();
        return;
    }
    if (!items->is_object())
        throw std::invalid_argument(std::string("items must be an object, not ") + items->type_name());
    PricingItemCollection::ItemMap parsed;
    for (auto it = items->begin(); it != items->end(); ++it) {
        if (it->is_null()) {
            parsed.insert_or_assign(it.key(), std::nullopt);
            continue;
        }
        if (!it->is_object())
            throw std::invalid_argument("the cohorts of " + it.key() + " must be an object, not " +
                                        it->type_name());
        PricingItemCollection::CohortMap byCohort;
        for (auto c = it->begin(); c != it->end(); ++c) {
            std::shared_ptr<PricingItem> item;
            if (!c->is_null()) {
                item = std::make_shared<PricingItem>();
                VXJsonReader::Read(*c, *item, names);
            }
            byCohort.insert_or_assign(c.key(), std::move(item));
        }
        parsed.insert_or_assign(it.key(), std::move(byCohort));
    }
    list.items = std::move(parsed);
}
