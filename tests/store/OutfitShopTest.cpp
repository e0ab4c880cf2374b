// The clothes page in the main scene: a page of a few tiles built here around the shipped preview
// model and costume prices, opened by showing the model as the store does.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/CharacterCustomization.h"
#include "store/OutfitTiles.h"
#include "store/StoreData.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/WardrobeScene.h"
#include "support/ShippedData.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"

using engine::GameObject;
using engine::Prefs;
using Model = StoreViewCustomCharacter;

namespace {

// Returns the new object by reference so calls can nest: child(child(o, "PriceLabel"), "Label")
// builds the two levels that a lookup later reaches as "PriceLabel/Label".
GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
}

// A path that leads nowhere gives "(none)", so a comparison fails with readable text. A path that
// does resolve must end on an object with a Label, because the component is used without a check.
std::string labelUnder(const GameObject& object, const std::string& path) {
    engine::Transform* t = object.transform().find(path);
    return t ? t->gameObject().getComponent<engine::ui::Label>()->text() : "(none)";
}

// A missing child counts as not shown. A false result therefore does not prove that the child
// exists, which is why the visits check the same names in the shown state too.
bool shown(const GameObject& object, const std::string& path) {
    engine::Transform* t = object.transform().find(path);
    return t && t->gameObject().activeSelf();
}

// Builds a tile with its picture, two marks and a price label before the tile component goes on,
// so the component finds its children in place. The id is written after the component is added, so
// the tile must be built under an inactive page.
template <class Tile> Tile& tile(GameObject& grid, int id, const std::string& picture) {
    GameObject& o = child(grid, picture);
    o.addComponent<engine::ui::Sprite>().setSpriteName(picture);
    child(o, "Tick");
    child(o, "Glow");
    child(child(o, "PriceLabel"), "Label").addComponent<engine::ui::Label>();
    Tile& t = o.addComponent<Tile>();
    // Each tile type has its own id field. With if constexpr the branches for the other two types
    // are discarded, so their field names need not exist on Tile.
    if constexpr (std::is_same_v<Tile, ShirtSelect>) t.Shirt_ID = static_cast<_ShirtID>(id);
    if constexpr (std::is_same_v<Tile, PantSelect>) t.Pant_ID = static_cast<_PantID>(id);
    if constexpr (std::is_same_v<Tile, ShoeSelect>) t.shoe_ID = static_cast<_ShoeID>(id);
    return t;
}

class OutfitShop : public savedatatest::SaveDataTest {
protected:
    // Launch has to come first, since the model and GUIManager instances used below are read after
    // it. If the model is missing, the fatal assertion ends SetUp and the test body does not run.
    void SetUp() override {
        Launch();
        model = Model::instance.get();
        ASSERT_NE(model, nullptr);
        page = &GameObject::create("Clothes");
        // The page stays off while its parts are built and is switched on as the last step, so the
        // components become active with their ids, kinds and parents already set.
        page->setActive(false);
        model->storeClothPriceBG = &child(*page, "PriceTag");
        model->storeClothBuyButton = &child(*page, "Buy");
        GUIManager::instance->storeClothPriceTag = &child(*page, "Total").addComponent<engine::ui::Label>();
        // Looping over the addresses of the three handles lets one body fill each of them. The
        // Sprite carries the picture of the chosen piece and Tag/TagLabel its price.
        for (auto* button : {&model->shirtsButton, &model->pantsButton, &model->shoesButton}) {
            GameObject& tab = child(*page, "TabButton");
            tab.addComponent<engine::ui::Sprite>();
            child(child(tab, "Tag"), "TagLabel").addComponent<engine::ui::Label>();
            *button = &tab;
        }
        GameObject& shirts = child(*page, "Shirts");
        // The holder component sits on the same object that the model gets as its grid parent, and
        // the tiles are direct children of that object.
        shirts.addComponent<ShowSelectedShirt>();
        model->ShirtsGridParent = &shirts;
        // Shirt 0 keeps the default kind and colour. It is the owned piece worn at the start, so
        // its price reads 0.
        shirt0 = &tile<ShirtSelect>(shirts, 0, "shirt_0");
        shirt1 = &tile<ShirtSelect>(shirts, 1, "shirt_1");
        shirt1->Shirt_Type = _Shirts::T_Shirt;
        shirt1->Shirt_Color = _ShirtColor::T_Shirt_2;
        // Shirt 5 is the unowned piece most cases tap. Its kind and colour decide the mesh slot
        // and material number stored on a tap: Jacket with Jacket_3 gives ShirtNum 3 and
        // ShirtMatNum 9.
        shirt5 = &tile<ShirtSelect>(shirts, 5, "shirt_5");
        shirt5->Shirt_Type = _Shirts::Jacket;
        shirt5->Shirt_Color = _ShirtColor::Jacket_3;
        GameObject& pants = child(*page, "Pants");
        pants.addComponent<ShowSelectedPant>();
        model->PantsGridParent = &pants;
        pant2 = &tile<PantSelect>(pants, 2, "pant_2");
        pant2->Pant_Type = _Pants::Three_Forth;
        pant2->Pant_Color = _PantColor::Three_Forth_2;
        // Pant 10 gets no kind or colour because it stands for a piece that has no price entry.
        pant10 = &tile<PantSelect>(pants, 10, "pant_10");
        GameObject& shoes = child(*page, "Shoes");
        shoes.addComponent<ShowSelectedShoes>();
        model->ShoesGridParent = &shoes;
        shoe2 = &tile<ShoeSelect>(shoes, 2, "shoe_2");
        shoe2->shoe_Color = _ShoeColor::Shoes_2;
        page->setActive(true);
    }
    // The store shows the model: a visit starts, dressed one frame later.
    void openPage() {
        // Switching off first makes the second call a real change even when the model is already
        // active, so calling openPage twice in one test starts two visits.
        model->gameObject().setActive(false);
        model->gameObject().setActive(true);
        Step();
    }
    // Entries count from 1 while the list is indexed from 0, so price(6) reads
    // customizationData[5]. An entry below 1 would turn into a huge index through the size_t cast.
    int price(int entry) {
        return StoreData::instance->customizationData[static_cast<size_t>(entry - 1)].getPrice();
    }
    bool tagShown(const engine::Handle<GameObject>& button) { return shown(*button, "Tag"); }
    std::string tagText(const engine::Handle<GameObject>& button) {
        return labelUnder(*button, "Tag/TagLabel");
    }
    // Both the price background and the buy button must be on. A false result means at least one
    // of them is off, not necessarily both.
    bool buyShown() {
        return model->storeClothPriceBG->activeSelf() && model->storeClothBuyButton->activeSelf();
    }
    // Reads the text on the label, not the model's sum, so a test can check that totalcost and
    // what the player sees agree.
    std::string total() { return GUIManager::instance->storeClothPriceTag->text(); }

    // These stay null until SetUp fills them, and they point at objects built anew for each test.
    Model* model = nullptr;
    GameObject* page = nullptr;
    ShirtSelect *shirt0 = nullptr, *shirt1 = nullptr, *shirt5 = nullptr;
    PantSelect *pant2 = nullptr, *pant10 = nullptr;
    ShoeSelect* shoe2 = nullptr;
};

} // namespace

TEST_F(OutfitShop, OpeningWearingOwnedPiecesShowsNoPriceAndTilesShowWhatTheyAre) {
    // The flag is raised beforehand so that the check after opening proves the visit itself clears
    // it.
    GUIManager::instance->shouldGetBackToClothsStore = true;
    openPage();
    EXPECT_EQ(model->totalcost, 0);
    EXPECT_FALSE(buyShown());
    for (auto* button : {&model->shirtsButton, &model->pantsButton, &model->shoesButton})
        EXPECT_FALSE(tagShown(*button));
    EXPECT_FALSE(GUIManager::instance->shouldGetBackToClothsStore);

    // The two marks follow different facts: the tick follows ownership and the glow follows what
    // is worn. Shirt 0 is both owned and worn, shirt 5 is neither.
    EXPECT_TRUE(shown(shirt0->gameObject(), "Tick"));
    EXPECT_TRUE(shown(shirt0->gameObject(), "Glow"));
    EXPECT_FALSE(shown(shirt5->gameObject(), "Tick"));
    EXPECT_FALSE(shown(shirt5->gameObject(), "Glow"));
    EXPECT_EQ(labelUnder(shirt0->gameObject(), "PriceLabel/Label"), "0");
    // Piece ids do not match price entries by a fixed offset: shirt 1 uses entry 4, shirt 5 entry
    // 6, pant 2 entry 15 and shoe 2 entry 23.
    EXPECT_EQ(labelUnder(shirt1->gameObject(), "PriceLabel/Label"), std::to_string(price(4)));
    EXPECT_EQ(labelUnder(shirt5->gameObject(), "PriceLabel/Label"), std::to_string(price(6)));
    EXPECT_EQ(labelUnder(pant2->gameObject(), "PriceLabel/Label"), std::to_string(price(15)));
    EXPECT_EQ(labelUnder(pant10->gameObject(), "PriceLabel/Label"), "0") << "no price entry";
    EXPECT_EQ(labelUnder(shoe2->gameObject(), "PriceLabel/Label"), std::to_string(price(23)));
    // The tab button takes over the sprite name of the worn piece's tile, even when nothing has
    // been tapped.
    EXPECT_EQ(model->shirtsButton->getComponent<engine::ui::Sprite>()->spriteName(), "shirt_0");
}

TEST_F(OutfitShop, TappingPricesUnownedPiecesIntoTheTotal) {
    openPage();
    shirt5->OnClick();
    EXPECT_EQ(model->Shirtcost, price(6));
    EXPECT_EQ(total(), std::to_string(price(6)));
    EXPECT_TRUE(buyShown());
    EXPECT_TRUE(tagShown(model->shirtsButton));
    EXPECT_EQ(tagText(model->shirtsButton), std::to_string(price(6)));
    EXPECT_EQ(model->shirtsButton->getComponent<engine::ui::Sprite>()->spriteName(), "shirt_5");
    // A tap stores the outfit at once, before anything is bought. That is why leaving without
    // buying needs SetOriginalCostume to undo it.
    EXPECT_EQ(Prefs::getInt("CurrentAppliedShirt"), 5);
    EXPECT_EQ(Prefs::getInt("ShirtNum"), 3) << "the jacket's slot";
    EXPECT_EQ(Prefs::getInt("ShirtMatNum"), 9);
    EXPECT_EQ(Prefs::getString("CurrentShirtDes"), "Jacket_Blue");
    EXPECT_TRUE(shown(shirt5->gameObject(), "Glow"));
    EXPECT_FALSE(shown(shirt0->gameObject(), "Glow"));

    // The owned default brings the shirt's share back to nothing.
    shirt0->OnClick();
    // The share is set again on each tap, not added to, so going back to an owned piece lowers the
    // total and hides the tag and the buy button with it.
    EXPECT_EQ(model->Shirtcost, 0);
    EXPECT_EQ(total(), "0");
    EXPECT_FALSE(tagShown(model->shirtsButton));
    EXPECT_FALSE(buyShown());

    // Three unowned pieces add up; a second shirt replaces the first's share.
    shirt1->OnClick();
    pant2->OnClick();
    shoe2->OnClick();
    // One share per kind of clothing goes into the sum, here entries 4, 15 and 23.
    EXPECT_EQ(model->totalcost, price(4) + price(15) + price(23));
    EXPECT_EQ(Prefs::getInt("PantNum"), 2);
    EXPECT_EQ(Prefs::getInt("PantMatNum"), 5);
    EXPECT_EQ(Prefs::getInt("ShoeMatNum"), 2);
    EXPECT_EQ(Prefs::getInt("CurrentAppliedShoes"), 2);
    shirt5->OnClick();
    // Entry 6 has taken the place of entry 4. Had the taps been added up, both shirts would be in
    // the total.
    EXPECT_EQ(model->totalcost, price(6) + price(15) + price(23));
    EXPECT_EQ(total(), std::to_string(model->totalcost));

    // A pant without a price entry keeps the pant's share and shows 0 on its tag.
    pant10->OnClick();
    EXPECT_EQ(model->Pantcost, price(15));
    EXPECT_EQ(tagText(model->pantsButton), "0");
}

TEST_F(OutfitShop, LeavingPutsBackTheOutfitWornAtOpening) {
    // These values go in before the page opens, because the outfit to return to is the one found
    // at opening. The bought mark makes shirt 1 an owned piece, and the id, slot and material
    // number together describe what is worn.
    Prefs::setInt("ShirtBought_1", 1);
    Prefs::setInt("CurrentAppliedShirt", 1);
    Prefs::setInt("ShirtNum", 2);
    Prefs::setInt("ShirtMatNum", 5);
    openPage();
    shirt5->OnClick();
    pant2->OnClick();
    shoe2->OnClick();
    // Each kind has been changed by now, so a kind left out of the restore would keep its tapped
    // values and fail below.
    model->SetOriginalCostume();
    EXPECT_EQ(Prefs::getInt("CurrentAppliedShirt"), 1);
    EXPECT_EQ(Prefs::getInt("ShirtNum"), 2);
    EXPECT_EQ(Prefs::getInt("ShirtMatNum"), 5);
    // No pant or shoe was stored before opening, so their values go back to 0.
    EXPECT_EQ(Prefs::getInt("CurrentAppliedPant"), 0);
    EXPECT_EQ(Prefs::getInt("PantNum"), 0);
    EXPECT_EQ(Prefs::getInt("PantMatNum"), 0);
    EXPECT_EQ(Prefs::getInt("CurrentAppliedShoes"), 0);
    EXPECT_EQ(Prefs::getInt("ShoeMatNum"), 0);
    // The model is dressed again as well as the stored values: the mesh in slot 2, matching
    // ShirtNum, is active.
    EXPECT_TRUE(model->_Shirt_[2]->activeSelf());
}

// A store left without buying or putting back opens wearing an unowned piece: it is priced, so the
// buy button never sells it for nothing.
TEST_F(OutfitShop, AVisitOpeningWithAnUnownedWornPiecePricesIt) {
    // The id is stored without PantBought_2, which makes the pant worn but not owned. No tap
    // follows, so the price can come only from the opening itself.
    Prefs::setInt("CurrentAppliedPant", 2);
    openPage();
    EXPECT_EQ(model->Pantcost, price(15));
    EXPECT_EQ(model->totalcost, price(15));
    EXPECT_EQ(total(), std::to_string(price(15)));
    EXPECT_TRUE(tagShown(model->pantsButton));
    EXPECT_FALSE(tagShown(model->shirtsButton));
    EXPECT_TRUE(buyShown());

    // Owned now: the holders show the ticks, and the next visit prices nothing.
    Prefs::setInt("PantBought_2", 1);
    // Ownership is read again here without reopening the page, so the tick appears on the tile
    // straight away.
    model->UpdateGlowOnSelected();
    EXPECT_TRUE(shown(pant2->gameObject(), "Tick"));
    EXPECT_TRUE(shown(pant2->gameObject(), "Glow"));
    openPage();
    // The second visit works out its costs anew. The price(15) left from the first visit must not
    // carry over.
    EXPECT_EQ(model->totalcost, 0);
    EXPECT_FALSE(buyShown());
}

TEST_F(OutfitShop, ATapPunchesTheTileAndItSettlesBack) {
    openPage();
    // Kept by value, because the punch changes the tile's scale while the resting size is still
    // needed for comparison.
    const engine::Vector3 rest = shirt1->transform().localScale();
    shirt1->OnClick();
    Step();
    EXPECT_NE(shirt1->transform().localScale().x, rest.x);
    EXPECT_FLOAT_EQ(shirt1->transform().localScale().z, rest.z) << "no punch in depth";
    // This tap lands while the first punch is still running. If the tile took its current,
    // stretched scale as the resting one, it would settle at the wrong size.
    shirt1->OnClick();
    Step(8);
    EXPECT_FLOAT_EQ(shirt1->transform().localScale().x, rest.x);
}

TEST_F(OutfitShop, TabsShowOneGridAtATime) {
    GameObject& root = GameObject::create("Tabs");
    // The root stays off until the grids and tabs are assigned, so the component does not start
    // with empty references.
    root.setActive(false);
    auto& tabs = root.addComponent<CharacterCustomization>();
    GameObject* grids[3];
    GameObject* tabObjects[3];
    for (int i = 0; i < 3; ++i) {
        grids[i] = &child(root, "Grid");
        tabObjects[i] = &child(root, "Tab");
        child(*tabObjects[i], "Ring");
    }
    tabs.ShirtsGrid = grids[0];
    tabs.PantsGrid = grids[1];
    tabs.ShoesGrid = grids[2];
    tabs.ShirtsTab = tabObjects[0];
    tabs.PantsTab = tabObjects[1];
    tabs.ShoesTab = tabObjects[2];
    // Writes two characters per tab in the order shirts, pants, shoes: G for an active grid, R for
    // an active ring, and a dash for off. "--GR--" means pants alone.
    const auto state = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s +=
                std::string(grids[i]->activeSelf() ? "G" : "-") + (shown(*tabObjects[i], "Ring") ? "R" : "-");
        return s;
    };
    root.setActive(true);
    // Activation turns the grids off and leaves the rings as they were created. The first tab is
    // chosen a frame later, which is why a step separates the two states.
    EXPECT_EQ(state(), "-R-R-R");
    Step();
    EXPECT_EQ(state(), "GR----");
    tabs.SetShoesTabSelected1();
    EXPECT_EQ(state(), "----GR");
    tabs.SetPantsTabSelected();
    EXPECT_EQ(state(), "----GR") << "the twin does nothing";
    tabs.SetPantsTabSelected1();
    EXPECT_EQ(state(), "--GR--");
    root.setActive(false);
    // The open grid's own flag is cleared when the root goes off, so the grid does not come back
    // by itself with the root.
    EXPECT_FALSE(grids[1]->activeSelf());
}

// The shipped page: every piece the wardrobe sells, once, wired to the model and the screen manager.
TEST_F(OutfitShop, TheShippedPageOffersEveryPricedPieceAndIsWired) {
    Model& shipped = *model;
    ASSERT_TRUE(shipped.storeClothBuyButton);
    // The fixture replaced the model's page; the shipped one is wired again.
    engine::GameObject* ui = &GUIManager::instance->gameObject();
    // This must run before the ids are read, since the grid parents still point at the small page
    // from SetUp until then.
    WardrobeScene::WireClothesPage(shipped, ui);
    // The pointer argument is null and is used just for its type, from which the tile class is
    // deduced. Children without that tile are skipped.
    const auto ids = [](engine::GameObject* holder, auto* tileType) {
        std::vector<int> out;
        using Tile = std::remove_pointer_t<decltype(tileType)>;
        for (size_t i = 0; i < holder->transform().childCount(); ++i)
            if (const Tile* t = holder->transform().getChild(i)->gameObject().getComponent<Tile>())
                out.push_back(t->id());
        return out;
    };
    const std::vector<int> shirts = ids(shipped.ShirtsGridParent.get(), static_cast<ShirtSelect*>(nullptr));
    const std::vector<int> pants = ids(shipped.PantsGridParent.get(), static_cast<PantSelect*>(nullptr));
    const std::vector<int> shoes = ids(shipped.ShoesGridParent.get(), static_cast<ShoeSelect*>(nullptr));
    // Comparing whole lists also catches a repeated, missing or misplaced piece, which a count or
    // a search would not.
    EXPECT_EQ(shirts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(pants, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(shoes, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(GUIManager::instance->storeClothPriceTag);
    // SetUp put its own label directly under "Clothes", so the parent name "PriceTag" shows that
    // the label was really wired again.
    EXPECT_EQ(
        GUIManager::instance->storeClothPriceTag->gameObject().transform().parent()->gameObject().name(),
        "PriceTag");
    const auto* tabs =
        ui->transform().find("Store/Clothes/Tabs")->gameObject().getComponent<CharacterCustomization>();
    ASSERT_NE(tabs, nullptr);
    // The tabs and the model have to share the same objects: a grid that is shown must be the one
    // the model updates, and the pants tab is also the button with the price tag.
    EXPECT_EQ(tabs->ShoesGrid.get(), shipped.ShoesGridParent.get());
    EXPECT_EQ(tabs->PantsTab.get(), shipped.pantsButton.get());
}

// A piece is checked as the interface is read.
TEST(ClothesTiles, PiecesAreCheckedAsTheyAreRead) {
    // There is no fixture here, so the case starts its own runtime before it builds any objects.
    engine::Runtime rt(testsupport::shippedSettings());
    // Each piece breaks one rule, and the range cases sit just past the last valid id: 13 for
    // shirts, 9 for pants and 4 for shoes. The last text is part of the error, so a piece refused
    // for another reason fails.
    const struct {
        const char* kind;
        const char* piece;
        const char* fault;
    } cases[] = {
        {"ShirtSelect", R"({"id": 13, "kind": "Jacket", "color": "Jacket_1"})", "out of range"},
        {"ShirtSelect", R"({"id": 7, "kind": "Jacket", "color": "Banyan_3"})", "not a colour of Jacket"},
        {"ShirtSelect", R"({"id": 7, "kind": "Coat", "color": "Jacket_1"})", "no shirt kind"},
        {"PantSelect", R"({"id": 9, "kind": "Nappy", "color": "Nappy_1"})", "no price entry"},
        {"PantSelect", R"({"id": 6, "kind": "Nappy", "color": "Half_Pant_1"})", "not a colour of Nappy"},
        {"ShoeSelect", R"({"id": 4, "color": "Shoes_1"})", "out of range"},
        {"ShoeSelect", R"({"id": 1, "kind": "Boot", "color": "Shoes_1"})", "no mesh kind"},
        {"ShoeSelect", R"({"id": 1, "color": "Shoes_1", "size": 3})", "size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        // The piece is pasted in as raw JSON, so it must be a complete object by itself.
        const std::string tree = std::string(R"({"name": "Tile", "components": [{"kind": ")") + c.kind +
                                 R"(", "piece": )" + c.piece + "}]}";
        std::string error;
        EXPECT_EQ(InterfaceLayout::Build(tree, error), nullptr);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::string error;
    // Uses the same id and kind as the refused Nappy case with a matching colour, which shows that
    // the colour caused that refusal.
    engine::GameObject* good = InterfaceLayout::Build(
        R"({"name": "Tile", "components": [{"kind": "PantSelect", "piece": {"id": 6, "kind": "Nappy", "color": "Nappy_1", "description": "Nappy_Checks"}}]})",
        error);
    ASSERT_NE(good, nullptr) << error;
    const PantSelect& pant = *good->getComponent<PantSelect>();
    EXPECT_EQ(pant.id(), 6);
    EXPECT_EQ(pant.Pant_Color, _PantColor::Nappy_1);
    EXPECT_EQ(pant.pantDes, "Nappy_Checks");
}
