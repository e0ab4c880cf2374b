/*
 * Keeps the corner display of a run: the score multiplier, the ring of a running power-up and the
 * festival's fill bar. Enabling registers the panel, hides the timer and sets up the bar for the
 * active festival. The power-up calls go through startRing(), which sets the state that update()
 * then advances each frame. ResetToTarget() relies on the fill step worked out by
 * InitializeFestivalCollection(), so that has to run first.
 */
#include "ui/Panel/TopLeftPanel.h"

#include <charconv>
#include <cmath>

#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "progression/Festival.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/InGameRightPanel.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace {

void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

engine::ui::Sprite* spriteOf(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? o->getComponent<engine::ui::Sprite>() : nullptr;
}

bool gamePaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

using Family = FestivalFamily;

// A target of no items fills nothing, rather than dividing by it.
float incrementFor(int collectionTarget) {
    return collectionTarget > 0 ? 1.0f / static_cast<float>(collectionTarget) : 0;
}

} // namespace

void TopLeftPanel::awake() {
    // Registered here and again in onEnable(), so with several panels the one enabled last is the
    // one found.
    instance = this;
    positionTarget = engine::Vector3{};
}

void TopLeftPanel::onDestroy() {
    // Leaves the handle alone when another panel has taken it over.
    if (instance == this) instance.reset();
}

void TopLeftPanel::onEnable() {
    instance = this;
    if (GUIClickEventReceiver* lap = Lap.get()) lap->clickType = ClickType::LapNotification;
    if (engine::GameObject* multiplier = Multiplier.get())
        if (auto* tween = multiplier->getComponent<engine::ui::TweenScale>()) tween->setEnabled(false);
    setActive(Timer_object, false);
    setActive(dovuvPowerUpIcon, false);
    InitializeFestivalCollection();
    ShowInGameTopADBanner();
}

void TopLeftPanel::ShowInGameTopADBanner() {
    const DataManager* data = DataManager::instance.get();
    // Missing save data counts as ads not removed, so the banner is shown.
    if (data && data->getAdRemoval() != 0) return;
    VXAdmobManager::Instance().ShowAdMobBanner("Banner_Ingame", platform::BannerPosition::Top);
}

// The active festival's family sets the bar's step, duration and level.
void TopLeftPanel::InitializeFestivalCollection() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const FestivalSaveData& config = gm->festivalsConfig.data;
    switch (FamilyOf(gm->activeFestival)) {
    case Family::Pots:
        // Both families share the reward animation object; for pots it is switched off, and
        // DispenseBossFightReward() switches it on again when needed.
        if (engine::Animator* reward = rewardAnimation.get()) reward->gameObject().setActive(false);
        fillDuration = config.dovuvData.fillDuration;
        fillIncrementSize = incrementFor(config.dovuvData.collectionTarget);
        OnFestival(gm->maktiCollected(), config.dovuvData.collectionTarget);
        break;
    case Family::Sweets:
        if (engine::ui::Label* label = rewardLabel.get())
            label->setText("+" + std::to_string(config.modakData.rewardAmount));
        fillDuration = config.modakData.fillDuration;
        fillIncrementSize = incrementFor(config.modakData.collectionTarget);
        OnFestival(gm->modakCollected(), config.modakData.collectionTarget);
        break;
    case Family::None:
        break;
    }
}

// Levels count from 0, so the base is multiplied by level + 1: a base of 1 at level 4 gives 5. The
// cap is 60 for a base of exactly 2 and 30 for others, so a base of 2 at level 34 gives 70 and is
// cut to 60.
float TopLeftPanel::MultiplierValue(float scoreMult, int level) {
    const float value = scoreMult * static_cast<float>(level + 1);
    const float cap = scoreMult == 2 ? 60.0f : 30.0f;
    if (value < 0) return 0;
    return value > cap ? cap : value;
}

// to_chars writes the shortest exact form, so 5 becomes "5" and 2.5 becomes "2.5", where
// std::to_string would pad both with zeros. It adds no terminator, so the string is built up to
// the returned end.
std::string TopLeftPanel::MultiplierText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void TopLeftPanel::update() {
    if (!ispowerupActive) {
        setActive(Timer_object, false);
    } else if (!gamePaused()) {
        // currentTime is a share of the duration, not seconds: 2 seconds into an 8 second power-up
        // it is 0.25 and the ring is 0.75 full. A duration of 0 or less uses up the whole ring in
        // one frame instead of dividing by it. While the game is paused the share stands still.
        currentTime += ActivePowerup_duration > 0 ? engine::Time::deltaTime() / ActivePowerup_duration : 1;
        if (engine::ui::Sprite* ring = spriteOf(Timer_bar)) ring->setFillAmount(1 - currentTime);
    }
    DataManager* data = DataManager::instance.get();
    engine::GameObject* multiplier = Multiplier.get();
    engine::ui::Label* label = multiplier ? multiplier->getComponent<engine::ui::Label>() : nullptr;
    if (data && label)
        label->setText(MultiplierText(MultiplierValue(data->scoreMult, data->GetProgressionLevel())));
}

// Starting from 0 each time means a power-up picked up during another one gets a full ring of its
// own.
void TopLeftPanel::startRing(float duration) {
    currentTime = 0;
    setActive(Timer_object, true);
    ispowerupActive = true;
    ActivePowerup_duration = duration;
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
}

void TopLeftPanel::Active_Powerup(const std::string& spriteName, float duration) {
    if (engine::ui::Sprite* icon = spriteOf(powerup_icon)) icon->setSpriteName(spriteName);
    if (engine::ui::Sprite* festival = spriteOf(dovuvPowerUpIcon)) festival->setEnabled(false);
    setActive(dovuvPowerUpIcon, false);
    setActive(powerup_bg, true);
    if (engine::ui::Sprite* ring = spriteOf(Timer_bar)) {
        ring->setSpriteName("Circle2");
        ring->setFillAmount(0);
    }
    startRing(duration);
}

void TopLeftPanel::ActivateDovuvPowerup() {
    if (engine::ui::Sprite* icon = spriteOf(powerup_icon)) icon->setSpriteName("4xCoin");
    if (engine::ui::Sprite* festival = spriteOf(dovuvPowerUpIcon)) festival->setEnabled(false);
    setActive(dovuvPowerUpIcon, false);
    if (engine::ui::Sprite* ring = spriteOf(Timer_bar)) {
        ring->setSpriteName("icon-bg1");
        ring->setFillAmount(0);
    }
    const GameManager* gm = GameManager::instance.get();
    // Without a game manager the duration falls back to the default held by the data type, so the
    // ring still runs.
    startRing(gm ? gm->festivalsConfig.data.dovuvData.flyDuration : DovuvPowerUpData{}.flyDuration);
}

void TopLeftPanel::ResetToTarget() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const FestivalSaveData& config = gm->festivalsConfig.data;
    int count = 0;
    int target = 0;
    switch (FamilyOf(gm->activeFestival)) {
    case Family::Pots:
        count = gm->maktiCollected();
        target = config.dovuvData.collectionTarget;
        break;
    case Family::Sweets:
        count = gm->modakCollected();
        target = config.modakData.collectionTarget;
        break;
    case Family::None:
        return;
    }
    // Only the part beyond the last full target fills the bar: with a target of 10, a count of 23
    // leaves 3, and a step of 0.1 makes the level 0.3. A count of 20 leaves 0, an empty bar. A
    // target of 0 is kept away from the remainder, which would be undefined for it.
    const int n = target != 0 ? count % target : count;
    targetFactor = fillIncrementSize * static_cast<float>(n);
    setFillLevel(targetFactor);
}

void TopLeftPanel::setFillLevel(float level) {
    // Maps the level onto the range from fillMin to fillMax, cut to whole units: with 10 and 110,
    // level 0.5 gives 50 + 10 = 60. The position below is mapped the same way with its own limits,
    // so the bar's height and place move together.
    heightTarget = static_cast<int>(std::trunc(level * static_cast<float>(fillMax - fillMin))) + fillMin;
    const int y = static_cast<int>(std::trunc(level * static_cast<float>(maxHeight - minHeight))) + minHeight;
    positionTarget = engine::Vector3{positionTarget.x, static_cast<float>(y), positionTarget.z};
    if (engine::ui::Sprite* fill = festFillBar.get()) {
        fill->setSize(fill->width(), heightTarget);
        fill->transform().setLocalPosition(positionTarget);
    }
}

void TopLeftPanel::DispenseBossFightReward() {
    if (engine::Animator* reward = rewardAnimation.get()) {
        // The object may have been switched off for the pots festival, so it is activated before
        // its trigger is set.
        reward->gameObject().setActive(true);
        reward->setTrigger("show");
    }
    const LevelDesignHelper* level = LevelDesignHelper::instance.get();
    const int amount = level ? level->levelDesign.rezudazaCanvasData.reward : RezudazaCanvasData{}.reward;
    if (engine::ui::Label* label = rewardLabel.get()) label->setText("+" + std::to_string(amount));
    // Runs as a routine of the game manager, so paying out the reward is not bound to this panel.
    if (GameManager* gm = GameManager::instance.get())
        gm->startRoutine("AddBossFightReward", gm->AddBossFightReward());
}
