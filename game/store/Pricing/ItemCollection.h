#pragma once
// The older price list's table: item name -> item. A table is never changed once published.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/Pricing/Item.h"

class ItemCollection {
public:
    using Map = std::map<std::string, Item, std::less<>>;

    ItemCollection() = default;
    explicit ItemCollection(Map items) : items(std::move(items)) {}

    Map items;

    size_t Count() const { return items.size(); }
    // Looks in the older format's current table (the one lookups read), not in this copy: the
    // facade's held table and the current one are the same list once a refresh has delivered.
    static std::shared_ptr<const Item> GetItem(std::string_view itemName);
    // The item of that name in the table, sharing the table's ownership; nothing for no table.
    static std::shared_ptr<const Item> Find(const std::shared_ptr<const ItemCollection>& table,
                                            std::string_view itemName);
};
