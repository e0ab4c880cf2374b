#pragma once
// The wardrobe's catalogue: piece ids, mesh kinds and their slots, colours with the material and
// description they name, and the costume price entry of each piece. Fixed tables, not data files:
// the meshes and materials they index are counted and ordered by them.
#include <optional>
#include <string>
#include <string_view>

enum class _ShirtID { ID1 = 0, ID2, ID3, ID4, ID5, ID6, ID7, ID8, ID9, ID10, ID11, ID12, ID13 };
enum class _PantID { ID1 = 0, ID2, ID3, ID4, ID5, ID6, ID7, ID8, ID9, ID10, ID11, ID12 };
enum class _ShoeID { ID1 = 0, ID2, ID3, ID4 };

enum class _Shirts {
    Default_Shirt = 0,
    T_Shirt = 1,
    Half_Shirt = 2,
    Banyan = 3,
    Jacket = 4,
    Tradtional_Shirt = 5
};
enum class _Pants { Default_Pant = 0, Half_Pant = 1, Nappy = 2, Traditional_Pant = 3, Three_Forth = 4 };

enum class _ShirtColor {
    Default_Shirt_1 = 0,
    Default_Shirt_2,
    Default_Shirt_3,
    T_Shirt_1,
    T_Shirt_2,
    T_Shirt_3,
    Half_Shirt_1,
    Half_Shirt_2,
    Half_Shirt_3,
    Banyan_1,
    Banyan_2,
    Banyan_3,
    Jacket_1,
    Jacket_2,
    Jacket_3,
    Shirt_1,
    Shirt_2,
    Shirt_3
};

enum class _PantColor {
    Default_Pant_1 = 0,
    Default_Pant_2,
    Default_Pant_3,
    Half_Pant_1,
    Half_Pant_2,
    Half_Pant_3,
    Nappy_1,
    Nappy_2,
    Nappy_3,
    TraditionaPant_1,
    TraditionaPant_2,
    TraditionaPant_3,
    Three_Forth_1,
    Three_Forth_2,
    Three_Forth_3
};

enum class _ShoeColor { Default_Shoes = 0, Shoes_1 = 1, Shoes_2 = 2, Shoes_3 = 3 };

namespace Wardrobe {

inline constexpr int ShirtCount = 13;
inline constexpr int PantCount = 12;
inline constexpr int ShoeCount = 4;
inline constexpr int ShirtMeshCount = 6;
inline constexpr int PantMeshCount = 5;
inline constexpr int ShirtMaterialCount = 13;
inline constexpr int PantMaterialCount = 11;
inline constexpr int ShoeMaterialCount = 4;
inline constexpr int ShirtKindCount = 6;
inline constexpr int PantKindCount = 5;
inline constexpr int ShirtColorCount = 18;
inline constexpr int PantColorCount = 15;

// What a colour names: a material and, unless the tile keeps its own, a description.
struct ColorLook {
    int material = 0;
    std::optional<std::string_view> description;
};

// The mesh slot of a mesh kind; -1 for a value outside the enumeration.
int ShirtMeshSlot(_Shirts kind);
int PantMeshSlot(_Pants kind);

// Nothing for the colours that name no material.
std::optional<ColorLook> ShirtColorLook(_ShirtColor color);
std::optional<ColorLook> PantColorLook(_PantColor color);
// The shoe material of a shoe colour is its value.
inline int ShoeMaterial(_ShoeColor color) {
    return static_cast<int>(color);
}
// Empty for an id outside 0 to 3.
std::string_view ShoeDescription(int shoeId);

// The mesh kinds a shirt or pant colour belongs to (Default_Shirt_1 to 3 are Default_Shirt, ...).
_Shirts ShirtKindOfColor(_ShirtColor color);
_Pants PantKindOfColor(_PantColor color);

// The costume price entry of a piece, counted from 1; nothing for the free default piece, for pants
// 9 to 11 and for an id out of range.
std::optional<int> ShirtPriceEntry(int id);
std::optional<int> PantPriceEntry(int id);
std::optional<int> ShoePriceEntry(int id);

// The price of entry n of the store's costume price table; 0 (logged) without the table or the entry.
int PriceOfEntry(int entry);

std::string_view Name(_ShirtColor color);
std::string_view Name(_PantColor color);
std::string_view Name(_ShoeColor color);
std::string_view Name(_Shirts kind);
std::string_view Name(_Pants kind);

} // namespace Wardrobe

// The outfit record in the preference store.
namespace OutfitKeys {
inline constexpr const char* ShirtBought = "ShirtBought_";
inline constexpr const char* PantBought = "PantBought_";
inline constexpr const char* ShoesBought = "ShoesBought_";
inline constexpr const char* CurrentAppliedShirt = "CurrentAppliedShirt";
inline constexpr const char* CurrentAppliedPant = "CurrentAppliedPant";
inline constexpr const char* CurrentAppliedShoes = "CurrentAppliedShoes";
inline constexpr const char* ShirtNum = "ShirtNum";
inline constexpr const char* PantNum = "PantNum";
inline constexpr const char* ShirtMatNum = "ShirtMatNum";
inline constexpr const char* PantMatNum = "PantMatNum";
inline constexpr const char* ShoeMatNum = "ShoeMatNum";
inline constexpr const char* CurrentShirtDes = "CurrentShirtDes";
inline constexpr const char* CurrentPantDes = "CurrentPantDes";
inline constexpr const char* CurrentShoestDes = "CurrentShoestDes";
inline constexpr const char* IsFullCostumeSelected = "isFullCoustumeSelected";

inline std::string Bought(const char* prefix, int id) {
    return prefix + std::to_string(id);
}
bool ShirtOwned(int id);
bool PantOwned(int id);
bool ShoesOwned(int id);
} // namespace OutfitKeys
