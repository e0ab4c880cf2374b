#pragma once
// The run flow controller of the main scene: the run state that the world, the runner and the
// screens read every frame, the ways into a run (from the menu through the cut-scene, or at once on
// Restart) and the ways out of one (Restart, Home). It wakes right after the save data. The run's
// phase is carried by flags (gameActive, shouldPlayerRun, gamePaused), not one state value.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameOverType.h"
#include "core/KelmAdFrequency.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "online/eFacebookLoginSource.h"
#include "progression/DailyChallengeData.h"
#include "progression/Festival.h"
#include "progression/FestivalsConfigData.h"
#include "progression/LocalDateTime.h"
#include "progression/TimerAPIDATA.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class Template;
class Texture;
namespace ui {
class Font;
class Label;
class ProgressBar;
} // namespace ui
} // namespace engine

namespace platform {
struct SocialResult;
}

class AIBrain;
class AudioManager;
class CameraController;
class ChaseController;
class CoinGUICollection;
class DataManager;
class GUIManager;
class InfiniteObjectGenerator;
class InputController;
class MissionManager;
class ObstacleObject;
class PlayerController;
class PowerUpManager;
class StoreViewCustomCharacter;
class VillainAIController;

class GameManager : public engine::Component {
public:
    // After DataManager's wake, before every other component of the scene.
    static constexpr int executionOrder = -90;

    using PlayerSpawnHandler = std::function<void()>;
    using PauseHandler = std::function<void(bool paused)>;
    using VoidDelegate = std::function<void()>;
    using TimerAPIDATA = ::TimerAPIDATA;

    static inline engine::Handle<GameManager> instance;

    DailyChallengeData dailyChallengeData;
    FestivalsConfigData festivalsConfig;
    // Roadside jets, shown only for the festivals that fly them.
    engine::Handle<engine::GameObject> flyingJets;
    engine::Handle<engine::GameObject> solvaniFlightMode;
    // By character type; the scene makes them, and the token pickups' materials share them.
    std::vector<std::shared_ptr<engine::Texture>> characterTokenTextures;
    Festival activeFestival = Festival::None;
    // The "1", "2", "3" images of the resume countdown.
    engine::Handle<engine::GameObject> countdown1;
    engine::Handle<engine::GameObject> countdown2;
    engine::Handle<engine::GameObject> countdown3;
    // Blocks input while the countdown and the menu's opening run.
    engine::Handle<engine::GameObject> postPauseBlocker;
    // The opponent who runs ahead and fights the boss battles.
    engine::Handle<AIBrain> enemy;
    bool isBossFightActive = false;
    int bossFightCount = 0;
    float bossFightEntryDistance = 0;
    // -1 until read from the store.
    int GameLevel = -1;
    float minRightDistanceForStumble = 0.4f;
    float minHeightForJumpStumble = 0.3f;
    // The hero is running; read by the opponents, the road and the sound triggers.
    bool shouldPlayerRun = false;
    float revivePanelDelay = 1;
    EventList<> onPlayerSpawn;
    // Raised as the run itself starts (after the cut-scene or the restart).
    EventList<> onStartGamePlay;
    EventList<bool> onPauseGame;
    // When false the pursuer is spawned with all its children hidden.
    bool EnableChaseObject = true;
    bool godMode = false;
    // Set in the scene: every power-up without an upgrade counts as level 1 for this launch.
    bool enableAllPowerUps = false;
    // The tutorial run is due.
    bool showTutorial = false;
    bool killInitiated = false;
    bool runInBackground = false;
    // The character whose hero object is spawned; -1 before the first spawn.
    int activeCharacter = -1;
    engine::Handle<engine::GameObject> character;
    // The run is paused.
    bool gamePaused = false;
    // A run is in progress: the hero runs and obstacles count.
    bool gameActive = false;
    bool goBackinTutorial = false;

    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    engine::Handle<PlayerController> playerController;
    engine::Handle<GUIManager> guiManager;
    engine::Handle<DataManager> dataManager;
    engine::Handle<AudioManager> audioManager;
    engine::Handle<PowerUpManager> powerUpManager;
    engine::Handle<MissionManager> missionManager;
    engine::Handle<InputController> inputController;
    engine::Handle<ChaseController> chaseController;
    engine::Handle<CameraController> cameraController;
    engine::Handle<CoinGUICollection> coinGUICollection;
    engine::Handle<StoreViewCustomCharacter> FinalCloth;

    engine::RoutineRef reviveCoroutine;
    bool isReviveActive = false;
    float reviveShownTime = 0;
    engine::Handle<engine::ui::Label> ReviveHave;
    engine::Handle<engine::ui::Label> ReviveNeed;
    engine::Handle<engine::GameObject> movingPigeon;
    engine::Handle<engine::GameObject> WeaponObject;
    std::shared_ptr<engine::ui::Font> font_GearedSlab, font_KirvyBold, font_KirvyLight;
    // Every label uses one of the three reference fonts; a language switch repoints them.
    std::shared_ptr<engine::ui::Font> referenceFont_GearedSlab;
    std::shared_ptr<engine::ui::Font> referenceFont_KirvyBold;
    std::shared_ptr<engine::ui::Font> referenceFont_KirvyLight;
    std::shared_ptr<engine::ui::Font> arabicFont;
    std::shared_ptr<engine::ui::Font> hindiFont;
    std::shared_ptr<engine::ui::Font> englishBodyFont;
    std::shared_ptr<engine::ui::Font> English_Font;
    // The last obstacle hit, for the run's analytics.
    std::string obstacleName;
    bool isCoinMagnetActivated = false;
    bool bDisableControlsAfterCollision = false;
    float lastCollisionTime = 0;
    // The day's word letters are laid on the track.
    static inline bool isDailyChallengeOn = true;
    engine::Handle<engine::ui::Label> FeedbackMesssage;
    std::vector<std::string> arabicCharacterArray;
    static const std::array<std::string, 30> fixedArabicLetters;
    // Free power-up offers shown since launch.
    static inline int m_freepowerupCount = 0;
    // Live-ops "FreePowerupCount": the offer is shown when m_freepowerupCount is a multiple of it.
    int FreePowerUpFrequency = 3;
    TimerAPIDATA TimerAPIDATA_Obj;
    bool m_watchingRetryVideo = false;
    engine::Handle<engine::GameObject> m_FlyClouds;
    static inline bool ShowRewardedVideoAd = false;
    bool NextDailyChallenge = false;
    std::string key;
    std::string responseString;
    bool responseStatus = false;
    static inline bool GachaLock = false;
    // 100-nanosecond ticks, the store's date-time encoding.
    static inline int64_t GACHAUnbiasedTimerEndTimeStamp = 0;
    static inline int64_t lastPlayedStamp = 0;
    static inline int WaitingTime = 14400;
    // Runs started from the menu since launch.
    static inline int TotalGamesPlayed = 0;
    std::vector<engine::Handle<engine::GameObject>> m_NarationShambhala;
    // The run-start routine in progress; only one runs at a time.
    engine::RoutineRef GoAheadCoroutine;
    static inline eFacebookLoginSource _FBLoginSource = eFacebookLoginSource::NONE;

    // Live-ops variables, at their built-in defaults until the remote read fills them.
    int costumeChangeAllowed = 0;
    int DailyLeaderBoard = 0;
    int ReviveTimer = 3;
    int Retry_cap = 10;
    int Coin_multiplier_cap = 10;
    int Boost_cap = 10;
    int Free_Coins_cap = 10;
    int Daily_Challenge_Reward_Double_cap = 10;
    int Safe_Box_Reward_Double_cap = 10;
    int Free_Tokens_Store_cap = 10;
    int Speed_Up_MysteryBox_cap = 10;
    int FBLoingLaunchSession = 0;

    // The pot count's cache; -1 until it is read.
    int dovuvCollectionCount = -1;
    int modakCollectionCount = -1;
    int MissionSkipBasePrice = 1500;
    int MissionSkipDifference = 100;
    // A bump already happened within the current stumble window.
    bool pushed = false;
    engine::Handle<VillainAIController> m_VillainController;
    int mysteryboxSpeedUpTime = 3600;
    int freeCoins = 250;
    int freeTokens = 2;
    int DataChange = 0;
    std::string DailyChallengeWord;
    // One letter object per character of the day's word (empty for a character without a letter); the
    // track's letters take their meshes from it.
    std::vector<engine::Handle<engine::GameObject>> DailyChallengeWordGO;
    std::string m_userID;
    std::string m_username;
    engine::Handle<engine::Texture> facebookPic;
    // The run-start booster buttons were offered and hidden; cleared at every start.
    bool isgamepaused = false;
    bool isTutorialPending = false;
    int ReviveUsedCount = 0;
    int ReviveNeedCount = 0;
    GameOverType Revive_GameoverType = GameOverType::Wall;
    bool Revive_WaitForFrame = false;
    engine::Handle<ObstacleObject> Revive_obstacle;
    // The pause state last announced through onPauseGame.
    bool _gamePaused = false;
    engine::Handle<engine::ui::ProgressBar> goRevive;
    static inline bool isAdShowLaunchSession = false;
    static inline int GameLaunchCount = 0;
    int LaunchCountSessions = 0;
    std::vector<KelmAdFrequency> m_KelmAdFrequencyList;
    std::string BannerAdPlacement;
    bool isPricingToolInitialized = false;
    // Times the main menu has opened the starter pack.
    int starterPackDisplayCount = 0;
    // Set in the scene: the templates spawned by name (the pursuer's), found by their root's name.
    std::vector<std::shared_ptr<const engine::Template>> prefabs;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // Prepares a run behind the menu (false) or restarts one at once (true).
    void startGame(bool fromRestart);
    // Play from the main menu.
    void PlayGame();
    void Go(bool fromRestart);
    // (Re)starts the run-start routine; never two at once.
    void StartGamePlay(bool fromRestart);
    // Resets every run system, then startGame(start). Restart passes true, the way home false.
    void restartGame(bool start);
    void backToMainMenu(bool restart);
    void SpawnCharacter();
    void UpdateActiveCharacter();
    void spawnChaseObject();
    void showStore(bool show);
    bool isGameActive() const { return gameActive; }
    void SetGameActive(bool active) { gameActive = active; }
    int GetGameLevel();
    void IncrementGameLevel();
    void toggleTutorial(bool flag) { isTutorialPending = flag; }
    // Festival collectible counts, cached after the first read.
    int maktiCollected();
    void maktiCollected(int count);
    int modakCollected();
    void modakCollected(int count);
    void CheckForActiveFestival();
    void EnableJets();
    void SetEnglishFont();
    void SetHindiFont();
    // The engine quality level by system memory.
    void LoadQalitySettings();
    engine::Routine SetAntiAliasing();
    void ShowToastmsg(const std::string& msg);
    // Lane of a 1-based position index: 1, 2, 3 (and 4, 5, 6) to -1, 0, 1.
    static int PositionIndexToSlot(int PositionIndex);
    void showSettings();
    engine::Routine LoadMainMenu();
    void upgradePowerUp(int powerUpType);
    void purchaseCharacter(int character);
    void selectCharacter(int character);
    void RemoveReferance();
    void ShowFlotAds(const std::string&) {}
    void OnSubmitInput() {}

    // The game over of a run (Quit closes a paused run without a result).
    void gameOver(GameOverType type, bool wait, engine::Handle<ObstacleObject> obstacle, bool showRevive);
    // The one way picked-up and button power-ups start (activate true), ending the running one first;
    // with false it switches off the hero's visuals of that type.
    void activatePowerUp(PowerUpTypes type, bool activate);
    // Clears the obstacles of the two platforms at the front of the track, so that a landing or a
    // revive meets none.
    void ClearFrontObstacles();

    // Pauses or resumes the run; resuming with the countdown announces it after 3 s of real time.
    void pauseGame(bool pause, bool showPauseMenu, bool showCountdown);

    // Leaving the application during a run pauses it behind the pause menu (GameManagerPause.cpp).
    void onApplicationPause(bool pauseStatus) override;
    void onApplicationFocus(bool hasFocus) override;
    engine::Routine LoadPauseMenu();
    // The score and coins kept at a focus loss belong to the run they came from.
    void ClearScoreAndCoinsOnPause();

    // The engine quality preset for a device's memory, in MB.
    static int QualityPresetForMemory(int memoryMB);
    // Whether the free power-up offer is due after `shown` offers at this spacing (0: only the first;
    // -1: always).
    static bool FreePowerUpFrequencyDue(int shown, int frequency);
    const engine::Template* FindPrefab(std::string_view name) const;

    // The daily challenge's day and word (GameManagerDailyWord.cpp).
    // Asks the timer service for the challenge day, fills TimerAPIDATA_Obj from a usable reply and
    // always ends by calling the callback once. The caller starts it on its own component.
    engine::Routine AccessTimerAPI(VoidDelegate callback, int delay);
    // Refreshes the price list, then lets the store fill its offers from it.
    engine::Routine LoadPriceOnline();
    // Processes the day (streak keys and the day's word) after the launch request, then loads the
    // letters; only the launch request calls it.
    void RequestDailyChallengeWord();
    // The instant, in the device's time zone, of a text of milliseconds since 1970 UTC; nothing when
    // the text is not a whole number.
    static std::optional<LocalDateTime> MilisecondstoDateTime(const std::string& millis);
    // The word of the calendar date after the one the challenge day began on, in local time; empty
    // without a start time from a reply of this launch.
    std::string NextDayWord() const;
    // One letter copy per character of DailyChallengeWord, empty for a character without a letter.
    void LoadDailyChallengePrefabs_En();
    // The word the track lays and the panels show: this launch's word once it is known, else the
    // saved one; empty without save data.
    std::string GetDailyChallengeWord() const;

    // Live-ops variables, launch counters, daily video allowances, interstitial spacing and the
    // rewarded-video rewards (GameManagerLiveOps.cpp).
    int temp_costumeChangeAllowed = 0;
    int temp_DailyLeaderBoard = 0;
    int temp_ReviveTimer = 3;
    int temp_Retry = 10;
    int temp_Coin_multiplier = 10;
    int temp_Boost = 10;
    int temp_Free_Coins = 10;
    int temp_Daily_Challenge_Reward_Double = 10;
    int temp_Safe_Box_Reward_Double = 10;
    int temp_Free_Tokens_Store = 10;
    int temp_Speed_Up_MysteryBox = 10;
    // Reads every variable, advances the launch counters, resets the allowances on a new day and
    // builds the interstitial spacing; the wake step's share of the live-ops.
    void ReadLiveOpsVariables();
    int GetValueFromGameVariables(const std::string& key, int defaultvalue);
    std::string GetStringFromGameVariables(const std::string& key, const std::string& defaultvalue);
    // The number of videos of each placement still allowed today.
    int Retry_count() const;
    void Retry_count(int count);
    int Coin_multiplier_count() const;
    void Coin_multiplier_count(int count);
    int Boost_count() const;
    void Boost_count(int count);
    int Free_Coins_count() const;
    void Free_Coins_count(int count);
    int Daily_Challenge_Reward_Double_count() const;
    void Daily_Challenge_Reward_Double_count(int count);
    int Safe_Box_Reward_Double_count() const;
    void Safe_Box_Reward_Double_count(int count);
    int Free_Tokens_Store_count() const;
    void Free_Tokens_Store_count(int count);
    int Speed_Up_MysteryBox_count() const;
    void Speed_Up_MysteryBox_count(int count);
    static void IncrementLaunchCount();
    // Shows the update notice and then marks it shown; false, and nothing marked, while the screens
    // are not up yet.
    static bool ShowUpdateFirstLaunchPopUp();
    void IncrementLaunchCountSessions();
    // The daily reset: every allowance back to its cap on the first launch of a new calendar day.
    void CapsControl();
    // Local ticks of a saved date-time; an absent or zero entry refills the allowances and saves the
    // default.
    int64_t ReadTimestamp(const std::string& key, int64_t defaultTicks);
    void WriteTimestamp(const std::string& key, int64_t localTicks);
    void KelmVariableInit();
    bool IsCostumeChangeAllowed() const { return costumeChangeAllowed == 1; }
    bool ShowKelmAdsOnFrequency(const std::string& placement);
    static bool isAdShownCheckForGameLaunchCount();
    // Called by the revive countdown each frame: true while a revive video holds it (the countdown
    // frozen). Once the application has its focus back, a video that never answers holds it at most
    // RetryVideoAnswerLimit seconds of real time, then the watching flag clears.
    bool RetryVideoHoldsCountdown();
    static constexpr float RetryVideoAnswerLimit = 5;
    float retryVideoFocusSince = -1;
    uint64_t retryVideoHeldFrame_ = UINT64_MAX;
    // The reward of a rewarded video, `success` when the ad layer released it.
    void OnIronSourceVideoGratified(const std::string& placement, bool success);
    // Opens the reward popup with the free-coins offer on show; an offer of another kind grants nothing.
    void GiveFreeCoinsReward();
    engine::Routine ActivateFreePowerUp();
    // The store video's tokens (GameManagerStore.cpp).
    void GrantStoreVideoTokens();
    static std::string GetFreePowerUpName(int powerUp);
    static std::string GetTimerText(int seconds);
    // Takes seconds off the free box's wait and saves its end.
    void SpeedUpMysteryBox(int seconds);

    // Contacts, pickups, the revive offer and the end of a run (GameManagerContacts.cpp).
    void update() override;
    // An obstacle contact the world did not settle itself; position is the hero's collider at the contact.
    void obstacleCollision(engine::Handle<ObstacleObject> obstacle, engine::Vector3 position);
    // A coin picked up: the multiplier its value takes.
    int coinCollected();
    // A flying coin reached the display: the run's coins grow by coinValue.
    void coinCollected(int coinValue);
    int megaCoinCollected();
    void ShowRevive(GameOverType type, bool waitForFrame, engine::Handle<ObstacleObject> obstacle,
                    bool showRevive);
    // Accepts the open revive offer, with tokens or by video; false (nothing granted) when no offer is open.
    bool ActivateRevive(bool _byrewardedvideo);
    void RemoveRevive(GameOverType type, bool waitForFrame, engine::Handle<ObstacleObject> obstacle,
                      bool showRevive);
    void ResetToRevive();
    void sRevivePanel_Show();
    void ClearReviveTimer();
    // Ends the run for good: banks it and opens the result screen.
    void gameOver_2(GameOverType type);
    void SubmitScoreAndFetchFriends();
    void DisablePopup();
    void PlayRurarFightSequence();
    // The finishing attack's reward: the level's boss reward added to the run's coins 2 s later.
    engine::Routine AddBossFightReward();
    engine::Routine RemoveScoreMultiplier();
    engine::Routine PlayClaypot_break();
    // Token price of a revive after `paid` token revives; from the sixth on the last price shown stays.
    static int RevivePrice(int paid, int lastPrice);
    bool IsReviveOfferOpen() const { return isReviveActive; }
    // The run has ended and been banked; cleared when the next run starts.
    bool IsRunOver() const { return runOver; }
    bool runOver = false;
    engine::Routine ShowReviveWithDelay();
    engine::Routine ActivatedRevive(bool byVideo);

    // ---- the Facebook profile, the share keys and the menu's login prompts (GameManagerFacebook.cpp)
    // "FirstFbLogin" holds exactly 1.
    static bool FirstFbLoginDone();
    static std::string FShareLink();
    static void FShareLink(const std::string& link);
    static std::string FShareImage();
    static void FShareImage(const std::string& picture);
    void GetFacebookProfile();
    // Subscribes the profile handler once more and asks for the player's id and name.
    void GetMe();
    void OnFacebookUserDetailsSuccess(const platform::SocialResult* result);
    void ShowFBloginPopUpOnMenu();
    void ShowFackLoginGift();

private:
    // One per pending GetMe; each profile run removes its own.
    std::vector<EventList<const platform::SocialResult*>::Token> profileTokens_;
    // A loaded banner reports the placement it was shown for.
    void OnBannerAdLoadedEvent(const std::string& view);
    EventList<const std::string&>::Token bannerLoadedToken_ = 0;

    // Game time stands still behind a pause.
    void PauseTime(bool paused);
    engine::Routine StartStartupAnimation();
    engine::Routine GoAhead(bool fromRestart);
    engine::Routine StartGame();
    // Whether the run-start offer is the free power-up.
    bool ShouldOfferFreePowerUp() const;
    // Ends a paused run as a Quit, once: the pause flag is cleared with it.
    void closePausedRun();
    void announcePause(bool pause);
    engine::Routine ShowCountdownAndThenUnpause(bool pause);
    void placePursuerForRun(bool zeroRotation);
    void playInRunMusic();
    std::function<bool()> waitingOnTutorial() const;
    std::function<bool()> waitingOnPause() const;

    static constexpr const char* AdRemovalKey = "AdRemoval";

    EventList<bool>::Token pauseTimeToken_ = 0;
    // The time scale a pause replaced, while PauseTime holds it at 0.
    bool timeStoppedByPause_ = false;
    float timeScaleBeforePause_ = 1;
    // The screens wake after this controller: a notice due at launch waits for the start step.
    bool updatePopupDue_ = false;
};
