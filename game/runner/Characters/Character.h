#pragma once
// One roster entry: what unlocks the character, what it costs, how often its token is laid and
// which power-up comes with it. The unlocked flag and the collected tokens are the player's, kept
// in the save data, never in the roster file.
#include "runner/Characters/CharacterType.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "services/Utils/VXJsonHelper.h"

// How the rest of the price is paid once the collected tokens are taken off.
enum class UnlockingMethod : int {
    NONE = 0,
    GrindCurrency = 2,
    PremiumCurrency = 3,
};

class Character {
public:
    CharacterType type = CharacterType::NONE;
    int ReqCharToken = 0;
    UnlockingMethod unlockBy = UnlockingMethod::NONE;
    int UnlockAmount = 0;
    int Weightage = 0;
    // Shown as coming soon: never offered as a token, and settled as far as the all-unlocked test goes.
    bool comingSoon = false;
    PowerUpTypes LinkedPowerup = PowerUpTypes::None;
    // Extra entries of the linked power-up in the world's power-up bag.
    int PowerupFrequency = 0;
    bool m_bIsUnlocked = false;

    // Reading is not a plain read: an entry that asks for nothing (no tokens, no price, or a free
    // unlocking method), or whose tokens are all collected, is unlocked by the roster then and there,
    // saved key included.
    bool bIsUnlocked();
    // Sets the flag only.
    void bIsUnlocked(bool unlocked) { m_bIsUnlocked = unlocked; }

    int CollectedTokens() const { return collectedTokens_; }
    void CollectedTokens(int count) { collectedTokens_ = count; }

private:
    // Whether the entry still needs tokens or a payment.
    bool NeedsUnlocking() const;

    int collectedTokens_ = 0;
};

// The roster file's members of an entry; enumerations as whole numbers.
VX_JSON_RECORD(Character, type, ReqCharToken, unlockBy, UnlockAmount, Weightage, comingSoon, LinkedPowerup,
               PowerupFrequency)
