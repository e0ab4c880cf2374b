// The character and gear screen: gear pages drawn from the catalogue (fully upgraded at the list's
// end, whatever level was saved), gear unlocks and levels bought with coins, characters unlocked
// with tokens, the select button's four looks, the two-finger guard and the counters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/CharactersUI.h"
#include "store/SpecialPowerUpPanel.h"
#include "support/ShippedData.h"
#include "ui/GUIManager.h"

using engine::GameObject;
using engine::Prefs;
using engine::ui::Label;

namespace {

// Creates the object and parents it in one step, so that calls can be nested: the fixture below
// builds "Holder" under "Profile" in a single expression.
GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& made = GameObject::create(name);
    made.transform().setParent(&parent.transform());
    return made;
}
template <class T> T& part(GameObject& parent, const std::string& name) {
    return child(parent, name).addComponent<T>();
}

// The price list is indexed by the level being bought, not by the level held. With {0, 100, 200,
// 300} an item at level 2 pays entry 3, which is 300, to reach level 3. The leading 0 keeps that
// indexing in step.
SpecialPowerUps gear(const std::string& name, int unlockCost, std::vector<float> costs, int level,
                     bool unlocked) {
    SpecialPowerUps item;
    item.name = name;
    item.displayName = name + " board";
    item.description = "about " + name;
    item.unlockCost = unlockCost;
    item.upgradeCost = std::move(costs);
    item.currentLevel = level;
    item.status = unlocked ? SpecialPowerUpSelectionStates::unLocked : SpecialPowerUpSelectionStates::locked;
    return item;
}

// Builds the managers and the screen by hand. The order counts: the managers come first, then the
// widgets while the screen is switched off, then the catalogue, and the screen is switched on
// last.
struct SpecialItemsScreen : ::testing::Test {
    SpecialItemsScreen() {
        rt.input().setSource(touches);
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        roster = &GameObject::create("CharacterManager").addComponent<CharacterManager>();
        specials = &GameObject::create("SpecialPowerUpManager").addComponent<SpecialPowerUpManager>();
        gui = &GameObject::create("GUIManager").addComponent<GUIManager>();
        GameObject& root = GameObject::create("UI");
        gui->BuyMoreCoinsPopup = &child(root, "BuyMoreCoins");
        gui->BuyMoreCurrencyPopUp = &child(root, "BuyMoreTokens");
        // Both popups start hidden, so that finding one shown later proves that a refused purchase
        // opened it.
        gui->BuyMoreCoinsPopup->setActive(false);
        gui->BuyMoreCurrencyPopUp->setActive(false);

        GameObject& screen = child(root, "SpecialPowerUp");
        gui->specialPowerUpPanel = &screen;
        // Switched off before the panel component is added, and on again only after the widget
        // lists and the three test boards are in place. New widgets for the panel belong between
        // these two points.
        screen.setActive(false);
        panel = &screen.addComponent<SpecialPowerUpPanel>();
        for (const char* name : {"Board0", "Board1", "Board2"}) {
            GameObject& record = child(screen, name);
            SpecialPowerUpsUI ui;
            ui.displayName = &part<Label>(record, "Name");
            ui.description = &part<Label>(record, "Description");
            ui.cost = &part<Label>(record, "Cost");
            ui.selected = &part<engine::ui::Sprite>(record, "Selected");
            ui.locked = &part<engine::ui::Sprite>(record, "Locked");
            ui.upgradeGrid = &part<engine::ui::Grid>(record, "Bars");
            // Four bars, as many as the price list of "Plain" has entries. The purchase test
            // relies on this when it expects three lit bars and one dark one at level 3.
            for (int bar = 0; bar < 4; ++bar) part<engine::ui::Sprite>(ui.upgradeGrid->gameObject(), "Bar");
            ui.unlockButton = &child(record, "Unlock");
            ui.upgradeButton = &child(record, "Upgrade");
            ui.fullyUpgraded = &child(record, "Full");
            ui.info = &child(record, "Info");
            ui.lockedGrid = &child(record, "LockedBars");
            panel->hoverBoardsUI.push_back(ui);
        }
        GameObject& select = child(screen, "Select");
        // Every page has its own caption, disabled look and two icons. The objects share names and
        // a parent, so the tests tell them apart by page index and not by name.
        for (size_t page = 0; page < SpecialPowerUpPanel::Pages; ++page) {
            panel->selectButtonTexts[page] = &part<Label>(select, "Caption");
            panel->lockedButton[page] = &child(select, "Disabled");
            panel->coinsOnButton[page] = &child(select, "Coin");
            panel->tokensOnButton[page] = &child(select, "Token");
        }
        // One card per roster entry, in roster order, because the tests use selectedCharacter as
        // an index into both lists. The roster must already hold its characters when this loop
        // runs.
        for (size_t c = 0; c < roster->CharacterInfo.CharacterInfoList.size(); ++c) {
            GameObject& card = child(screen, "Card");
            auto& ui = card.addComponent<CharactersUI>();
            ui.displayName = &part<Label>(card, "Name");
            ui.description = &part<Label>(card, "Description");
            ui.progress = &part<engine::ui::ProgressBar>(card, "Progress");
            ui.progressLabel = &part<Label>(card, "ProgressLabel");
            ui.characterProfileHolder = &child(child(card, "Profile"), "Holder");
            ui.comingSoonPatch = &child(card, "ComingSoon");
            panel->charactersUI.push_back(&ui);
        }
        panel->CurrentCoins = &part<Label>(screen, "Coins");
        panel->CurrentPremiumCoins = &part<Label>(screen, "Tokens");
        rt.step(0.1);

        // Three different starting points: "Plain" is unlocked with one level left to buy,
        // "Magnet" is locked at 400 coins, and "Golden" is unlocked with a saved level of 5, far
        // beyond the last index of its two-entry price list.
        specials->specialPowerUpData->data.hoverBoards = {
            gear("Plain", 0, {0, 100, 200, 300}, 2, true),
            gear("Magnet", 400, {0, 100, 200, 300}, 0, false),
            gear("Golden", 900, {0, 100}, 5, true),
        };
        // Makes "Plain" the board in use, so the tests can tell a changed selection from an
        // untouched one. The same name without an argument reads the selection back.
        specials->activeHoverBoard(0);
        screen.setActive(true);
        rt.step(0.1);
    }

    // The save data takes changes and not totals, so the difference is passed: with 10000 coins
    // held, setCoins(299) applies -9701. setTokens() works the same way on the revive count, which
    // is where tokens are kept.
    void setCoins(int coins) { data->adjustTotalCoins(coins - data->GetTotalCoins()); }
    void setTokens(int tokens) { data->UpdateReviveCount(tokens - data->GetReviveCount()); }
    // An empty handle counts as not shown. The check reads the object's own switch and ignores its
    // parents, so a widget under a hidden parent can still count as shown.
    bool shown(const engine::Handle<GameObject>& object) const { return object && object->activeSelf(); }
    template <class T> bool shown(const engine::Handle<T>& widget) const {
        return widget && widget->gameObject().activeSelf();
    }
    SpecialPowerUps& board(size_t i) { return specials->specialPowerUpData->data.hoverBoards[i]; }
    const SpecialPowerUpsUI& record(size_t i) const { return panel->hoverBoardsUI[i]; }
    size_t page() const { return static_cast<size_t>(panel->activePanel); }
    // A hidden caption gives "(hidden)", which keeps it apart from a visible caption with empty
    // text.
    std::string caption() const {
        const auto& label = panel->selectButtonTexts[page()];
        return shown(label) ? label->text() : "(hidden)";
    }
    bool disabledLook() const { return shown(panel->lockedButton[page()]); }
    bool coinIcon() const { return shown(panel->coinsOnButton[page()]); }
    bool tokenIcon() const { return shown(panel->tokensOnButton[page()]); }
    // The index is set before the page is drawn, since drawing depends on which board is in front.
    // The select button is then refreshed explicitly so that its caption belongs to that board.
    void showBoard(int index) {
        panel->selectedHoverBoard = index;
        panel->EnablePanel(SelectableType::hoverBoard);
        panel->UpdateSelectbutton();
    }
    // The character at index 1 of the roster, locked and sold for that many tokens.
    Character& tokenCharacter(int price) {
        // Returns a reference into the roster itself, so a test can go on changing the entry, for
        // example its comingSoon flag, and the panel sees it at the next update.
        Character& entry = roster->CharacterInfo.CharacterInfoList.at(1);
        entry.unlockBy = UnlockingMethod::PremiumCurrency;
        entry.ReqCharToken = price;
        entry.UnlockAmount = price;
        // With nothing collected, the progress label of a 50-token character reads "0/50".
        entry.CollectedTokens(0);
        entry.comingSoon = false;
        entry.bIsUnlocked(false);
        return entry;
    }

    // Declared first, so the runtime exists before the constructor body creates objects in it and
    // is destroyed after the other members. The raw pointers below refer to components living in
    // it and own nothing.
    engine::Runtime rt{testsupport::shippedSettings()};
    std::shared_ptr<engine::ScriptedTouchSource> touches = std::make_shared<engine::ScriptedTouchSource>();
    DataManager* data = nullptr;
    CharacterManager* roster = nullptr;
    SpecialPowerUpManager* specials = nullptr;
    GUIManager* gui = nullptr;
    SpecialPowerUpPanel* panel = nullptr;
};

} // namespace

// An item is full once its level reaches the last index of its price list. With four prices that
// is level 3; level 5 lies beyond it and counts as full too, and an empty list is full even at
// level 0.
TEST_F(SpecialItemsScreen, AGearItemIsFullyUpgradedAtTheEndOfItsPriceList) {
    const struct {
        const char* what;
        int level;
        std::vector<float> costs;
        bool full;
        const char* price;
    } cases[] = {
        {"level 2 of 4", 2, {0, 100, 200, 300}, false, "300"},
        {"level 3 of 4", 3, {0, 100, 200, 300}, true, ""},
        {"a saved level 5 of 4", 5, {0, 100, 200, 300}, true, ""},
        {"no prices", 0, {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board(0).currentLevel = c.level;
        board(0).upgradeCost = c.costs;
        // A full item must show no price. Without clearing the label first, the "300" drawn for
        // the first case would still be there when the next case expects an empty text.
        record(0).cost->setText("");
        showBoard(0);
        EXPECT_EQ(shown(record(0).upgradeButton), !c.full);
        EXPECT_EQ(shown(record(0).fullyUpgraded), c.full);
        EXPECT_EQ(record(0).cost->text(), c.price);

        // Buying at the end of the list charges nothing and keeps the saved level.
        setCoins(10000);
        panel->UpgradeCurrentItem();
        // In the first case 10000 - 300 leaves 9700 and the level goes from 2 to 3. The three full
        // cases keep both the coins and the level, so a saved 5 is not cut back to 3.
        EXPECT_EQ(data->GetTotalCoins(), c.full ? 10000 : 9700);
        EXPECT_EQ(board(0).currentLevel, c.full ? c.level : c.level + 1);
    }
}

TEST_F(SpecialItemsScreen, GearIsBoughtForExactlyItsPriceAndSaved) {
    // The next level at level 2 costs 300.
    showBoard(0);
    // One coin short: the popup opens, the gear screen is stored as its callback object and the
    // level stays at 2. The popup is then hidden by hand before the exact price is tried.
    setCoins(299);
    panel->UpgradeCurrentItem();
    EXPECT_TRUE(shown(gui->BuyMoreCoinsPopup));
    EXPECT_EQ(gui->CallBack_Object.get(), gui->specialPowerUpPanel.get());
    EXPECT_EQ(board(0).currentLevel, 2);
    gui->BuyMoreCoinsPopup->setActive(false);
    setCoins(300);
    panel->UpgradeCurrentItem();
    EXPECT_EQ(data->GetTotalCoins(), 0);
    EXPECT_EQ(board(0).currentLevel, 3);
    // The level is saved under the item's bare name. The default of -1 makes a missing key fail
    // the check instead of passing for a real level.
    EXPECT_EQ(Prefs::getInt("Plain", -1), 3);
    EXPECT_TRUE(shown(record(0).fullyUpgraded));
    const auto& bars = record(0).upgradeGrid->transform();
    // A bar is lit while its index is below the level: at level 3 bars 0, 1 and 2 are enabled and
    // bar 3 is not.
    for (size_t i = 0; i < bars.childCount(); ++i)
        EXPECT_EQ(bars.getChild(i)->gameObject().getComponent<engine::ui::Sprite>()->enabled(), i < 3) << i;

    // A locked item: drawn grey with its unlock price on the select button.
    showBoard(1);
    EXPECT_TRUE(shown(record(1).unlockButton));
    EXPECT_TRUE(shown(record(1).locked));
    EXPECT_FALSE(shown(record(1).upgradeButton));
    EXPECT_FLOAT_EQ(record(1).description->color().r, 0.5f);
    // For a locked item the select button doubles as the unlock button, so it carries the price
    // and the coin icon. The same SelectCurrentSP() call that would select an unlocked board tries
    // to buy this one.
    EXPECT_EQ(caption(), "400");
    EXPECT_TRUE(coinIcon());
    setCoins(399);
    panel->SelectCurrentSP();
    EXPECT_EQ(board(1).status, SpecialPowerUpSelectionStates::locked);
    setCoins(400);
    panel->SelectCurrentSP();
    EXPECT_EQ(board(1).status, SpecialPowerUpSelectionStates::unLocked);
    EXPECT_EQ(data->GetTotalCoins(), 0);
    // The unlock is saved under the name followed by " status", apart from the level's key. 1
    // stands for unlocked, and the default of 0 lets a missing key fail.
    EXPECT_EQ(Prefs::getInt("Magnet status", 0), 1);
    EXPECT_EQ(specials->activeHoverBoard(), 0) << "unlocking does not select";
}

// Walks one button through its looks: the select caption, the disabled look of the item in use, a
// price with an icon, and the bare look of a character that is coming soon.
TEST_F(SpecialItemsScreen, TheSelectButtonFollowsTheItemInFront) {
    showBoard(2);
    EXPECT_EQ(caption(), panel->DISPLAY_SELECT);
    EXPECT_FALSE(disabledLook());
    EXPECT_FALSE(coinIcon());
    panel->SelectCurrentSP();
    EXPECT_EQ(specials->activeHoverBoard(), 2);
    EXPECT_EQ(caption(), "(hidden)");
    EXPECT_TRUE(disabledLook());
    // Selecting redraws more than the board in front: the mark must appear on record 2 and also
    // leave record 0, which held it since the fixture.
    EXPECT_TRUE(shown(record(2).selected));
    EXPECT_FALSE(shown(record(0).selected));

    // The characters: the current hero, a coming-soon one, a token one.
    panel->EnablePanel(SelectableType::characters);
    panel->selectedCharacter = static_cast<int>(roster->CurrentSelChar());
    panel->UpdateCharacterPanelInfo();
    EXPECT_EQ(caption(), "(hidden)");
    EXPECT_TRUE(disabledLook());

    Character& token = tokenCharacter(50);
    panel->selectedCharacter = 1;
    panel->UpdateCharacterPanelInfo();
    EXPECT_EQ(caption(), "50");
    EXPECT_TRUE(tokenIcon());
    EXPECT_FALSE(coinIcon());
    EXPECT_FALSE(disabledLook());
    EXPECT_EQ(panel->charactersUI[1]->progressLabel->text(), "0/50");

    // Coming soon wins over the price. The same character that showed "50" a moment ago now has no
    // caption, and it does not get the disabled look either.
    token.comingSoon = true;
    panel->UpdateCharacterPanelInfo();
    EXPECT_EQ(caption(), "(hidden)");
    EXPECT_FALSE(disabledLook());
    EXPECT_TRUE(shown(panel->charactersUI[1]->comingSoonPatch));
}

TEST_F(SpecialItemsScreen, ATokenCharacterIsUnlockedForExactlyItsPrice) {
    tokenCharacter(50);
    panel->EnablePanel(SelectableType::characters);
    panel->selectedCharacter = 1;
    // An odd coin balance that has nothing to do with the price, checked again at the end to show
    // that unlocking with tokens leaves the coins alone.
    setCoins(777);
    setTokens(49);
    panel->SelectCharacter();
    EXPECT_TRUE(shown(gui->BuyMoreCurrencyPopUp));
    EXPECT_EQ(gui->CallBack_Object.get(), gui->specialPowerUpPanel.get());
    EXPECT_FALSE(roster->IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_EQ(data->GetReviveCount(), 49);

    setTokens(50);
    panel->SelectCharacter();
    EXPECT_TRUE(roster->IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_EQ(data->GetReviveCount(), 0);
    EXPECT_EQ(data->GetTotalCoins(), 777);
    EXPECT_NE(roster->CurrentSelChar(), CharacterType::CHARACTER_2) << "unlocking does not select";

    // The second press finds the character unlocked and therefore selects it. Buying and selecting
    // take two presses, as they do for the gear.
    panel->SelectCharacter();
    EXPECT_EQ(roster->CurrentSelChar(), CharacterType::CHARACTER_2);
}

TEST_F(SpecialItemsScreen, GearSelectionIgnoresTwoFingersAndTheCharactersPage) {
    board(1).status = SpecialPowerUpSelectionStates::unLocked;
    specials->activeHeadStart(0);
    // The head start in front differs from the one in use. If the gear button acted while the
    // characters page is open, the active index would change from 0 to 1.
    panel->selectedHeadStart = 1;

    // On the characters page the gear select button leaves the head start alone.
    panel->EnablePanel(SelectableType::characters);
    panel->SelectCurrentSP();
    EXPECT_EQ(specials->activeHeadStart(), 0);

    showBoard(1);
    engine::Touch second;
    second.fingerId = 1;
    // Queues two frames: one with two fingers down, then one with none. Each rt.step() takes the
    // next frame, so the first call below meets two touches and the later one meets an empty
    // screen.
    touches->queue({{engine::Touch{}, second}, {}});
    rt.step(0.1);
    // Stops the test here if the touches did not arrive, because the refusal checked next would
    // then prove nothing.
    ASSERT_EQ(engine::Input::touchCount(), 2);
    panel->SelectCurrentSP();
    EXPECT_EQ(specials->activeHoverBoard(), 0);
    rt.step(0.1);
    panel->SelectCurrentSP();
    EXPECT_EQ(specials->activeHoverBoard(), 1);
}

TEST_F(SpecialItemsScreen, TheCountersStepATenthOrOneAndEndOnTheBalance) {
    // A step is a tenth of the starting difference, rounded down, but at least one. From 505 to
    // 500 a tenth of 5 is 0, so it counts by 1; from 0 to 1234 it counts by 123, and downwards the
    // same.
    const struct {
        int from, to;
        std::vector<std::string> firstSteps;
    } cases[] = {
        {505, 500, {"504", "503", "502"}},
        {0, 1234, {"123", "246", "369"}},
        {1234, 0, {"1111", "988", "865"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // The count starts from the number the label shows, so the label's text is the input here.
        // CoinUpdate() takes the first step at once, which is why a value is recorded before the
        // runtime advances.
        panel->CurrentCoins->setText(std::to_string(c.from));
        setCoins(c.to);
        panel->CoinUpdate();
        std::vector<std::string> seen{panel->CurrentCoins->text()};
        for (int i = 0; i < 2; ++i) {
            rt.step(0.1);
            seen.push_back(panel->CurrentCoins->text());
        }
        EXPECT_EQ(seen, c.firstSteps);
        // Ten steps of 123 reach 1230, still 4 away. The extra frames show that the count ends on
        // the balance itself and neither passes it nor stops short.
        for (int i = 0; i < 20; ++i) rt.step(0.1);
        EXPECT_EQ(panel->CurrentCoins->text(), std::to_string(c.to));
    }
    // Restarted mid-count toward a new balance: the count goes on from what it shows.
    panel->CurrentCoins->setText("0");
    setCoins(1000);
    panel->CoinUpdate();
    rt.step(0.1);
    EXPECT_EQ(panel->CurrentCoins->text(), "200");
    // The new balance equals the 200 on show, so nothing is left to count. If the first count were
    // still running, the label would climb on towards 1000 during the next twenty frames.
    setCoins(200);
    panel->CoinUpdate();
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    EXPECT_EQ(panel->CurrentCoins->text(), "200");
    // The token counter follows the same rule: from 3 to 12 the difference is 9, so it goes up by
    // 1 and needs nine steps, well within the frames given.
    setTokens(12);
    panel->CurrentPremiumCoins->setText("3");
    panel->TokenUpdate();
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    EXPECT_EQ(panel->CurrentPremiumCoins->text(), "12");
}
