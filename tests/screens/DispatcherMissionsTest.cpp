// The missions, levels and rewards family's screens: the box reward panel, the day reward, the
// daily word panel during a run, the mission-set screen's next button and skips, and the level-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/DailyChallengePanel.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

TEST_F(Dispatcher, TheBoxRewardPanelRaisesTheOverlayAndKeepsItsOpenFlag) {
    gui->ShowMysteryBoxRewardPanel();
    EXPECT_TRUE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_TRUE(shown("MysteryBoxReward"));
    // The overlay belongs to the UI manager and not to the panel, so opening has to raise it and
    // closing has to put its depth back to 0.
    engine::ui::Sprite* overlay = UIManager::Instance()->Blacktilt.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->depth(), 100);
    gui->HideMysteryBoxRewardPanel();
    EXPECT_FALSE(GUIManager::IsmysteryboxRewardPanelOpen);
    EXPECT_FALSE(shown("MysteryBoxReward"));
    EXPECT_EQ(overlay->depth(), 0);
}

// The table sits on the borders: 0 days gives the safe, 3 is still the bag and 4 is already the
// silver box, which 9 days keep.
TEST_F(Dispatcher, TheDayRewardSpriteFollowsTheDaysCompleted) {
    const struct {
        int days;
        const char* sprite;
    } cases[] = {{0, "safe"}, {1, "bag"}, {3, "bag"}, {4, "safeBox_silver"}, {9, "safeBox_silver"}};
    for (const auto& c : cases) {
        data->SetTotalDaysForDailyChallenge(c.days);
        EXPECT_EQ(gui->CurrentDayReward(), c.sprite) << c.days;
    }
}

// The daily word: the word the track lays, green letters as they are picked, and the completion.
TEST_F(DispatcherInRun, PickedLettersLightLeftToRightOncePerPick) {
    const engine::Color lit = DailyChallengePanel::LetterColor;
    data->SetActiveDailyChallengeWord_En("BOOK");
    // The word is set both in the saved data and on the running game, and the assertion below
    // makes sure the game reports it before any letter is judged.
    game->DailyChallengeWord = "BOOK";
    ASSERT_EQ(game->GetDailyChallengeWord(), "BOOK");
    // Each picked letter lights the leftmost unlit box that holds it. "O" lights box 1 and "OO"
    // boxes 1 and 2. "KOB" lights 3, 1 and 0, so the order of picking does not matter. The third
    // letter of "OOO" finds no box left, and "Z" matches none.
    const struct {
        const char* picked;
        std::vector<bool> green;
    } cases[] = {{"", {false, false, false, false}},  {"O", {false, true, false, false}},
                 {"OO", {false, true, true, false}},  {"KOB", {true, true, false, true}},
                 {"OOO", {false, true, true, false}}, {"Z", {false, false, false, false}}};
    for (const auto& c : cases) {
        data->SetActiveDailyChallengePickedUpWord(c.picked);
        // The same panel is filled again for each row, so boxes lit by an earlier row must go
        // dark: "Z" comes last and expects all four unlit.
        gui->HandleDailyChallengePanel(true);
        for (size_t i = 0; i < 4; ++i) {
            auto* label = at("DailyChallengeLetters/Word/Letters/Letter " + std::to_string(i))
                              ->getComponent<engine::ui::Label>();
            // The letter is written in its box whether picked or not. Only the color and the
            // gradient tell the two apart.
            EXPECT_EQ(label->text(), std::string(1, "BOOK"[i])) << c.picked;
            EXPECT_EQ(label->color() == lit, c.green[i]) << c.picked << " letter " << i;
            EXPECT_EQ(label->applyGradient(), c.green[i]) << c.picked << " letter " << i;
        }
    }
    // The second-language slot holds no word: the panel still shows the word being collected.
    data->SetDailyChallengeLanguage("Ar");
    data->SetActiveDailyChallengePickedUpWord("K");
    gui->HandleDailyChallengePanel(true);
    // "K" is the last letter of "BOOK", so it is box 3 that must be lit.
    auto* last = at("DailyChallengeLetters/Word/Letters/Letter 3")->getComponent<engine::ui::Label>();
    EXPECT_EQ(last->text(), "K");
    EXPECT_EQ(last->color(), lit);

    EXPECT_TRUE(shown("DailyChallengeLetters"));
    // Opening the panel also takes the shared popup slot and sets its flag. Closing it must clear
    // the flag again, or other commands would act as if a popup were still up.
    EXPECT_EQ(GUIManager::PopupObject.get(), at("DailyChallengeLetters"));
    EXPECT_TRUE(GUIManager::ispopupOn);
    gui->HandleDailyChallengePanel(false);
    EXPECT_FALSE(shown("DailyChallengeLetters"));
    EXPECT_FALSE(GUIManager::ispopupOn);
}

TEST_F(DispatcherInRun, AWordLongerThanThePanelShowsWhatFits) {
    // Capturing starts before the panel is filled, so the message about the boxes is caught.
    engine::LogCapture logs;
    data->SetActiveDailyChallengeWord_En("ABCDEFGHIJKLM");
    game->DailyChallengeWord = "ABCDEFGHIJKLM";
    data->SetActiveDailyChallengePickedUpWord("M");
    gui->HandleDailyChallengePanel(true);
    // Labels count from 0, so Letter 10 is the eleventh letter of the word, K. The part that fits
    // is still laid out in order.
    EXPECT_EQ(at("DailyChallengeLetters/Word/Letters/Letter 10")->getComponent<engine::ui::Label>()->text(),
              "K");
    EXPECT_TRUE(logs.contains("boxes"));
}

TEST_F(DispatcherInRun, ACompletedWordShowsItsRewardAfterThreeSecondsOfPlay) {
    // Builds the smallest grid the completion can work on: a grid, one row in it and three letters
    // in the row. It is handed to the generator before the wait begins, and the last check finds
    // all three letters hidden.
    GameObject& grid = GameObject::create("Letters");
    auto& letters = grid.addComponent<engine::ui::Grid>();
    GameObject& row = GameObject::create("Row");
    row.transform().setParent(&grid.transform());
    for (int i = 0; i < 3; ++i) GameObject::create("Letter").transform().setParent(&row.transform());
    InfiniteObjectGenerator::instance->DailyChallengeGrid = &letters;
    // Two completed days fall in the range that pays the bag, which is the sprite expected below.
    data->SetTotalDaysForDailyChallenge(2);
    startRun();

    gui->waitforDailyChallengeCompletePanel();
    // Forty frames with the clock stopped are more than the 31 that bring the notification
    // afterwards, so the wait is shown to count game time and not frames.
    engine::Time::setTimeScale(0);
    step(40);
    EXPECT_FALSE(shown("DailyChallengeNotification")) << "a stopped world holds it back";
    engine::Time::setTimeScale(1);
    step(31);
    EXPECT_TRUE(shown("DailyChallengeNotification"));
    EXPECT_TRUE(at("DailyChallengeLetters/Complete")->activeSelf());
    EXPECT_EQ(at("DailyChallengeLetters/Reward")->getComponent<engine::ui::Sprite>()->spriteName(), "bag");
    EXPECT_FALSE(at("DailyChallengeLetters/Calendar")->activeSelf());
    for (const auto& letter : row.transform().children()) EXPECT_FALSE(letter->gameObject().activeSelf());
}

// ---- the mission sets on their screens -------------------------------------------------------------

class DispatcherMissionSets : public DispatcherInRun {
protected:
    // The managers and the popup texts must exist and have had one frame before a test presses
    // anything. The records are cleared last, so what this setup sends is not taken for a test's
    // own event.
    DispatcherMissionSets() {
        VXAndroidNativeManager::Initilize();
        missions = &GameObject::create("MissionManager").addComponent<MissionManager>();
        missions->maxLevel = 51;
        GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
        // The texts are made only if no instance is there yet, so one that exists is kept.
        if (!PopupTexts::instance) GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        step(1);
        // One receiver without a command of its own serves all the tests. Each press supplies the
        // type.
        receiver = &testButton(*root, ClickType::NONE);
        VXPluginsNative::ClearCalls();
    }
    // The flag and the source are static and outlive the fixture. Left as they are, a finished set
    // in one test would make the mission screen due in the next.
    ~DispatcherMissionSets() override {
        MissionManager::LoadMissionCompletePanel = false;
        MissionCompletePanel::_Source = MissionCompletePanel::eSourceType::NONE;
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    void press(ClickType type) { pressAs(*receiver, type); }
    // Looks the mission up in the set that is active now. Finishing the third mission makes the
    // next set active, so the same index then gives another mission: copy the id first if it is
    // needed afterwards.
    Mission& slot(size_t i) { return *(*missions->activeMissions)[i]; }
    // Missions already completed are passed over, so none is counted twice. The set can only
    // change on the last completion, when the loop is done with it.
    void finishSet() {
        for (size_t i = 0; i < 3; ++i)
            if (!slot(i).IsCompleted()) missions->MissionComplete(slot(i));
    }
    // The data offers a change and not a plain set, so the difference is applied: with 120 held
    // and 50 wanted, -70. setStars below works the same way.
    void setCoins(int coins) { data->adjustTotalCoins(coins - data->GetTotalCoins()); }
    void setStars(int stars) { data->UpdateStarCount(stars - data->GetStarCount()); }
    // The last maker event of that name: the sub-event and the 25 fields, then the currency name,
    // value and balance.
    std::vector<std::string> makerEvent(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& call : VXPluginsNative::Calls()) {
            // Calls of another name are skipped. A name that was never sent therefore gives an
            // empty list, which tests use to prove that no event went out.
            if (call.entryPoint != "_SendEvent" || call.args.empty() || call.args[0] != name) continue;
            // A later match throws away the fields of the earlier one, so the last event wins.
            out.clear();
            const std::string joined = call.args.size() > 1 ? call.args[1].value_or("") : "";
            // Splits at each semicolon and keeps empty fields, so "a;;b" gives "a", "" and "b".
            // The sub-event lands at 0 and the fields at 1 to 25.
            for (size_t start = 0;;) {
                const size_t end = joined.find(';', start);
                out.push_back(joined.substr(start, end == std::string::npos ? end : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            // The remaining arguments follow at 26, 27 and 28, which gives the 29 entries the
            // tests assert before reading by index.
            for (size_t i = 2; i < call.args.size(); ++i) out.push_back(call.args[i].value_or(""));
        }
        return out;
    }

    MissionManager* missions = nullptr;
    GUIClickEventReceiver* receiver = nullptr;
};

TEST_F(DispatcherMissionSets, TheNextButtonGivesOneBadgeThenOffersTheRatingThenLeadsOn) {
    using Source = MissionCompletePanel::eSourceType;
    // The stored level counts from 0, so the row for level 25 stores 24. Rows with levelUp set
    // have a full set of three missions counted. A due badge comes before the level-up, as the two
    // rows at 24 show: without the badge BadgeUnlock, with it LevelUp.
    const struct {
        const char* name;
        int level;
        bool badgesHeld, levelUp;
        Source source;
        GUIState next;
        bool rateOffered;
    } cases[] = {
        {"a level-up is due", 0, false, true, Source::INGAME, GUIState::LevelUp, false},
        {"after a run", 0, false, false, Source::INGAME, GUIState::EndGame, false},
        {"from the menu", 0, false, false, Source::MAINMENU, GUIState::MissionComplete, false},
        {"at the level cap", 49, true, false, Source::MAINMENU, GUIState::MainMenu, false},
        {"level 25 without its badge", 24, false, true, Source::INGAME, GUIState::BadgeUnlock, false},
        {"level 25 with it", 24, true, true, Source::INGAME, GUIState::LevelUp, false},
        {"level 3 offers the rating", 2, false, false, Source::INGAME, GUIState::EndGame, true},
        {"level 1 never does", 0, false, false, Source::MAINMENU, GUIState::MissionComplete, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one saved state, so the level, badges, rating status and mission count
        // are written anew each time. Otherwise the badge given at 24 would carry over.
        data->SetProgressionLevel(c.level);
        data->SetBronzeBadge(c.badgesHeld);
        data->SetSilverBadge(c.badgesHeld);
        data->SetGoldBadge(c.badgesHeld);
        data->SetPlatinumBadge(c.badgesHeld);
        data->SetRatePanelStatus(false);
        data->ResetCurrentMissionsCompleted();
        // The count was just reset, so adding three makes exactly one finished set.
        if (c.levelUp) data->IncrementCurrentMissionsCompleted(3);
        MissionCompletePanel::_Source = c.source;
        // The row before may have left the rating popup open. It is closed and the flag cleared,
        // so that this row's rateOffered is judged on its own.
        gui->ShowRateusPopup(false);
        GUIManager::ispopupOn = false;
        gui->showGUI(GUIState::MissionComplete);
        press(ClickType::MissionCompletionNextButton);
        EXPECT_EQ(gui->guiState, c.next);
        // Below level 25 this holds by itself. From there on the badge must be held after the
        // press, either because the row gave it or because the button did.
        EXPECT_TRUE(data->GetBronzebadge() || c.level + 1 < 25);
        EXPECT_EQ(shown("RateUs"), c.rateOffered);
        EXPECT_EQ(GUIManager::ispopupOn, c.rateOffered);
        if (c.next == GUIState::MainMenu) {
            EXPECT_FALSE(shown("MissionComplete"));
        }
    }
    // The last row left the source at MAINMENU, yet this command leads on to the result screen.
    press(ClickType::LevelNextNext);
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
}

TEST_F(DispatcherMissionSets, ASkipCostsItsPriceAndOneCoinShortOpensTheCoinOffer) {
    // At the first level a skip costs the plain base price. The test uses the number on both
    // sides: one coin less is refused, the exact price is accepted.
    const int cost = gui->GetSkipCost();
    ASSERT_EQ(cost, game->MissionSkipBasePrice);
    setCoins(cost - 1);
    // The id is copied so that it can be compared after the purchase. One completed mission does
    // not finish the set, so the same mission is still in the slot.
    const std::string easy = slot(0).id;
    press(ClickType::BuyMission1);
    EXPECT_TRUE(shown("BuyMoreCoins"));
    EXPECT_FALSE(slot(0).IsCompleted());
    EXPECT_EQ(data->GetTotalCoins(), cost - 1);
    // A refused skip leaves no trace: no completion, no coins taken and no event.
    EXPECT_TRUE(makerEvent("Mission_Skip").empty());
    gui->HideBuyMoreCoinsPopup();
    GUIManager::ispopupOn = false;

    setCoins(cost);
    // Spending is a running total of its own, so the amount before the purchase is needed to see
    // the price added to it.
    const int spent = data->GetTotalSpentCoins();
    press(ClickType::BuyMission1);
    EXPECT_TRUE(slot(0).IsCompleted());
    EXPECT_EQ(slot(0).id, easy);
    EXPECT_EQ(data->GetTotalCoins(), 0);
    EXPECT_EQ(data->GetTotalSpentCoins(), spent + cost);
    EXPECT_EQ(data->GetTotalSkippedMission(), 1);
    EXPECT_EQ(data->GetCurrentMissionsCompleted(), 1);
    EXPECT_EQ(gui->guiState, GUIState::MissionComplete);
    const std::vector<std::string> event = makerEvent("Mission_Skip");
    // The size is asserted first because the fields are read by index up to 28.
    ASSERT_EQ(event.size(), 29u);
    EXPECT_EQ(event[0], "1");
    EXPECT_EQ(event[1], easy);
    EXPECT_EQ(event[10], "Sink");
    // The three trailing entries: the currency as sent, then the price as the value, then the
    // balance left, which is 0 because exactly the price was held.
    EXPECT_EQ(event[26], "1");
    EXPECT_EQ(event[27], std::to_string(cost));
    EXPECT_EQ(event[28], "0");
    const auto* skip = platform::Services::current().desktopAnalytics().last("Mission_Skip");
    ASSERT_NE(skip, nullptr);
    // The analytics number counts missions from 0, so the first skip button gives 0.
    EXPECT_EQ(skip->params["MissionNum"], 0);
    EXPECT_EQ(skip->params["PanelAccess"], "missions");
    EXPECT_EQ(platform::Services::current().desktopAnalytics().count("Mission_Skip"), 1u);

    // A finished mission has nothing left to skip.
    setCoins(cost);
    // The price can be paid again, so unchanged coins and an unchanged count mean that the
    // completed mission itself stopped the purchase.
    press(ClickType::BuyMission1);
    EXPECT_EQ(data->GetTotalCoins(), cost);
    EXPECT_EQ(data->GetCurrentMissionsCompleted(), 1);
}

TEST_F(DispatcherMissionSets, ASkipThatFinishesTheSetNamesTheSkippedMission) {
    missions->MissionComplete(slot(0));
    missions->MissionComplete(slot(1));
    // Must be read before the press. This skip completes the set, the next one takes its place,
    // and slot(2) would then name a different mission.
    const std::string hard = slot(2).id;
    setCoins(gui->GetSkipCost());
    press(ClickType::BuyMission3);
    EXPECT_TRUE(missions->IsLevelUp());
    EXPECT_EQ(slot(2).missionType, 2) << "the next set is active";
    // The event has to carry the id from before the set changed.
    EXPECT_EQ(makerEvent("Mission_Skip").at(1), hard);
    // One finished set adds the difference once to the base price.
    EXPECT_EQ(gui->GetSkipCost(), game->MissionSkipBasePrice + game->MissionSkipDifference)
        << "the next set's skips cost more";
}

TEST_F(DispatcherMissionSets, CollectingALevelUpPaysTheStarsHeldAtMostAndReturnsWhereItCameFrom) {
    using Source = MissionCompletePanel::eSourceType;
    const LevelUpManager& levels = *LevelUpManager::instance;
    const struct {
        const char* name;
        bool paused;
        Source source;
        int stars;
        GUIState next;
    } cases[] = {
        {"from the menu", false, Source::MAINMENU, 9, GUIState::MissionComplete},
        {"after a run", false, Source::INGAME, 9, GUIState::EndGame},
        {"fewer stars than the level asks", false, Source::INGAME, 0, GUIState::EndGame},
        {"while paused", true, Source::INGAME, 9, GUIState::Pause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round finishes the set that the round before made active, so the level climbs by
        // one per row.
        finishSet();
        ASSERT_TRUE(missions->IsLevelUp());
        // Between finishing and collecting, both sets are listed: the finished one and the one now
        // active.
        ASSERT_EQ(missions->MissionProgressionList.size(), 2u);
        const int level = data->GetProgressionLevel();
        // The stars and the bonus depend on the current level, which the press raises, so both are
        // read before it.
        const int required = levels.GetNumberOfStarsRequiredforCurrenLevel();
        const int bonus = levels.GetBonusCoinsForCurrentLevel();
        // If no stars were asked for, the row with none held would prove nothing.
        ASSERT_GT(required, 0);
        setStars(c.stars);
        const int coins = data->GetTotalCoins();
        MissionCompletePanel::_Source = c.source;
        game->_gamePaused = c.paused;
        gui->showGUI(GUIState::LevelUp);
        press(ClickType::LevelUpCollect);

        // The stars stop at zero. If the level asked for 4, 9 held would leave 5, and 0 held would
        // stay 0 and not become -4.
        EXPECT_EQ(data->GetStarCount(), std::max(c.stars - required, 0));
        // The bonus is paid in full even in the row that holds too few stars.
        EXPECT_EQ(data->GetTotalCoins(), coins + bonus);
        EXPECT_EQ(data->GetProgressionLevel(), level + 1);
        EXPECT_EQ(data->GetCurrentMissionsCompleted(), 0);
        EXPECT_FALSE(missions->IsMissionCompleted);
        ASSERT_EQ(missions->MissionProgressionList.size(), 1u) << "the finished set is dropped";
        // The set that remains must be the very one that is active, not a copy, so progress made
        // on one shows in the other.
        EXPECT_EQ(missions->MissionProgressionList.front(), missions->activeMissions);
        // The saved list must have shrunk as well. A stale entry there would come back with the
        // next load.
        EXPECT_EQ(nlohmann::json::parse(engine::Prefs::getString(MissionManager::ProgressionListKey)).size(),
                  1u);
        EXPECT_EQ(gui->guiState, c.next);
        EXPECT_EQ(shown("Pause"), c.paused);
        // Only the paused row requires the level-up screen to be gone. For the others this passes
        // whatever is shown.
        EXPECT_FALSE(shown("LevelUp") && c.paused);
        const std::vector<std::string> event = makerEvent("Level_Up");
        ASSERT_EQ(event.size(), 29u);
        // Level was read before the collection, which adds one, and the event counts from 1, which
        // adds another: from stored level 0 the event says 2.
        EXPECT_EQ(event[0], std::to_string(level + 2));
        EXPECT_EQ(event[10], "Source");
        EXPECT_EQ(event[27], std::to_string(bonus));
        // The balance in the event leaves out the coins kept in levelCoins, so it can be lower
        // than the total.
        EXPECT_EQ(event[28], std::to_string(data->GetTotalCoins() - data->levelCoins));
        // Unpaused again so that the next row starts from its own setting.
        game->_gamePaused = false;
    }
}

TEST_F(DispatcherMissionSets, TheScreensKeepTheSetLifeGoing) {
    // The mission-set screen is due once per finished set.
    finishSet();
    ASSERT_TRUE(MissionManager::LoadMissionCompletePanel);
    gui->showGUI(GUIState::MissionComplete);
    // Showing the screen uses up the flag, so the same finished set does not bring it up twice.
    EXPECT_FALSE(MissionManager::LoadMissionCompletePanel);

    // The level-up screen starts the catalogue over once every difficulty is used up.
    missions->EasyMissionComplete = missions->StandardMissionComplete = true;
    gui->showGUI(GUIState::LevelUp);
    EXPECT_TRUE(slot(0).GetMissionStatus()) << "not every difficulty is used up";
    // With the third difficulty marked, the next level-up screen clears the three flags and the
    // status and completion of every mission in the catalogue. With two marked it left the first
    // mission's status alone.
    missions->HardMissionComplete = true;
    gui->showGUI(GUIState::LevelUp);
    EXPECT_FALSE(missions->EasyMissionComplete || missions->StandardMissionComplete ||
                 missions->HardMissionComplete);
    for (const auto& m : missions->missions) EXPECT_FALSE(m->GetMissionStatus() || m->IsCompleted()) << m->id;

    // Play and Restart start an Exactly mission past its goal from nothing.
    auto exactly = std::make_shared<Mission>();
    exactly->id = "Exactly_100_Coins";
    exactly->missionGoal = 100;
    (*missions->activeMissions)[0] = exactly;
    // The hand-made mission has just taken slot 0, so the mission state is loaded again after the
    // swap and before its progress is set.
    missions->LoadMissionStatus();
    for (ClickType play : {ClickType::PlaceholderTutorial, ClickType::Restart}) {
        // 140 is past the goal of 100, and an Exactly mission cannot come back down to it. The
        // mission's own progress and the saved coin count are both set, because both must return
        // to 0.
        exactly->CurrentProgress = 140;
        data->SetTotalCoinsForMission(140);
        // A popup flag left on would make the play command do nothing but sound.
        GUIManager::ispopupOn = false;
        press(play);
        EXPECT_EQ(exactly->CurrentProgress, 0) << static_cast<int>(play);
        EXPECT_EQ(data->GetTotalCoinsForMission(), 0) << static_cast<int>(play);
        step(30);
    }
}

TEST_F(DispatcherMissionSets, TheCompletionToastReadsTheDescriptionAndTheCompletedText) {
    const PopupTexts& texts = *PopupTexts::instance;
    // Not part of any set: the id and the description are filled in because the toast reads from
    // the mission it is given.
    Mission mission;
    mission.id = "Jump_20";
    mission.MissionDes_NonConcatinate = "Jump 20 times";
    for (int language : {0, 1}) {
        data->setLanguage(language);
        missions->ShowNotification(mission);
        EXPECT_TRUE(shown("MissionNotification")) << language;
        // The separator depends on the language: a colon for 0, a percent sign for 1. With
        // language 0 the toast begins "Jump 20 times: " and ends with the completed text and "!".
        const std::string separator = language == 0 ? ": " : "% ";
        EXPECT_EQ(gui->missionNotificationText->text(),
                  "Jump 20 times" + separator + texts.MissionCompleted() + "!");
    }
}

} // namespace
