#pragma once
// The few values the world reads of the save data, the missions, the run flow and the hero, in one
// place. The save data's are read from DataManager (0 while there is none); the others answer a
// neutral value (noted per line) until their classes offer them.
#include "runner/PowerUps/PowerUpTypes.h"

namespace engine {
class ParticleSystem;
}

class WorldNeighbours {
public:
    // DataManager::getPowerUpLevel.
    static int PowerUpLevel(PowerUpTypes type);
    // DataManager::GetNumOfMysteryBoxCollected.
    static int NumOfMysteryBoxCollected();
    // The entries of DataManager::GetadonsCollection for "SOLVANI_WARRIORadons",
    // "SOLVANI_MIGHTYadons" and "SOLVANI_SUPREMEadons" together.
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
