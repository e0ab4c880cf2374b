#pragma once
// The spin screen: the wheel's ten slots with their pictures and amounts, the free spin every 12
// hours or a spin earned by a video, the grant of the slot the wheel lands on with its reward panel
// and double-it offer, and the balances counted up on screen.
//
// Its grant table is the reward popup's (RewardGrant) with three differences: COINS and
// PREMIUM_CURRENCY also start their count-ups, CAP grants to this screen's CapType and shows its
// token texture, and the doubling plays "Free_Spin_Doubler" (also the placement whose fill shows the
// double-it button).
#include <string>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/SpinWheelData.h"
#include "runner/Characters/CharacterType.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class MeshRenderer;
namespace ui {
class Button;
class Label;
class Sprite;
} // namespace ui
} // namespace engine

class SpinWheel;

enum class SpinPanelStates { unSpined = 0, spinning = 1, rewarded = 2 };

class FreeSpinPanel : public engine::Component {
public:
    static inline engine::Handle<FreeSpinPanel> instance;

    // The built-in slots serve until a configuration file has been read.
    SpinWheelData m_SpinWheelData = SpinWheelData::BuiltIn();
    engine::Handle<SpinWheel> m_spinWheelHandler;

    // Set in the scene.
    std::vector<engine::Handle<engine::ui::Sprite>> placementSprites;
    std::vector<engine::Handle<engine::ui::Label>> quantityLabels;
    // Indexed by reward kind - 1, kinds 1 to 9.
    std::vector<std::string> spriteNames;
    engine::Handle<engine::GameObject> spinNow;
    engine::Handle<engine::GameObject> watchAd;
    engine::Handle<engine::GameObject> pressedButton;
    engine::Handle<engine::GameObject> unPressedButton;
    engine::Handle<engine::GameObject> backButtonCover;
    // The spin button itself; its press calls Spin.
    engine::Handle<engine::ui::Button> spinButton;
    engine::Handle<engine::ui::Label> screenLabel;
    engine::Handle<engine::ui::Label> timerLabel;
    engine::Handle<engine::ui::Label> currentCoins;
    engine::Handle<engine::ui::Label> currentPremiumCoins;
    engine::Handle<engine::GameObject> rewardPanel;
    engine::Handle<engine::GameObject> rewards;
    int totalRewardCount = 10;
    int rewardIndex = 0;
    engine::Handle<engine::ui::Label> powerUpLabel;
    engine::Handle<engine::ui::Label> powerUpDescLabel;
    engine::Handle<engine::MeshRenderer> CapRenderer;
    engine::Handle<engine::ui::Button> doubleItButton;

    SpinPanelStates currentState = SpinPanelStates::unSpined;
    bool spinAdReward = false;
    PowerUpDataManager::eRewardType CurrentReward = PowerUpDataManager::eRewardType::NONE;
    int CurrentRewardValue = 0;
    // The character whose tokens the CAP slots give; NONE until chosen.
    CharacterType CapType = CharacterType::NONE;
    float spinDelay = 0.5f;
    float rewardDisplayDelay = 1;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    void initialize();
    void ReadConfigFile();
    void UpdatePlacements();
    void UpdateQuantities();
    void UpdateSpinBtnState();

    void Spin();
    void WatchAdToSpin();
    // The spin video's answer through the game manager.
    void OnAdFinish();
    void InitializeSpin();
    void OnSpinOver(int slot);
    void ReleaseReward(PowerUpDataManager::eRewardType kind, int amount);
    void ShowRewardItem();
    void UpdateDoubleItBtnStatus();
    void WatchDoubleItAd();
    void OnDoubleItVideoResult(bool shouldReleaseReward, bool isRequestSuccessfull);
    void GiveDoubleItReward();
    void DisableRewardPanel();

    void CoinUpdate();
    void TokenUpdate();
    void CoinsPack(int amount);
    void WaitAndSpin(bool shouldReleaseReward, bool isRequestSuccessfull);
    void SetTimerLock() {}
    engine::Routine SpinWithDelay();

    // The character token picture of a CAP slot for that character.
    static const char* CapSpriteName(CharacterType type);

private:
    engine::Routine CoinUpdateAnimation();
    engine::Routine TokenUpdateAnimation();
    bool grantTokens(CharacterType type, int count);
    void setCapTexts(CharacterType type, int amount);
    void showDoubleIt(bool on);
    void wire();

    EventList<int>::Token spinOverToken_ = 0;
    bool subscribed_ = false;
    // The character the last CAP reward went to, kept when its unlock clears CapType; NONE when the
    // reward granted nothing.
    CharacterType capGranted_ = CharacterType::NONE;
};
