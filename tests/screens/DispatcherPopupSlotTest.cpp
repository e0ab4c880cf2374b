// The screen manager's popup slot that every family's commands share: its record, its closes, and the
// toasts that hide on real time.
#include <gtest/gtest.h>

#include "progression/MysteryBoxTimer.h"
#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

// Runs every popup through the same checks: showing puts its object in PopupObject and sets
// ispopupOn, hiding clears the flag and leaves the object recorded. The paths must match the
// scene.
TEST_F(Dispatcher, AShowRecordsItsPopupAndAHideOnlyClearsTheFlag) {
    using Show = void (*)(GUIManager&, bool);
    // The lambdas capture nothing, so they convert to plain function pointers and popups with
    // differently named methods fit one table.
    const struct {
        const char* path;
        Show show;
    } flagged[] = {
        {"FullyUpgraded", [](GUIManager& g, bool on) { g.ShowFullyUpgradePopup(on); }},
        {"SharePopUp", [](GUIManager& g, bool on) { g.ShareErrorPopUp(on); }},
        {"BadgeSharePopUp", [](GUIManager& g, bool on) { g.BadgeShareErrorPopUp(on); }},
        {"RateUs", [](GUIManager& g, bool on) { g.ShowRateusPopup(on); }},
        {"FeedbackText", [](GUIManager& g, bool on) { g.FeedBaack_TextPopup(on); }},
        {"FeedbackConfirmation", [](GUIManager& g, bool on) { g.FeedBaack_ConformationPopup(on); }},
        // With a wait running: without one the popup closes itself.
        {"MysteryBoxTimerPopup",
         [](GUIManager& g, bool on) {
             // Set before the call, because the popup looks at the remaining time when it is
             // shown.
             MysteryBoxTimer::TotalTimeRemaining = on ? "1:00:00" : "0:00:00";
             g.ShowMysterBoxTimerPopup(on);
         }},
        {"LevelUpPopup", [](GUIManager& g, bool on) { g.ShowLevelUpPopup(on); }},
        {"CodePopup", [](GUIManager& g, bool on) { g.ShowCodePopup(on); }},
        {"FreeFacebookReward", [](GUIManager& g, bool on) { g.ShowFreeFackbookReward(on); }},
        {"FacebookLoginGift", [](GUIManager& g, bool on) { g.ShowFackLoginGift(on); }},
        {"FacebookAchievement", [](GUIManager& g, bool on) { g.ShowFacebookAchievemetns(on); }},
    };
    for (const auto& c : flagged) {
        // The record outlives a hide, so it is emptied first. Otherwise the popup of the row
        // before would still be in it and a show that recorded nothing could go unnoticed.
        GUIManager::PopupObject.reset();
        c.show(*gui, true);
        EXPECT_TRUE(shown(c.path)) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        EXPECT_TRUE(GUIManager::ispopupOn) << c.path;
        c.show(*gui, false);
        EXPECT_FALSE(shown(c.path)) << c.path;
        EXPECT_FALSE(GUIManager::ispopupOn) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path << ": the record stays";
    }

    using Plain = void (*)(GUIManager&);
    // These popups have a show without a flag argument. A null hide marks a row whose closing is
    // not tested here.
    const struct {
        const char* path;
        Plain show, hide;
    } plain[] = {
        {"Error", [](GUIManager& g) { g.ShowErrorPopUp(); }, nullptr},
        {"RevivePopup", [](GUIManager& g) { g.ShowRevivePopUp(); }, nullptr},
        {"MainMenuPopUp", [](GUIManager& g) { g.ShowMainMenuPopUp(); }, nullptr},
        {"QuitPopUp", [](GUIManager& g) { g.ShowQuitPopup(); }, nullptr},
        {"BuyMoreCoins", [](GUIManager& g) { g.ShowBuyMoreCoinsPopup(); },
         [](GUIManager& g) { g.HideBuyMoreCoinsPopup(); }},
        {"BuyMoreTokens", [](GUIManager& g) { g.ShowBuyMoreCurrencyPopup(); },
         [](GUIManager& g) { g.HideBuyMoreCurrencyPopup(); }},
        {"RewardPopup", [](GUIManager& g) { g.ShowRewardPopup(PowerUpDataManager::eRewardType::COINS, 100); },
         [](GUIManager& g) { g.HideRewardPopup(); }},
    };
    for (const auto& c : plain) {
        c.show(*gui);
        EXPECT_TRUE(shown(c.path)) << c.path;
        EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        EXPECT_TRUE(GUIManager::ispopupOn) << c.path;
        if (c.hide) {
            c.hide(*gui);
            EXPECT_FALSE(shown(c.path)) << c.path;
            EXPECT_FALSE(GUIManager::ispopupOn) << c.path;
            EXPECT_EQ(GUIManager::PopupObject.get(), at(c.path)) << c.path;
        } else {
            // Takes the popup off the screen directly, so that it does not stay up under the next
            // row's.
            gui->activateObject(at(c.path), false);
        }
    }
}

TEST_F(Dispatcher, ASecondPopupTakesTheRecordWhileTheFirstStaysOnScreen) {
    // The close button is made before the popups, so that both are on screen when it is pressed.
    GUIClickEventReceiver& close = button(ClickType::DisablePopup);
    // There is one slot and no stack: the second show overwrites the record, and after the close
    // nothing points to the first popup any more.
    gui->ShowErrorPopUp();
    gui->ShowQuitPopup();
    EXPECT_EQ(GUIManager::PopupObject.get(), at("QuitPopUp"));
    press(close, ClickType::DisablePopup);
    EXPECT_FALSE(shown("QuitPopUp"));
    EXPECT_TRUE(shown("Error")) << "only the recorded popup is closed";
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(Dispatcher, BothClosesTakeDownTheRecordedPopup) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    // A close that tests the flag first leaves a hidden-then-reshown popup alone once the flag is off.
    gui->ShowFullyUpgradePopup(true);
    gui->ShowFullyUpgradePopup(false);
    // Activating the object directly bypasses the show method, so the popup is visible and still
    // recorded while the flag is off. That is the one state in which the two closes differ.
    at("FullyUpgraded")->setActive(true);
    press(receiver, ClickType::BackFromUpgrades);
    EXPECT_TRUE(shown("FullyUpgraded"));
    // The other form closes whatever is recorded.
    press(receiver, ClickType::DisablePopup);
    EXPECT_FALSE(shown("FullyUpgraded"));

    gui->ShowRewardPopup(PowerUpDataManager::eRewardType::COINS, 250);
    // With the flag on, a missions back press closes the recorded popup and clears the flag.
    press(receiver, ClickType::BackFromMissions);
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_FALSE(GUIManager::ispopupOn);

    // With nothing recorded the close only clears the flag.
    GUIManager::PopupObject.reset();
    // The flag is on with no object behind it, so the close has to cope with an empty record.
    GUIManager::ispopupOn = true;
    press(receiver, ClickType::FreeFaceBookRewardClose_btn);
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(Dispatcher, TheCustomizationPopupStaysOutOfTheSlot) {
    gui->CustomizationPopup(true);
    EXPECT_TRUE(shown("Customization"));
    // Because the flag stays off, the settings screen can open while this popup is up. Over a
    // popup that takes the slot it would not.
    EXPECT_FALSE(GUIManager::ispopupOn);
    gui->showGUI(GUIState::Settings);
    EXPECT_TRUE(shown("Settings"));
}

TEST_F(Dispatcher, ToastsHideOnRealTimeWithTheWorldStopped) {
    // The world is stopped for the whole test, so whatever hides a toast here cannot be counting
    // game time.
    engine::Time::setTimeScale(0);
    gui->ShowMissionNotification();
    // 3.0 s pass before the second show. The 19 steps after it reach 4.9 s and the two after those
    // 5.1 s, so the toast lasts 5 s from the first show. A restarted delay would have kept it
    // until 8.0 s.
    step(30, 0.1);
    gui->ShowMissionNotification();
    step(19, 0.1);
    EXPECT_TRUE(shown("MissionNotification")) << "4.9 s after the first show";
    step(2, 0.1);
    EXPECT_FALSE(shown("MissionNotification")) << "the first show's delay ends it";

    gui->ShowDailyChallengeNotification();
    // The collected character is stored in a static before the toast appears. Both toasts run at
    // once and neither takes the other down.
    gui->ShowCharacterTokenNotification(CharacterType::CHARACTER_2);
    EXPECT_EQ(CharacterTokenNotification::CollectedCharToken, CharacterType::CHARACTER_2);
    // 1.9 s here and 2.1 s after the next steps put the end of both toasts at 2 s.
    step(19, 0.1);
    EXPECT_TRUE(shown("DailyChallengeNotification"));
    EXPECT_TRUE(shown("CharacterTokenNotification"));
    step(2, 0.1);
    EXPECT_FALSE(shown("DailyChallengeNotification"));
    EXPECT_FALSE(shown("CharacterTokenNotification"));
}

} // namespace
