// The boss fight's special-attack bar and the festival collection bar of the in-run display.
#include <cmath>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "progression/Festival.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Player/PlayerController.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/Props/FlyCoinsManager.h"

namespace {

// Without a game manager nothing counts as paused, so the bars keep moving.
bool paused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

using Family = FestivalFamily;

// Any family other than None implies that the game manager exists; AnimateFillLevel relies on this
// when it uses the manager without a check of its own.
Family activeFamily() {
    const GameManager* gm = GameManager::instance.get();
    return gm ? FamilyOf(gm->activeFestival) : Family::None;
}

// Items into the current fill: 23 collected at a target of 10 give 3, and exactly 20 give 0, which
// AnimateFillLevel reads as a wrap. A zero target returns the plain count rather than dividing by
// it.
int collectionIndex(int count, int target) {
    return target != 0 ? count % target : count;
}

} // namespace

// ---- the special-attack bar ------------------------------------------------------------------------

void TopLeftPanel::UpdateRurarFill() {
    if (isRurarAttackActive) return;
    const GameManager* gm = GameManager::instance.get();
    const AIBrain* boss = gm ? gm->enemy.get() : nullptr;
    // A boss without health has nothing to lose: the bar stays empty.
    rurarFillTarget = boss && boss->health > 0 ? static_cast<float>(boss->health - boss->currentHealth) /
                                                     static_cast<float>(boss->health)
                                               : 0;
    engine::ui::ProgressBar* bar = rurarFillBar.get();
    if (gm && gm->isBossFightActive) {
        if (bar) bar->gameObject().setActive(true);
        // The updater ends once it reaches its target, so a new target needs a fresh one. Stopping
        // the running one first keeps two from advancing the bar in the same frame.
        stopRoutine("RurarFillUpdater");
        startRoutine("RurarFillUpdater", RurarFillUpdater());
    } else if (bar) {
        bar->gameObject().setActive(false);
    }
}

// Climbs by deltaTime / health each frame, so one lost point of health takes one second of
// movement: at health 4, the way from 0 to 0.25 lasts a second. Reaching a target of 1 starts the
// finishing attack.
engine::Routine TopLeftPanel::RurarFillUpdater() {
    while (true) {
        engine::ui::ProgressBar* bar = rurarFillBar.get();
        if (!bar) co_return;
        // At or past the target, or the bar would creep on past a target it stepped over.
        if (bar->value() >= rurarFillTarget) {
            // A target below the bar is taken at once too: a bar still at 1 drops straight to a
            // target of 0.
            bar->setValue(rurarFillTarget);
            if (rurarFillTarget >= 1) {
                // Raised before the sequence starts, so that an UpdateRurarFill call made during
                // it returns early instead of restarting the bar.
                isRurarAttackActive = true;
                if (GameManager* gm = GameManager::instance.get()) gm->PlayRurarFightSequence();
                bar->gameObject().setActive(false);
                rurarFillTarget = 0;
            }
            co_return;
        }
        // A paused frame skips the step but keeps the routine waiting, so the climb resumes where
        // it stopped.
        if (!paused()) {
            const GameManager* gm = GameManager::instance.get();
            const AIBrain* boss = gm ? gm->enemy.get() : nullptr;
            const float health = boss ? boss->health : 0;
            // With no boss or no health there is no speed to derive, so the bar jumps to the
            // target and the next pass finishes.
            const float next =
                health > 0 ? bar->value() + engine::Time::deltaTime() / health : rurarFillTarget;
            bar->setValue(next < rurarFillTarget ? next : rurarFillTarget);
        }
        co_await engine::nextFrame();
    }
}

void TopLeftPanel::EnableBossfightExclusions(bool enable) {
    enableBossfightExclusions = enable;
    for (const auto& object : bossfightExclusionList)
        if (engine::GameObject* o = object.get()) o->setActive(enable);
}

// ---- the festival bar ------------------------------------------------------------------------------

bool TopLeftPanel::festivalCount(int& count, int& target) const {
    GameManager* gm = GameManager::instance.get();
    // On false neither output is written, so callers return before using them.
    if (!gm) return false;
    const FestivalSaveData& config = gm->festivalsConfig.data;
    switch (FamilyOf(gm->activeFestival)) {
    case Family::Pots:
        count = gm->maktiCollected();
        target = config.dovuvData.collectionTarget;
        return true;
    case Family::Sweets:
        count = gm->modakCollected();
        target = config.modakData.collectionTarget;
        return true;
    case Family::None:
        break;
    }
    return false;
}

// With an increment of 0.1, a count of 23 and a target of 10 the factor becomes 0.3. Outside the
// collecting families the previous factor stays.
void TopLeftPanel::computeTargetFactor() {
    int count = 0, target = 0;
    if (!festivalCount(count, target)) return;
    targetFactor = fillIncrementSize * static_cast<float>(collectionIndex(count, target));
}

// Derived from the factor and not from the count, so that a wrap, where the factor is forced to 1,
// reads "10/10" while the count's own remainder is already 0.
void TopLeftPanel::UpdateCollectionlabel() {
    int count = 0, target = 0;
    if (!festivalCount(count, target)) return;
    // Whole items: the factor times the target carries float noise.
    const long shown = std::lround(targetFactor * static_cast<float>(target));
    if (engine::ui::Label* label = collectionLabel.get())
        label->setText(std::to_string(shown) + "/" + std::to_string(target));
}

void TopLeftPanel::OnFestival(int count, int target) {
    const int n = collectionIndex(count, target);
    targetFactor = fillIncrementSize * static_cast<float>(n);
    // The level one item earlier is where the animation starts: item 3 at an increment of 0.1
    // moves from 0.2 to 0.3. At a remainder of 0 the old start is kept.
    if (targetFactor != 0) formerTargetFactor = fillIncrementSize * static_cast<float>(n - 1);
    if (engine::ui::Label* label = collectionLabel.get())
        label->setText(std::to_string(std::lround(targetFactor * static_cast<float>(target))) + "/" +
                       std::to_string(target));
    if (targetFactor == 1) formerTargetFactor = 0;
    // A timer at 0 or at the full duration is taken as no animation under way, and the bar is set
    // directly. Otherwise the routine starts from the timer's present value, as it doesn't reset
    // it on entry.
    if (festTimer == 0 || festTimer == fillDuration)
        ResetToTarget();
    else
        startRoutine("FestLevelUpdate", FestLevelUpdate());
}

// A wrap shows as a new factor of 0 while the former one is not 0: at a target of 10 the tenth
// item turns 0.9 into 0. Other changes just animate to the new level.
void TopLeftPanel::AnimateFillLevel() {
    const Family family = activeFamily();
    if (family == Family::None) return;
    computeTargetFactor();
    GameManager* gm = GameManager::instance.get();
    const FestivalSaveData& config = gm->festivalsConfig.data;
    if (targetFactor == 0 && formerTargetFactor != 0) {
        // The count has just wrapped: the bar fills up and pays out.
        if (family == Family::Pots) {
            PlayerController* hero = PlayerController::instance.get();
            if (FlyCoinsManager* sky = FlyCoinsManager::instance.get()) {
                // Duration times speed is the length of the flight: 5 s at speed 20 passes 100.
                // Without a player it passes 0.
                sky->SetTotalCoinGroupsToSpawn(config.dovuvData.flyDuration * (hero ? hero->flyingSpeed : 0));
                sky->SpawnSkyCoins();
            }
            // The factor must be 1 before the routine runs: it makes the label read full and sends
            // FestLevelUpdate into its payout branch.
            targetFactor = 1;
            gm->activatePowerUp(PowerUpTypes::Dovuv, true);
            if (hero) hero->EnableDisablePlayer(false);
        } else {
            AudioManager::PlayEffect(SoundEffects::NanMagnet);
            targetFactor = 1;
            // Only the reward's text and animation start here; the coins are added at the end of
            // FestLevelUpdate, when the bar is full.
            if (engine::ui::Label* label = rewardLabel.get())
                label->setText("+" + std::to_string(config.modakData.rewardAmount));
            if (engine::Animator* reward = rewardAnimation.get()) reward->setTrigger("show");
        }
        UpdateCollectionlabel();
    }
    festTimer = 0;
    stopRoutine("FestLevelUpdate");
    startRoutine("FestLevelUpdate", FestLevelUpdate());
}

engine::Routine TopLeftPanel::FestLevelUpdate() {
    UpdateCollectionlabel();
    while (festTimer <= fillDuration) {
        if (!paused()) {
            // A zero duration fills at once rather than dividing by it.
            festTimer = fillDuration > 0 ? festTimer + engine::Time::deltaTime() / fillDuration : 1;
            // As the default curve goes from 0 to 1, an increment of 0.1 on a former level of 0.2
            // moves the bar from 0.2 to 0.3.
            const float f = fillIncrementSize * fillCurve.evaluate(festTimer) + formerTargetFactor;
            setFillLevel(f);
        }
        co_await engine::nextFrame();
    }
    // Back to 0, which OnFestival reads as no animation under way.
    festTimer = 0;
    if (targetFactor >= 1) {
        GameManager* gm = GameManager::instance.get();
        if (activeFamily() == Family::Pots) {
            if (engine::GameObject* holder = fillHolder.get()) holder->setActive(false);
        } else if (DataManager* data = DataManager::instance.get(); data && gm) {
            data->addToCoins(gm->festivalsConfig.data.modakData.rewardAmount);
        }
        // The full bar has paid out, so the next fill starts empty.
        targetFactor = 0;
    }
    // The level reached is the next animation's start. After a payout both are 0, so a remainder
    // of 0 isn't taken for a second wrap.
    formerTargetFactor = targetFactor;
    setFillLevel(targetFactor);
    UpdateCollectionlabel();
}
