/*
 * Gives fixed answers whatever the argument, so the world sees no mission power-up, no linked
 * power-up and a roster not fully unlocked.
 */
#include "world/WorldNeighbours.h"

bool WorldNeighbours::ActiveMissionContainsPowerUp(PowerUpTypes) {
    return false;
}
bool WorldNeighbours::ActiveMissionsContainAnyPowerUp() {
    return false;
}
PowerUpTypes WorldNeighbours::SelectedCharacterLinkedPowerUp() {
    return PowerUpTypes::None;
}
int WorldNeighbours::SelectedCharacterPowerUpFrequency() {
    return 0;
}
bool WorldNeighbours::AllCharactersUnlocked() {
    return false;
}
