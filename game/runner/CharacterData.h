#pragma once
// Catalogue entry of a character of the older line: the add-on stages of a variant and the extra
// rewards each completed stage carries.
#include <string_view>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "progression/AddOnsType.h"

class CharacterData {
public:
    enum class eCharacter {
        NONE = 0,
        SOLVANI = 1,
        SOLVANI_WARRIOR = 2,
        SOLVANI_MIGHTY = 3,
        SOLVANI_SUPREME = 4,
        YELNA = 5
    };

    struct CharacterUnlockandRewards {
        struct ExtraRewards {
            PowerUpDataManager::eRewardType m_PowerUp = PowerUpDataManager::eRewardType::NONE;
            // Extra seconds of a timed power-up.
            int extra_time_duration = 0;
            int Count = 0;
        };
        // The stage is complete when every one of them is collected.
        std::vector<AddOnsType> m_adonsType;
        std::vector<ExtraRewards> m_extraRewards;
    };

    eCharacter m_character = eCharacter::NONE;
    int m_price = 0;
    std::vector<CharacterUnlockandRewards> m_characterUnlockandRewards;

    // The enumerator's name, which is also the prefix of the character's saved keys.
    static std::string_view Name(eCharacter character);
};
