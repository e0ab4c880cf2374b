// The older line's selection screen as a player opens and uses it, in the main scene over the shipped
// catalogue; the variants' add-ons on a hero model; the checks of the authored stage tables.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "runner/Characters/CharacterTemplates.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/CarouselScene.h"
#include "store/CharacterAdonsCustomization.h"
#include "support/ShippedData.h"
#include "ui/ClickType.h"

using engine::GameObject;
using engine::Prefs;
using Status = CharacterEquip::eCharacterStatus;

namespace {

using namespace carouseltest;

// Launching is split from building the carousel, so a test can write saved add-ons, pieces or
// ownership after SetUp and before open(). The screen evaluates them as it opens. The two tests of
// hero models never call open() and use the fixture for its save data alone.
class SelectionScreen : public savedatatest::SaveDataTest {
protected:
    void SetUp() override { Launch(); }
    // Opens the screen with the character selected.
    void open(int selected) {
        // Character 0 is selected without a purchase. Any other number is bought first, so the
        // screen finds an owned character to equip.
        if (selected != 0) dm().purchaseCharacter(selected);
        dm().setSelectedCharacter(selected);
        carousel = buildCarousel();
    }
    // Turning the panel's object off and on opens the same screen again without rebuilding the
    // carousel, so saved state carries over between two openings.
    void reopen() {
        carousel.panel->gameObject().setActive(false);
        carousel.panel->gameObject().setActive(true);
    }
    // Gives the number of the single active card, -1 when none is active and -2 when several are.
    // With cards 1 and 3 active, shown goes from 1 to -2, and a further active card leaves it at
    // -2. Comparing the result with a card number therefore also proves the other cards are
    // hidden.
    int shownCard() const {
        int shown = -1;
        for (size_t i = 0; i < carousel.cards.size(); ++i)
            if (carousel.cards[i]->gameObject().activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    float scroll() const { return carousel.panel->m_verticalscrollbar->value(); }
    CharacterEquip& card(int n) { return *carousel.cards[static_cast<size_t>(n)]; }

    // Filled by open(), so card(), scroll() and shownCard() have nothing to read before that call.
    Carousel carousel;
};

} // namespace

TEST_F(SelectionScreen, OpensOnTheSelectedCharacterEquippedAndScrollsToIt) {
    // Set before opening, so the 0 checked below can only come from the opening itself.
    dm().m_unseenRewards(3);
    open(2);
    EXPECT_EQ(shownCard(), 2);
    EXPECT_EQ(carousel.panel->CurrentCharIndex, 2);
    EXPECT_EQ(card(2).m_status(), Status::EQUIPPED);
    EXPECT_EQ(card(2).m_btntext->text(), "Equipped");
    EXPECT_EQ(carousel.panel->m_CharName->text(), "Mighty Solvani");
    EXPECT_FALSE(carousel.panel->Oldcharacterparent->activeSelf());
    EXPECT_EQ(dm().m_unseenRewards(), 0);

    // A quadratic ease-out over the scene's half a second.
    EXPECT_FLOAT_EQ(scroll(), 0);
    Step();
    // One step is a fifth of the half second. The ease-out t * (2 - t) at t = 0.2 gives 0.2 * 1.8
    // = 0.36, and 0.36 of the target 0.49 is 0.1764.
    EXPECT_NEAR(scroll(), 0.49f * 0.2f * 1.8f, 1e-4);
    // Six steps in all run past the half second, so this also shows that the bar stops on its
    // target and does not overshoot.
    Step(5);
    EXPECT_FLOAT_EQ(scroll(), 0.49f);

    // The entries point at the panel's own button fields, so two fields wired to each other's
    // buttons, such as swapped arrows, would fail here.
    const std::pair<engine::Handle<GUIClickEventReceiver>*, ClickType> buttons[] = {
        {&carousel.panel->BackButton, ClickType::BackFromCharacterSelection},
        {&carousel.panel->Left_Arrow, ClickType::OnClickLeftArrow},
        {&carousel.panel->Right_Arrow, ClickType::OnClickRightArrow},
        {&carousel.panel->solvani_btn, ClickType::OnClickSolvani},
        {&carousel.panel->Solvani_Warrior_btn, ClickType::OnClickSolvani_Warrior1},
        {&carousel.panel->Solvani_Mighty_btn, ClickType::OnClickSolvani_mighty},
        {&carousel.panel->Solvani_Supreme_btn, ClickType::OnClickSolvani_Supreme},
        {&carousel.panel->Yelna_btn, ClickType::OnClickYelna}};
    for (const auto& [button, type] : buttons) EXPECT_EQ((*button)->clickType, type);
}

// Each card shown gives its button the purchase command of its number (124 is the mighty card's).
TEST_F(SelectionScreen, TheArrowsWrapAndEachCardShownTakesItsCommand) {
    // Starting on card 0 makes the first left click wrap to card 4.
    open(0);
    // The rows depend on their order, since each click starts from the card the row before left:
    // 0, 4, 3, 2, 3, 4, 0, 1. The command is 122 plus the card number.
    const struct {
        bool right;
        int card;
        int command;
        const char* name;
    } steps[] = {{false, 4, 126, "Yelna"},          {false, 3, 125, "Supreme Solvani"},
                 {false, 2, 124, "Mighty Solvani"}, {true, 3, 125, "Supreme Solvani"},
                 {true, 4, 126, "Yelna"},           {true, 0, 122, "Solvani"},
                 {true, 1, 123, "Warrior Solvani"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.right ? carousel.panel->OnClickRightArrow() : carousel.panel->OnClikcLeftArrow();
        EXPECT_EQ(shownCard(), step.card);
        EXPECT_EQ(carousel.panel->m_CharName->text(), step.name);
        EXPECT_EQ(static_cast<int>(card(step.card).m_Button->clickType), step.command);
    }
    // The seven clicks came with no step between them. Six steps outlast one scroll, and the bar
    // must rest at the place of card 1, the last one shown, not at that of an earlier card.
    Step(6);
    EXPECT_FLOAT_EQ(scroll(), 0.14f);
}

// Three cards in three states: 2 is owned and equipped by open(), 4 is owned but not equipped, 3
// is not owned.
TEST_F(SelectionScreen, EquippingAnOwnedCardAndBuyingOneNotOwned) {
    dm().purchaseCharacter(4);
    open(2);
    // Showing a card does not equip it. Card 4 reads PURCHASED here and becomes the selected
    // character only through OnClick below.
    carousel.panel->SetCharacter(4);
    EXPECT_EQ(card(4).m_status(), Status::PURCHASED);
    EXPECT_EQ(card(4).m_btntext->text(), "Equip");

    carousel.panel->OnClick(4);
    EXPECT_EQ(card(4).m_status(), Status::EQUIPPED);
    EXPECT_EQ(card(2).m_status(), Status::PURCHASED) << "the card equipped before reads Equip again";
    EXPECT_EQ(card(2).m_btntext->text(), "Equip");
    EXPECT_EQ(dm().getSelectedCharacter(), 4);

    // The equipped card's button does nothing.
    const int tokens = dm().GetReviveCount();
    carousel.panel->OnClick(4);
    EXPECT_EQ(card(4).m_status(), Status::EQUIPPED);
    EXPECT_EQ(dm().GetReviveCount(), tokens);

    // Not owned: the card shows the price the purchase charges, and the button buys for it.
    carousel.panel->SetCharacter(3);
    ASSERT_EQ(card(3).m_status(), Status::NOTPURCHASED);
    EXPECT_EQ(card(3).m_btntext->text(), std::to_string(dm().getCharacterCost(3)));
    EXPECT_TRUE(card(3).currency->enabled());
    // UpdateReviveCount takes a difference, so 1 - tokens leaves a balance of exactly 1, just
    // enough for the price. Paying it gives 0, and the reward of three brings the count to 3.
    dm().UpdateReviveCount(1 - tokens);
    carousel.panel->OnClick(3);
    EXPECT_EQ(dm().GetReviveCount(), 3) << "one token paid, three back as the second stage's reward";
    // A cost of -1 is how an owned character reads.
    EXPECT_EQ(dm().getCharacterCost(3), -1);
    EXPECT_EQ(card(3).m_status(), Status::PURCHASED);
    EXPECT_EQ(dm().getSelectedCharacter(), 4) << "bought, not equipped";
}

// Opening re-evaluates the variants: a stage completed by boxes is granted once, at the next opening.
TEST_F(SelectionScreen, OpeningGrantsACompletedStageOnce) {
    // Written before open(), because opening is what evaluates the stages. Add-ons 1, 2 and 4
    // complete the first stage, while the second still lacks four.
    Prefs::setString("SOLVANI_SUPREMEadons", "[1,2,4]");
    Prefs::setString("CharacterAdonsCollectionList", R"([{"m_Character":3,"m_adons":1,"count":3}])");
    const int headStarts = dm().GetHeadStartCount();
    open(0);
    EXPECT_EQ(Prefs::getString("SOLVANI_SUPREMEstate"), "STAGE1");
    // No token was spent: completing a stage is enough to own the variant.
    EXPECT_EQ(dm().getCharacterCost(3), -1);
    EXPECT_EQ(dm().GetHeadStartCount(), headStarts + 1);
    // The piece labels are written one frame after the panel is filled, so they are read after a
    // step.
    Step();
    // The add-on panels start at character 1, so the panel of character n is at index n - 1, here
    // 2 for character 3.
    const CharacterAdonsPanel& panel = *carousel.addOnPanels[2];
    const auto& crown = panel.m_Progress[static_cast<size_t>(CharacterAdonsPanel::SlotOf(AddOn::CROWN))];
    // The label counts pieces, not completion. The crown is already complete in the saved add-ons,
    // yet it reads 3 held of 4 needed.
    EXPECT_EQ(crown.m_Label->text(), "3/4");
    EXPECT_FALSE(panel.m_adoncollectionSprite[0]->transform().getChild(1)->gameObject().activeSelf())
        << "a complete add-on has no lock cover";

    // The stage is still complete at this second opening, so an unchanged head start count shows
    // that the grant is remembered.
    reopen();
    EXPECT_EQ(dm().GetHeadStartCount(), headStarts + 1);

    // The supreme card shows its strip once shown; the warrior's shows none, owning nothing.
    carousel.panel->SetCharacter(3);
    EXPECT_EQ(carousel.strip[0]->spriteName(), "shop_coinmagnet");
    EXPECT_TRUE(carousel.strip[0]->transform().parent()->gameObject().activeSelf());
    // The cards share one strip, so moving to the warrior must hide what the supreme card has just
    // drawn.
    carousel.panel->SetCharacter(1);
    EXPECT_FALSE(carousel.strip[0]->transform().parent()->gameObject().activeSelf());
}

TEST_F(SelectionScreen, AVariantModelShowsItsCompleteAddOnsOnly) {
    // The models below have entries for the crown (1) and the boots (4). The crown is complete and
    // must show, the boots are not and must stay hidden, and 7 is complete but has no entry, which
    // must be logged.
    Prefs::setString("SOLVANI_MIGHTYadons", "[1,7]");
    const auto model = [](LittleSolvaniManager::Character character) {
        GameObject& root = GameObject::create("Model");
        // The model stays inactive until its character and list are filled, so that activating it
        // later works on complete data.
        root.setActive(false);
        auto& addOns = root.addComponent<CharacterAdonsCustomization>();
        addOns.m_character = character;
        for (AddOn addOn : {AddOn::CROWN, AddOn::BOOTS}) {
            CharacterAdonsCustomization::Entry entry;
            entry.adontype = addOn;
            for (int i = 0; i < 2; ++i) {
                GameObject& piece = GameObject::create("Piece");
                piece.transform().setParent(&root.transform(), false);
                entry.m_Object.emplace_back(&piece);
            }
            addOns.m_List.push_back(entry);
        }
        return &addOns;
    };
    CharacterAdonsCustomization* mighty = model(LittleSolvaniManager::Character::SOLVANI_MIGHTY);
    CharacterAdonsCustomization* heroine = model(LittleSolvaniManager::Character::YELNA);
    // Capturing starts before the models are activated, because activation is what writes the
    // message checked at the end.
    engine::LogCapture log;
    mighty->gameObject().setActive(true);
    heroine->gameObject().setActive(true);
    // An add-on can consist of several objects, and both pieces of the crown must be switched
    // together.
    for (const auto& piece : mighty->m_List[0].m_Object) EXPECT_TRUE(piece->activeSelf());
    for (const auto& piece : mighty->m_List[1].m_Object) EXPECT_FALSE(piece->activeSelf());
    for (const auto& entry : heroine->m_List)
        for (const auto& piece : entry.m_Object) EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(log.contains("cannot show add-on 7")) << log.text();
}

// Each fault is one change to the shipped tables.
TEST(VariantTables, TheShippedTablesHoldWhatTheCarouselNeedsAndFaultsAreRefused) {
    // If the file cannot be opened, the text stays empty and the parse below throws, so the test
    // cannot pass without the shipped data.
    std::ifstream file(testsupport::shippedDataFolder() + "/SaveData/DataHandler.json");
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json shipped = nlohmann::json::parse(text.str());
    std::string error;
    // The unchanged tables must be accepted first, or the refusals below would prove nothing about
    // the single change made in each.
    ASSERT_TRUE(DataTables::ReadDataHandler(shipped.dump(), error).has_value()) << error;

    // Returns a reference into the document, so that the caller's change edits the document
    // itself. When no character has the name it returns the whole document, so the names used
    // below must be in the shipped table.
    const auto variant = [](nlohmann::json& d, const std::string& name) -> nlohmann::json& {
        for (auto& c : d["m_characterDataList"])
            if (c["m_character"] == name) return c;
        return d;
    };
    // The change is a plain function pointer, so its lambdas cannot capture anything. That is why
    // the variant lookup is passed to them as an argument.
    const struct {
        const char* fault;
        void (*change)(nlohmann::json&, decltype(variant)&);
        const char* message;
    } cases[] = {
        {"one stage",
         [](nlohmann::json& d, decltype(variant)& v) {
             v(d, "SOLVANI_MIGHTY")["m_characterUnlockandRewards"].erase(1);
         },
         "SOLVANI_MIGHTY needs two stages"},
        {"no anklet",
         [](nlohmann::json& d, decltype(variant)&) {
             // Index 1 is the second milestone record and index 3 its fourth add-on, the one the
             // expected message names. The warrior then has no way to obtain it.
             for (auto& m : d["m_MileStoneReward"])
                 if (m["m_Character"] == "SOLVANI_WARRIOR")
                     m["m_AdonsDataList"][1]["m_UnlockAdonsDatalist"].erase(3);
         },
         "SOLVANI_WARRIOR gives no add-on ANKLET"},
        {"coins",
         [](nlohmann::json& d, decltype(variant)& v) {
             v(d, "SOLVANI_SUPREME")["m_characterUnlockandRewards"][0]["m_extraRewards"][1]["m_PowerUp"] =
                 "COINS";
         },
         "no picture"},
        {"head start of 0",
         [](nlohmann::json& d, decltype(variant)& v) {
             v(d, "SOLVANI_WARRIOR")["m_characterUnlockandRewards"][0]["m_extraRewards"][1]["Count"] = 0;
         },
         "HEADSTART without a Count above 0"},
        {"shield counted",
         [](nlohmann::json& d, decltype(variant)& v) {
             // The shield's reward is given in seconds, so a Count on it is refused, whereas the
             // head start in the case above needs one.
             v(d, "SOLVANI_WARRIOR")["m_characterUnlockandRewards"][0]["m_extraRewards"][0]["Count"] = 2;
         },
         "SHIELD seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy for each case keeps one fault from adding to the next.
        nlohmann::json changed = shipped;
        c.change(changed, variant);
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(DataTables::ReadDataHandler(changed.dump(), error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The shipped heroes of the three variants carry every add-on; each shows the complete ones.
TEST_F(SelectionScreen, TheShippedVariantHeroesShowTheirCompleteAddOns) {
    Prefs::setString("SOLVANI_MIGHTYadons", "[1,7]");
    const auto templates = CharacterTemplates::Current();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        GameObject& hero = engine::instantiate(*templates->characters[static_cast<size_t>(n)]);
        const auto* addOns = hero.getComponent<CharacterAdonsCustomization>();
        ASSERT_NE(addOns, nullptr);
        EXPECT_EQ(static_cast<int>(addOns->m_character), n);
        // One entry per add-on slot, so a shipped hero that lacks an add-on fails here.
        ASSERT_EQ(addOns->m_List.size(), CharacterAdonsPanel::SlotOrder.size());
        for (const auto& entry : addOns->m_List) {
            // Add-ons were saved for the mighty variant alone, number 2, so the heroes 1 and 3
            // must hide all of theirs.
            const bool complete =
                n == 2 && (entry.adontype == AddOn::CROWN || entry.adontype == AddOn::ANKLET);
            ASSERT_EQ(entry.m_Object.size(), 1u);
            EXPECT_EQ(entry.m_Object[0]->activeSelf(), complete) << static_cast<int>(entry.adontype);
        }
    }
    // The base hero has no add-ons and must not carry the component at all.
    EXPECT_EQ(engine::instantiate(*templates->characters[0]).getComponent<CharacterAdonsCustomization>(),
              nullptr);
}
