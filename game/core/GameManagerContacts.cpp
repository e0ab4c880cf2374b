#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"

void GameManager::update() {}

void GameManager::obstacleCollision(engine::Handle<ObstacleObject>, engine::Vector3) {}

int GameManager::coinCollected() {
    return 1;
}

void GameManager::coinCollected(int) {}

int GameManager::megaCoinCollected() {
    return 100;
}

void GameManager::gameOver(GameOverType type, bool waitForFrame, engine::Handle<ObstacleObject> obstacle,
                           bool showRevive) {
    Revive_GameoverType = type;
    Revive_WaitForFrame = waitForFrame;
    Revive_obstacle = obstacle;
    bDisableControlsAfterCollision = true;
    PlayerController* hero = playerController.get();
    if (hero && powerUpManager) hero->activatePowerUp(powerUpManager->activePowerUp, false);
    (void)showRevive;
}

void GameManager::ShowRevive(GameOverType, bool, engine::Handle<ObstacleObject>, bool) {}

bool GameManager::ActivateRevive(bool) {
    return false;
}

void GameManager::RemoveRevive(GameOverType, bool, engine::Handle<ObstacleObject>, bool) {}

void GameManager::ResetToRevive() {}

void GameManager::sRevivePanel_Show() {}

void GameManager::ClearReviveTimer() {}

void GameManager::gameOver_2(GameOverType) {
    runOver = true;
}

void GameManager::DisablePopup() {}

void GameManager::PlayRurarFightSequence() {}

engine::Routine GameManager::AddBossFightReward() {
    co_return;
}

engine::Routine GameManager::RemoveScoreMultiplier() {
    co_return;
}

engine::Routine GameManager::PlayClaypot_break() {
    co_return;
}

int GameManager::RevivePrice(int paid, int lastPrice) {
    static constexpr int prices[] = {1, 2, 4, 8, 10};
    if (paid < 0) paid = 0;
    return paid < 5 ? prices[paid] : lastPrice;
}
