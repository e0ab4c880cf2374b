#include "runner/LittleSolvaniManager.h"

#include "core/Data/DataManager.h"

LittleSolvaniManager::Character LittleSolvaniManager::currentcharacter() const {
    const DataManager* data = DataManager::instance.get();
    return static_cast<Character>(data ? data->getSelectedCharacter() : 0);
}
