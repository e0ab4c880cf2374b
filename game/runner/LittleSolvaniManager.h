#pragma once
// Manager of the older character line: the hero, his three variants and the heroine. It buys them
// with tokens (a variant comes with all its add-ons) and keeps two counters of the run in progress.
#include <string>
#include <string_view>

#include "core/Singletons/MBSingleton.h"
#include "runner/CharacterData.h"

class CharacterEquip;
class CharacterAdonsPanel;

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

    // Set by the settings screen's cheat toggle.
    bool Cheat_On = false;

    // The enumerator's name, which names the character's saved keys; empty for a value outside it.
    static std::string_view Name(Character character);

    // The selected character as an older-line number; what is written is kept apart and never read
    // back.
    Character currentcharacter() const;
    void currentcharacter(Character character) { m_currentcharacter = character; }

    void Init() { Revive_Count = 0; }
    // Buys a character for one token; an owned one costs nothing and changes nothing, and a short
    // balance opens the buy-more-currency popup.
    void SetCharacter(Character character);
    // Completes every add-on of a bought variant and lets the carousel re-evaluate its stages. The
    // card and the panel may be missing: the saved collections are still written.
    void UpdateAdonsOnPurchase(CharacterData::eCharacter character, const std::string& key,
                               CharacterEquip* card, CharacterAdonsPanel* panel);
    void PurchaseAllCharacter();

private:
    Character m_currentcharacter = Character::SOLVANI;
};
