#pragma once
// One distance milestone of the data asset: the add-on it grants to a character.
#include "progression/AddOnsType.h"
#include "runner/CharacterData.h"

class Add_On_Rewards {
public:
    using eAddOns = AddOnsType;

    CharacterData::eCharacter m_Character = CharacterData::eCharacter::NONE;
    eAddOns m_AddOns = eAddOns::NONE;
    int m_Distance = 0;
};
