#include "world/WorldNeighbours.h"

int WorldNeighbours::PowerUpLevel(PowerUpTypes) {
    return 1;
}
int WorldNeighbours::NumOfMysteryBoxCollected() {
    return 0;
}
int WorldNeighbours::SolvaniAddOnsCollected() {
    return 0;
}
bool WorldNeighbours::ActiveMissionContainsPowerUp(PowerUpTypes) {
    return false;
}
bool WorldNeighbours::ActiveMissionsContainAnyPowerUp() {
    return false;
}
int WorldNeighbours::ActiveFestival() {
    return 0;
}
engine::ParticleSystem* WorldNeighbours::HeroCollisionParticles() {
    return nullptr;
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
