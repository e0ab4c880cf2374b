#pragma once
// The box screen: each tap opens the next saved box. The run's milestone boxes come first and drop
// add-ons of the variant characters; the festival gift opens as five fixed rewards in a row. A box
// whose odds are missing from the data asset is spent and logged, so the screen can always be left.
#include <string>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/AddOnsType.h"
#include "progression/MysteryBoxData.h"
#include "runner/CharacterData.h"
#include "runner/LittleSolvaniManager.h"
#include "ui/GUIState.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
class Label;
} // namespace ui
} // namespace engine

class HUDPanel;

class MysteryBox : public engine::Component {
public:
    enum class eChestSource {
        NONE = 0,
        FREE_BOX = 1,
        INGAME_BOX = 2,
        SHOP_BOX = 3,
        DAILY_CHALLENGE_BOX = 4,
        DIWALI_REWARD = 5
    };
    struct RewardData {
        PowerUpDataManager::eRewardType Reward = PowerUpDataManager::eRewardType::NONE;
        int value = 0;
    };
    using Kind = PowerUpDataManager::eRewardType;

    static inline engine::Handle<MysteryBox> instance;
    static inline eChestSource m_ChestSource = eChestSource::NONE;
    static inline GUIState m_transitionfrom = GUIState::None;

    // Set in the scene.
    engine::Handle<engine::ui::Label> label;
    engine::Handle<engine::ui::Label> poweruplabel;
    engine::Handle<engine::ui::Label> powerupDescLabel;
    engine::Handle<engine::GameObject> MysteryBoxChest;
    engine::Handle<engine::GameObject> box;
    engine::Handle<engine::GameObject> Rewards;
    engine::Handle<engine::ui::Button> Video_btn;
    engine::Handle<engine::GameObject> mysterybox_effects;
    engine::Handle<engine::ui::Label> m_AdonRequireLabel;
    engine::Handle<engine::ui::Label> m_remainingMysteryboxcount;
    engine::Handle<engine::Animator> animator;
    engine::Handle<HUDPanel> panelHUD;

    bool rescue = false;
    bool m_showSuperMysteryBox = false;
    int _NoOfRewardsToGive = 1;
    int m_rewardsCount = 0;
    Kind powerupreward = Kind::NONE;
    int rewardValue = 0;
    std::vector<LittleSolvaniManager::Character> m_lockedcharacter;
    bool isSuperSafeBox = false;

    const int totalreward = 30;
    const std::vector<std::string> adonlocalization;
    const std::vector<RewardData> RewardDataList;

    MysteryBox();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void MysteryBox_Rewards();
    void SuperMysteryBox_Rewards();
    void WatchAd();
    void DoubleIt();

    void CalculateProbabilityAndReward();
    void GivePowerUpReward(Kind kind, int amount);
    void Activatedeactivatepowerup(int index, int owned, int needed);
    void GiveAdonReward(LittleSolvaniManager::Character variant, AddOnsType addOn, int owned, int needed);
    void GiveAdonReward(CharacterData::eCharacter character, AddOnsType addOn);
    void CommonRewards();
    void EpicRewards();
    void RareRewards();
    void MysteryBox_Effects(bool on);
    void ResetMysteryBox() {}
    void ChangeMaterialToGrey() {}
    void ChangeMaterialToYellow() {}

    static std::string GetSourceName(GUIState state);
    static std::string GetRewardName(Kind kind);
    // The first tier whose running share exceeds r (0 to 99); tier 0 when none does, -1 when there
    // is no tier.
    static int PickTier(const std::vector<MysteryBoxData::MysteryBoxReward>& tiers, int r);
    // The amount a draw gives; a coin amount is a multiple of 10.
    static int RollAmount(const MysteryBoxData::MysteryBoxReward::MysteryBoxRewardData& reward);
    // The screen the box screen returns to, with the store's tab and flag set on the way.
    static void ReturnFrom(GUIState from, bool afterGift);

private:
    // The scene's references are set after the component wakes.
    void wire();
    void showScreen();
    void CheckCharactersFullyUnlocked();
    void CalculateRandomCharacterAndAdon();
    void AdOnCalculation(LittleSolvaniManager::Character variant);
    void showBoxCount();
    void showDoubleIt(bool on);
    void openingSound();
    void setShown(const engine::Handle<engine::ui::Label>& widget, bool on);
    engine::Routine OpeningSequence();
    engine::Routine GiftOpeningSequence();
    engine::Routine ProbabilityCalculate();
    engine::Routine TouchControl(float seconds);
    void startRewardAppearance();
};
