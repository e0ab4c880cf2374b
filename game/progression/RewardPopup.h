#pragma once
// The reward popup: grants one reward of a kind and an amount, shows its item half a second later,
// and a second later offers a video to grant it once more.
#include <functional>
#include <string>

#include "core/Data/PowerUpDataManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/Characters/CharacterType.h"

namespace engine {
class GameObject;
class MeshRenderer;
namespace ui {
class Button;
class Label;
} // namespace ui
} // namespace engine

class RewardPopup : public engine::Component {
public:
    // The placement the double-it button plays and so the one whose fill it follows.
    static constexpr const char* DOUBLE_FREE_COINS_REWARD = "Free_Coins_Doubler";

    // The character whose tokens a CAP reward grants; kept after the popup closes.
    static inline CharacterType CapType = CharacterType::NONE;
    static inline std::function<void()> OnRewardPopupClose;

    int rewardIndex = 0;
    int totalRewardCount = 10;
    // Set in the scene.
    engine::Handle<engine::GameObject> rewardPanel;
    // Parent of the reward items, child i being icon index i.
    engine::Handle<engine::GameObject> rewards;
    engine::Handle<engine::ui::Label> powerUpLabel;
    engine::Handle<engine::ui::Label> powerUpDescLabel;
    engine::Handle<engine::MeshRenderer> CapRenderer;
    engine::Handle<engine::ui::Button> doubleItButton;
    // Closes the popup; optional.
    engine::Handle<engine::ui::Button> tapToContinueButton;

    PowerUpDataManager::eRewardType CurrentReward = PowerUpDataManager::eRewardType::NONE;
    int CurrentRewardValue = 0;

    void onEnable() override;

    void ShowReward(PowerUpDataManager::eRewardType rewardType, int value);
    void ShowRewardItem();
    void UpdateDoubleItBtnStatus();
    void WatchDoubleItAd();
    // The video's answer: the doubling is granted only for a released and successful request.
    void OnDoubleItVideoResult(bool shouldReleaseReward, bool isRequestSuccessfull);
    void GiveDoubleItReward();
    void OnTapToCont();
    void OnClick();
    void DisableRewardPanel();
    void CoinsPack(int value);

private:
    // False (logged) when CapType names no roster entry.
    bool grantTokens(int count);
    void setCapTexts(int amount);
    void showDoubleIt(bool on);
    // Set by the last ShowReward: a CAP reward that had a character to grant.
    bool capGranted_ = false;
};
