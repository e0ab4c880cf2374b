#pragma once
// The main menu's component. Each showing rewires its buttons' click types, refreshes the free-coins
// teaser, the unseen-rewards badge and the cross-promotion button, and re-plans the daily challenge's
// one-letter and level-up reminders. Nothing here decides that the starter pack is due, so the menu
// never starts DisplayStarterPack itself.
#include <functional>
#include <optional>
#include <string>

#include "core/Data/PowerUpDataManager.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
} // namespace engine
namespace engine::ui {
class InputField;
class Label;
class RawImage;
class Sprite;
} // namespace engine::ui
class GUIClickEventReceiver;

class MainMenuPanel : public engine::Component {
public:
    static inline engine::Handle<MainMenuPanel> instance;
    static inline int Angle = 45;

    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Character_Selection, SettingsButton, FreeCoins, StoreButton,
        Profile, Play, GPGS, Leaderboards, DailyChallenge, TimerMysteryBox, Missions;
    engine::Handle<engine::ui::Label> unseendrewardlabel, CurrentLevel;
    engine::Handle<engine::ui::Label> Date_Label, Timer_Label, MissionCheat_Label;
    engine::Handle<engine::ui::RawImage> MoreGamesButton;
    engine::Handle<engine::Animator> starterPack;
    engine::Handle<engine::GameObject> MystryBox;
    engine::Handle<engine::Camera> UICamera;
    engine::Handle<engine::GameObject> FreeCoins_RwdCoins, FreeCoins_RwdReviveTokens, FreeCoins_RwdCap;
    engine::Handle<engine::ui::Sprite> characterToken;
    engine::Handle<engine::ui::Label> FreeCoins_CoinsLabel, FreeCoins_ReviveTokenLabel, FreeCoins_CapLabel;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void UpdateFreeCoins();
    static std::string GetCapSpriteName(int characterType);
    void OnRewardPopupClose();
    void SetDailyChallengePushNotification();
    void ChangeMoreGameTexture();
    void ShowStarterPack();
    void HideStarterPack();
    void ChangeMenuLabels_English();
    void ChangeMenuLabels_Hindi();
    static void EnableCheatForMissionAndDailyChallenge(engine::ui::Label* label, bool flag);
    void OnGreedyClick() {}

    engine::Routine UpdateUnseerewards();
    engine::Routine DisplayStarterPack();
    engine::Routine DisableButtonsForFTUE();
    engine::Routine CheckForAdCapping();

#if RUNNER_DEV_TOOLS
    // Developer inputs: each reads the submitted text as a whole number; any other text is ignored.
    void MySubmitAngle(engine::ui::InputField& input);
    void MySubmitSwipeDistnaceX(engine::ui::InputField& input);
    void MySubmitSwipeDistnaceY(engine::ui::InputField& input);
    void OnsubmitDate(engine::ui::InputField& input);
    void OnSubmitTimerId(engine::ui::InputField& input);
    void OnSubmitMissionNumber(engine::ui::InputField& input);
#endif
};
