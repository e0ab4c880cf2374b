#include "ui/Panel/CoinsRollingAnimation.h"

#include <algorithm>
#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/Panel/CountUpLabel.h"

int CoinsRollingAnimation::target(const DataManager& data) const {
    return data.levelCoins;
}

int GemsRollingAnimation::target(const DataManager& data) const {
    return data.levelPremiumCoins;
}

int RollingAnimation::currentTarget() const {
    const DataManager* data = DataManager::instance.get();
    return data ? target(*data) : 0;
}

void RollingAnimation::start() {
    score = static_cast<float>(currentTarget());
}

void RollingAnimation::onEnable() {
    scoreMultiplier = 0;
    elapsed() = 0;
    // The scene outlives a run: a target taken only at the first start would be an older run's.
    score = static_cast<float>(currentTarget());
}

void RollingAnimation::StartAnimation() {
    // Off screen there is nothing to count on; the label keeps the value written into it.
    if (!isActiveAndEnabled()) return;
    if (!DataManager::instance) engine::Log::error(std::string(what()) + ": no save data to count");
    startRoutine("DelayedStartAnimation", DelayedStartAnimation());
}

engine::Routine RollingAnimation::DelayedStartAnimation() {
    countup::enableTween(gameObject());
    while (elapsed() <= 1 && score > 0) {
        elapsed() += engine::Time::deltaTime();
        scoreMultiplier = static_cast<float>(currentTarget()) * std::clamp(elapsed(), 0.0f, 1.0f);
        countup::write(gameObject(), std::to_string(static_cast<int>(scoreMultiplier)));
        co_await engine::nextFrame();
    }
    countup::finish(gameObject(), currentTarget());
    setEnabled(false);
}
