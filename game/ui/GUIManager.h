#pragma once
// The screen manager of the main scene: it records the screen state, switches screens through
// showGUI (each state's entry, then the state stored), routes the end of a run to the daily reward,
// the box screen or the result screen, draws the level screens' star grids, holds the one popup slot
// and the in-run labels that the save data keeps current. Its loading routine puts the world behind
// the main menu once the texts are read. The panels are references set by the interface file; an
// entry that meets a missing one logs it and stops (a missing panel to show or hide with its
// descendants is only skipped). The header of the screen dump (UIRoot on this object) shows the
// state, the former state and the popup slot.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "runner/Characters/CharacterType.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "ui/GUIState.h"
#include "ui/TutorialType.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Camera;
class Material;
class Texture2D;
} // namespace engine
namespace engine::ui {
class Texture;
class UIRoot;
} // namespace engine::ui

class CoinGUICollection;
class DataManager;
class GameManager;
class GUIClickEventReceiver;
class Mission;
class MissionManager;
class StoreData;

class GUIManager : public engine::Component {
public:
    // One row of an active mission.
    struct AciveMissionDetails {
        engine::Handle<engine::ui::Label> title;
        engine::Handle<engine::ui::Label> description;
        engine::Handle<engine::ui::Sprite> Icon;
        engine::Handle<engine::ui::Sprite> BaseIcon;
    };
    // One row of the mission-set screen; grid holds three star sprites.
    struct CompletedMissionDetails {
        engine::Handle<engine::ui::Label> title;
        engine::Handle<engine::ui::Label> description;
        engine::Handle<engine::ui::Grid> grid;
        engine::Handle<engine::ui::Sprite> checkMark;
        engine::Handle<engine::ui::Sprite> Icon;
        engine::Handle<engine::ui::Sprite> baseIcon;
        engine::Handle<GUIClickEventReceiver> SkipButton;
        engine::Handle<engine::ui::Label> SkipButtonCost;
    };

    static inline engine::Handle<GUIManager> instance;
    // The one modal popup on screen.
    static inline engine::Handle<engine::GameObject> PopupObject;
    static inline bool ispopupOn = false;
    // The interface root on this object: layout widgets read its active height.
    static inline engine::Handle<engine::ui::UIRoot> UIRootObject;
    static inline bool IsmysteryboxRewardPanelOpen = false;
    // The result screen has been shown for this run: the run-complete event goes out once.
    static inline bool bStoreFromEndGameScreen = false;

    GUIState guiState = GUIState::MainMenu;
    // Where the box screen and the spin wheel return to.
    GUIState formerState = GUIState::MainMenu;
    // A run has been started from the menu; showing the menu clears it.
    bool GameStarted = false;
    // The panel to return to when a detour such as the store closes.
    engine::Handle<engine::GameObject> CallBack_Object;
    bool isReviveUsed = false;
    int distanceforlap = 6000;
    // The friend to beat in this run, or -1, and that friend's score.
    int playerindex = -1;
    int _score = 0;
    bool isFirstLaunchForFB = false;
    bool isFirstLaunchForFBclose = true;
    // A login was asked for on the way into the weekly challenge: the login opens it.
    bool isFromWeeklyChallenge = false;
    // A power-up is shown on the in-run display.
    bool powerUpActive = false;

    engine::Handle<GameManager> gameManager;
    engine::Handle<DataManager> dataManager;
    engine::Handle<MissionManager> missionManager;
    engine::Handle<CoinGUICollection> coinGUICollection;
    engine::Handle<StoreData> storeData;

    // Set in the scene. The coin and token labels each carry a scale tween that pulses on a change.
    engine::Handle<engine::ui::Label> inGameScore;
    engine::Handle<engine::ui::Label> inGameCoins;
    engine::Handle<engine::ui::Label> inGameCurrency;
    engine::Handle<engine::ui::Sprite> inGameActivePowerUp;
    engine::Handle<engine::ui::Sprite> inGameActivePowerUpCutoff;

    engine::Handle<engine::GameObject> mainMenuPanel, mainMenuLeftPanel, mainMenuBG;
    // The interface's camera, hidden by the cross-promotion screen while it is open.
    engine::Handle<engine::Camera> UICamera;
    engine::Handle<engine::GameObject> inGameLeftPanel, inGameRightPanel;
    // The run-start offers of the three boosters, and the hover-board's.
    engine::Handle<engine::GameObject> inGameRightPanel_MegaHeadStart, inGameRightPanel_HeadStart,
        inGameRightPanel_ScoreBooster, inGameRightPanel_Hoverboard;
    engine::Handle<engine::GameObject> pauseButton, endGamePanel, Highscore, storePanel, statsPanel,
        missionsPanel, pausePanel, tutorialPanel, placeholderTutorialPanel, settingsPanel, countdownPanel,
        AboutUsPanel, CreditsPanel, upgradesPanel, profilePanel, levelUpPanel, nextLevelPanel, BadgePanel,
        achievementsPanel, leaderboardPanel, missionCompletedPanel, DailyChallengePanelObj,
        DailyChallengePanelGO, CharacterSelectionPanel, GPGSPanel, MysteryBoxPanel, MysterBoxRewardPanel,
        DailyChallengeRewardPanel, revivePanel, freeSpinPanel, specialPowerUpPanel, DiwaliRewardPanel,
        weeklyChallengeScreen, loadingPanel, RateusPanel;
    engine::Handle<engine::ui::Sprite> loadingPanelNaan;
    // Popups hidden when the interface loads.
    engine::Handle<engine::GameObject> FreePowerUpPopUp, missionNotificationPanel, BuyMoreCoinsPopup,
        FullyupgradePopup, FacebookPopUp, ErrorPopUp, BuyMoreCurrencyPopUp;

    engine::Handle<engine::ui::Label> endGameScore, endGameCoins, endGamePremiumCoins, endGameTotalCoins;
    engine::Handle<engine::ui::Label> statsHighScore, statsCoins, statsPlayCount;
    engine::Handle<engine::ui::Label> missionCompletedScore, missionCompletedCurrentLevel;
    engine::Handle<engine::ui::Grid> missionCompletedStars;
    engine::Handle<engine::ui::Label> levelUpRewardAmount;
    engine::Handle<engine::ui::Grid> levelUpStars;
    engine::Handle<engine::ui::Label> levelNextScore, levelNextCurrentLevel;
    engine::Handle<engine::ui::Grid> levelNextStars;
    engine::Handle<engine::ui::Label> upgradeScreenScore;

    // The popup slot's popups, the toasts, the click blocker and the in-run daily word panel.
    engine::Handle<engine::GameObject> RevivePopup, SharePopUp, BadgeSharePopUp, MainMenuPopUp, QuitPopUp,
        Feedback_popup_Text, Feedback_popup_Conformation, mysterBoxTimerPopup, LevelUpPopup, RewardPopupObj,
        CodePopup, FreeFaceBookRewardPopUp, FaceBookLoginGiftPopUp, FacebookAchiev, CustomizationPopupGO;
    engine::Handle<engine::ui::Label> FullyupgradePopupDescLabel, missionNotificationText;
    engine::Handle<engine::GameObject> DailyChallengeNotificationPanel, CharacterTokenNotificationPanel;
    engine::Handle<engine::GameObject> blockerPopup, updateFirstLaunchPopUp;
    engine::Handle<engine::ui::Grid> DailyChallengePanelGrid;
    engine::Handle<engine::ui::Label> DailyTextStatustText, DailyChallengeComplete_text;
    engine::Handle<engine::ui::Sprite> DailyChallengeCurrentReward_Tex;
    engine::Handle<engine::GameObject> DailyChallenge_CalenderIcon;

    std::vector<AciveMissionDetails> pauseMenuActiveMissions;
    std::vector<AciveMissionDetails> endGameActiveMissions;
    std::vector<CompletedMissionDetails> missionCompletionMissions;
    // The set shown on the mission-set screen.
    std::vector<std::shared_ptr<Mission>> currentMissionSet;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void showGUI(GUIState state);
    // Shows or hides a panel with all its descendants; nothing for a missing panel.
    void activateObject(engine::GameObject* obj, bool activate);
    // The price in tokens of skipping a mission of the current set.
    int GetSkipCost() const;
    // Two rows of five stars: levelStars shown, earnedStars of them full.
    void updateStarsGrid(engine::ui::Grid* goGrid, int levelStars, int earnedStars);
    static void updatestargridSize(engine::ui::Sprite& sprite);

    void ShowDailyChallengeRewardPanel();
    void HideDailyChallengeRewardPanel();
    void ShowMysteryBoxPanel();
    // Hides the box screen. The boxes collected stay counted: only opening them spends them.
    void HideMysteryBoxPanel();
    void ShowMissionsPanel();
    void showUpgradesScreen();
    // The pause panel on and the in-run display off, or the reverse.
    void TogglePauseMenu(bool show);
    // The revive offer's panel; its flag is GameManager's isReviveActive (GUIManagerRevive.cpp).
    void ToggleRevivePanel(bool show);
    // Hides the run-start offers of the single-use boosters.
    void DisableSingleUseItems();

    // Popup slot: a show records its popup and sets ispopupOn; a hide only clears ispopupOn.
    void ShowFullyUpgradePopup(bool activate);
    void ShowErrorPopUp();
    void ShowRevivePopUp();
    void ShowBuyMoreCoinsPopup();
    void HideBuyMoreCoinsPopup();
    void ShowBuyMoreCurrencyPopup();
    void HideBuyMoreCurrencyPopup();
    void ShareErrorPopUp(bool active);
    void BadgeShareErrorPopUp(bool active);
    void ShowMainMenuPopUp();
    void ShowQuitPopup();
    // The run commands' way into the store (GUIManagerRunCommands.cpp): the coins tab, for a revive.
    void ShowStoreNaans_Revive();
    // The store's pages and its like button (GUIManagerStorePages.cpp), set in the scene.
    engine::Handle<engine::GameObject> storeFreeCoinsPanel, storePowerUpsPanel, storeUpgradesPanel,
        facebookLikeUsButton;
    engine::Handle<engine::GameObject> storeSecretBoxPanel, storeClothesPanel;
    // The wardrobe page is the open page.
    bool isinClothStore = false;
    // The wardrobe's price tag; the back command returns to the wardrobe after the buy-more-coins popup.
    engine::Handle<engine::ui::Label> storeClothPriceTag;
    bool shouldGetBackToClothsStore = false;
    // Opens the store on its coins page.
    void ShowStoreNaans();
    // The other pages; the box page itself is shown by the store, and the wardrobe page dresses
    // its model in the saved outfit.
    void ShowStorePowerUps();
    void ShowStoreUpgrades();
    void ShowStoreSecretBox();
    void ShowStoreCloths();
    void ShowStoreClothPanel();
    void HideStoreClothPanel();
    void ToggleStorePanel(bool flag);
    // The older single-item view's 3D preview, owned by the view.
    engine::Handle<engine::GameObject> storeItemPreview;
    void removeStoreItemPreview();
    void ShowRateusPopup(bool activate);
    void FeedBaack_TextPopup(bool activate);
    void FeedBaack_ConformationPopup(bool activate);
    void ShowMysterBoxTimerPopup(bool activate);
    void ShowLevelUpPopup(bool activate);
    void ShowRewardPopup(PowerUpDataManager::eRewardType type, int Qty);
    void HideRewardPopup();
    void ShowCodePopup(bool activate);
    // Opens the free power-up offer, which pauses the run behind it.
    void ShowFreePowerUpPopUp(bool activate);
    void ShowFreeFackbookReward(bool activate);
    void ShowFackLoginGift(bool activate);
    void ShowFacebookAchievemetns(bool activate);
    // Not a popup of the slot: the settings screen may still open over it.
    void CustomizationPopup(bool activate);
    // Toasts hide themselves on real time, so they also close while the world is stopped.
    void ShowMissionNotification();
    void ShowDailyChallengeNotification();
    void ShowCharacterTokenNotification(CharacterType type);
    void ShowMysteryBoxRewardPanel();
    void HideMysteryBoxRewardPanel();
    void EnableBlockerPopup(bool enabled);
    // The close of the update notice, bound to its own button.
    void HideUpdateFirstLaunchPopUp();

    // Small panel operations.
    void ShowRevive();
    void ToggleMainMenuPanel(bool flag);
    void ActiavteMainMenuPanel(bool flag);
    void ActivateMainMenuPanel();
    void ShowProfile();
    void HideStats();
    void hideSettings();
    void showAboutPanel();
    void showCreditsPanel();
    void hideCharacterSelection();
    void hideDailyChallenge();
    void hideRateUsPanel();
    void hideMainMenuLeftPanel();
    void hideUpgradesScreen();
    void HideMissions();
    void HideMissionCompletePanel(bool activate);
    void HideLevelUpPanel();
    void HideDiwaliRewardPanel();
    void StartCoroutineForInternetCheck();
    void ShowLoadingPanel(bool) {}
    void DailyChallengeNotification(bool) {}
    void ShowErrorPopUpForTapjoy() {}

    // The daily word panel: the day's letters, green as they are picked up.
    void HandleDailyChallengePanel(bool activate);
    void UpdateDailyChallengeText(engine::ui::Grid* goGrid, const std::string& completeWord,
                                  const std::string& pickedUpWord, float cellWidth = 80);
    // The in-run letter strip after a pickup: the word redrawn with cells cellWidth wide, the
    // calendar shown, and a finished word's reward on its way.
    void UpdateDailyLetterStrip(engine::ui::Grid* goGrid, const std::string& completeWord,
                                const std::string& pickedUpWord, float cellWidth);
    // The world calls it when a picked-up letter completes the word.
    void waitforDailyChallengeCompletePanel();
    // The sprite of today's reward by the days completed.
    std::string CurrentDayReward();
    // The run-start offer of the boosters in stock.
    void ShowStartupPowerUp();
    // Cuts the run-start offer window short; the offers stay as they are.
    void DisableInGameRightPanelItems();
    // Index in the friends board of the closest friend ahead of the run's score, or -1; stores how
    // many friends that leaves beaten.
    int GetNextFriend();

    // The feedback confirmation's label, and the menu's social and leaderboard panels, opened and
    // closed without the social layer's lists (GUIManagerSocialPanels.cpp).
    engine::Handle<engine::ui::Label> Feedback_Conf_Text;
    // The leaderboard was opened from the result screen.
    bool leaderBoardFromGame = false;
    void showMainMenuLeftPanel();
    void ShowAchiements();
    void ShowLeaderboards();
    void HideLeaderboard();
    // Online: asks for the week's standings and opens the weekly challenge; offline: the message.
    void ShowWeeklyChallengeScreen();
    void HideWeeklyChallengeScreen();
    // The social layer's request indicator.
    engine::Handle<engine::GameObject> WWWResquest;
    void ShowFacebookPopUp();
    // Opens the leaderboards for a player logged in, or asks for the login that opens them.
    void showFacebookLoginScreen();
    void HideAchievements();
    void hideGPGSPanel();
    // Showing it records the state Loading, which stays until the next switch.
    void ShowLeaderboardLoading(bool show, bool animate);
    // Pays the one-time login reward and opens its popup; nothing when it pays nothing.
    void ShowFaceBookRewards();

    // ---- the friend to beat and the friends reply (GUIManagerFriends.cpp)
    static constexpr int FriendScoreSlots = 10;
    static constexpr int FriendPictureSlots = 5;
    engine::Handle<engine::GameObject> Fb_Scores, FriendPanel;
    // The slide's rest position, taken when the interface loads.
    engine::Vector3 FriendPanelPos{};
    engine::Handle<engine::ui::Label> FriendScore;
    engine::Handle<engine::ui::Texture> FriendPic;
    engine::Handle<engine::ui::Sprite> DefaultPic;
    bool bFriendPanelAnimationIsOn = false;
    std::array<int, FriendScoreSlots> friend_score_str{};
    std::array<std::string, FriendScoreSlots> friend_image_str{};
    std::array<std::shared_ptr<engine::Texture2D>, FriendPictureSlots> FriendsProfilePics{};
    int count = 0;
    std::string key;
    bool status_Friends = false;
    // The run's part of the frame step: the gap to the target, or the next target.
    void FriendFrameStep();
    engine::Routine FriendPanelAnimation();
    void GetFriendsData();
    void AccessFriendsData(const std::string& jsonString);
    void ParseFriendsData(const nlohmann::ordered_json& obj);
    engine::Routine LoadFriendsProfilePic(std::string url, int index);

    void setInGameScore(int score);
    void setInGameCoinCount(int coins);
    void setInGameCurrencyCount(int currency);

    void Camera_Pan();

    // ---- the in-run display's feeds, the balance count-ups and the tutorial panels (GUIManagerDisplays.cpp)
    engine::Handle<engine::ui::Label> tutorialLabel;
    // Its float "_Cutoff" uncovers the active power-up's icon.
    std::shared_ptr<engine::Material> inGameActivePowerUpCutoffMaterial;
    // Between two progress steps; 0 waits one frame.
    float inGamePowerUpProgressWaitForSeconds = 0;
    CoroutineData inGamePowerUpData;
    // Count the shown coin or token balance toward the saved one, on the result screen or the store.
    void CoinUpdate();
    void TokenUpdate();
    // Counts the label to the coin (token) balance by the counting rule; any screen's counter.
    static engine::Routine CountBalance(engine::Handle<engine::ui::Label> label, bool tokens);
    void activatePowerUp(PowerUpTypes powerUpType, bool active, float length);
    void gamePaused(bool paused);
    engine::Routine enableComponents(float length, std::vector<engine::Handle<engine::Component>> components);
    void showTutorial(bool show, TutorialType tutorial);
    void gameOver();
    void TogglePlaceholderTutorial(bool flag);
    void ToggleCountdownPanel(bool enable);

private:
    // False (logged) when any of the three pages the tabs switch is not set.
    bool storePagesSet(const char* operation) const;
    engine::Routine CoinUpdateAnimation();
    engine::Routine TokenUpdateAnimation();
    engine::Routine countBalance(bool tokens);
    engine::Routine updatePowerUpProgress();
    void subscribePause();
    engine::Handle<GameManager> pauseOwner_;
    std::uint64_t pauseToken_ = 0;

    void showRewardScreen(engine::GameObject* screen);
    engine::Routine LoadUI();
    engine::Routine PlayInitialCameraSequence();
    engine::Routine StartGame();
    engine::Routine ShowInGameRightpanel();
    // Shows the popup with its descendants and records it in the slot.
    void showPopup(const engine::Handle<engine::GameObject>& popup);
    // activate shows and records; either way ispopupOn follows activate.
    void switchPopup(const engine::Handle<engine::GameObject>& popup, bool activate);
    void showToast(const engine::Handle<engine::GameObject>& toast, float seconds);
    engine::Routine HideToast(engine::Handle<engine::GameObject> toast, float seconds);
    engine::Routine InternetCheck();
    engine::Routine DailyChallengeComplete();
    void bindUpdatePopupClose();
    void hideStartupOffers();
    void publishState();

    void enterMainMenu();
    void enterInGame();
    void enterEndGame(GUIState before);
    void enterStore();
    void enterStats();
    void enterPause();
    void enterMissions();
    void enterSettings();
    void enterMissionComplete();
    void enterLevelUp();
    void enterLevelNext();
    void enterUpgrade();
    void enterBadgeUnlock();
    void enterCharacterSelection();
    void enterDailyChallenge();
    void enterGPGSPanelOpen();
    void enterDiwaliRewardPanel();
    void enterFreeSpin();
    void enterSpecialPowerUp();
    void overlay(bool on);
    void floatingAd(const char* placement);
    void interstitial(const char* placement);
    void playMenuMusic();
    void fillActiveMissionRows(std::vector<AciveMissionDetails>& rows, bool icons);
};
