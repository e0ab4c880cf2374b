#include "world/WorldNeighbours.h"

#include "core/Data/DataManager.h"
#include "progression/MissionManager.h"
#include "runner/Characters/CharacterManager.h"

int WorldNeighbours::PowerUpLevel(PowerUpTypes type) {
    DataManager* data = DataManager::instance.get();
    return data ? data->getPowerUpLevel(type) : 0;
}
int WorldNeighbours::NumOfMysteryBoxCollected() {
    DataManager* data = DataManager::instance.get();
    return data ? data->GetNumOfMysteryBoxCollected() : 0;
}
int WorldNeighbours::SolvaniAddOnsCollected() {
    DataManager* data = DataManager::instance.get();
    if (!data) return 0;
    size_t count = 0;
    for (const char* key : {"SOLVANI_WARRIORadons", "SOLVANI_MIGHTYadons", "SOLVANI_SUPREMEadons"})
        count += data->GetadonsCollection(key).size();
    return static_cast<int>(count);
}
bool WorldNeighbours::ActiveMissionContainsPowerUp(PowerUpTypes type) {
    const MissionManager* missions = MissionManager::instance.get();
    return missions && missions->DoesActiveMissionContainPowerUp(type);
}
bool WorldNeighbours::ActiveMissionsContainAnyPowerUp() {
    const MissionManager* missions = MissionManager::instance.get();
    return missions && missions->DoesActiveMissionsContainAnyPowerUp();
}
int WorldNeighbours::ActiveFestival() {
    return 0;
}
engine::ParticleSystem* WorldNeighbours::HeroCollisionParticles() {
    return nullptr;
}
PowerUpTypes WorldNeighbours::SelectedCharacterLinkedPowerUp() {
    CharacterManager* roster = CharacterManager::instance.get();
    return roster ? roster->GetLinkedPowerup(roster->CurrentSelChar()) : PowerUpTypes::None;
}
int WorldNeighbours::SelectedCharacterPowerUpFrequency() {
    CharacterManager* roster = CharacterManager::instance.get();
    return roster ? roster->GetPowerupFrequency(roster->CurrentSelChar()) : 0;
}
bool WorldNeighbours::AllCharactersUnlocked() {
    CharacterManager* roster = CharacterManager::instance.get();
    return roster && roster->IsAllCharacterUnlocked();
}
