#pragma once
// The special power-ups' catalogue as "SpecialPowerUpData.txt" writes it: prices, the hover-board's
// refill time and the models of each kind. A model's level and lock state are the player's and come
// from the save data. A saved level may lie outside a newer catalogue that has fewer levels; it is
// kept as saved (a catalogue that grows back gives back what was paid for) and held inside the
// catalogue only where it is used.
#include <string>
#include <vector>

#include "runner/PowerUps/PowerUpTypes.h"
#include "runner/PowerUps/SpecialPowerUpTypes.h"
#include "services/Utils/VXJsonHelper.h"

class SpecialPowerUps {
public:
    std::string name;
    std::string displayName;
    std::string description;
    SpecialPowerUpTypes powerUpType = SpecialPowerUpTypes::None;
    int unlockCost = 0;
    // Entry n is the price of level n.
    std::vector<float> upgradeCost;
    // Entry n is the seconds the power-up lasts at level n.
    std::vector<float> upgradeDuration;
    // The ordinary power-up whose visuals ride along on a hover-board.
    PowerUpTypes linkedPowerUp = PowerUpTypes::None;
    int currentLevel = 0;
    SpecialPowerUpSelectionStates status = SpecialPowerUpSelectionStates::locked;

    // The saved level held to the catalogue's levels: what the store shows and prices from.
    int GetLevelInCatalogue() const;
    bool IsFullyUpgraded() const;
    // The price of the next level; -1 once fully upgraded.
    float GetNextUpgradeCost() const;
    // Seconds at the saved level, the last level's when the saved one lies past them; 0 for a model
    // without durations.
    float GetDuration() const;
};

struct SpecialPowerUpSaveData {
    int hoverBoardPrice = 0;
    int headStartPrice = 0;
    int megaHeadStartPrice = 0;
    float hoverBoardRefillDuration = 0;
    std::vector<SpecialPowerUps> hoverBoards;
    std::vector<SpecialPowerUps> headStarts;
    std::vector<SpecialPowerUps> megaHeadStarts;

    // The models of a kind; nothing for None.
    std::vector<SpecialPowerUps>* ItemsOf(SpecialPowerUpTypes kind);
    const std::vector<SpecialPowerUps>* ItemsOf(SpecialPowerUpTypes kind) const;
};

VX_JSON_RECORD(SpecialPowerUps, name, displayName, description, powerUpType, unlockCost, upgradeCost,
               upgradeDuration, linkedPowerUp, currentLevel, status)
VX_JSON_RECORD(SpecialPowerUpSaveData, hoverBoardPrice, headStartPrice, megaHeadStartPrice,
               hoverBoardRefillDuration, hoverBoards, headStarts, megaHeadStarts)
