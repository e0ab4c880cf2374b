// The wardrobe's record and the dressing of the preview model and the in-run hero, in the main scene
// over the shipped catalogue, model and hero templates.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/GameCostume.h"
#include "store/StoreData.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/WardrobeData.h"

using engine::GameObject;
using engine::Prefs;
using Model = StoreViewCustomCharacter;

namespace {

// Gives an empty string when the mesh has no material or the material has no texture, so a bare
// mesh fails a comparison with a named texture instead of crashing the test.
std::string textureOf(const engine::GameObject& mesh) {
    const auto& material = mesh.getComponent<engine::Renderer>()->sharedMaterial();
    return material && material->mainTexture() ? material->mainTexture()->name() : "";
}

// Materials are told apart by the name of their main texture, the same measure textureOf uses, so
// a mesh and an entry of a material list can be compared directly.
std::string materialName(const std::shared_ptr<engine::Material>& m) {
    return m ? m->mainTexture()->name() : "";
}

// The slot of the one mesh shown, -1 for none, -2 for more than one.
int shownSlot(const std::vector<engine::Handle<GameObject>>& meshes) {
    int shown = -1;
    // The first active mesh gives its index and a second turns the result to -2, which sticks:
    // with slots 1, 3 and 4 active it goes 1, -2, -2.
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}

// Each test starts with the scene already launched once. Tests that need saved keys to be there at
// launch write them and call Launch again. The model and the hero are looked up afresh on every
// call, so a test doesn't hold on to objects from before a second launch.
class WardrobeDressing : public savedatatest::SaveDataTest {
protected:
    void SetUp() override { Launch(); }
    Model& model() { return *Model::instance.get(); }
    GameCostume& hero() { return *GameManager::instance->character->getComponent<GameCostume>(); }
    // The run start's dressing, reached through the run controller.
    void startRun() {
        GameManager::instance->StartGamePlay(true);
        Step();
    }
    // Expected textures come from the model's own material lists, indexed by the saved material
    // number, so these three helpers need the model to be alive.
    std::string shirtMaterial(int n) { return materialName(model()._Shirtmaterials[static_cast<size_t>(n)]); }
    std::string pantMaterial(int n) { return materialName(model()._Pantmaterials[static_cast<size_t>(n)]); }
    std::string shoeMaterial(int n) { return materialName(model()._Shoematerials[static_cast<size_t>(n)]); }
};

} // namespace

TEST_F(WardrobeDressing, WithNoKeysTheHeroWearsTheDefaultsAndTheyAreOwned) {
    ASSERT_NE(Model::instance.get(), nullptr);
    EXPECT_FALSE(model().gameObject().activeSelf()) << "the model hides once woken";
    // The first launch itself marks piece 0 of each kind as bought; the fallback to piece 0 relies
    // on that.
    for (const char* key : {"ShirtBought_0", "PantBought_0", "ShoesBought_0"})
        EXPECT_EQ(Prefs::getInt(key), 1) << key;
    EXPECT_EQ(Prefs::getInt("ShirtBought_1", 0), 0);
    ASSERT_NE(GameManager::instance->FinalCloth.get(), nullptr);

    startRun();
    EXPECT_EQ(shownSlot(hero().Shirt_Type), 0);
    EXPECT_EQ(shownSlot(hero().Pant_Type), 0);
    EXPECT_EQ(textureOf(*hero().Shirt_Type[0]), shirtMaterial(0));
    EXPECT_EQ(textureOf(*hero().Pant_Type[0]), pantMaterial(0));
    EXPECT_EQ(textureOf(*hero().Shoe_Type[0]), shoeMaterial(0));
    // The 5 is only the default passed in: reading it back shows that the key was never written.
    EXPECT_EQ(Prefs::getInt("isFullCoustumeSelected", 5), 5) << "nothing was put on the model";
}

TEST_F(WardrobeDressing, OwnedPiecesAreWornWithTheSavedMaterialsFromTheFirstRun) {
    // A worn shirt or pant is three separate numbers: the piece's id, its mesh slot and its
    // material. They differ here (shirt 7, slot 3, material 8), so mixing two of them up fails the
    // test. Shoes have a single mesh and so no slot key.
    for (const char* key : {"ShirtBought_7", "PantBought_4", "ShoesBought_2"}) Prefs::setInt(key, 1);
    Prefs::setInt("CurrentAppliedShirt", 7);
    Prefs::setInt("ShirtNum", 3);
    Prefs::setInt("ShirtMatNum", 8);
    Prefs::setInt("CurrentAppliedPant", 4);
    Prefs::setInt("PantNum", 2);
    Prefs::setInt("PantMatNum", 5);
    Prefs::setInt("CurrentAppliedShoes", 2);
    Prefs::setInt("ShoeMatNum", 2);
    // The record is written before this second launch, so the run that follows is the first to
    // read it.
    Launch();
    startRun();
    EXPECT_EQ(shownSlot(hero().Shirt_Type), 3);
    EXPECT_EQ(textureOf(*hero().Shirt_Type[3]), shirtMaterial(8));
    EXPECT_EQ(shownSlot(hero().Pant_Type), 2);
    EXPECT_EQ(textureOf(*hero().Pant_Type[2]), pantMaterial(5));
    EXPECT_EQ(textureOf(*hero().Shoe_Type[0]), shoeMaterial(2));
    EXPECT_EQ(GameCostume::Describe(),
              "shirt 7 (slot 3, material 8), pant 4 (slot 2, material 5), shoes 2 (material 2)");
}

// Each kind falls back alone: the others keep what they wear.
TEST_F(WardrobeDressing, AnUnownedWornPieceFallsBackToTheDefaultInTheRecordToo) {
    // One round per kind: worn is the key that gets pointed at a piece nobody bought, and kind
    // picks which expectations drop to 0.
    struct Case {
        const char* kind;
        const char* worn;
    };
    for (const Case& c : {Case{"shirt", "CurrentAppliedShirt"}, Case{"pant", "CurrentAppliedPant"},
                          Case{"shoes", "CurrentAppliedShoes"}}) {
        SCOPED_TRACE(c.kind);
        // The whole record is written again each round, since the round before left one kind reset
        // to 0.
        for (const char* key : {"ShirtBought_5", "PantBought_3", "ShoesBought_1"}) Prefs::setInt(key, 1);
        Prefs::setInt("CurrentAppliedShirt", 5);
        Prefs::setInt("ShirtNum", 4);
        Prefs::setInt("ShirtMatNum", 10);
        Prefs::setInt("CurrentAppliedPant", 3);
        Prefs::setInt("PantNum", 1);
        Prefs::setInt("PantMatNum", 3);
        Prefs::setInt("CurrentAppliedShoes", 1);
        Prefs::setInt("ShoeMatNum", 1);
        // Worn but not owned: the store was left without buying.
        Prefs::setInt(c.worn, 9);
        Launch();
        startRun();
        const std::string kind = c.kind;
        EXPECT_EQ(Prefs::getInt(c.worn), 0);
        EXPECT_EQ(Prefs::getInt("ShirtNum"), kind == "shirt" ? 0 : 4);
        EXPECT_EQ(Prefs::getInt("ShirtMatNum"), kind == "shirt" ? 0 : 10);
        EXPECT_EQ(Prefs::getInt("PantNum"), kind == "pant" ? 0 : 1);
        EXPECT_EQ(Prefs::getInt("PantMatNum"), kind == "pant" ? 0 : 3);
        EXPECT_EQ(Prefs::getInt("ShoeMatNum"), kind == "shoes" ? 0 : 1);
        const int shirtSlot = kind == "shirt" ? 0 : 4;
        const int pantSlot = kind == "pant" ? 0 : 1;
        EXPECT_EQ(shownSlot(hero().Shirt_Type), shirtSlot);
        EXPECT_EQ(textureOf(*hero().Shirt_Type[static_cast<size_t>(shirtSlot)]),
                  shirtMaterial(kind == "shirt" ? 0 : 10));
        EXPECT_EQ(shownSlot(hero().Pant_Type), pantSlot);
        EXPECT_EQ(textureOf(*hero().Pant_Type[static_cast<size_t>(pantSlot)]),
                  pantMaterial(kind == "pant" ? 0 : 3));
        EXPECT_EQ(textureOf(*hero().Shoe_Type[0]), shoeMaterial(kind == "shoes" ? 0 : 1));
        // Clears what was worn but leaves the Bought keys, which hold 1 in every round anyway.
        for (const char* key : {"CurrentAppliedShirt", "CurrentAppliedPant", "CurrentAppliedShoes",
                                "ShirtNum", "ShirtMatNum", "PantNum", "PantMatNum", "ShoeMatNum"})
            Prefs::deleteKey(key);
    }
}

// Shirt 6 has no Bought key, so it must fall back. The repair of the record can't depend on the
// model, which is destroyed before the run starts. Textures aren't compared here because the
// expected names would come from that model.
TEST_F(WardrobeDressing, WithoutTheModelTheFallbackStillFixesTheRecord) {
    Prefs::setInt("CurrentAppliedShirt", 6);
    Prefs::setInt("ShirtNum", 5);
    Prefs::setInt("ShirtMatNum", 12);
    model().gameObject().destroy();
    Step();
    startRun();
    EXPECT_EQ(Prefs::getInt("CurrentAppliedShirt"), 0);
    EXPECT_EQ(Prefs::getInt("ShirtNum"), 0);
    EXPECT_EQ(Prefs::getInt("ShirtMatNum"), 0);
    EXPECT_EQ(shownSlot(hero().Shirt_Type), 0);
}

// A slot of -1 is a valid record meaning no mesh. The worn ids are left unset, so the default
// pieces count as worn and owned, and the fallback doesn't replace the -1.
TEST_F(WardrobeDressing, SlotMinusOneShowsNoMeshOnTheHeroOrTheModel) {
    Prefs::setInt("ShirtNum", -1);
    Prefs::setInt("PantNum", -1);
    startRun();
    EXPECT_EQ(shownSlot(hero().Shirt_Type), -1);
    EXPECT_EQ(shownSlot(hero().Pant_Type), -1);
    EXPECT_TRUE(hero().Shoe_Type[0]->activeSelf());
    // The getters dress the model from the saved record, so it reads the same -1 the hero did.
    model().GetCharacterShirt();
    model().GetCharacterPant();
    EXPECT_EQ(shownSlot(model()._Shirt_), -1);
    EXPECT_EQ(shownSlot(model()._Pant_), -1);
    // Slot 2 is put on first so that there is a stored value to protect: the -1 then hides the
    // mesh, yet ShirtNum stays 2.
    model().SetCharacterShirt(2);
    model().SetCharacterShirt(-1);
    EXPECT_EQ(shownSlot(model()._Shirt_), -1);
    EXPECT_EQ(Prefs::getInt("ShirtNum"), 2) << "-1 is never stored";
}

TEST_F(WardrobeDressing, PuttingPiecesOnSavesThemAndChoosingAMaterialWaitsForTheNextMesh) {
    // Dresses the model from the empty record, slot 0 with material 0, to give a known start.
    model().GetCharacterShirt();
    // Choosing a material saves its number and sets the shared Mat_Shirt, but the mesh on show
    // keeps its old texture until SetCharacterShirt applies the choice.
    model().SetShirtMaterial(9);
    EXPECT_EQ(Prefs::getInt("ShirtMatNum"), 9);
    EXPECT_EQ(materialName(Model::Mat_Shirt), shirtMaterial(9));
    EXPECT_EQ(textureOf(*model()._Shirt_[0]), shirtMaterial(0)) << "not redressed yet";
    model().SetCharacterShirt(3);
    EXPECT_EQ(Prefs::getInt("ShirtNum"), 3);
    EXPECT_EQ(shownSlot(model()._Shirt_), 3);
    EXPECT_EQ(textureOf(*model()._Shirt_[3]), shirtMaterial(9));
    // Reading 0 rather than the default 5 shows that putting a piece on wrote the key.
    EXPECT_EQ(Prefs::getInt("isFullCoustumeSelected", 5), 0);
    // Shoes need no second step: one call saves the number, redresses the mesh and sets the shared
    // material.
    model().SetCharacterShoe(3);
    EXPECT_EQ(Prefs::getInt("ShoeMatNum"), 3);
    EXPECT_EQ(textureOf(*model()._shoe_), shoeMaterial(3));
    EXPECT_EQ(materialName(Model::Mat_Shoe), shoeMaterial(3)) << "the next run wears the shoes put on";
    // Passing true changes nothing: the stored flag stays 0 and the getter still answers false.
    Model::SetIsFullCostumeSelected(true);
    EXPECT_EQ(Prefs::getInt("isFullCoustumeSelected", 5), 0);
    EXPECT_FALSE(Model::GetIsFullCostumeSelected());
}

TEST_F(WardrobeDressing, AnimationsArePulsedForOneFrameOnlyWhileTheModelIsShown) {
    model().SetCharacterShirt(1);
    engine::Animator& animator = *model().thisAnimator.get();
    EXPECT_FALSE(animator.getBool("ShopShirt")) << "hidden: no pulse";
    // The launch leaves the model hidden, so it has to be shown, and given two frames, before a
    // pulse can be seen.
    model().gameObject().setActive(true);
    Step(2);
    model().SetCharacterShirt(2);
    EXPECT_TRUE(animator.getBool("ShopShirt"));
    Step();
    EXPECT_FALSE(animator.getBool("ShopShirt"));
    // The draw picks the animation by range, tested at both ends of each: 1 to 32, 33 to 65 and 66
    // to 99.
    for (const auto& [draw, name] : std::vector<std::pair<int, std::string>>{{1, "ShopShoes1"},
                                                                             {32, "ShopShoes1"},
                                                                             {33, "ShopShoes2"},
                                                                             {65, "ShopShoes2"},
                                                                             {66, "ShopShoes3"},
                                                                             {99, "ShopShoes3"}})
        EXPECT_EQ(Model::ShoeAnimationFor(model(), draw), name) << draw;
}

// Shirts, pants and shoes share one price table, each kind taking its own stretch of it.
TEST_F(WardrobeDressing, PriceEntriesFollowTheCostumeTable) {
    const auto& table = StoreData::instance->customizationData;
    // Entries count from 1 and the table from 0, so entry 24 is index 23. Entry 0 must not be
    // passed, as the cast would wrap it to a huge index.
    const auto price = [&table](int entry) { return table[static_cast<size_t>(entry - 1)].getPrice(); };
    // Shirts 1 to 3 all cost what entry 4 costs. Later shirts move up with their id, so shirt 4 is
    // entry 5 and shirt 12 is entry 13.
    for (int id : {1, 2, 3}) EXPECT_EQ(Model::GetShirtPrice(*Wardrobe::ShirtPriceEntry(id)), price(4)) << id;
    struct Case {
        std::optional<int> (*entry)(int);
        int id;
        std::optional<int> expected;
    };
    // The ends of each range and the ids just outside are checked. Pants sit 13 above their id (1
    // gives 14, 8 gives 21) and shoes 21 above (3 gives 24). Id 0, the default piece, has no entry
    // in any kind.
    for (const Case& c :
         {Case{Wardrobe::ShirtPriceEntry, 0, std::nullopt}, Case{Wardrobe::ShirtPriceEntry, 4, 5},
          Case{Wardrobe::ShirtPriceEntry, 12, 13}, Case{Wardrobe::ShirtPriceEntry, 13, std::nullopt},
          Case{Wardrobe::PantPriceEntry, 0, std::nullopt}, Case{Wardrobe::PantPriceEntry, 1, 14},
          Case{Wardrobe::PantPriceEntry, 8, 21}, Case{Wardrobe::PantPriceEntry, 9, std::nullopt},
          Case{Wardrobe::PantPriceEntry, 11, std::nullopt}, Case{Wardrobe::ShoePriceEntry, 0, std::nullopt},
          Case{Wardrobe::ShoePriceEntry, 1, 22}, Case{Wardrobe::ShoePriceEntry, 3, 24}})
        EXPECT_EQ(c.entry(c.id), c.expected) << c.id;
    EXPECT_GT(price(24), 0) << "the shipped table prices every entry";
}

// Runs without the fixture, as these lookups need no launched scene.
TEST(WardrobeData, ColoursNameTheirMaterialsAndKinds) {
    using Wardrobe::PantColorLook;
    using Wardrobe::ShirtColorLook;
    EXPECT_EQ(ShirtColorLook(_ShirtColor::Half_Shirt_1)->material, 3);
    EXPECT_EQ(*ShirtColorLook(_ShirtColor::Shirt_2)->description, "TraditionalShirt_Blue");
    // A colour without a look is still a valid colour: Shirt_3 has none here, yet its kind is
    // resolved below.
    for (_ShirtColor none : {_ShirtColor::T_Shirt_1, _ShirtColor::Half_Shirt_2, _ShirtColor::Banyan_1,
                             _ShirtColor::Banyan_2, _ShirtColor::Shirt_3})
        EXPECT_FALSE(ShirtColorLook(none).has_value()) << Wardrobe::Name(none);
    EXPECT_EQ(PantColorLook(_PantColor::Nappy_2)->material, 10);
    EXPECT_FALSE(PantColorLook(_PantColor::Nappy_1)->description.has_value()) << "the tile keeps its own";
    for (_PantColor none : {_PantColor::Half_Pant_3, _PantColor::Nappy_3, _PantColor::TraditionaPant_2,
                            _PantColor::TraditionaPant_3})
        EXPECT_FALSE(PantColorLook(none).has_value()) << Wardrobe::Name(none);
    EXPECT_EQ(Wardrobe::ShirtMeshSlot(_Shirts::Jacket), 3);
    EXPECT_EQ(Wardrobe::PantMeshSlot(_Pants::Three_Forth), 2);
    EXPECT_EQ(Wardrobe::ShirtKindOfColor(_ShirtColor::Shirt_3), _Shirts::Tradtional_Shirt);
    EXPECT_EQ(Wardrobe::PantKindOfColor(_PantColor::Nappy_1), _Pants::Nappy);
    EXPECT_EQ(Wardrobe::ShoeDescription(3), "Shoes_Blue_Denim");
}
