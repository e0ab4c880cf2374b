/*
 * Finds items by name in the table PricingTool currently holds, giving null when there is no table
 * or no such name.
 */
#include "store/Pricing/ItemCollection.h"

#include "store/Pricing/PricingTool.h"

std::shared_ptr<const Item> ItemCollection::GetItem(std::string_view itemName) {
    return Find(PricingTool::Instance()->Current(), itemName);
}

std::shared_ptr<const Item> ItemCollection::Find(const std::shared_ptr<const ItemCollection>& table,
                                                 std::string_view itemName) {
    if (!table) return nullptr;
    // The map's std::less<> comparator allows searching by string_view without building a string.
    const auto it = table->items.find(itemName);
    if (it == table->items.end()) return nullptr;
    // The item outlives a refresh that replaces the table.
    return std::shared_ptr<const Item>(table, &it->second);
}
