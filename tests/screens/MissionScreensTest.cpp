// The mission-set screen's bars, badges, layouts and coin count, the level-up popup's badge ladder,
// and the commands of the badge, rate-us and mission-set screens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/VXAdmobManager.h"
#include "engine/ui/ProgressBar.h"
#include "online/ShareSettings.h"
#include "platform/BannerSdk.h"
#include "platform/Services.h"
#include "progression/LevelUpManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;
using Source = MissionCompletePanel::eSourceType;

// Two ways of opening the mission-set screen are behind most tests: openFrom() shows it with a
// chosen source, and press() sends a command through a spare button of the fixture. What the
// screen shows depends on the active missions, the saved level and coins, and the static source,
// so a test sets these first and opens the screen afterwards.
class MissionScreens : public DispatcherInRun {
protected:
    // maxLevel is fixed before the first step so that the last-level test can count back from it.
    // The step comes before any test touches the missions, because plainSet() and the skips work
    // on the first three entries of activeMissions.
    MissionScreens() {
        missions = &GameObject::create("MissionManager").addComponent<MissionManager>();
        missions->maxLevel = 51;
        GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
        step(1);
        receiver = &testButton(*root, ClickType::NONE);
    }
    // These are static and would otherwise carry over, for example the odd share link that the
    // rating test sets.
    ~MissionScreens() override {
        MissionManager::LoadMissionCompletePanel = false;
        MissionCompletePanel::_Source = Source::NONE;
        ShareSettings::Set(ShareSettings{});
    }

    // The command is run without the real button, so a test using it says nothing about wiring;
    // EachScreenWiresItsOwnButtonsWhenShown covers that.
    void press(ClickType type) { pressAs(*receiver, type); }
    Mission& slot(size_t i) { return *(*missions->activeMissions)[i]; }
    // Three missions of no counter the objective table knows, so their progress is what is set here.
    void plainSet(const std::vector<std::pair<bool, int>>& doneAndProgress, int goal = 10) {
        // New missions take the place of the generated ones, so nothing of their goals or counters
        // remains. The argument needs three entries, the finished flag first and the progress
        // second.
        for (size_t i = 0; i < 3; ++i) {
            auto mission = std::make_shared<Mission>();
            mission->id = "Plain_" + std::to_string(i);
            mission->missionGoal = goal;
            mission->CurrentProgress = doneAndProgress[i].second;
            mission->MarkCompleteStatus(doneAndProgress[i].first);
            (*missions->activeMissions)[i] = mission;
        }
    }
    // The data class takes a change and not a total, so the difference is handed over: going from
    // 3500 to 125 adjusts by -3375.
    void setCoins(int coins) { data->adjustTotalCoins(coins - data->GetTotalCoins()); }
    void openFrom(Source source) {
        // Hidden first, so showing it runs its set-up.
        gui->activateObject(gui->missionCompletedPanel.get(), false);
        // Set before the screen is shown, because its set-up reads the source to decide on the
        // skips and the Back button.
        MissionCompletePanel::_Source = source;
        gui->showGUI(GUIState::MissionComplete);
    }
    MissionCompletePanel& panel() { return *MissionCompletePanel::instance; }
    template <class W> W* widget(const std::string& path) { return at(path)->getComponent<W>(); }
    std::string text(const std::string& path) { return widget<engine::ui::Label>(path)->text(); }
    float scaleOf(const std::string& path) { return at(path)->transform().localScale().x; }
    // A badge counts as lit by its sprite name alone. The result is in badge order, so {true,
    // false, false} means only the first is lit.
    std::vector<bool> litBadges() {
        std::vector<bool> lit;
        for (int i = 0; i < 3; ++i)
            lit.push_back(widget<engine::ui::Sprite>("MissionComplete/Badges/Badge " + std::to_string(i))
                              ->spriteName() == "Indian-patch");
        return lit;
    }
    // The end label can be hidden in two ways, by its object or by the component, and counts as
    // shown only when both are on.
    bool endShown() {
        return shown("MissionComplete/MissionOver") &&
               widget<engine::ui::Label>("MissionComplete/MissionOver")->enabled();
    }
    // Next is turned edge-on, at 90 degrees, while it is out of use, and faces the player at 0.
    // Dim and Info are switched by scale, so a check of active flags would not see the change.
    bool levelUpLayout() {
        return panel().popped &&
               std::abs(at("MissionComplete/Next")->transform().localEulerAngles().y) < 1e-3f &&
               scaleOf("MissionComplete/Dim") == 1 && scaleOf("MissionComplete/Info") == 0;
    }

    MissionManager* missions = nullptr;
    GUIClickEventReceiver* receiver = nullptr;
};

TEST_F(MissionScreens, TheSetsBarIsTheMeanOfItsMissionsAndLightsBadgesByThreshold) {
    const struct {
        const char* name;
        std::vector<std::pair<bool, int>> set;
        float bar;
        std::vector<bool> badges;
        std::vector<std::string> info;
    } cases[] = {
        {"two done, one at half",
         {{true, 10}, {true, 10}, {false, 5}},
         2.5f / 3,
         {true, true, true},
         {"10/10", "10/10", "0/10"}},
        {"one done",
         {{true, 10}, {false, 0}, {false, 0}},
         1.0f / 3,
         {true, false, false},
         {"10/10", "0/10", "0/10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel each time: a lit badge stays lit for the screen's life.
        for (int i = 0; i < 3; ++i)
            widget<engine::ui::Sprite>("MissionComplete/Badges/Badge " + std::to_string(i))
                ->setSpriteName("badge_locked");
        plainSet(c.set);
        openFrom(Source::MAINMENU);
        // A finished mission counts as 1 and an open one as its share: (1 + 1 + 0.5) / 3 is about
        // 0.83 and lights all three badges, while 1 / 3 lights only the first.
        EXPECT_NEAR(widget<engine::ui::Slider>("MissionComplete/SetProgress")->value(), c.bar, 1e-4);
        EXPECT_EQ(litBadges(), c.badges);
        for (size_t i = 0; i < 3; ++i) {
            const std::string row = "MissionComplete/Missions/Mission " + std::to_string(i);
            // The rows do not show partial progress. The third mission of the first case stands at
            // 5 of 10 and adds its half to the set's bar, yet its own row reads 0/10 and its own
            // bar is empty.
            EXPECT_EQ(text(row + "/Info"), c.info[i]);
            EXPECT_EQ(widget<engine::ui::ProgressBar>(row + "/Progress")->value(),
                      c.set[i].first ? 1.0f : 0.0f);
        }
        gui->showGUI(GUIState::MainMenu);
    }
}

TEST_F(MissionScreens, AGoalOfNothingFillsNoBar) {
    // Dividing by a goal of zero would give infinity for 5 and NaN for 0. Both must come out as an
    // empty bar.
    EXPECT_EQ(MissionCompletePanel::Progress(5, 0), 0.0f);
    EXPECT_EQ(MissionCompletePanel::Progress(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(MissionCompletePanel::Progress(3, 4), 0.75f);
    // The middle mission has progress but no goal, which takes the zero case through the whole
    // screen: row text, row bar and the set's mean.
    plainSet({{false, 0}, {false, 4}, {false, 0}}, 0);
    openFrom(Source::MAINMENU);
    const float value =
        widget<engine::ui::ProgressBar>("MissionComplete/Missions/Mission 1/Progress")->value();
    // Checked by itself so that a NaN is named as such in the failure and not just as a wrong
    // value.
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(text("MissionComplete/Missions/Mission 1/Info"), "0/0");
    EXPECT_EQ(widget<engine::ui::Slider>("MissionComplete/SetProgress")->value(), 0.0f);
}

// The saved level counts from zero, so the level being reached is the saved one plus two. Level 0
// gives 2; level 29 gives 31 and level 40 gives 42, both held to 30.
TEST_F(MissionScreens, TheMultiplierIsTheLevelBeingReachedHeldToThirty) {
    const struct {
        int level;
        const char* setUp;
        const char* levelUp;
    } cases[] = {{0, "x 2", "X2"}, {29, "x 30", "X30"}, {40, "x 30", "X30"}};
    for (const auto& c : cases) {
        data->SetProgressionLevel(c.level);
        openFrom(Source::INGAME);
        EXPECT_EQ(text("MissionComplete/Multiplier"), c.setUp) << c.level;
        gui->showGUI(GUIState::LevelUp);
        EXPECT_EQ(text("LevelUp/Multiplier"), c.levelUp) << c.level;
        // The level label is not held: at a saved level of 40 it reads 42 beside a multiplier of
        // X30.
        EXPECT_EQ(text("LevelUp/Level"), std::to_string(c.level + 2));
        gui->showGUI(GUIState::MainMenu);
        // The level-up panel is hidden by hand so that the next round's showing runs its set-up
        // again with the new level.
        gui->activateObject(gui->levelUpPanel.get(), false);
    }
}

TEST_F(MissionScreens, TheScreenShowsItsBannerWhileUpAndNoneOnceHidden) {
    plainSet({{true, 10}, {false, 5}, {false, 0}});
    openFrom(Source::MAINMENU);
    step(2);
    platform::BannerSdk& banners = platform::Services::current().banners();
    // The banner service knows views by ad unit, so the screen's placement has to be translated
    // first.
    const std::string view = VXAdmobManager::AdUnitFor(MissionCompletePanel::BannerPlacement);
    EXPECT_TRUE(banners.isBannerVisible(view));
    // Only the panel is switched off and no other screen is asked for, so the banner must go
    // because the panel is hidden, not because of a change of state.
    gui->activateObject(gui->missionCompletedPanel.get(), false);
    step(1);
    EXPECT_FALSE(banners.isBannerVisible(view));
}

TEST_F(MissionScreens, AtTheLastLevelTheScreenShowsItsEndAndRefreshesNothing) {
    // The set would fill the bar to 0.83 and light all three badges if the screen were refreshed.
    // The zero and the unlit badges further down therefore show that the refresh was skipped.
    plainSet({{true, 10}, {true, 10}, {false, 5}});
    // Two below the maximum: saved level 49 means level 51 is being reached, which is maxLevel.
    data->SetProgressionLevel(missions->maxLevel - 2);
    openFrom(Source::MAINMENU);
    EXPECT_TRUE(endShown());
    // These parts are taken away by scale and their objects may stay active, so shown() would not
    // tell.
    for (const char* hidden : {"Missions", "SetProgress", "Badges", "Info", "Stars"})
        EXPECT_EQ(scaleOf(std::string("MissionComplete/") + hidden), 0) << hidden;
    EXPECT_EQ(widget<engine::ui::Slider>("MissionComplete/SetProgress")->value(), 0.0f);
    EXPECT_EQ(litBadges(), (std::vector<bool>{false, false, false}));

    // Below it the end label is hidden again.
    data->SetProgressionLevel(0);
    gui->showGUI(GUIState::MainMenu);
    // The label has to be hidden by the set-up itself, because the opening before left it on.
    openFrom(Source::MAINMENU);
    EXPECT_FALSE(endShown());
}

// The skips are switched by their active flag but Back by its scale, hence the two kinds of check.
// With no level-up due, Next stays edge-on for both sources.
TEST_F(MissionScreens, TheSkipsAndBackShowOnlyFromTheMenu) {
    for (Source source : {Source::MAINMENU, Source::INGAME}) {
        const bool menu = source == Source::MAINMENU;
        openFrom(source);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown("MissionComplete/Missions/Mission " + std::to_string(i) + "/Skip"), menu);
        EXPECT_EQ(scaleOf("MissionComplete/Back"), menu ? 1 : 0);
        EXPECT_FALSE(panel().popped);
        EXPECT_NEAR(at("MissionComplete/Next")->transform().localEulerAngles().y, 90, 1e-3);
        gui->showGUI(GUIState::MainMenu);
    }
}

TEST_F(MissionScreens, ASkipRefreshesTheScreenAndTheLastOneBringsTheLevelUpOut) {
    // Ten times the price of a skip, so that three skips cannot fail for lack of coins.
    setCoins(10 * gui->GetSkipCost());
    openFrom(Source::MAINMENU);
    // The opening starts the coin count, which has to finish before the label can be compared. A
    // count takes at most 19 steps: a difference of 19 moves by 1 each time.
    step(30);
    const int before = data->GetTotalCoins();
    EXPECT_EQ(text("MissionComplete/CurrentCoins"), std::to_string(before));
    press(ClickType::BuyMission1);
    const std::string goal = std::to_string(missions->GetActiveMissionGoal(0));
    EXPECT_EQ(text("MissionComplete/Missions/Mission 0/Info"), goal + "/" + goal);
    EXPECT_EQ(widget<engine::ui::ProgressBar>("MissionComplete/Missions/Mission 0/Progress")->value(), 1.0f);
    // One finished mission out of three, with the other two still at nothing.
    EXPECT_NEAR(widget<engine::ui::Slider>("MissionComplete/SetProgress")->value(), 1.0f / 3, 1e-4);
    EXPECT_EQ(litBadges()[0], true);
    EXPECT_FALSE(levelUpLayout());
    // The label counts down to the new total instead of jumping to it, so the check waits for the
    // count to finish.
    step(11);
    EXPECT_EQ(text("MissionComplete/CurrentCoins"), std::to_string(data->GetTotalCoins()));
    EXPECT_LT(data->GetTotalCoins(), before);

    press(ClickType::BuyMission2);
    // Two of three are not enough; only the third skip completes the set and brings the layout
    // out.
    EXPECT_FALSE(levelUpLayout());
    press(ClickType::BuyMission3);
    EXPECT_TRUE(missions->IsLevelUp());
    EXPECT_TRUE(levelUpLayout());
    EXPECT_TRUE(shown("MissionComplete/Next"));
    EXPECT_FALSE(endShown()) << "showing the screen again keeps the end label hidden";
}

// The stride is a tenth of the distance at the start, in whole numbers, and stays the same to the
// end. From 5000 to 3500 it is 150, giving ten steps. From 100 to 125 it is 2, so twelve steps
// reach 124 and the last is cut to land on 125. Below ten the division gives 0 and the stride is
// held to 1.
TEST_F(MissionScreens, TheCoinCountStepsATenthOfTheWayEachTenthOfASecond) {
    openFrom(Source::INGAME);
    // Lets the count started by the opening run out, so that it does not write to the label while
    // the cases below do.
    step(30);
    engine::ui::Label& label = *widget<engine::ui::Label>("MissionComplete/CurrentCoins");
    const struct {
        const char* name;
        std::string shown;
        int total;
        std::vector<std::string> seen;
    } cases[] = {
        {"a skip paid",
         "5000",
         3500,
         {"4850", "4700", "4550", "4400", "4250", "4100", "3950", "3800", "3650", "3500", "3500"}},
        {"up",
         "100",
         125,
         {"102", "104", "106", "108", "110", "112", "114", "116", "118", "120", "122", "124", "125", "125"}},
        {"a few below", "3505", 3500, {"3504", "3503", "3502", "3501", "3500", "3500"}},
        {"a few above", "3495", 3500, {"3496", "3497", "3498", "3499", "3500", "3500"}},
        {"not a number", "lots", 3500, {"lots"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCoins(c.total);
        label.setText(c.shown);
        // The count starts from the number in the label and runs to the total, so both must be set
        // before this call. A label that is not a number gives no starting point and stays as it
        // is.
        panel().CoinUpdate();
        EXPECT_EQ(label.text(), c.shown) << "nothing moves before the first step";
        // The rows that count end with the total twice: the label must stop there, and the count
        // is over before the next case begins.
        for (const std::string& expected : c.seen) {
            step(1);
            EXPECT_EQ(label.text(), expected);
        }
    }
}

// Each continue gives at most one badge, the lowest still missing, and the level-up follows when
// none is due. At level 100 with three held that is one badge and then the level-up; with none
// held it is four badges first. Level 24 earns none.
TEST_F(MissionScreens, TheLevelUpPopupGivesOneBadgePerContinueThenTheLevelUp) {
    const struct {
        const char* name;
        int shownLevel;
        int held; // badges held, lowest first
        std::vector<GUIState> continues;
    } cases[] = {
        {"level 100 with three held", 100, 3, {GUIState::BadgeUnlock, GUIState::LevelUp}},
        {"level 100 with none",
         100,
         0,
         {GUIState::BadgeUnlock, GUIState::BadgeUnlock, GUIState::BadgeUnlock, GUIState::BadgeUnlock,
          GUIState::LevelUp}},
        {"level 24", 24, 0, {GUIState::LevelUp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved level is one below the one named in the case, and the popup shows the saved
        // level plus two: 99 is shown as 101.
        data->SetProgressionLevel(c.shownLevel - 1);
        // Turns the count into flags from the lowest up: 3 sets bronze, silver and gold and leaves
        // platinum to be earned.
        data->SetBronzeBadge(c.held > 0);
        data->SetSilverBadge(c.held > 1);
        data->SetGoldBadge(c.held > 2);
        data->SetPlatinumBadge(false);
        for (size_t k = 0; k < c.continues.size(); ++k) {
            // The pause menu is opened each time so that its fate can be seen: it stays up behind
            // a badge and goes only with the level-up.
            gui->TogglePauseMenu(true);
            gui->ShowLevelUpPopup(true);
            EXPECT_EQ(text("LevelUpPopup/CurrentLevel"), std::to_string(c.shownLevel + 1));
            ASSERT_EQ(engine::ui::press(at("LevelUpPopup")), engine::ui::PressResult::Pressed);
            EXPECT_FALSE(shown("LevelUpPopup"));
            EXPECT_FALSE(GUIManager::ispopupOn);
            EXPECT_EQ(gui->guiState, c.continues[k]) << "continue " << k;
            EXPECT_EQ(shown("Pause"), c.continues[k] != GUIState::LevelUp);
        }
        // Platinum was cleared at the start of the case, so it can only have come from the
        // continues, and only from level 100 on.
        EXPECT_EQ(data->GetPlatinumBadge(), c.shownLevel >= 100);
        gui->showGUI(GUIState::MainMenu);
    }
}

// The next screen depends only on whether a level-up is due, not on the button. The two rating
// answers also set the flag that ends the offer, while the badge button leaves it alone.
TEST_F(MissionScreens, TheBadgeAndRatingButtonsLeadToTheLevelUpOrTheResult) {
    auto& urls = platform::Services::current().desktopUrls();
    const struct {
        const char* name;
        ClickType button;
        bool levelUp;
        bool flagged;
        size_t storeOpens;
        GUIState next;
    } cases[] = {
        {"badge, level-up due", ClickType::BadgeUnlockNext, true, false, 0, GUIState::LevelUp},
        {"badge", ClickType::BadgeUnlockNext, false, false, 0, GUIState::EndGame},
        {"rate", ClickType::RateUs, false, true, 1, GUIState::EndGame},
        {"never", ClickType::NeverRate, true, true, 0, GUIState::LevelUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetRatePanelStatus(false);
        data->ResetCurrentMissionsCompleted();
        // Three finished missions make a full set, which is what makes a level-up due.
        if (c.levelUp) data->IncrementCurrentMissionsCompleted(3);
        // The list of opened links grows over the whole test, so only the difference is compared.
        const size_t opened = urls.opened().size();
        gui->showGUI(GUIState::BadgeUnlock);
        if (c.button != ClickType::BadgeUnlockNext) {
            gui->ShowRateusPopup(true);
            // The rating button is found by its command rather than by a path, so the popup has to
            // have wired it when it was shown.
            ASSERT_EQ(GUIClickEventReceiver::Press(c.button), engine::ui::PressResult::Pressed);
        } else {
            ASSERT_EQ(engine::ui::press(at("Badge/Next")), engine::ui::PressResult::Pressed);
        }
        EXPECT_EQ(gui->guiState, c.next);
        EXPECT_EQ(data->GetRatePanelStatus(), c.flagged);
        EXPECT_FALSE(shown("RateUs"));
        EXPECT_FALSE(GUIManager::ispopupOn);
        ASSERT_EQ(urls.opened().size(), opened + c.storeOpens);
        // Only a case that opened something may read the last link, as the list could otherwise be
        // empty.
        if (c.storeOpens) {
            EXPECT_EQ(urls.opened().back(), ShareSettings::Get().shareLink);
        }
    }

    // Later only closes it; the offer comes again.
    data->SetRatePanelStatus(false);
    gui->ShowRateusPopup(true);
    ASSERT_EQ(engine::ui::press(at("RateUs/Later")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("RateUs"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    // The flag stays off, unlike after RateUs or NeverRate, and that is what lets the offer
    // return.
    EXPECT_FALSE(data->GetRatePanelStatus());

    // A store page that is not a web address is never handed on.
    const size_t opened = urls.opened().size();
    ShareSettings odd;
    odd.shareLink = "file:///etc/passwd";
    ShareSettings::Set(odd);
    gui->ShowRateusPopup(true);
    ASSERT_EQ(engine::ui::press(at("RateUs/Rate")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(urls.opened().size(), opened);
    // The answer still counts as given although no page was opened, so the player is not asked
    // again.
    EXPECT_TRUE(data->GetRatePanelStatus());
}

TEST_F(MissionScreens, EachScreenWiresItsOwnButtonsWhenShown) {
    const struct {
        const char* button;
        ClickType type;
        std::function<void()> show;
    } cases[] = {
        {"MissionComplete/Next", ClickType::MissionCompletionNextButton, [&] { openFrom(Source::MAINMENU); }},
        {"MissionComplete/Back", ClickType::BackFromMissionCompletePanel,
         [&] { openFrom(Source::MAINMENU); }},
        {"MissionComplete/Missions/Mission 2/Skip", ClickType::BuyMission3,
         [&] { openFrom(Source::MAINMENU); }},
        {"LevelUp/Collect", ClickType::LevelUpCollect, [&] { gui->showGUI(GUIState::LevelUp); }},
        {"NextLevel/Next", ClickType::LevelNextNext, [&] { gui->showGUI(GUIState::LevelNext); }},
        {"Missions/Back", ClickType::BackFromMissions, [&] { gui->showGUI(GUIState::Missions); }},
    };
    for (const auto& c : cases) {
        auto* receiver = at(c.button)->getComponent<GUIClickEventReceiver>();
        // Cleared while the button's screen may still be up; the panels are then all hidden so
        // that show() is a real showing. The value checked afterwards can then only have come from
        // the screen's own set-up.
        receiver->clickType = ClickType::NONE;
        for (const char* panel : {"MissionComplete", "LevelUp", "NextLevel", "Missions"})
            gui->activateObject(at(panel), false);
        c.show();
        EXPECT_EQ(receiver->clickType, c.type) << c.button;
    }
}

TEST_F(MissionScreens, TheMenusMissionsButtonOpensTheSetScreenFromTheMenu) {
    gui->showGUI(GUIState::MainMenu);
    // Unlike press(), this goes through the real button, so it needs the command the menu wires on
    // being shown. The handler must also set the source itself, as nothing here does.
    ASSERT_EQ(engine::ui::press(at("MainMenu/Missions")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(gui->guiState, GUIState::MissionComplete);
    EXPECT_EQ(MissionCompletePanel::_Source, Source::MAINMENU);
    EXPECT_TRUE(shown("MissionComplete"));
    EXPECT_TRUE(shown("MissionComplete/Missions/Mission 0/Skip"));
    EXPECT_EQ(scaleOf("MissionComplete/Back"), 1);
    EXPECT_FALSE(endShown());
}

// A level-up that is out leads on from either source. Without one, Back returns to the menu only
// if the screen was opened from there; after a run it does nothing. An open popup blocks it in
// every case, even with a level-up out.
TEST_F(MissionScreens, BackLeadsOnWhenTheLevelUpIsOutElseHomeFromTheMenu) {
    const struct {
        const char* name;
        Source source;
        bool levelUp;
        bool popupOn;
        GUIState next;
    } cases[] = {
        {"from the menu", Source::MAINMENU, false, false, GUIState::MainMenu},
        {"from the menu, level-up out", Source::MAINMENU, true, false, GUIState::LevelUp},
        {"after a run", Source::INGAME, false, false, GUIState::MissionComplete},
        {"after a run, level-up out", Source::INGAME, true, false, GUIState::LevelUp},
        {"under a popup", Source::MAINMENU, true, true, GUIState::MissionComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->ResetCurrentMissionsCompleted();
        if (c.levelUp) data->IncrementCurrentMissionsCompleted(3);
        gui->activateObject(gui->levelUpPanel.get(), false);
        openFrom(c.source);
        EXPECT_EQ(panel().popped, c.levelUp);
        // Set by hand once the screen is up, so the screen opens normally and only the press meets
        // the popup flag.
        GUIManager::ispopupOn = c.popupOn;
        press(ClickType::BackFromMissionCompletePanel);
        EXPECT_EQ(gui->guiState, c.next);
        EXPECT_EQ(shown("MissionComplete"), c.next == GUIState::MissionComplete);
        // Only the last row has both a popup and a level-up, so it alone keeps the flag. A Back
        // that was ignored must not use up the level-up.
        EXPECT_EQ(panel().popped, c.popupOn && c.levelUp) << "cleared unless a popup held it";
        // Cleared before the menu is asked for, so that the made-up popup affects neither that
        // change of screen nor the next case.
        GUIManager::ispopupOn = false;
        gui->showGUI(GUIState::MainMenu);
    }
}

} // namespace
