#pragma once
// The few values the world reads of the save data, the missions, the run flow and the hero, in one
// place. Until those classes offer them, each answers a neutral value (noted per line); each then
// becomes a plain call into its class.
#include "runner/PowerUps/PowerUpTypes.h"

namespace engine {
class ParticleSystem;
}

class WorldNeighbours {
public:
    // DataManager::getPowerUpLevel; 1 meanwhile, so every power-up may appear.
    static int PowerUpLevel(PowerUpTypes type);
    // DataManager::GetNumOfMysteryBoxCollected; 0 meanwhile.
    static int NumOfMysteryBoxCollected();
    // The entries of DataManager::GetadonsCollection for "SOLVANI_WARRIORadons",
    // "SOLVANI_MIGHTYadons" and "SOLVANI_SUPREMEadons" together; 0 meanwhile.
    static int SolvaniAddOnsCollected();
    // MissionManager::DoesActiveMissionContainPowerUp; false meanwhile.
    static bool ActiveMissionContainsPowerUp(PowerUpTypes type);
    // MissionManager::DoesActiveMissionsContainAnyPowerUp; false meanwhile.
    static bool ActiveMissionsContainAnyPowerUp();
    // GameManager's activeFestival as its number (None 0 .. Diwali 7); 0 meanwhile.
    static int ActiveFestival();
    // CharacterManager::GetLinkedPowerup of the selected character; None meanwhile.
    static PowerUpTypes SelectedCharacterLinkedPowerUp();
    // CharacterManager::GetPowerupFrequency of the selected character; 0 meanwhile.
    static int SelectedCharacterPowerUpFrequency();
    // CharacterManager::IsAllCharacterUnlocked; false meanwhile.
    static bool AllCharactersUnlocked();
    // PlayerController's collisionParticleSystem; none meanwhile.
    static engine::ParticleSystem* HeroCollisionParticles();
};
