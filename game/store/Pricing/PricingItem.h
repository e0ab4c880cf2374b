#pragma once
// One price-list item for the player's cohort. The currency and extras texts arrive as JSON carried
// in strings; each is parsed on first use and kept, and a text that does not parse is tried again on
// the next lookup.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Utils/Globals.h"
#include "services/Utils/VXJsonHelper.h"

class PricingItem {
public:
    std::optional<std::string> categoryName;
    // Not serialised: each lookup sets it to the name asked for.
    std::optional<std::string> itemName;
    std::optional<std::string> discountAmount;
    bool isNewItem = false;
    bool isHotSale = false;
    bool isOnSale = false;
    bool isDiscounted = false;
    // Not serialised: only an item of the older list carries a quantity.
    int quantity = 0;
    int itemOrder = 0;
    std::optional<std::string> currencies;
    std::optional<std::string> extras;

    // The parsed forms, never serialised. An item converted from the older list has them set
    // directly and its texts left empty.
    std::optional<std::map<std::string, double>> currencyMap;
    std::optional<std::map<std::string, std::optional<std::string>>> extrasMap;

    // The amount under the name, else its lower-case, else its upper-case form; 0 when absent.
    double GetPrice(std::string_view currencyName);
    int GetPrice_Int(Globals::CurrencyPricingTool currency);
    // The extra's text by the same fallbacks; empty when absent or null.
    std::string GetExtra(std::string_view name);
    std::string Extra_1() { return GetExtra("Extra_1"); }
    const std::optional<std::string>& Discount() const { return discountAmount; }
    bool IsOnDiscount() const { return isDiscounted; }
    // Nulls, false flags and zeros left out.
    std::string ToString() const;
};

template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const PricingItem& item) {
    j = BasicJsonType::object();
    j["categoryName"] = item.categoryName;
    j["discountAmount"] = item.discountAmount;
    j["isNewItem"] = item.isNewItem;
    j["isHotSell"] = item.isHotSale;
    j["isOnSell"] = item.isOnSale;
    j["isDiscounted"] = item.isDiscounted;
    j["itemOrder"] = item.itemOrder;
    j["currencies"] = item.currencies;
    j["extras"] = item.extras;
}

template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void VXJsonReadMembers(const BasicJsonType& j, PricingItem& item, VXJsonNames names) {
    VXJsonReader::RequireObject(j);
    VXJsonReader::ReadMember(j, "categoryName", item.categoryName, names);
    VXJsonReader::ReadMember(j, "discountAmount", item.discountAmount, names);
    VXJsonReader::ReadMember(j, "isNewItem", item.isNewItem, names);
    VXJsonReader::ReadMember(j, "isHotSell", item.isHotSale, names);
    VXJsonReader::ReadMember(j, "isOnSell", item.isOnSale, names);
    VXJsonReader::ReadMember(j, "isDiscounted", item.isDiscounted, names);
    VXJsonReader::ReadMember(j, "itemOrder", item.itemOrder, names);
    VXJsonReader::ReadMember(j, "currencies", item.currencies, names);
    VXJsonReader::ReadMember(j, "extras", item.extras, names);
}
