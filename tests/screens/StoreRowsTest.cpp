// The store's commands in the main scene: the ways in and the screen each returns to, the tabs that
// are already open, the way back with its early ends, popup, wardrobe and interstitial, and the
// character buy.
#include <gtest/gtest.h>

#include <string>

#include "DispatcherFixture.h"
#include "store/StoreData.h"
#include "store/StoreViewCustomCharacter.h"
#include "support/AdsOnline.h"

using namespace dispatchertest;

namespace {

// Drives the store through button presses during a run, as the dispatcher would receive them, and
// reads the outcome from the scene, the store panel's current tab and the recorded sounds.
struct StoreRows : DispatcherInRun {
    // The store's labels as the main scene wires them.
    StoreRows() {
        // Points the store data's coin label at the scene's own label, so a test can read the
        // balance either through StoreData or by its path under Store.
        GameObject::create("StoreData").addComponent<StoreData>().currentCoins =
            at("Store/CurrentCoins")->getComponent<engine::ui::Label>();
    }
    // One button serves for every press. It starts as NONE, and pressAs is given the type to act
    // as each time.
    GUIClickEventReceiver& receiver = testButton(*root, ClickType::NONE);
    void press(ClickType type) { pressAs(receiver, type); }
    StorePanel::eStore tab() const { return StorePanel::instance->_estore(); }
    // Opens the store from the main menu and then quiets the sound record, so the opening press
    // does not count among the taps a test checks. A failed ASSERT here leaves only this helper;
    // the calling test goes on.
    void openFromMenu() {
        press(ClickType::Store);
        step();
        ASSERT_TRUE(shown("Store"));
        sound.quiet();
    }
    // Writes 0 as well as 1 for piece 0 of each kind, so one case cannot inherit ownership from
    // the case before it.
    void ownStartingOutfit(bool owned) {
        for (const char* key : {"PantBought_0", "ShirtBought_0", "ShoesBought_0"})
            engine::Prefs::setInt(key, owned ? 1 : 0);
    }
};

TEST_F(StoreRows, EachWayInOpensItsTabAndRemembersWhereToReturn) {
    const struct {
        ClickType way;
        StorePanel::eStore tab;
        const char* returnsTo;
        bool fromResult;
    } cases[] = {
        // No tab chosen: the store opens on its coins page.
        {ClickType::Store, StorePanel::eStore::COINS, "MainMenu", false},
        {ClickType::StoreFromCurrencyTab, StorePanel::eStore::COINS, "MainMenu", false},
        {ClickType::TapjoyOffersFromMainMenu, StorePanel::eStore::COINS, "MainMenu", false},
        {ClickType::StoreFromEndGameScreen, StorePanel::eStore::UPGRADE, "EndGame", true},
    };
    for (const auto& c : cases) {
        // Whatever the previous way in left behind is wiped: no tab, no return screen, and the
        // end-game flag set to the opposite of what is expected. Each check then passes only if
        // this press wrote the value.
        StorePanel::instance->m_estore = StorePanel::eStore::NONE;
        GUIManager::bStoreFromEndGameScreen = !c.fromResult;
        gui->CallBack_Object.reset();
        press(c.way);
        step();
        EXPECT_TRUE(shown("Store")) << static_cast<int>(c.way);
        EXPECT_EQ(tab(), c.tab) << static_cast<int>(c.way);
        EXPECT_EQ(gui->CallBack_Object.get(), at(c.returnsTo)) << static_cast<int>(c.way);
        EXPECT_EQ(GUIManager::bStoreFromEndGameScreen, c.fromResult) << static_cast<int>(c.way);
        // The store is closed by hand so that finding it shown in the next case means the next
        // press opened it.
        gui->activateObject(at("Store"), false);
    }

    // Without a network the offers button brings up the error screen instead of the store.
    // Reachability belongs to the application, not to this fixture, so it is set back once the
    // checks are done.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    press(ClickType::TapjoyOffersFromMainMenu);
    EXPECT_FALSE(shown("Store")) << "offline";
    EXPECT_TRUE(shown("Error"));
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
}

TEST_F(StoreRows, TheCoinsPopupOpensTheStoreOverThePauseMenuOrTheMissionSetAndReturnsThere) {
    startRun();
    // The run is paused and the pause menu shown before the press, because the screen to return to
    // is taken from where the player is. The ASSERTs below confirm that starting point.
    game->pauseGame(true, true, false);
    gui->showGUI(GUIState::Pause);
    gui->TogglePauseMenu(true);
    step();
    ASSERT_EQ(gui->guiState, GUIState::Pause);
    ASSERT_TRUE(shown("Pause"));
    press(ClickType::PopUpToStoreNaans);
    EXPECT_EQ(gui->CallBack_Object.get(), at("Pause"));
    EXPECT_TRUE(shown("Store"));
    EXPECT_EQ(tab(), StorePanel::eStore::COINS);
    EXPECT_TRUE(shown("Store/CoinPacks"));

    // The second half reuses the same run: the store is closed and the state is moved to
    // MissionComplete with its screen up. This time the press must also take the opening screen
    // down.
    gui->activateObject(at("Store"), false);
    gui->guiState = GUIState::MissionComplete;
    gui->activateObject(at("MissionComplete"), true);
    press(ClickType::PopUpToStoreNaans);
    EXPECT_EQ(gui->CallBack_Object.get(), at("MissionComplete"));
    EXPECT_FALSE(shown("MissionComplete"));
    EXPECT_TRUE(shown("Store"));
    EXPECT_EQ(tab(), StorePanel::eStore::COINS);
}

TEST_F(StoreRows, AnOpenTabPressedAgainOnlyPlaysTheSound) {
    openFromMenu();
    engine::ui::Label* coins = StoreData::instance->currentCoins.get();
    ASSERT_NE(coins, nullptr);
    // Gives the player a balance to display, so the last check compares the label with a real
    // number of coins.
    data->adjustTotalCoins(77);
    for (auto [type, own] : {std::pair{ClickType::StoreUpgrades, StorePanel::eStore::UPGRADE},
                             std::pair{ClickType::StorePowerUps, StorePanel::eStore::ONE_TIME_USE}}) {
        // The tab is set directly, without a press, so the following press finds its own tab
        // already open.
        StorePanel::instance->_estore(own);
        // The marker text would be replaced by the balance if the press went through a full
        // switch. Finding it intact shows the press ended early, with one tap sounded and the tab
        // unchanged.
        coins->setText("unchanged");
        sound.quiet();
        press(type);
        EXPECT_EQ(coins->text(), "unchanged") << static_cast<int>(type);
        EXPECT_EQ(tab(), own);
        EXPECT_EQ(sound.taps(), 1);
    }
    // From another tab each switches and shows the balance.
    press(ClickType::StoreNaans);
    ASSERT_EQ(tab(), StorePanel::eStore::COINS);
    press(ClickType::StoreUpgrades);
    EXPECT_EQ(tab(), StorePanel::eStore::UPGRADE);
    EXPECT_TRUE(shown("Store/Upgrades"));
    EXPECT_EQ(coins->text(), std::to_string(data->GetTotalCoins()));
}

TEST_F(StoreRows, BackEndsEarlyClosesAPopupOrLeavesTheWardrobeOnlyWithTheStartingOutfitOwned) {
    // Each row raises one condition that Back meets before its ordinary exit. With the popup up,
    // for example, the press closes the popup, sounds one tap and leaves the store open. In the
    // wardrobe, owning the starting outfit decides between leaving with no tap and staying with
    // one.
    const struct {
        const char* name;
        bool boxReward, popup, wardrobe, startingOutfit;
        bool storeAfter;
        int taps;
    } cases[] = {
        {"box reward open", true, false, false, false, true, 0},
        {"popup up", false, true, false, false, true, 1},
        {"wardrobe, outfit not owned", false, false, true, false, true, 1},
        {"wardrobe, outfit owned", false, false, true, true, false, 0},
    };
    for (const auto& c : cases) {
        openFromMenu();
        GUIManager::IsmysteryboxRewardPanelOpen = c.boxReward;
        if (c.popup) gui->ShowErrorPopUp();
        if (c.wardrobe) gui->ShowStoreCloths();
        ownStartingOutfit(c.startingOutfit);
        // Opening the popup or the wardrobe is part of the set-up, so the record is quieted here
        // and the taps counted come from the Back press alone.
        sound.quiet();
        press(ClickType::BackFromStore);
        EXPECT_EQ(shown("Store"), c.storeAfter) << c.name;
        EXPECT_EQ(sound.taps(), c.taps) << c.name;
        if (c.popup) {
            EXPECT_FALSE(GUIManager::ispopupOn) << c.name;
            EXPECT_FALSE(shown("Error")) << c.name;
        }
        if (!c.storeAfter) {
            EXPECT_TRUE(shown("MainMenu")) << c.name;
        }
        // The reward flag is static and would carry over into the next case, where Back would
        // again end early. The store is closed too, since three of the four cases leave it open.
        GUIManager::IsmysteryboxRewardPanelOpen = false;
        gui->activateObject(at("Store"), false);
    }
}

TEST_F(StoreRows, BackAfterTheCoinsDetourReturnsToTheWardrobe) {
    openFromMenu();
    // Moving to the boosters takes the wardrobe page away and lowers its flag, so both must be
    // brought back by the press. The detour flag is used up by that one press, and the store stays
    // open.
    gui->ShowStorePowerUps();
    gui->shouldGetBackToClothsStore = true;
    press(ClickType::BackFromStore);
    EXPECT_TRUE(shown("Store/Clothes"));
    EXPECT_TRUE(gui->isinClothStore);
    EXPECT_FALSE(gui->shouldGetBackToClothsStore);
    EXPECT_TRUE(shown("Store"));
}

TEST_F(StoreRows, BackShowsTheMenuInterstitialOnlyWithSoundOnAndAdsKept) {
    auto& ads = platform::Services::current().desktopAds();
    testsupport::AdsOnline online;
    // The steps let the desktop ads get an interstitial ready. Each case checks that one is ready
    // before pressing Back, so a count of no shows comes from the settings and not from an empty
    // ad slot.
    step(3);
    const struct {
        bool sound, adsRemoved;
        size_t shows;
        int taps;
    } cases[] = {{true, false, 1, 2}, {false, false, 0, 0}, {true, true, 0, 2}};
    // The call count keeps growing over the test, so each case looks at the difference. If the
    // first case takes it from 0 to 1, before becomes 1 and the silent second case must give 1 - 1
    // = 0.
    size_t before = ads.calls().count("showInterstitial");
    for (const auto& c : cases) {
        openFromMenu();
        step(3);
        ASSERT_TRUE(ads.isInterstitialReady());
        data->setSFXState(c.sound);
        data->SetAdRemoval(c.adsRemoved ? 1 : 0);
        sound.quiet();
        press(ClickType::BackFromStore);
        const size_t after = ads.calls().count("showInterstitial");
        EXPECT_EQ(after - before, c.shows) << c.sound << c.adsRemoved;
        before = after;
        EXPECT_EQ(sound.taps(), c.taps) << "the back sound, then the press";
        EXPECT_FALSE(shown("Store"));
        EXPECT_TRUE(shown("MainMenu"));
        step(3);
    }
    // The last case ends with ads removed, so both settings are put back to sound on and ads kept.
    data->setSFXState(true);
    data->SetAdRemoval(0);
}

TEST_F(StoreRows, TheCharacterButtonSelectsAnOwnedOneAndBuysOnlyWhatTheBalanceCovers) {
    // The affordable row has one coin and ends with none: the character becomes owned but is not
    // selected, so buying and selecting take separate presses. The short row has no coins, stays
    // unowned and brings up the offer to buy more.
    const struct {
        const char* name;
        int character;
        bool owned;
        int coins;
        int coinsAfter;
        bool ownedAfter, selected, buyMorePopup;
    } cases[] = {
        {"owned", 1, true, 0, 0, true, true, false},
        {"affordable", 2, false, 1, 0, true, false, false},
        {"short", 3, false, 0, 0, false, false, true},
    };
    for (const auto& c : cases) {
        // Character 0 is not used by any row, so a selected character 1 must come from the press.
        engine::Prefs::setInt("SelectedCharacter", 0);
        data->highLightedCharacter = c.character;
        if (c.owned) data->purchaseCharacter(c.character);
        // adjustTotalCoins takes a change, not a total. Passing the target minus the current
        // balance sets the exact amount: with 77 coins and a target of 1 the change is -76.
        data->adjustTotalCoins(c.coins - data->GetTotalCoins());
        gui->HideBuyMoreCoinsPopup();
        press(ClickType::Character);
        EXPECT_EQ(data->GetTotalCoins(), c.coinsAfter) << c.name;
        // A cost of -1 is how the data reports a character that is already owned.
        EXPECT_EQ(data->getCharacterCost(c.character) == -1, c.ownedAfter) << c.name;
        EXPECT_EQ(data->getSelectedCharacter() == c.character, c.selected) << c.name;
        EXPECT_EQ(shown("BuyMoreCoins"), c.buyMorePopup) << c.name;
    }
}

} // namespace

namespace {

// Adds a wardrobe model to the store fixture. The base constructor has run by then, so the store
// data and its coin label are already in place.
struct WardrobeRows : StoreRows {
    WardrobeRows() {
        GameObject& object = GameObject::create("WardrobeModel");
        model = &object.addComponent<StoreViewCustomCharacter>();
    }
    // Trying on pant 2, shirt 5 and shoes 3, priced as the page would.
    void tryOn(int price) {
        // The pieces worn are static to StoreViewCustomCharacter, while the costs belong to the
        // one model. The whole price is put on the shirt so that the total agrees with its parts:
        // for 300, totalcost and Shirtcost are both 300.
        StoreViewCustomCharacter::SetCurrentAppliedPant(2);
        StoreViewCustomCharacter::SetCurrentAppliedShirt(5);
        StoreViewCustomCharacter::SetCurrentShoes(3);
        model->totalcost = price;
        model->Shirtcost = price;
    }
    // Points at the component added in the constructor; the scene object holds it, and the fixture
    // must not delete it.
    StoreViewCustomCharacter* model = nullptr;
};

TEST_F(WardrobeRows, BothBuyButtonsMarkTheWornPiecesAndChargeTheSame) {
    for (ClickType buy : {ClickType::BuyNow, ClickType::BuyNowInsideShop}) {
        // The first button's purchase would otherwise still be recorded when the second is tried,
        // and the marks checked below would prove nothing.
        for (const char* key : {"PantBought_2", "ShirtBought_5", "ShoesBought_3"})
            engine::Prefs::deleteKey(key);
        // A round balance makes the charge easy to follow: 1000 less the price of 300 leaves 700,
        // both in the data and on the label.
        data->adjustTotalCoins(1000 - data->GetTotalCoins());
        openFromMenu();
        gui->ShowStoreCloths();
        tryOn(300);
        press(buy);
        EXPECT_EQ(data->GetTotalCoins(), 700) << static_cast<int>(buy);
        for (const char* key : {"PantBought_2", "ShirtBought_5", "ShoesBought_3"})
            EXPECT_EQ(engine::Prefs::getInt(key, 0), 1) << key << " " << static_cast<int>(buy);
        // Buying clears the running costs but not the outfit, so the shirt tried on is still the
        // one worn.
        EXPECT_EQ(StoreViewCustomCharacter::GetCurrentAppliedShirt(), 5);
        EXPECT_EQ(model->totalcost, 0) << "the running costs are cleared";
        EXPECT_EQ(model->Shirtcost, 0);
        EXPECT_EQ(at("Store/CurrentCoins")->getComponent<engine::ui::Label>()->text(), "700");
        EXPECT_FALSE(gui->shouldGetBackToClothsStore);
        // The popup's button leaves the store; the page's own button stays in it.
        EXPECT_EQ(shown("Store"), buy == ClickType::BuyNowInsideShop) << static_cast<int>(buy);
        gui->activateObject(at("Store"), false);
    }
}

TEST_F(WardrobeRows, ShortOfCoinsNothingIsBoughtAndBackIsToReturnToTheWardrobe) {
    for (ClickType buy : {ClickType::BuyNow, ClickType::BuyNowInsideShop}) {
        engine::Prefs::deleteKey("ShirtBought_5");
        // One coin below the price of 300, the closest balance that must still be refused.
        data->adjustTotalCoins(299 - data->GetTotalCoins());
        openFromMenu();
        gui->ShowStoreCloths();
        tryOn(300);
        gui->HideBuyMoreCoinsPopup();
        // Cleared just before the press, so a raised flag shows that the refusal itself set up the
        // return to the wardrobe. Back uses that flag after the player has been to buy coins.
        gui->shouldGetBackToClothsStore = false;
        press(buy);
        EXPECT_EQ(data->GetTotalCoins(), 299);
        EXPECT_EQ(engine::Prefs::getInt("ShirtBought_5", 0), 0);
        // A refused purchase keeps the running cost, whereas a completed one sets it to 0.
        EXPECT_EQ(model->totalcost, 300);
        EXPECT_TRUE(shown("BuyMoreCoins"));
        EXPECT_TRUE(gui->shouldGetBackToClothsStore);
        EXPECT_TRUE(shown("Store"));
        gui->HideBuyMoreCoinsPopup();
        gui->activateObject(at("Store"), false);
    }
}

TEST_F(WardrobeRows, LeavingThePopupReturnsToTheScreenThatOpenedTheStore) {
    const struct {
        const char* opener;
        const char* shownAfter;
    } cases[] = {
        {"EndGame", "EndGame"},
        {"Missions", "Missions"},
        {"Upgrades", "Upgrades"},
        {"MainMenu", "MainMenu"},
    };
    for (const auto& c : cases) {
        openFromMenu();
        // The store was opened from the main menu, so the menu is hidden and the return screen
        // replaced by the row's opener. Even in the MainMenu row, the screen seen afterwards was
        // then brought up by the exit.
        gui->activateObject(at("MainMenu"), false);
        gui->CallBack_Object = at(c.opener);
        ASSERT_TRUE(gui->CallBack_Object) << c.opener;
        gui->CustomizationPopup(true);
        press(ClickType::RemoveAndExit);
        step();
        EXPECT_FALSE(shown("Customization")) << c.opener;
        EXPECT_FALSE(shown("Store")) << c.opener;
        EXPECT_TRUE(shown(c.shownAfter)) << c.opener;
        // Takes the returned screen down again so it does not stay up behind the next case.
        gui->activateObject(at(c.shownAfter), false);
    }
}

TEST_F(WardrobeRows, AfterAPauseDetourOnlyARevivesDetourEndsTheRunWhenShortOfTokens) {
    // Both passes take the same pause, the same trip to the store and the same lack of tokens.
    // Only isReviveUsed differs, so it alone decides whether leaving ends the run.
    for (bool fromRevive : {false, true}) {
        startRun();
        game->pauseGame(true, true, false);
        gui->showGUI(GUIState::Pause);
        gui->TogglePauseMenu(true);
        press(ClickType::PopUpToStoreNaans);
        ASSERT_EQ(gui->CallBack_Object.get(), at("Pause"));
        // Five tokens are needed and the player is left with none: the update takes a change, so
        // passing the negative of the current count brings it to 0.
        game->ReviveNeedCount = 5;
        data->UpdateReviveCount(-data->GetReviveCount());
        gui->isReviveUsed = fromRevive;
        gui->CustomizationPopup(true);
        press(ClickType::RemoveAndExit);
        step(3);
        EXPECT_FALSE(shown("Store"));
        // The mark is cleared on the way out in both passes, so it cannot affect a later visit to
        // the store.
        EXPECT_FALSE(gui->isReviveUsed);
        if (fromRevive) {
            EXPECT_TRUE(game->IsRunOver()) << "the revive was not paid";
        } else {
            EXPECT_FALSE(game->IsRunOver()) << "the player only paused";
            EXPECT_TRUE(shown("Pause"));
            EXPECT_EQ(gui->guiState, GUIState::Pause);
        }
        // The need of five was set for this pass only and is taken back before another run starts.
        game->ReviveNeedCount = 0;
    }
}

} // namespace
