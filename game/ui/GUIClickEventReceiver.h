#pragma once
// The command of one button. The screens set it (or the interface file does); a press reaches
// OnClick through the toolkit, which runs one frame around every command: the click blocker, the lap
// percentage the run events carry, the command, and the button sound unless the command ended early.
// Commands whose screens are not built yet only play the sound and log the press.
#include <optional>
#include <string>

#include "ads/Mediation/AdRequestInfo.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "ui/ClickType.h"

class GUIManager;

class GUIClickEventReceiver : public engine::Component, public engine::ui::ClickHandler {
public:
    // While set, every press is refused with a toast: a social request is in flight.
    static inline bool enableGameBlockerPopup = false;

    // Lifetime count of revives bought with tokens.
    static constexpr const char* ReviveUsedKey = "ReviveUsed";
    // The social layer's id of the achievement for the 25th token revive.
    static inline std::string ReviveAchievementId = "revive_25_times";

    ClickType clickType = ClickType::NONE;
    // The lap percentage worked out at the last press, as decimal text.
    std::string lapPercentage = "0";

    void onClick() override { OnClick(); }
    std::string clickDescription() const override;

    void OnClick();
    // Takes down whatever popup the slot holds.
    void DisablePopUp();
    void ShowToastmsg(const std::string& message);
    // Hides this button 2 s (scaled) after it starts.
    engine::Routine Disable();
    engine::Routine ApplicationKill();
    // Leaves the store for the screen recorded in GUIManager::CallBack_Object (the main menu when
    // it names none of the detours' screens), and hides the store unless the store is that screen.
    void GotoSpecificPanel();
    // Hides the main menu and opens the games service's panel, unless a run has started or a
    // screen that keeps the panel away is up; also what a sign-in asked for by the panel runs.
    void OpenGPGSPanel();
    // What follows the mission-set screen: a badge, the rate-us offer, the level-up, the result or
    // the menu.
    void OnMissionCompletionNextButtonEvent();
    // Skips active mission 0, 1 or 2 for coins.
    void BuyMission(int index);
    // The exit interstitial has ended: the music goes on and the quit popup opens.
    void OnExitAd(const AdRequestInfo& request);

    // The share of the current lap, 0 to 99, of a lifetime distance plus the run's score.
    static int LapPercentage(int total, int distanceforlap);
    // Presses the first active button carrying the command, as a player's tap would.
    static engine::ui::PressResult Press(ClickType type);

private:
    bool refused() const;
    // False when the command ended early and no sound is due.
    bool dispatch();
    // One dispatcher per command family, each in its own file, with dispatch()'s result. The run
    // family's commands are split in two: run control (GUIClickEventReceiverRun.cpp) hands every
    // value it has no row for to the screen navigation (GUIClickEventReceiverNavigation.cpp).
    bool runAndNavigation();
    bool screenNavigation();
    bool missionsAndRewards();
    // The daily challenge's and festival reward's commands (GUIClickEventReceiverDaily.cpp); false
    // for a value they do not take.
    bool dailyAndFestivals(bool& sound);
    bool storeAndWardrobe();
    bool socialAdsAndLegal();
    // The legal rows (GUIClickEventReceiverLegal.cpp); empty for any other value.
    std::optional<bool> legalAndLinks();
    // The timed free box's button and the box screen's tap.
    void timerMysteryBox();
    void mysteryBoxTap();
    // The spin screen's way in, back and reward close (GUIClickEventReceiverSpin.cpp).
    void freeSpinOpen();
    void freeSpinBack();
    void freeSpinRewardClose();

    // Steps the families share.
    static void menuEvent(const std::string& event, const std::string& subEvent);
    // The run events carry the run's own figures beside the fields each command gives.
    static void runEvent(const std::string& event, const std::string& param3, const std::string& param4,
                         const std::string& param7);
    static void offlineMessage();
    // The banner steps skip everything while ads are removed.
    static bool adsRemoved();
    static void showInGameTopBanner();
    void popupClose();
    void buttonBackSound();
    void notBuiltYet();

    // The store family's steps: buys the next level of upgrade row 0 to 4.
    void upgradePurchase(int row);
    void storeFromMenu(GUIManager& gui);
    void popUpToStoreNaans(GUIManager& gui);
    // False when the press ended early.
    bool backFromStore(GUIManager& gui);
    // Selects the highlighted character when owned, else buys it.
    void characterPurchase(GUIManager& gui);
    // The store's coin label shows the balance.
    static void storeCoinLabel();
    // Buys the pieces being tried on; false when short of coins (the buy-more-coins popup opens and
    // the back command will return to the wardrobe). The two buttons differ only in the order of
    // marking and charging.
    bool outfitPurchase(GUIManager& gui, bool markFirst);
    void returnAfterWardrobePopup(GUIManager& gui);

    // The social family's steps.
    void gamesServicePanelOpen();

    // The run family's steps.
    void returnToRunOrMenu();
    void revive();
    void liftPauseForOffer();
    void settingsAnimation(bool playAutomatically);
    void leaderboards();
    void feedbackConfirmation(bool sent);

    // The mission family's steps.
    void backFromMissionCompletePanel();
};
