#pragma once
// One item of the older price list: a flat record whose JSON keys are its field names. Flags are
// texts ("y" in any case means set); eleven price slots pair a currency name with an amount.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/Utils/VXJsonHelper.h"

class Item {
public:
    static constexpr int SlotCount = 11;
    static constexpr int ExtraCount = 10;

    std::optional<std::string> Category;
    std::optional<std::string> Extra_1;
    std::optional<std::string> Extra_2;
    std::optional<std::string> Extra_3;
    std::optional<std::string> Extra_4;
    std::optional<std::string> Extra_5;
    std::optional<std::string> Extra_6;
    std::optional<std::string> Extra_7;
    std::optional<std::string> Extra_8;
    std::optional<std::string> Extra_9;
    std::optional<std::string> Extra_10;
    std::optional<std::string> newItem;
    std::optional<std::string> HotSelling;
    std::optional<std::string> ItemName;
    std::optional<std::string> OnSale;
    std::optional<std::string> IsDiscounted;
    std::optional<std::string> DiscountValue;
    // "Currency1" .. "Currency11" -> currency name; a null name reads as an empty one.
    std::optional<std::map<std::string, std::optional<std::string>>> Currency;
    // "Price1" .. "Price11" -> amount.
    std::optional<std::map<std::string, std::int32_t>> Price;
    std::int32_t Order = 0;
    std::int32_t Quantity = 0;

    const std::optional<std::string>& Name() const { return ItemName; }
    std::string Discount() const { return DiscountValue.value_or(""); }
    bool IsNewItem() const { return IsSet(newItem); }
    bool IsHotSelling() const { return IsSet(HotSelling); }
    bool IsOnSale() const { return IsSet(OnSale); }
    bool IsOnDiscount() const { return IsSet(IsDiscounted); }
    // Price1 .. Price11 and Currency1 .. Currency11 by slot number (1 to 11): 0 and empty text when
    // the map or its entry is missing.
    std::int32_t PriceOf(int slot) const;
    std::string CurrencyOf(int slot) const;
    // Extra_1 .. Extra_10 by number.
    const std::optional<std::string>& ExtraOf(int number) const;

private:
    static bool IsSet(const std::optional<std::string>& flag);
};

// Fields, then the derived values under their own names (the cache carries both; reading takes only
// the fields). Null texts are left out by the writer's default settings.
template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const Item& item) {
    j = BasicJsonType::object();
    j["Category"] = item.Category;
    for (int n = 1; n <= Item::ExtraCount; ++n) j["Extra_" + std::to_string(n)] = item.ExtraOf(n);
    j["newItem"] = item.newItem;
    j["HotSelling"] = item.HotSelling;
    j["ItemName"] = item.ItemName;
    j["OnSale"] = item.OnSale;
    j["IsDiscounted"] = item.IsDiscounted;
    j["DiscountValue"] = item.DiscountValue;
    j["Currency"] = item.Currency;
    j["Price"] = item.Price;
    j["Order"] = item.Order;
    j["Quantity"] = item.Quantity;
    j["Name"] = item.Name();
    j["Discount"] = item.Discount();
    j["IsNewItem"] = item.IsNewItem();
    j["IsHotSelling"] = item.IsHotSelling();
    j["IsOnSale"] = item.IsOnSale();
    j["IsOnDiscount"] = item.IsOnDiscount();
    for (int n = 1; n <= Item::SlotCount; ++n) j["Price" + std::to_string(n)] = item.PriceOf(n);
    for (int n = 1; n <= Item::SlotCount; ++n) j["Currency" + std::to_string(n)] = item.CurrencyOf(n);
}

template <class BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void VXJsonReadMembers(const BasicJsonType& j, Item& item, VXJsonNames names) {
    VXJsonReader::RequireObject(j);
    VXJsonReader::ReadMember(j, "Category", item.Category, names);
    VXJsonReader::ReadMember(j, "Extra_1", item.Extra_1, names);
    VXJsonReader::ReadMember(j, "Extra_2", item.Extra_2, names);
    VXJsonReader::ReadMember(j, "Extra_3", item.Extra_3, names);
    VXJsonReader::ReadMember(j, "Extra_4", item.Extra_4, names);
    VXJsonReader::ReadMember(j, "Extra_5", item.Extra_5, names);
    VXJsonReader::ReadMember(j, "Extra_6", item.Extra_6, names);
    VXJsonReader::ReadMember(j, "Extra_7", item.Extra_7, names);
    VXJsonReader::ReadMember(j, "Extra_8", item.Extra_8, names);
    VXJsonReader::ReadMember(j, "Extra_9", item.Extra_9, names);
    VXJsonReader::ReadMember(j, "Extra_10", item.Extra_10, names);
    VXJsonReader::ReadMember(j, "newItem", item.newItem, names);
    VXJsonReader::ReadMember(j, "HotSelling", item.HotSelling, names);
    VXJsonReader::ReadMember(j, "ItemName", item.ItemName, names);
    VXJsonReader::ReadMember(j, "OnSale", item.OnSale, names);
    VXJsonReader::ReadMember(j, "IsDiscounted", item.IsDiscounted, names);
    VXJsonReader::ReadMember(j, "DiscountValue", item.DiscountValue, names);
    VXJsonReader::ReadMember(j, "Currency", item.Currency, names);
    VXJsonReader::ReadMember(j, "Price", item.Price, names);
    VXJsonReader::ReadMember(j, "Order", item.Order, names);
    VXJsonReader::ReadMember(j, "Quantity", item.Quantity, names);
}
