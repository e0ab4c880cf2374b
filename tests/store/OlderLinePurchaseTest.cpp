// Buying the older line's characters in the main scene over the shipped catalogue and milestone
// table, with a carousel of five cards, three add-on panels and a reward strip built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "runner/LittleSolvaniManager.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/CarouselScene.h"
#include "store/CharacterAdonsPanel.h"
#include "store/CharacterEquip.h"
#include "store/CharacterSelectionPanel.h"
#include "store/StoreData.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

using engine::GameObject;
using engine::Prefs;
using Character = LittleSolvaniManager::Character;
using Status = CharacterEquip::eCharacterStatus;

namespace {

using namespace carouseltest;

// Gives a test the launched game, a finished carousel and a coin label. A test then sets the
// tokens and saved add-ons, buys through line(), and compares the cards, the saved texts and the
// balances. The carousel is built before the test body runs, so add-ons saved by a test are
// evaluated by the purchase and not by the opening.
class OlderLinePurchase : public savedatatest::SaveDataTest {
protected:
    void SetUp() override {
        // The launch comes first, since the carousel and the store are built in the scene it
        // leaves running.
        Launch();
        carousel = buildCarousel();
        auto& store = GameObject::create("StoreData").addComponent<StoreData>();
        // A purchase refreshes this label, and the fixture keeps a pointer to it to compare the
        // text with the coins held.
        store.currentCoins = &GameObject::create("Coins").addComponent<engine::ui::Label>();
        coins = store.currentCoins.get();
    }
    // Looked up at each call and not stored, because some tests launch the game again.
    LittleSolvaniManager& line() { return *LittleSolvaniManager::Instance(); }
    // Sets an exact balance through a call that adds a difference: with 5 held and 3 wanted it
    // adds -2.
    void setTokens(int tokens) { dm().UpdateReviveCount(tokens - dm().GetReviveCount()); }
    // Reads the saved pieces back from storage. An unreadable list fails the test but lets it go
    // on with an empty one, because the ASSERT macros cannot be used in a function that returns a
    // value.
    std::vector<DataManager::MileStoneRewards> savedList() {
        auto list = DataManager::SavedAdonsCollectionList();
        EXPECT_TRUE(list.has_value());
        return list.value_or(std::vector<DataManager::MileStoneRewards>{});
    }

    Carousel carousel;
    engine::ui::Label* coins = nullptr;
};

} // namespace

TEST_F(OlderLinePurchase, OwnedOrShortOfTokensBuysNothing) {
    // Enough tokens to pay, so that ownership is what stops the first purchase.
    setTokens(3);
    dm().purchaseCharacter(2);
    // Kept as text, so that any change to the saved milestones would show.
    const std::string milestones = Prefs::getString("MileStoneData");
    line().SetCharacter(Character::SOLVANI_MIGHTY);
    EXPECT_EQ(dm().GetReviveCount(), 3);
    EXPECT_FALSE(Prefs::hasKey("SOLVANI_MIGHTYadons"));
    EXPECT_EQ(Prefs::getString("MileStoneData"), milestones);
    // The card was not touched either: it still has the status it had before it was first shown.
    EXPECT_EQ(carousel.cards[2]->m_status(), Status::NONE);
    EXPECT_EQ(dm().getSelectedCharacter(), 0) << "not even a selection";

    setTokens(0);
    GUIManager* gui = GUIManager::instance.get();
    ASSERT_TRUE(gui && gui->BuyMoreCurrencyPopUp);
    // The popup must be closed beforehand, or finding it open below would not prove that the
    // purchase opened it.
    ASSERT_FALSE(gui->BuyMoreCurrencyPopUp->activeSelf());
    line().SetCharacter(Character::SOLVANI_SUPREME);
    EXPECT_TRUE(gui->BuyMoreCurrencyPopUp->activeSelf());
    EXPECT_EQ(dm().GetReviveCount(), 0);
    // The price is still readable. An owned character would give -1.
    EXPECT_EQ(dm().getCharacterCost(3), 1) << "not owned";
    EXPECT_FALSE(Prefs::hasKey("SOLVANI_SUPREMEadons"));
    EXPECT_FALSE(Prefs::hasKey("SOLVANI_SUPREMEstate"));
    EXPECT_EQ(carousel.cards[3]->m_status(), Status::NONE);

    // Tokens are available again, so the unknown number alone must stop the purchase.
    setTokens(2);
    engine::LogCapture log;
    line().SetCharacter(static_cast<Character>(7));
    EXPECT_TRUE(log.contains("no character 7")) << log.text();
    EXPECT_EQ(dm().GetReviveCount(), 2);
}

// Holding the crown and the boots, the mighty variant gains the other five add-ons in order with the
// pieces each needs; both stages complete, and only the second stage's reward is granted, once.
TEST_F(OlderLinePurchase, AVariantComesWithAllItsAddOnsAndItsStageRewardOnce) {
    // Four tokens less the price of one leave 3, since this variant's reward holds no tokens. A
    // second charge or a token reward would both show in that number.
    setTokens(4);
    Prefs::setString("SOLVANI_MIGHTYadons", "[1,4]");
    // The crown has 2 pieces of the 3 needed although it is already held, and the middle record
    // belongs to another character. Neither may be changed by the purchase.
    Prefs::setString("CharacterAdonsCollectionList",
                     R"([{"m_Character":2,"m_adons":1,"count":2},{"m_Character":1,"m_adons":2,"count":1},)"
                     R"({"m_Character":2,"m_adons":4,"count":3}])");
    // The balances from before the purchase, so the checks below measure what was granted and do
    // not depend on the starting amounts.
    const int scoreBoosters = dm().GetScoreBoosterCount();
    const int megaHeadStarts = dm().GetMegaHeadStartCount();
    const int headStarts = dm().GetHeadStartCount();
    // Only the card shown draws the strip.
    carousel.panel->SetCharacter(2);

    line().SetCharacter(Character::SOLVANI_MIGHTY);

    // The add-ons already held keep their places in front, and the missing ones are appended in
    // rising order.
    EXPECT_EQ(Prefs::getString("SOLVANI_MIGHTYadons"), "[1,4,2,3,5,6,7]");
    const std::vector<DataManager::MileStoneRewards> list = savedList();
    // The first three records are the saved ones, unchanged. The other five are new, each with the
    // full number of pieces its add-on needs, for example 3 for add-on 2 and 5 for add-on 7.
    const struct {
        int character, addOn, count;
    } expected[] = {{2, 1, 2}, {1, 2, 1}, {2, 4, 3}, {2, 2, 3}, {2, 3, 4}, {2, 5, 4}, {2, 6, 5}, {2, 7, 5}};
    // Stops the test on a wrong size, so the loop below cannot index past the end of either list.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(static_cast<int>(list[i].m_Character), expected[i].character) << i;
        EXPECT_EQ(static_cast<int>(list[i].m_adons), expected[i].addOn) << i;
        EXPECT_EQ(list[i].count, expected[i].count) << i;
    }
    EXPECT_EQ(dm().GetReviveCount(), 3) << "one token";
    EXPECT_EQ(dm().getCharacterCost(2), -1);
    EXPECT_EQ(coins->text(), std::to_string(dm().GetTotalCoins()));
    CharacterEquip& card = *carousel.cards[2];
    EXPECT_EQ(card.m_status(), Status::PURCHASED);
    EXPECT_EQ(card.m_btntext->text(), "Equip");
    // The currency picture belongs to a price, so it goes once the character is owned.
    EXPECT_FALSE(card.currency->enabled());
    EXPECT_EQ(Prefs::getString("SOLVANI_MIGHTYstate"), "STAGE2");
    EXPECT_EQ(card.m_characterstate(), CharacterEquip::CharacterState::STAGE2);
    // This loop would pass with no matching milestone at all; the check after the restart at the
    // end of the test rules that out.
    for (const auto& milestone : dm().m_mileStone_AdonsDataList)
        if (milestone.m_character == CharacterData::eCharacter::SOLVANI_MIGHTY) {
            EXPECT_TRUE(milestone.IsClaimed);
        }

    // The shipped second stage: score boosters 2 and a mega head start; no head start, no tokens.
    EXPECT_EQ(dm().GetScoreBoosterCount(), scoreBoosters + 2);
    EXPECT_EQ(dm().GetMegaHeadStartCount(), megaHeadStarts + 1);
    EXPECT_EQ(dm().GetHeadStartCount(), headStarts);
    // The grant is remembered under a key made of the character's number and the stage, which is
    // what a later evaluation relies on to grant nothing twice.
    EXPECT_EQ(Prefs::getInt("S2Stage2Claim"), 1);
    EXPECT_FALSE(Prefs::hasKey("S2Stage1Claim")) << "straight to stage 2 gives stage 2's reward only";

    // The strip shows stage 2's four rewards over stage 1's two, from the first slot.
    const char* labels[] = {"4s", "1s", "2", "1"};
    // The speed boost and the shield are labelled in seconds, the other two in pieces. The order
    // is that of the strip's slots.
    const char* pictures[] = {"shop_speedboost", "shop_shield", "shop_Scorebooster", "shop_megaheadstart"};
    for (size_t k = 0; k < carousel.strip.size(); ++k) {
        EXPECT_EQ(stripSlotShown(*carousel.strip[k]), k < 4) << k;
        // The arrays above have four entries, so the hidden slots after them are not compared.
        if (k >= 4) continue;
        EXPECT_EQ(stripLabel(*carousel.strip[k]), labels[k]) << k;
        EXPECT_EQ(carousel.strip[k]->spriteName(), pictures[k]) << k;
    }

    // The panel: every lock open, and the pieces held one frame later.
    Step();
    // Index 1 is the panel of character 2, as the panels start at character 1.
    const CharacterAdonsPanel& panel = *carousel.addOnPanels[1];
    // Child 1 of a slot is its lock cover, which must be hidden for every add-on now held.
    for (AddOn addOn : CharacterAdonsPanel::SlotOrder) EXPECT_FALSE(slotChild(panel, addOn, 1).activeSelf());
    const auto& crown = panel.m_Progress[static_cast<size_t>(CharacterAdonsPanel::SlotOf(AddOn::CROWN))];
    // Buying did not fill up the crown, so its lock is open while the label still reads 2 of 3 and
    // the bar stands at two thirds.
    EXPECT_EQ(crown.m_Label->text(), "2/3");
    EXPECT_FLOAT_EQ(crown.m_Progressbar->value(), 2.0f / 3.0f);
    const auto& anklet = panel.m_Progress[static_cast<size_t>(CharacterAdonsPanel::SlotOf(AddOn::ANKLET))];
    EXPECT_EQ(anklet.m_Label->text(), "5/5");

    // Re-evaluating again grants nothing more.
    carousel.panel->unlockRewardForCharacter("SOLVANI_MIGHTYadons", CharacterData::eCharacter::SOLVANI_MIGHTY,
                                             &card, carousel.addOnPanels[1]);
    EXPECT_EQ(dm().GetScoreBoosterCount(), scoreBoosters + 2);
    EXPECT_EQ(dm().GetMegaHeadStartCount(), megaHeadStarts + 1);

    // What the purchase saved reads back after a restart.
    Step();
    // The carousel was built before this restart, so the checks below read just dm() and the saved
    // list.
    Launch();
    EXPECT_EQ(dm().getCharacterCost(2), -1);
    EXPECT_EQ(dm().GetReviveCount(), 3);
    EXPECT_EQ(dm().GetadonsCollection("SOLVANI_MIGHTYadons").size(), 7u);
    EXPECT_EQ(savedList().size(), std::size(expected));
    // Proves that the loop met at least one milestone of the variant; otherwise its check would
    // hold without testing anything.
    bool any = false;
    for (const auto& milestone : dm().m_mileStone_AdonsDataList)
        if (milestone.m_character == CharacterData::eCharacter::SOLVANI_MIGHTY) {
            any = true;
            EXPECT_TRUE(milestone.IsClaimed);
        }
    EXPECT_TRUE(any) << "the shipped milestones give the mighty variant add-ons";
}

// The older hero's second number has no card: the purchase logs it and still completes.
TEST_F(OlderLinePurchase, CharactersWithoutAddOnsCostOneTokenAndAreOwned) {
    // The first of the two has no card in the carousel and the second has one, so both ways a
    // purchase can end are covered.
    for (const Character c : {Character::WARRIOR_SOLVANI, Character::YELNA}) {
        SCOPED_TRACE(std::string(LittleSolvaniManager::Name(c)));
        setTokens(2);
        // The saved pieces before the purchase. A character without add-ons must leave this text
        // and the three add-on keys as they were.
        const std::string list = Prefs::getString("CharacterAdonsCollectionList");
        engine::LogCapture log;
        line().SetCharacter(c);
        EXPECT_EQ(dm().GetReviveCount(), 1);
        EXPECT_EQ(dm().getCharacterCost(static_cast<int>(c)), -1);
        EXPECT_EQ(Prefs::getString("CharacterAdonsCollectionList"), list);
        for (const char* key : {"SOLVANI_WARRIORadons", "SOLVANI_MIGHTYadons", "SOLVANI_SUPREMEadons"})
            EXPECT_FALSE(Prefs::hasKey(key)) << key;
        if (c == Character::WARRIOR_SOLVANI) {
            EXPECT_TRUE(log.contains("no card for WARRIOR_SOLVANI")) << log.text();
        } else {
            EXPECT_EQ(carousel.cards[4]->m_status(), Status::PURCHASED);
            EXPECT_FALSE(stripSlotShown(*carousel.strip[0])) << "the heroine has no stage rewards";
        }
    }
    // Everything at once, for the developers.
    line().PurchaseAllCharacter();
    // The loop includes DEFAULT itself, so the last number must be owned too.
    for (int n = 0; n <= static_cast<int>(Character::DEFAULT); ++n)
        EXPECT_EQ(dm().getCharacterCost(n), -1) << n;
}

TEST_F(OlderLinePurchase, TheRunStartSetsTheRevivesBackToNothing) {
    // The count is static and would carry over from one run to the next if starting did not reset
    // it.
    LittleSolvaniManager::Revive_Count = 3;
    Launch();
    EXPECT_EQ(LittleSolvaniManager::Revive_Count, 0);
}

// A slot's bar is the pieces over the pieces needed; an add-on that needs none shows an empty bar.
TEST_F(OlderLinePurchase, AnAddOnSlotShowsItsPiecesOverThoseNeeded) {
    CharacterAdonsPanel& panel = *carousel.addOnPanels[0];
    // The table is edited in a copy, which then replaces the one in use, so the loaded data is not
    // changed in place.
    auto handler = std::make_shared<DataHandler>(*dm().m_datahandler);
    // The warrior's milestones are replaced by one record with two add-ons: a crown that needs 5
    // pieces and boots that need none. The other five slots then have no number to show.
    for (MileStoneRewards& record : handler->m_MileStoneReward)
        if (record.m_Character == Character::SOLVANI_WARRIOR)
            record.m_AdonsDataList = {{100, {{AddOn::CROWN, 5}, {AddOn::BOOTS, 0}}}};
    // The new table must be in place before SetDefaultValue, which reads the needed pieces from
    // it.
    dm().m_datahandler = handler;
    engine::LogCapture log;
    panel.SetDefaultValue("SOLVANI_WARRIOR");
    EXPECT_TRUE(log.contains("nothing for slot")) << "the other five are missing: " << log.text();

    // 3 of 5 gives a bar of 0.6 and 5 of 5 a full one. For the boots a plain division would be 2
    // by 0, so the bar must be 0 while the label still shows both numbers.
    const struct {
        AddOn addOn;
        int pieces;
        const char* label;
        float bar;
    } table[] = {{AddOn::CROWN, 3, "3/5", 0.6f}, {AddOn::CROWN, 5, "5/5", 1}, {AddOn::BOOTS, 2, "2/0", 0}};
    for (const auto& row : table) {
        const auto& slot = panel.m_Progress[static_cast<size_t>(CharacterAdonsPanel::SlotOf(row.addOn))];
        panel.SetNumberOfAddon(CharacterAdonsPanel::SlotOf(row.addOn), row.pieces);
        // The text set by the row before is still there, which is why neighbouring rows must have
        // different labels.
        EXPECT_NE(slot.m_Label->text(), row.label) << "shown one frame later";
        Step();
        EXPECT_EQ(slot.m_Label->text(), row.label);
        EXPECT_FLOAT_EQ(slot.m_Progressbar->value(), row.bar) << row.label;
    }
    EXPECT_EQ(
        CharacterAdonsPanel::GetCountOfAdonsRequire(CharacterData::eCharacter::SOLVANI_WARRIOR, AddOn::CROWN),
        5);
    EXPECT_EQ(CharacterAdonsPanel::GetCountOfAdonsRequire(CharacterData::eCharacter::YELNA, AddOn::CROWN), 0)
        << "no milestone rewards of the heroine";
    // The slots run from 0 to 6, so SlotCount, 7, is the first number past the end and -1 lies
    // just below the start. Both calls must be turned away before they reach the slot arrays.
    panel.SetNumberOfAddon(CharacterAdonsPanel::SlotCount, 1);
    panel.Unlock(-1);
    EXPECT_TRUE(log.contains("no add-on slot 7")) << log.text();
}

TEST_F(OlderLinePurchase, ADamagedCollectionListIsKeptAsideAndRebuiltByThePurchase) {
    setTokens(1);
    // Add-on 9 does not exist, as the numbers run from 1 to 7, so the list as a whole counts as
    // unreadable.
    const std::string damaged = R"([{"m_Character":1,"m_adons":9,"count":2}])";
    Prefs::setString("CharacterAdonsCollectionList", damaged);
    line().SetCharacter(Character::SOLVANI_WARRIOR);
    // The unreadable text is stored unchanged under a second key before the new list takes its
    // place.
    EXPECT_EQ(Prefs::getString("CharacterAdonsCollectionList.damaged"), damaged);
    const std::vector<DataManager::MileStoneRewards> list = savedList();
    // One record per add-on, written by the purchase. The damaged record is not carried over, or
    // there would be eight.
    ASSERT_EQ(list.size(), 7u);
    for (const auto& record : list) EXPECT_EQ(record.m_Character, Character::SOLVANI_WARRIOR);
    EXPECT_EQ(list[0].count, 2) << "the shipped warrior's crown";
    EXPECT_EQ(dm().getCharacterCost(1), -1);
}

TEST_F(OlderLinePurchase, ACardsButtonShowsItsStatusAndEquippingSelectsAnOwnedCharacter) {
    const engine::Color yellow{1, 1, 0, 1};
    // The component is 84 / 255, written with enough digits for the exact comparison below.
    const engine::Color grey{0.32941177f, 0.32941177f, 0.32941177f, 1};
    const engine::Color white = engine::Color::white();
    // The heroine (4) is owned, the supreme variant (3) is not.
    dm().purchaseCharacter(4);
    // The rows run in order and share the selected character. Row three sets EQUIPPED on the card
    // not owned: its button changes, but the selection stays at 0. Row four does the same for the
    // owned heroine, and the selection moves to 4.
    const struct {
        int card;
        Status status;
        const char* label;
        engine::Color colour;
        bool currency;
        int selected;
    } table[] = {{3, Status::NOTPURCHASED, "1", yellow, true, 0},
                 {4, Status::PURCHASED, "Equip", yellow, false, 0},
                 {3, Status::EQUIPPED, "Equipped", grey, false, 0},
                 {4, Status::EQUIPPED, "Equipped", grey, false, 4}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.card) + " " + row.label);
        CharacterEquip& card = *carousel.cards[static_cast<size_t>(row.card)];
        // Setting the status is what redraws the button, and in the EQUIPPED case also what
        // selects the character.
        card.m_status(row.status);
        EXPECT_EQ(card.m_btntext->text(), row.label);
        EXPECT_EQ(card.m_btntext->color(), row.colour);
        const auto* buttonSprite = card.m_Button->gameObject().getComponent<engine::ui::Sprite>();
        // The button's own picture is greyed when equipped and otherwise white, while the yellow
        // is for the text alone.
        EXPECT_EQ(buttonSprite->color(), row.status == Status::EQUIPPED ? grey : white);
        EXPECT_EQ(card.currency->enabled(), row.currency);
        EXPECT_EQ(dm().getSelectedCharacter(), row.selected) << "only an owned character is selected";
    }
}

// Stage 1 complete, then stage 2: each stage's reward is granted once, and the strip shows the
// rewards of the highest complete stage over the first's.
TEST_F(OlderLinePurchase, EachStageOfAVariantRewardsOnceAsItCompletes) {
    CharacterEquip& card = *carousel.cards[1];
    CharacterAdonsPanel* panel = carousel.addOnPanels[0];
    const auto warrior = CharacterData::eCharacter::SOLVANI_WARRIOR;
    const int headStarts = dm().GetHeadStartCount();
    const int tokens = dm().GetReviveCount();
    // Collects the labels of the visible slots in order, so one comparison covers both the number
    // of slots shown and their contents.
    const auto strip = [this] {
        std::vector<std::string> shown;
        for (const auto* sprite : carousel.strip)
            if (stripSlotShown(*sprite)) shown.push_back(stripLabel(*sprite));
        return shown;
    };

    // The card must be the one shown before its stage is evaluated, because other cards do not
    // draw the strip.
    carousel.panel->SetCharacter(1);
    Prefs::setString("SOLVANI_WARRIORadons", "[1,2,4]");
    // The first pass grants and the second must change nothing. Both are held to the same totals,
    // counted from before the first.
    for (int pass = 0; pass < 2; ++pass) {
        carousel.panel->unlockRewardForCharacter("SOLVANI_WARRIORadons", warrior, &card, panel);
        EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORstate"), "STAGE1");
        EXPECT_EQ(dm().GetHeadStartCount(), headStarts + 1) << "pass " << pass;
        EXPECT_EQ(Prefs::getInt("S1Stage1Claim"), 1);
    }
    EXPECT_EQ(dm().getCharacterCost(1), -1) << "a complete stage owns the variant";
    EXPECT_EQ(card.m_status(), Status::PURCHASED);
    // The first stage gives a shield of 2 seconds and one head start.
    EXPECT_EQ(strip(), (std::vector<std::string>{"2s", "1"}));

    // The add-ons of the second stage are added behind those of the first, which stays complete
    // and must not be paid again.
    Prefs::setString("SOLVANI_WARRIORadons", "[1,2,4,3,5,6,7]");
    for (int pass = 0; pass < 2; ++pass) {
        carousel.panel->unlockRewardForCharacter("SOLVANI_WARRIORadons", warrior, &card, panel);
        EXPECT_EQ(Prefs::getString("SOLVANI_WARRIORstate"), "STAGE2");
        // One head start from the first stage and two from the second make 3. Paying the first
        // stage again would give 4.
        EXPECT_EQ(dm().GetHeadStartCount(), headStarts + 3) << "pass " << pass;
        EXPECT_EQ(dm().GetReviveCount(), tokens + 2) << "pass " << pass;
    }
    // The four rewards of the second stage now fill the slots from the first on, so the 2s and 1
    // shown before are replaced and not added to.
    EXPECT_EQ(strip(), (std::vector<std::string>{"4s", "1s", "2", "2"}));

    // The base hero's card never shows the strip, owned or not.
    dm().purchaseCharacter(0);
    carousel.panel->SetCharacter(0);
    // Setting PURCHASED redraws the card as for an owned character, and even then the strip must
    // stay empty.
    carousel.cards[0]->m_status(Status::PURCHASED);
    EXPECT_TRUE(strip().empty());
}
