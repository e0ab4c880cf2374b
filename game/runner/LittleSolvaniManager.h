#pragma once
// Manager of the older character line: the hero, his three variants and the heroine.
#include <string>

#include "core/Singletons/MBSingleton.h"

class LittleSolvaniManager : public MBSingleton<LittleSolvaniManager> {
public:
    // The older line's character numbers; the catalogue's CharacterData::eCharacter is this plus one
    // for the first five.
    enum class Character {
        SOLVANI = 0,
        SOLVANI_WARRIOR = 1,
        SOLVANI_MIGHTY = 2,
        SOLVANI_SUPREME = 3,
        YELNA = 4,
        WARRIOR_SOLVANI = 5,
        DEFAULT = 6
    };

    // Revives taken in the current run; the result screen starts it again at 0.
    static inline int Revive_Count = 0;
    // The obstacle of the last crash.
    static inline std::string GameOverObstacle;

    // The selected character as an older-line number; what is written is kept apart and never read
    // back.
    Character currentcharacter() const;
    void currentcharacter(Character character) { m_currentcharacter = character; }

private:
    Character m_currentcharacter = Character::SOLVANI;
};
