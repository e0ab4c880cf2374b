#pragma once
// The wardrobe's preview model: it wears the saved outfit, tries pieces on (each saved at once, so
// the model and the record always agree) and prices a visit to the clothes page. Meshes are objects
// with a renderer; only a material's main texture is used. The current materials are class-wide,
// because the in-run hero is dressed from them.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Material;
} // namespace engine

class StoreViewCustomCharacter : public engine::Component {
public:
    static inline engine::Handle<StoreViewCustomCharacter> instance;

    static inline std::shared_ptr<engine::Material> Mat_Shirt;
    static inline std::shared_ptr<engine::Material> Mat_Pant;
    static inline std::shared_ptr<engine::Material> Mat_Shoe;

    // Set in the scene: the meshes by slot and the materials by number.
    std::vector<engine::Handle<engine::GameObject>> _Shirt_;
    std::vector<engine::Handle<engine::GameObject>> _Pant_;
    engine::Handle<engine::GameObject> _shoe_;
    std::vector<std::shared_ptr<engine::Material>> _Shirtmaterials;
    std::vector<std::shared_ptr<engine::Material>> _Pantmaterials;
    std::vector<std::shared_ptr<engine::Material>> _Shoematerials;
    // Set in the scene: the model wakes in the main scene and then hides until the page shows it.
    bool hideWhenWoken = false;

    engine::Handle<engine::Animator> thisAnimator;
    std::string anim_ShopShirt = "ShopShirt";
    std::string anim_ShopPant = "ShopPant";
    std::string anim_ShopShoes1 = "ShopShoes1";
    std::string anim_ShopShoes2 = "ShopShoes2";
    std::string anim_ShopShoes3 = "ShopShoes3";
    std::string anim_ShopIdle = "ShopIdle";

    // A visit to the clothes page, set in the scene: the price tag, the buy button, the objects
    // carrying the grid holders and the tab buttons (each with a sprite and a "Tag"/"TagLabel").
    engine::Handle<engine::GameObject> storeClothPriceBG;
    engine::Handle<engine::GameObject> storeClothBuyButton;
    engine::Handle<engine::GameObject> ShirtsGridParent;
    engine::Handle<engine::GameObject> PantsGridParent;
    engine::Handle<engine::GameObject> ShoesGridParent;
    engine::Handle<engine::GameObject> shirtsButton;
    engine::Handle<engine::GameObject> pantsButton;
    engine::Handle<engine::GameObject> shoesButton;

    // The outfit worn when the visit began.
    int currentAppliedShirt = 0;
    int currentAppliedPant = 0;
    int currentAppliedShoe = 0;
    int originalShirt = 0;
    int originalPant = 0;
    int originalShirtMatNum = 0;
    int originalPantMatNum = 0;
    int originalShoeMatNum = 0;

    // The visit's running costs in coins.
    int Shirtcost = 0;
    int Pantcost = 0;
    int shoecost = 0;
    int totalcost = 0;

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    // Putting pieces on; each is saved. Slot -1 shows no mesh of the kind.
    void SetCharacterShirt(int slot);
    void SetCharacterPant(int slot);
    void SetCharacterShoe(int material);
    // Choosing a material does not redress a mesh; the next SetCharacterShirt/Pant uses it.
    void SetShirtMaterial(int material);
    void SetPantMaterial(int material);

    static int GetCurrentAppliedShirt();
    static int GetCurrentAppliedPant();
    static int GetCurrentAppliedShoes();
    static void SetCurrentAppliedShirt(int id);
    static void SetCurrentAppliedPant(int id);
    static void SetCurrentShoes(int id);
    static void SetCurrentShirtDes(const std::string& text);
    static void SetCurrentPantDes(const std::string& text);
    static void SetCurrentShoesDes(const std::string& text);

    // Redress from the saved record, with no animation and no writes.
    void GetCharacterShirt();
    void GetCharacterPant();
    void GetCharacterShoe();
    void SetMatFirstTime();

    static bool GetIsFullCostumeSelected() { return false; }
    // There is no full-dress outfit: 0 is stored whatever the flag.
    static void SetIsFullCostumeSelected(bool);

    static int GetShirtPrice(int entry);
    static int GetPantPrice(int entry);
    static int GetShoePrice(int entry);

    // The shoe animation for a draw from 1 to 99.
    static const std::string& ShoeAnimationFor(const StoreViewCustomCharacter& model, int draw);

    // The visit's prices. An entry of -1 makes the kind's cost 0; each returns the new cost.
    void ResetConstimeCosts();
    int SetShirtPrice(int entry);
    int SetPantPrice(int entry);
    int SetSoePrice(int entry);
    void CalculateTotalPrice();
    void DisplayOrHidePriceAndBuyButton();
    void SetOriginalCostume();
    // Refreshes the three grid holders' glows and ticks.
    void UpdateGlowOnSelected();

    // Sets an animator bool true, and false one frame later.
    void playOnce(const std::string& parameter);

    // A tab button's "Tag" and its "TagLabel" text.
    static void ShowTabTag(engine::GameObject* tabButton, bool shown, int price = 0);

private:
    engine::Routine PulseRoutine(std::string parameter);
    engine::Routine DressNextFrame();
    void dressMesh(engine::GameObject* mesh, const std::shared_ptr<engine::Material>& material);
    void putOn(std::vector<engine::Handle<engine::GameObject>>& meshes, int slot, const char* slotKey,
               const char* materialKey, const std::vector<std::shared_ptr<engine::Material>>& materials);
    void redress(std::vector<engine::Handle<engine::GameObject>>& meshes, const char* slotKey,
                 const char* materialKey, const std::vector<std::shared_ptr<engine::Material>>& materials);
    void priceUnownedWornPieces();
};

// Gives a mesh object's own material the main texture of `material`; nothing when either is missing.
void DressWithMainTexture(engine::GameObject* mesh, const std::shared_ptr<engine::Material>& material);
// The material of a number, or null (logged) when the list has none.
std::shared_ptr<engine::Material> MaterialNumber(const std::vector<std::shared_ptr<engine::Material>>& list,
                                                 int number, const char* what);
