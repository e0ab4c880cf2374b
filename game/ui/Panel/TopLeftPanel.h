#pragma once
// The in-run display at the top left: the active power-up's icon with its circular timer, the score
// multiplier, the festival bar's fill level and the boss fight's reward. So far it holds what the
// power-ups, the score booster and the finishing attack use; the boss bar, the festival bar's
// animation and the banner come with the rest of the display. Headless, it keeps the widgets' values
// (sprite names, fill amounts, sizes, texts) for tests and the screen dump; nothing is drawn.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/animation/AnimationCurve.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Label;
class ProgressBar;
class Sprite;
} // namespace ui
} // namespace engine

class GUIClickEventReceiver;

class TopLeftPanel : public engine::Component {
public:
    static inline engine::Handle<TopLeftPanel> instance;

    // Set in the scene.
    // The lap widget's button.
    engine::Handle<GUIClickEventReceiver> Lap;
    // Objects carrying a sprite: the icon, its background and the festival flight's icon.
    engine::Handle<engine::GameObject> powerup_icon;
    engine::Handle<engine::GameObject> powerup_bg;
    engine::Handle<engine::GameObject> dovuvPowerUpIcon;
    // The ring: Timer_bar's sprite is filled radially; Timer_object holds it.
    engine::Handle<engine::GameObject> Timer_object;
    engine::Handle<engine::GameObject> Timer_bar;
    // A label with a scale tween, which pulses while the score booster runs.
    engine::Handle<engine::GameObject> Multiplier;
    engine::Handle<engine::ui::Label> rewardLabel;
    engine::Handle<engine::Animator> rewardAnimation;
    engine::Handle<engine::GameObject> fillHolder;
    engine::Handle<engine::ui::Sprite> festFillBar;

    // The power-up timer.
    bool ispowerupActive = false;
    float ActivePowerup_duration = 0;
    // 0..1 of the duration gone.
    float currentTime = 0;

    // The festival bar: the share of a fill each collected item adds, the level to show, and the
    // fill sprite's height range and the bar's vertical position range.
    float fillIncrementSize = 0;
    float fillDuration = 1;
    float targetFactor = 0;
    float formerTargetFactor = 0;
    int fillMax = 0;
    int fillMin = 0;
    int maxHeight = 0;
    int minHeight = 0;
    engine::Vector3 positionTarget{};
    int heightTarget = 0;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    // Shows a power-up's icon and starts its ring, emptying over the duration.
    void Active_Powerup(const std::string& spriteName, float duration);
    // The festival flight's icon and ring.
    void ActivateDovuvPowerup();
    // Sets the festival bar at the level of the saved count at once.
    void ResetToTarget();
    // Shows "+" and the boss reward, paid into the run 2 s later.
    void DispenseBossFightReward();
    // The in-run top banner, unless ads are removed.
    void ShowInGameTopADBanner();

    // The multiplier shown for a score multiplier at a progression level.
    static float MultiplierValue(float scoreMult, int level);
    static std::string MultiplierText(float value);

    // The boss fight's special-attack bar and the festival bar (TopLeftPanelBars.cpp).
    engine::Handle<engine::ui::ProgressBar> rurarFillBar;
    float rurarFillTarget = 0;
    // The finishing attack has started; the bar ignores the boss until the fight ends.
    bool isRurarAttackActive = false;
    std::vector<engine::Handle<engine::GameObject>> bossfightExclusionList;
    bool enableBossfightExclusions = true;
    engine::Handle<engine::ui::Label> collectionLabel;
    engine::AnimationCurve fillCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
    float festTimer = 0;

    // The bar's target is the share of the boss's health lost so far.
    void UpdateRurarFill();
    engine::Routine RurarFillUpdater();
    void EnableBossfightExclusions(bool enable);
    // The festival count changed: the bar moves up, or fills and pays out when the count wraps.
    void AnimateFillLevel();
    void OnFestival(int count, int target);
    engine::Routine FestLevelUpdate();
    void UpdateCollectionlabel();
    void setFillLevel(float level);

private:
    // The active family's count and target; false outside the two collecting families.
    bool festivalCount(int& count, int& target) const;
    void computeTargetFactor();
    void InitializeFestivalCollection();
    void startRing(float duration);
};
