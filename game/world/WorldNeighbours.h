#pragma once
// The few values the world reads of the missions and the character roster, in one place, until
// those classes offer them; each answers a neutral value (noted per line) meanwhile.
#include "runner/PowerUps/PowerUpTypes.h"

class WorldNeighbours {
public:
    // MissionManager::DoesActiveMissionContainPowerUp; false meanwhile.
    static bool ActiveMissionContainsPowerUp(PowerUpTypes type);
    // MissionManager::DoesActiveMissionsContainAnyPowerUp; false meanwhile.
    static bool ActiveMissionsContainAnyPowerUp();
    // CharacterManager::GetLinkedPowerup of the selected character; None meanwhile.
    static PowerUpTypes SelectedCharacterLinkedPowerUp();
    // CharacterManager::GetPowerupFrequency of the selected character; 0 meanwhile.
    static int SelectedCharacterPowerUpFrequency();
    // CharacterManager::IsAllCharacterUnlocked; false meanwhile.
    static bool AllCharactersUnlocked();
};
