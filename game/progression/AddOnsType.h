#pragma once
// The add-ons of the variant characters, stored as these numbers in the add-on collections. It
// stands alone because both the milestone records and the character catalogue name it;
// Add_On_Rewards::eAddOns is this type.
enum class AddOnsType {
    NONE = 0,
    CROWN = 1,
    BRACELET = 2,
    BOTTOM_PIECE = 3,
    BOOTS = 4,
    BELTS = 5,
    CHEST_PIECE = 6,
    ANKLET = 7
};
