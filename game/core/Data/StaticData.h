#pragma once
// The main scene's static tables of power-ups and characters. The tables are authored in
// data/SaveData/StaticData.json (see DataTables.h); every look-up outside them gives an empty
// value instead of reading past their end.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/PowerUps/PowerUpTypes.h"

struct StaticDataTables {
    // Upgrade steps N of every power-up: levels run from 0 to N.
    int totalPowerUpLevels = 0;
    // By power-up type.
    std::vector<std::string> powerUpTitle;
    std::vector<std::string> powerUpDescription;
    // Template names.
    std::vector<std::string> powerUpPrefab;
    // N + 1 seconds per type: entry type x (N + 1) + level.
    std::vector<float> powerUpLength;
    // N prices per type: entry type x N + level is the price of going from level to level + 1.
    std::vector<int> powerUpCost;

    int characterCount = 0;
    std::vector<std::string> characterTitle;
    std::vector<std::string> characterDescription;
    std::vector<std::string> characterPrefab;
    std::string chaseObjectPrefab;
};

class StaticData : public engine::Component, public StaticDataTables {
public:
    static inline engine::Handle<StaticData> instance;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void setTables(StaticDataTables tables) { static_cast<StaticDataTables&>(*this) = std::move(tables); }

    std::string getPowerUpTitle(PowerUpTypes type) const;
    std::string getPowerUpDescription(PowerUpTypes type) const;
    std::string getPowerUpPrefab(PowerUpTypes type) const;
    float getPowerUpLength(PowerUpTypes type, int level) const;
    int getPowerUpCost(PowerUpTypes type, int level) const;
    int getTotalPowerUpLevels() const { return totalPowerUpLevels; }

    std::string getCharacterTitle(int character) const;
    std::string getCharacterDescription(int character) const;
    std::string getCharacterPrefab(int character) const;
    std::string getChaseObjectPrefab() const { return chaseObjectPrefab; }
    // The price of the store's costume entry of that index; 0 without a store catalogue.
    int getCharacterCost(int character) const;
};
