// The power-up upgrade rows on the shipped interface: how a row is drawn at each level, and buying a
// level through the five commands, with their charges, events, popups and achievements.
#include "../screens/DispatcherFixture.h"

#include "engine/ui/Toggle.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "store/FullyUpgradePopUp.h"
#include "store/UpgradeData.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

using dispatchertest::Dispatcher;

// The tests work on two levels that can differ: the one in the save data, which setLevel() writes
// and a purchase counts from, and the one cached in the row's item, which a redraw renews. Box k
// is ticked once level k + 1 is reached.
class UpgradeRows : public Dispatcher {
protected:
    void SetUp() override {
        Dispatcher::SetUp();
        GameObject::create("Localization").addComponent<LocalizationXML>();
        // Not a first launch: the games service asks for no sign-in of its own.
        engine::Prefs::setInt(GPGSManager::KEY_IS_FIRST_LAUNCH, 1);
        // A plain pointer, not an owner; it serves for the one test this fixture is set up for.
        upgrades = UpgradeData::instance.get();
        ASSERT_NE(upgrades, nullptr);
        ASSERT_EQ(upgrades->upgradeItemDisplay.size(), 5u);
        ASSERT_EQ(upgrades->upgradeDataItem.size(), 5u);
        // The store's upgrades tab, where the rows are.
        coins(0);
        // The store has to be open before its tab is chosen, and the two frames after that let the
        // delayed drawing of the rows finish, so a test starts with drawn rows.
        gui->showGUI(GUIState::Store);
        StorePanel::instance->_estore(StorePanel::eStore::UPGRADE);
        step(2);
        // Drops the native calls made while setting up, so the counts in a test start from zero.
        VXPluginsNative::ClearCalls();
    }

    UpgradeDataItem& item(int row) { return upgrades->upgradeDataItem[static_cast<size_t>(row)]; }
    // Writes the save data and nothing else. The row and its cached level follow after
    // ShowUpgradeData() and one frame; a purchase does not need that.
    void setLevel(int row, int level) { data->SetUpgradeLevel(item(row).id, level); }
    int level(int row) { return data->GetUpgradeLevel(item(row).id); }
    // Adjusts by the difference, so the balance ends exactly at the given number: from 7 coins,
    // coins(5000) adds 4993.
    void coins(int balance) { data->adjustTotalCoins(balance - data->GetTotalCoins()); }
    std::string path(int row, const std::string& part) {
        return "Store/Upgrades/Row " + std::to_string(row) + "/" + part;
    }
    bool ticked(int row, int box) {
        return at(path(row, "Levels/Box " + std::to_string(box)))
            ->getComponent<engine::ui::Toggle>()
            ->value();
    }
    engine::ui::Label& seconds(int row, int box) {
        return *at(path(row, "Levels/Box " + std::to_string(box) + "/Seconds"))
                    ->getComponent<engine::ui::Label>();
    }
    engine::Color tick(int row, int box) {
        return at(path(row, "Levels/Box " + std::to_string(box) + "/Tick"))
            ->getComponent<engine::ui::Sprite>()
            ->color();
    }
    std::string price(int row) { return at(path(row, "Price"))->getComponent<engine::ui::Label>()->text(); }
    bool buyShown(int row) { return at(path(row, "Buy"))->activeSelf(); }
    bool checkShown(int row) { return at(path(row, "CheckMark"))->activeSelf(); }
    // Relies on the five upgrade commands having consecutive values in row order: Upgrade1 is 60,
    // so row 4 gives 64, Upgrade5.
    void buy(int row) {
        const auto type = static_cast<ClickType>(static_cast<int>(ClickType::Upgrade1) + row);
        press(button(type), type);
    }
    // Counts since the last ClearCalls().
    size_t upgradeEvents() const {
        size_t n = 0;
        for (const auto& call : VXPluginsNative::Calls())
            if (call.entryPoint == "_SendEvent" && call.args.at(0) == "Upgrade") ++n;
        return n;
    }
    // Unlike the native calls, these events are not cleared within a test, so later expectations
    // count the earlier purchases too.
    std::vector<nlohmann::json> powerupEvents() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : platform::Services::current().desktopAnalytics().events())
            if (e.name == "PowerupUpgrade") out.push_back(e.params);
        return out;
    }
    std::string popupText() const { return gui->FullyupgradePopupDescLabel->text(); }

    UpgradeData* upgrades = nullptr;
};

TEST_F(UpgradeRows, EachRowIsDrawnOneFrameLaterFromItsSavedLevel) {
    // No level, the first, the last from which one can still buy, and the top. The fifth row is
    // not looked at.
    const int levels[] = {0, 1, 4, 5};
    for (int row = 0; row < 4; ++row) setLevel(row, levels[row]);
    // Drawn by SetUp() at level 0, so it shows level 1's price; at the saved level 1 the redraw
    // has to change it to level 2's.
    const std::string before = price(1);
    upgrades->ShowUpgradeData();
    EXPECT_EQ(price(1), before) << "nothing is drawn in the frame of the call";
    step();

    for (int row = 0; row < 4; ++row) {
        const int L = levels[row];
        SCOPED_TRACE("level " + std::to_string(L));
        for (int k = 0; k < UpgradeData::BOXES; ++k) {
            EXPECT_EQ(ticked(row, k), k < L) << "box " << k;
            // The last ticked box and the one after it carry a duration. At level 0 that is box 0
            // alone, at level 4 boxes 3 and 4, at level 5 box 4 alone, as the next box does not
            // exist.
            const bool labelled = k == L - 1 || k == L;
            EXPECT_EQ(seconds(row, k).text(), labelled ? std::to_string(item(row).GetDuration(k)) + " s" : "")
                << "box " << k;
            if (labelled) {
                EXPECT_EQ(seconds(row, k).color(), upgrades->labelTint) << "box " << k;
            }
            if (k < L) {
                EXPECT_EQ(tick(row, k), upgrades->completedTint) << "box " << k;
            } else if (k == L) {
                EXPECT_EQ(tick(row, k), upgrades->nextTint) << "box " << k;
            }
        }
        // At the top L + 1 would be 6, past the last level, so the label shows -1 instead of a
        // price.
        EXPECT_EQ(price(row), L < 5 ? item(row).getCost(L + 1) : "-1");
        EXPECT_EQ(buyShown(row), L < 5);
        EXPECT_EQ(checkShown(row), L >= 5);
        // Drawing also renews the cached level, without which the duration would stay that of
        // level 0.
        EXPECT_EQ(item(row).getDuration(), item(row).GetDuration(L))
            << "the run's duration follows the level drawn";
    }
}

TEST_F(UpgradeRows, ABuyTakesTheNextPriceRedrawsTheRowAndReportsTheNewLevel) {
    setLevel(1, 1);
    upgrades->ShowUpgradeData();
    step();
    // The redraw has put level 1 in the cache, so this is the price of level 2, the one the
    // purchase must charge.
    const int cost = std::stoi(item(1).getCost());
    ASSERT_GT(cost, 0);
    // Seven coins over the price make the remaining balance tell whether the exact price was
    // taken.
    coins(cost + 7);
    // Read after the balance is set, so that the difference comes from the purchase alone.
    const int spent = data->GetTotalSpentCoins();
    buy(1);

    EXPECT_EQ(level(1), 2);
    EXPECT_EQ(data->GetTotalCoins(), 7);
    EXPECT_EQ(data->GetTotalSpentCoins(), spent + cost);
    EXPECT_TRUE(ticked(1, 1)) << "redrawn at once";
    // Box 2 is now the next one and shows its duration in the same frame, unlike the drawing
    // through ShowUpgradeData().
    EXPECT_EQ(seconds(1, 2).text(), std::to_string(item(1).GetDuration(2)) + " s");
    EXPECT_EQ(price(1), item(1).getCost(3));

    const auto reported = powerupEvents();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]["ItemName"], item(1).name);
    // A purchase reports the level reached, not the one left.
    EXPECT_EQ(reported[0]["Upgrade_Level"], 2);
    EXPECT_EQ(reported[0]["Status"], "Successful");
    const auto maker = VXPluginsNative::LastCall("_SendEvent");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->args[0], "Upgrade");
    // The fields are told apart by position, so the empty ones between the level and Sink, and
    // those behind it, have to be kept.
    EXPECT_EQ(maker->args[1], item(1).name + ";2;;;;;;;;;Sink" + std::string(15, ';'));
    EXPECT_EQ(maker->args[2], "1");
    EXPECT_EQ(maker->args[3], std::to_string(cost));
    EXPECT_EQ(maker->args[4], "7") << "the balance after the charge";
}

TEST_F(UpgradeRows, TheLastLevelHidesTheBuyButtonAFrameLaterAndCompletesTheAchievement) {
    GPGSManager::Instance();
    setLevel(1, 4);
    upgrades->ShowUpgradeData();
    step();
    coins(100000);
    // Slot 10 belongs to row 1. Its entry must be 0 before the purchase, or the 1 expected later
    // would prove nothing.
    const std::string playGamesId = GPGSAchievement::AchievementArray[10];
    ASSERT_EQ(engine::Prefs::getInt(playGamesId, 0), 0);
    buy(1);

    EXPECT_EQ(level(1), 5);
    for (int k = 0; k < UpgradeData::BOXES; ++k) EXPECT_TRUE(ticked(1, k)) << k;
    // Box 4 shows the duration of level 4, although the row is at level 5; the run's own duration
    // at the top, level 5's, appears in no box.
    EXPECT_EQ(seconds(1, 4).text(), std::to_string(item(1).GetDuration(4)) + " s");
    // At level 4 this box had a label as the last ticked one; the redraw has to empty it.
    EXPECT_EQ(seconds(1, 3).text(), "");
    EXPECT_EQ(item(1).getCost(), "-1");
    EXPECT_TRUE(buyShown(1)) << "still there in the frame of the press";
    EXPECT_TRUE(shown("FullyUpgraded"));
    EXPECT_EQ(popupText(), "Fully upgraded!");
    EXPECT_EQ(engine::Prefs::getInt(playGamesId, 0), 1);
    EXPECT_EQ(platform::Services::current().desktopAnalytics().count("unlock_achievement"), 1u);
    // The delayed drawing runs in this frame: it swaps the button for the check mark and brings
    // the cached level to 5.
    step();
    EXPECT_FALSE(buyShown(1));
    EXPECT_TRUE(checkShown(1));
    EXPECT_EQ(item(1).getDuration(), item(1).GetDuration(5));

    // Pressed again at the top: nothing charged or reported, the popup and the achievement again.
    const int balance = data->GetTotalCoins();
    // Closes the popup first, so that finding it shown below proves the second press opened it.
    gui->ShowFullyUpgradePopup(false);
    VXPluginsNative::ClearCalls();
    // The command still arrives although the row's button is hidden, so the limit has to hold in
    // the purchase and not only in the display.
    buy(1);
    EXPECT_EQ(level(1), 5);
    EXPECT_EQ(data->GetTotalCoins(), balance);
    EXPECT_EQ(upgradeEvents(), 0u);
    EXPECT_EQ(powerupEvents().size(), 1u) << "only the first purchase's";
    EXPECT_TRUE(shown("FullyUpgraded"));
    // One report for each of the two presses.
    EXPECT_EQ(platform::Services::current().desktopGames().calls().count("reportProgress"), 2u);
}

TEST_F(UpgradeRows, EachRowCompletesItsOwnAchievementAndTheJetPackNone) {
    GPGSManager::Instance();
    coins(1000000);
    // Achievement slots by row, from row 0 to row 3. The jet pack, row 4, has no entry, and the
    // condition in the loop keeps the index within the array.
    const size_t slots[] = {7, 10, 5, 3};
    for (int row = 0; row < 5; ++row) {
        // Saved without a redraw: the purchase goes by the saved level, so one press takes each
        // row from 4 to 5.
        setLevel(row, 4);
        buy(row);
        if (row < 4) {
            EXPECT_EQ(engine::Prefs::getInt(GPGSAchievement::AchievementArray[slots[row]], 0), 1) << row;
        }
    }
    // Five purchases, four reports.
    EXPECT_EQ(platform::Services::current().desktopGames().calls().count("reportProgress"), 4u);
}

TEST_F(UpgradeRows, ShortOfCoinsNothingIsBoughtAndOnlyTheFirstFourRowsReportIt) {
    setLevel(2, 3);
    upgrades->ShowUpgradeData();
    step();
    // One coin short, the closest balance that must still be refused.
    coins(std::stoi(item(2).getCost()) - 1);
    const int balance = data->GetTotalCoins();
    buy(2);
    EXPECT_EQ(level(2), 3);
    EXPECT_EQ(data->GetTotalCoins(), balance);
    EXPECT_TRUE(shown("BuyMoreCoins"));
    const auto reported = powerupEvents();
    ASSERT_EQ(reported.size(), 1u);
    // A refused purchase reports the level the row stays at, 3, where a successful one would
    // report 4.
    EXPECT_EQ(reported[0]["Upgrade_Level"], 3);
    EXPECT_EQ(reported[0]["Status"], "Insufficient_Balance");

    // Closes the popup by hand and clears the flag for an open popup, so the next press starts as
    // if none had been shown.
    gui->activateObject(gui->BuyMoreCoinsPopup.get(), false);
    GUIManager::ispopupOn = false;
    coins(0);
    buy(4);
    EXPECT_EQ(level(4), 0);
    EXPECT_EQ(powerupEvents().size(), 1u) << "the jet pack's row sends no event";
    // Covers both refusals: row 2's reached the desktop analytics above but made no native Upgrade
    // call.
    EXPECT_EQ(upgradeEvents(), 0u);

    // Enough coins: the jet pack's row sends nothing either.
    coins(100000);
    buy(4);
    EXPECT_EQ(level(4), 1);
    EXPECT_EQ(powerupEvents().size(), 1u);
    EXPECT_EQ(upgradeEvents(), 0u);
}

TEST_F(UpgradeRows, APriceThatDoesNotReadBuysAndChargesNothing) {
    coins(100000);
    // Among these are a number with letters behind it, a negative one, which would add coins if it
    // were charged, and one beyond the 2147483647 a 32-bit int can hold.
    for (const char* bad : {"12abc", "", "-50", "99999999999"}) {
        item(0).setCost(1, bad);
        // A new capture for each price, so a message logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture logs;
        buy(0);
        EXPECT_EQ(level(0), 0) << bad;
        EXPECT_EQ(data->GetTotalCoins(), 100000) << bad;
        EXPECT_TRUE(logs.contains("which is no price; nothing bought")) << bad;
    }
    EXPECT_TRUE(powerupEvents().empty());
}

TEST_F(UpgradeRows, TheStoresUpgradeTabDrawsTheRowsAndItsButtonsBuy) {
    coins(5000);
    ASSERT_TRUE(shown("Store/Upgrades/Row 0/Buy"));
    // What the headless screen dump shows of a row.
    const std::string screen = root->dump();
    // The number behind a button's name is the value of its command.
    for (const char* line : {"Title | label \"Coin Magnet\"", "Box 0 | toggle off", "button Upgrade1(60)",
                             "button Upgrade5(64)"})
        EXPECT_NE(screen.find(line), std::string::npos) << line;
    EXPECT_EQ(price(0), item(0).getCost(1));
    EXPECT_FALSE(checkShown(0));
    // Presses the button object in the row itself instead of going through buy(), which checks
    // that row 3's button carries the right command.
    EXPECT_EQ(engine::ui::press(*at(path(3, "Buy"))), engine::ui::PressResult::Pressed);
    EXPECT_EQ(level(3), 1);
    // The store's counter runs from what it shows to the balance.
    engine::ui::Label& counter = *StorePanel::instance->CurrentCoins;
    // Starting from 0 forces the counter to run; the twelve frames of 0.1 give it 1.2 seconds to
    // arrive.
    counter.setText("0");
    StorePanel::instance->CoinUpdate();
    step(12, 0.1);
    EXPECT_EQ(counter.text(), std::to_string(data->GetTotalCoins()));
}

TEST_F(UpgradeRows, TheMessagePopupClosesThroughItsOkButtonAndItsTimerShowsTheFreeBox) {
    gui->ShowFullyUpgradePopup(true);
    FullyUpgradePopUp* popup = at("FullyUpgraded")->getComponent<FullyUpgradePopUp>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Ok_btn);
    EXPECT_EQ(popup->Ok_btn->clickType, ClickType::DisablePopup);
    // The text is checked without a frame in between, so the routine has to write it as soon as it
    // is started.
    popup->startRoutine(popup->ShowTimer());
    EXPECT_EQ(popupText(), popup->m_basetext + "0:00:00");
    EXPECT_EQ(engine::ui::press(*at("FullyUpgraded/Close")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("FullyUpgraded"));
}

TEST_F(UpgradeRows, AnUpgradeMissionCompletesOnceItsItemIsBoughtAboveItsSnapshot) {
    MissionManager& missions = GameObject::create("MissionManager").addComponent<MissionManager>();
    step();
    // Empties the mission slots, so the one placed below is the only active mission.
    for (auto& slot : *missions.activeMissions) slot.reset();
    setLevel(2, 1);
    auto shield = std::make_shared<Mission>();
    shield->id = "Upgrade_Shield";
    shield->missionGoal = 1;
    (*missions.activeMissions)[0] = shield;
    missions.MissionIngameStatus[0] = false;
    // Must come after the level is set: the mission measures from the level at activation, 1, and
    // with a goal of 1 needs level 2.
    missions.ActivateMission(*shield);
    coins(100000);
    buy(1);
    missions.checkForCompletedMissions();
    EXPECT_FALSE(shield->IsCompleted()) << "another row's purchase";
    // Raises row 2 from 1 to 2, one above the snapshot, which meets the goal.
    buy(2);
    missions.checkForCompletedMissions();
    EXPECT_TRUE(shield->IsCompleted());
}

} // namespace
