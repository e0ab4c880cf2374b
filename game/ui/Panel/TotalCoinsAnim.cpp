/*
 * Counts a coin label up to the saved balance: start reads the balance once, onEnable rewinds the
 * shown value, and update adds a step each frame until the value has passed the balance.
 */
#include "ui/Panel/TotalCoinsAnim.h"

#include <algorithm>
#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/Panel/CountUpLabel.h"

void TotalCoinsAnim::start() {
    const DataManager* data = DataManager::instance.get();
    score = data ? static_cast<float>(data->GetTotalCoins()) : 0;
#if RUNNER_DEV_TOOLS
    engine::Log::debug("textBaseScoreIncreaseAnimationSpeed = " +
                       std::to_string(textBaseScoreIncreaseAnimationSpeed));
#endif
}

void TotalCoinsAnim::onEnable() {
    scoreMultiplier = PrevCoins;
}

void TotalCoinsAnim::update() {
    // At 995 of 1000 a step of 8 stores 1003 but writes 1000, and the next frame stops here.
    if (scoreMultiplier > score) return;
    scoreMultiplier += engine::Time::deltaTime() * textBaseScoreIncreaseAnimationSpeed * 10;
    // The step that passes the target writes the target, never the overshoot.
    countup::write(gameObject(), std::to_string(static_cast<int>(std::min(scoreMultiplier, score))));
}
