/*
 * Tells whether a roster entry still asks something of the player, and unlocks it on the first
 * read that finds nothing left to ask.
 */
#include "runner/Characters/Character.h"

#include "runner/Characters/CharacterManager.h"

bool Character::NeedsUnlocking() const {
    return ReqCharToken != 0 && UnlockAmount != 0 && collectedTokens_ < ReqCharToken &&
           unlockBy != UnlockingMethod::NONE;
}

bool Character::bIsUnlocked() {
    if (m_bIsUnlocked) return true;
    if (NeedsUnlocking()) return false;
    if (CharacterManager* roster = CharacterManager::instance.get()) roster->SetCharacterUnlocked(type);
    // The roster sets the flag on its own entry; this line covers a run without a roster.
    m_bIsUnlocked = true;
    return true;
}
