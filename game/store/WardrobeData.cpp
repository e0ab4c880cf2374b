/*
 * Answers wardrobe questions from fixed tables: which mesh slot a garment kind uses, which
 * material and description a colour gives, which price entry a piece sells at, and whether a piece
 * is owned. The tables are indexed by the numeric values of the enums, so the order of an enum and
 * of its table must change together. A price takes two steps: a piece id is turned into a price
 * entry counted from 1, and PriceOfEntry looks that entry up in StoreData. Ownership is read from
 * the preference store through the OutfitKeys names.
 */
#include "store/WardrobeData.h"

#include <array>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "store/StoreData.h"

namespace Wardrobe {

namespace {

// Indexed by kind, holding the place of that kind's mesh in the model's list, which is in another
// order: T_Shirt is kind 1 but mesh 2, while Half_Shirt is kind 2 but mesh 1.
constexpr std::array<int, ShirtKindCount> ShirtSlots = {0, 2, 1, 4, 3, 5};
constexpr std::array<int, PantKindCount> PantSlots = {0, 3, 4, 1, 2};

// These names are matched exactly against the colour names in the tiles' data, so changing a
// spelling here makes data that uses the old one fail to load.
constexpr std::array<std::string_view, ShirtColorCount> ShirtColorNames = {
    "Default_Shirt_1", "Default_Shirt_2", "Default_Shirt_3", "T_Shirt_1", "T_Shirt_2", "T_Shirt_3",
    "Half_Shirt_1",    "Half_Shirt_2",    "Half_Shirt_3",    "Banyan_1",  "Banyan_2",  "Banyan_3",
    "Jacket_1",        "Jacket_2",        "Jacket_3",        "Shirt_1",   "Shirt_2",   "Shirt_3"};
constexpr std::array<std::string_view, PantColorCount> PantColorNames = {
    "Default_Pant_1",   "Default_Pant_2",   "Default_Pant_3", "Half_Pant_1",   "Half_Pant_2",
    "Half_Pant_3",      "Nappy_1",          "Nappy_2",        "Nappy_3",       "TraditionaPant_1",
    "TraditionaPant_2", "TraditionaPant_3", "Three_Forth_1",  "Three_Forth_2", "Three_Forth_3"};
constexpr std::array<std::string_view, ShoeCount> ShoeColorNames = {"Default_Shoes", "Shoes_1", "Shoes_2",
                                                                    "Shoes_3"};
constexpr std::array<std::string_view, ShirtKindCount> ShirtKindNames = {
    "Default_Shirt", "T_Shirt", "Half_Shirt", "Banyan", "Jacket", "Tradtional_Shirt"};
constexpr std::array<std::string_view, PantKindCount> PantKindNames = {"Default_Pant", "Half_Pant", "Nappy",
                                                                       "Traditional_Pant", "Three_Forth"};
constexpr std::array<std::string_view, ShoeCount> ShoeDescriptions = {
    "Default_Shoes", "Shoes_Blue_Gray", "Shoes_Yellow_Maroon", "Shoes_Blue_Denim"};

// The array's own length N is the bound, so a value cast from outside the enum gives an empty view
// instead of reading past the table. The views point at string literals and stay valid for the
// whole run.
template <size_t N> std::string_view nameAt(const std::array<std::string_view, N>& names, int value) {
    return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)] : std::string_view{};
}

} // namespace

int ShirtMeshSlot(_Shirts kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < ShirtKindCount ? ShirtSlots[static_cast<size_t>(k)] : -1;
}

int PantMeshSlot(_Pants kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < PantKindCount ? PantSlots[static_cast<size_t>(k)] : -1;
}

// Material numbers do not follow the colour values: T_Shirt_2 is colour 4 but material 5, and
// Half_Shirt_1 is colour 6 but material 3. The thirteen cases use materials 0 to 12 once each.
// T_Shirt_1, Half_Shirt_2, Banyan_1, Banyan_2 and Shirt_3 fall to the default and give nothing.
std::optional<ColorLook> ShirtColorLook(_ShirtColor color) {
    using C = _ShirtColor;
    switch (color) {
    case C::Default_Shirt_1:
        return ColorLook{0, "Default_Shirt_Blue"};
    case C::Default_Shirt_2:
        return ColorLook{1, "Default_Shirt_Yellow"};
    case C::Default_Shirt_3:
        return ColorLook{2, "Default_Shirt_red"};
    case C::T_Shirt_2:
        return ColorLook{5, "T_Shirt_Orange_White"};
    case C::T_Shirt_3:
        return ColorLook{6, "T_Shirt_Blue_White_Checks"};
    case C::Half_Shirt_1:
        return ColorLook{3, "Half_Shirt_Blue"};
    case C::Half_Shirt_3:
        return ColorLook{4, "Half_Shirt_Yellow_White"};
    case C::Banyan_3:
        return ColorLook{10, "Banian_Blue"};
    case C::Jacket_1:
        return ColorLook{7, "Jacket_Orange"};
    case C::Jacket_2:
        return ColorLook{8, "Jacket_Blue_Jeans"};
    case C::Jacket_3:
        return ColorLook{9, "Jacket_Blue"};
    case C::Shirt_1:
        return ColorLook{11, "TraditionalShirt_Green"};
    case C::Shirt_2:
        return ColorLook{12, "TraditionalShirt_Blue"};
    default:
        return std::nullopt;
    }
}

// Eleven colours use materials 0 to 10 once each; Half_Pant_3, Nappy_3, TraditionaPant_2 and
// TraditionaPant_3 give nothing. The two Nappy colours do have a material but no description, so a
// caller must test the two separately.
std::optional<ColorLook> PantColorLook(_PantColor color) {
    using C = _PantColor;
    switch (color) {
    case C::Default_Pant_1:
        return ColorLook{0, "Default_Pant_DarkBlue"};
    case C::Default_Pant_2:
        return ColorLook{1, "Default_Pant_Green"};
    case C::Default_Pant_3:
        return ColorLook{2, "Default_Pant_LightBlue"};
    case C::Half_Pant_1:
        return ColorLook{7, "HalfPant_Red"};
    case C::Half_Pant_2:
        return ColorLook{8, "HalfPant_Yellow"};
    case C::Nappy_1:
        return ColorLook{9, std::nullopt};
    case C::Nappy_2:
        return ColorLook{10, std::nullopt};
    case C::TraditionaPant_1:
        return ColorLook{3, "Full_Pant_Green"};
    case C::Three_Forth_1:
        return ColorLook{4, "ThreeFourth_Blue_Jeans"};
    case C::Three_Forth_2:
        return ColorLook{5, "ThreeFourth_Green"};
    case C::Three_Forth_3:
        return ColorLook{6, "ThreeFourth_Cream"};
    default:
        return std::nullopt;
    }
}

std::string_view ShoeDescription(int shoeId) {
    return nameAt(ShoeDescriptions, shoeId);
}

// Each kind's colours come in threes, in the order of the kinds; the traditional shirt's last.
_Shirts ShirtKindOfColor(_ShirtColor color) {
    static constexpr std::array<_Shirts, 6> byThree = {_Shirts::Default_Shirt, _Shirts::T_Shirt,
                                                       _Shirts::Half_Shirt,    _Shirts::Banyan,
                                                       _Shirts::Jacket,        _Shirts::Tradtional_Shirt};
    // Banyan_3 is 11, and 11 / 3 = 3 picks Banyan. The remainder only keeps the index inside the
    // array: a value of 18, past the last colour, wraps round to Default_Shirt.
    return byThree[static_cast<size_t>(static_cast<int>(color) / 3) % byThree.size()];
}

_Pants PantKindOfColor(_PantColor color) {
    static constexpr std::array<_Pants, 5> byThree = {_Pants::Default_Pant, _Pants::Half_Pant, _Pants::Nappy,
                                                      _Pants::Traditional_Pant, _Pants::Three_Forth};
    return byThree[static_cast<size_t>(static_cast<int>(color) / 3) % byThree.size()];
}

// Shirts 1 to 3 share entry 4; from shirt 4 on each has its own, shirt 4 at entry 5 up to shirt 12
// at entry 13. Pants follow at 14 to 21 and shoes at 22 to 24, so a shift in one range runs into
// the next.
std::optional<int> ShirtPriceEntry(int id) {
    if (id >= 1 && id <= 3) return 4;
    if (id >= 4 && id < ShirtCount) return id + 1;
    return std::nullopt;
}

std::optional<int> PantPriceEntry(int id) {
    if (id >= 1 && id <= 8) return id + 13;
    return std::nullopt;
}

std::optional<int> ShoePriceEntry(int id) {
    if (id >= 1 && id < ShoeCount) return id + 21;
    return std::nullopt;
}

// Entries count from 1 and the table from 0, so entry 4 reads customizationData[3]. The 0 returned
// on failure looks the same to the caller as a price of 0; only the log tells them apart.
int PriceOfEntry(int entry) {
    const StoreData* store = StoreData::instance.get();
    if (!store || entry < 1 || entry > StoreData::CUSTOMIZATION_COUNT) {
        engine::Log::error("Wardrobe: no costume price of entry " + std::to_string(entry) +
                           (store ? "" : " (no store catalogue)"));
        return 0;
    }
    return store->customizationData[static_cast<size_t>(entry - 1)].getPrice();
}

std::string_view Name(_ShirtColor color) {
    return nameAt(ShirtColorNames, static_cast<int>(color));
}
std::string_view Name(_PantColor color) {
    return nameAt(PantColorNames, static_cast<int>(color));
}
std::string_view Name(_ShoeColor color) {
    return nameAt(ShoeColorNames, static_cast<int>(color));
}
std::string_view Name(_Shirts kind) {
    return nameAt(ShirtKindNames, static_cast<int>(kind));
}
std::string_view Name(_Pants kind) {
    return nameAt(PantKindNames, static_cast<int>(kind));
}

} // namespace Wardrobe

namespace OutfitKeys {
// Only a stored 1 counts as owned, and a key that was not written reads as 0. The default piece
// gets no special treatment here: id 0 is owned only if its own key holds 1.
bool ShirtOwned(int id) {
    return engine::Prefs::getInt(Bought(ShirtBought, id), 0) == 1;
}
bool PantOwned(int id) {
    return engine::Prefs::getInt(Bought(PantBought, id), 0) == 1;
}
bool ShoesOwned(int id) {
    return engine::Prefs::getInt(Bought(ShoesBought, id), 0) == 1;
}
} // namespace OutfitKeys
