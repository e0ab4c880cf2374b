/*
 * Looks up power-up and character entries by index; the per-level tables are flat vectors whose
 * row width comes from totalPowerUpLevels. Character prices come from the store's catalogue at
 * call time instead of from a table here.
 */
#include "core/Data/StaticData.h"

#include "store/StoreData.h"

namespace {

template <class T> T at(const std::vector<T>& table, long index) {
    if (index < 0 || index >= static_cast<long>(table.size())) return T{};
    return table[static_cast<size_t>(index)];
}

} // namespace

std::string StaticData::getPowerUpTitle(PowerUpTypes type) const {
    return at(powerUpTitle, static_cast<long>(type));
}

std::string StaticData::getPowerUpDescription(PowerUpTypes type) const {
    return at(powerUpDescription, static_cast<long>(type));
}

std::string StaticData::getPowerUpPrefab(PowerUpTypes type) const {
    return at(powerUpPrefab, static_cast<long>(type));
}

// The level check keeps a look-up in its type's own row. With 5 upgrade steps, type 2 at level 3
// reads entry 2 x 6 + 3 = 15; level 6 would give 18, the first entry of type 3.
float StaticData::getPowerUpLength(PowerUpTypes type, int level) const {
    if (level < 0 || level > totalPowerUpLevels) return 0;
    return at(powerUpLength, static_cast<long>(type) * (totalPowerUpLevels + 1) + level);
}

// The top level has no next step to buy, so it gives 0.
int StaticData::getPowerUpCost(PowerUpTypes type, int level) const {
    if (level < 0 || level >= totalPowerUpLevels) return 0;
    return at(powerUpCost, static_cast<long>(type) * totalPowerUpLevels + level);
}

std::string StaticData::getCharacterTitle(int character) const {
    return at(characterTitle, character);
}

std::string StaticData::getCharacterDescription(int character) const {
    return at(characterDescription, character);
}

std::string StaticData::getCharacterPrefab(int character) const {
    return at(characterPrefab, character);
}

int StaticData::getCharacterCost(int character) const {
    const StoreData* store = StoreData::instance.get();
    if (!store || character < 0 || character >= StoreData::CUSTOMIZATION_COUNT) return 0;
    return store->customizationData[static_cast<size_t>(character)].price;
}
