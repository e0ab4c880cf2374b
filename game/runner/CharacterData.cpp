/*
 * Gives a character's enumerator as text, which CharacterManager compares with the names in saved
 * add-on records.
 */
#include "runner/CharacterData.h"

std::string_view CharacterData::Name(eCharacter character) {
    switch (character) {
    case eCharacter::NONE:
        return "NONE";
    case eCharacter::SOLVANI:
        return "SOLVANI";
    case eCharacter::SOLVANI_WARRIOR:
        return "SOLVANI_WARRIOR";
    case eCharacter::SOLVANI_MIGHTY:
        return "SOLVANI_MIGHTY";
    case eCharacter::SOLVANI_SUPREME:
        return "SOLVANI_SUPREME";
    case eCharacter::YELNA:
        return "YELNA";
    }
    // Only a number cast from outside the enumeration, such as 9, gets here.
    return {};
}
