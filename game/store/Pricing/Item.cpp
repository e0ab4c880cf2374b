/*
 * Reads an Item's text flags and its numbered prices, currencies and extras, turning missing data
 * into false, 0, empty text or an unset optional.
 */
#include "store/Pricing/Item.h"

#include <cctype>

bool Item::IsSet(const std::optional<std::string>& flag) {
    return flag && flag->size() == 1 && std::tolower(static_cast<unsigned char>((*flag)[0])) == 'y';
}

std::int32_t Item::PriceOf(int slot) const {
    if (!Price) return 0;
    // The key is built from the slot number, so slot 3 looks up "Price3".
    const auto it = Price->find("Price" + std::to_string(slot));
    return it == Price->end() ? 0 : it->second;
}

std::string Item::CurrencyOf(int slot) const {
    if (!Currency) return "";
    const auto it = Currency->find("Currency" + std::to_string(slot));
    return it == Currency->end() ? "" : it->second.value_or("");
}

const std::optional<std::string>& Item::ExtraOf(int number) const {
    // Static because a reference is returned: it must stay valid after the call for numbers
    // outside 1 to 10.
    static const std::optional<std::string> none;
    switch (number) {
    case 1:
        return Extra_1;
    case 2:
        return Extra_2;
    case 3:
        return Extra_3;
    case 4:
        return Extra_4;
    case 5:
        return Extra_5;
    case 6:
        return Extra_6;
    case 7:
        return Extra_7;
    case 8:
        return Extra_8;
    case 9:
        return Extra_9;
    case 10:
        return Extra_10;
    default:
        return none;
    }
}
