/*
 * Each enabling resets the count, update() raises the shown number frame by frame, and a last step
 * writes the exact score and disables the component.
 */
#include "ui/Panel/ScoreAnimation.h"

#include <algorithm>
#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/Panel/CountUpLabel.h"

namespace {
float runScore() {
    const DataManager* data = DataManager::instance.get();
    return data ? static_cast<float>(data->getScore(false)) : 0;
}
} // namespace

void ScoreAnimation::start() {
    score = runScore();
}

void ScoreAnimation::onEnable() {
    AnimSpeed = 0;
    scoreMultiplier = 0;
    counted_ = false;
    // The scene outlives a run: a score taken only at the first start would be an older run's.
    score = runScore();
    countup::write(gameObject(), "0");
}

void ScoreAnimation::update() {
    if (AnimSpeed <= 1) {
        countup::enableTween(gameObject());
        AnimSpeed += engine::Time::deltaTime();
        // The clamp keeps a long last frame from overshooting: a score of 500 shows 250 after half
        // a second and no more than 500 at 1.2.
        scoreMultiplier = score * std::clamp(AnimSpeed, 0.0f, 1.0f);
        countup::write(gameObject(), std::to_string(static_cast<int>(scoreMultiplier)));
        return;
    }
    if (counted_) return;
    counted_ = true;
    countup::finish(gameObject(), static_cast<int>(score));
    // Ends the per-frame updates until the next enabling resets the state.
    setEnabled(false);
}
