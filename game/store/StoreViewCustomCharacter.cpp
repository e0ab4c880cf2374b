/*
 * Dresses the wardrobe model and prices a visit to the clothes page. What is worn lives in
 * preferences as three separate facts for shirts and pants: mesh slot, material number and applied
 * piece id; shoes have one mesh, so no slot. Opening the page takes a snapshot of these, then a
 * frame later dresses the model from them and prices worn pieces that are not owned. Setters write
 * the preferences as they dress, so a try-on is stored at once and undone only by restoring the
 * snapshot. A material must be set before its shirt or pant slot, because dressing reads the
 * stored number.
 */
#include "store/StoreViewCustomCharacter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Label.h"
#include "store/OutfitTiles.h"
#include "store/WardrobeData.h"
#include "ui/GUIManager.h"

using engine::Prefs;
namespace Keys = OutfitKeys;

// Copies only the main texture, so the rest of the renderer's material stays as it was. A null
// mesh or material leaves the mesh with its present look, which lets callers pass on a failed
// lookup unchecked.
void DressWithMainTexture(engine::GameObject* mesh, const std::shared_ptr<engine::Material>& material) {
    if (!mesh || !material) return;
    engine::Renderer* renderer = mesh->getComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::error("Wardrobe: the mesh " + mesh->name() + " has no renderer to dress");
        return;
    }
    renderer->material().setMainTexture(material->mainTexture());
}

// Returns null and logs for a number outside the list or an empty entry. With three materials, 0
// to 2 can succeed, while 3 or -1 logs and gives null.
std::shared_ptr<engine::Material> MaterialNumber(const std::vector<std::shared_ptr<engine::Material>>& list,
                                                 int number, const char* what) {
    if (number >= 0 && number < static_cast<int>(list.size()) && list[static_cast<size_t>(number)])
        return list[static_cast<size_t>(number)];
    engine::Log::error(std::string("Wardrobe: no ") + what + " material " + std::to_string(number));
    return nullptr;
}

namespace {

// Hides every mesh first, so at most one of them is left showing whatever was on before.
void showOnly(std::vector<engine::Handle<engine::GameObject>>& meshes, int slot) {
    for (auto& mesh : meshes)
        if (engine::GameObject* m = mesh.get()) m->setActive(false);
    // Slot -1 means wear none of these, so it ends with all hidden and no error; other bad slots
    // also end hidden, but are logged.
    if (slot == -1) return;
    if (slot < 0 || slot >= static_cast<int>(meshes.size()) || !meshes[static_cast<size_t>(slot)]) {
        engine::Log::error("Wardrobe: no mesh in slot " + std::to_string(slot));
        return;
    }
    meshes[static_cast<size_t>(slot)]->setActive(true);
}

// Gives null for -1 or any slot outside the list, which the dressing step then ignores.
engine::GameObject* meshAt(std::vector<engine::Handle<engine::GameObject>>& meshes, int slot) {
    return slot >= 0 && slot < static_cast<int>(meshes.size()) ? meshes[static_cast<size_t>(slot)].get()
                                                               : nullptr;
}

} // namespace

void StoreViewCustomCharacter::awake() {
    instance = this;
    thisAnimator = gameObject().getComponent<engine::Animator>();
    // Piece 0 of each kind is written as bought on every wake. It matches the 0 that the
    // applied-piece getters fall back to when nothing has been stored yet.
    Prefs::setInt(Keys::Bought(Keys::ShirtBought, 0), 1);
    Prefs::setInt(Keys::Bought(Keys::PantBought, 0), 1);
    Prefs::setInt(Keys::Bought(Keys::ShoesBought, 0), 1);
    // The in-run hero is dressed from the current materials before the wardrobe was ever opened.
    SetMatFirstTime();
    // Hiding comes last, after the instance, the animator and the current materials are set, so
    // other code can use them while the model is hidden.
    if (hideWhenWoken) gameObject().setActive(false);
}

void StoreViewCustomCharacter::start() {
    if (gameObject().activeInHierarchy()) playOnce(anim_ShopIdle);
}

void StoreViewCustomCharacter::onDestroy() {
    // Clears the pointer only if it still names this object; a newer one that woke in the meantime
    // has overwritten it and must stay published.
    if (instance == this) instance.reset();
}

void StoreViewCustomCharacter::dressMesh(engine::GameObject* mesh,
                                         const std::shared_ptr<engine::Material>& material) {
    DressWithMainTexture(mesh, material);
}

void StoreViewCustomCharacter::putOn(std::vector<engine::Handle<engine::GameObject>>& meshes, int slot,
                                     const char* slotKey, const char* materialKey,
                                     const std::vector<std::shared_ptr<engine::Material>>& materials) {
    // The mesh is switched before it is dressed. Slot -1 hides the whole set but leaves the stored
    // slot alone, so the last real slot is what later visits read.
    showOnly(meshes, slot);
    if (slot != -1) {
        Prefs::setInt(slotKey, slot);
        // The material comes from preferences, not from the caller. To change both, store the new
        // material number first, or the new mesh gets the old texture.
        dressMesh(meshAt(meshes, slot),
                  MaterialNumber(materials, Prefs::getInt(materialKey, 0), materialKey));
    }
    // Putting on or taking off a single piece ends any full costume, even for slot -1.
    Prefs::setInt(Keys::IsFullCostumeSelected, 0);
}

void StoreViewCustomCharacter::SetCharacterShirt(int slot) {
    if (gameObject().activeInHierarchy()) playOnce(anim_ShopShirt);
    putOn(_Shirt_, slot, Keys::ShirtNum, Keys::ShirtMatNum, _Shirtmaterials);
}

void StoreViewCustomCharacter::SetCharacterPant(int slot) {
    if (gameObject().activeInHierarchy()) playOnce(anim_ShopPant);
    putOn(_Pant_, slot, Keys::PantNum, Keys::PantMatNum, _Pantmaterials);
}

const std::string& StoreViewCustomCharacter::ShoeAnimationFor(const StoreViewCustomCharacter& model,
                                                              int draw) {
    // Splits a draw from 1 to 100 into rough thirds: 32 gives the first animation, 33 to 65 the
    // second, and 66 upwards the third.
    if (draw <= 32) return model.anim_ShopShoes1;
    if (draw <= 65) return model.anim_ShopShoes2;
    return model.anim_ShopShoes3;
}

void StoreViewCustomCharacter::SetCharacterShoe(int material) {
    if (gameObject().activeInHierarchy()) playOnce(ShoeAnimationFor(*this, engine::Random::range(1, 100)));
    // Shoes share a single mesh, so a new pair is only a new texture. A number without a material
    // leaves the mesh's look alone, yet is still stored, and Mat_Shoe becomes null.
    std::shared_ptr<engine::Material> chosen = MaterialNumber(_Shoematerials, material, "shoe");
    dressMesh(_shoe_.get(), chosen);
    Prefs::setInt(Keys::ShoeMatNum, material);
    // The in-run hero wears the shoes just put on, not those of the last opening.
    Mat_Shoe = std::move(chosen);
}

// Stores the number and the current material without touching the model; the shirt changes its
// look when SetCharacterShirt or GetCharacterShirt next runs.
void StoreViewCustomCharacter::SetShirtMaterial(int material) {
    Prefs::setInt(Keys::ShirtMatNum, material);
    Mat_Shirt = MaterialNumber(_Shirtmaterials, material, "shirt");
}

// Like the shirt's, this must come before SetCharacterPant for the new texture to show in that
// call.
void StoreViewCustomCharacter::SetPantMaterial(int material) {
    Prefs::setInt(Keys::PantMatNum, material);
    Mat_Pant = MaterialNumber(_Pantmaterials, material, "pant");
}

// The applied id names the piece for ownership and pricing. It is kept apart from slot and
// material, so changing it does not dress the model, and dressing does not change it.
int StoreViewCustomCharacter::GetCurrentAppliedShirt() {
    return Prefs::getInt(Keys::CurrentAppliedShirt, 0);
}
int StoreViewCustomCharacter::GetCurrentAppliedPant() {
    return Prefs::getInt(Keys::CurrentAppliedPant, 0);
}
int StoreViewCustomCharacter::GetCurrentAppliedShoes() {
    return Prefs::getInt(Keys::CurrentAppliedShoes, 0);
}
void StoreViewCustomCharacter::SetCurrentAppliedShirt(int id) {
    Prefs::setInt(Keys::CurrentAppliedShirt, id);
}
void StoreViewCustomCharacter::SetCurrentAppliedPant(int id) {
    Prefs::setInt(Keys::CurrentAppliedPant, id);
}
void StoreViewCustomCharacter::SetCurrentShoes(int id) {
    Prefs::setInt(Keys::CurrentAppliedShoes, id);
}
void StoreViewCustomCharacter::SetCurrentShirtDes(const std::string& text) {
    Prefs::setString(Keys::CurrentShirtDes, text);
}
void StoreViewCustomCharacter::SetCurrentPantDes(const std::string& text) {
    Prefs::setString(Keys::CurrentPantDes, text);
}
void StoreViewCustomCharacter::SetCurrentShoesDes(const std::string& text) {
    Prefs::setString(Keys::CurrentShoestDes, text);
}

// Shows what preferences already hold. Unlike putOn it writes nothing back, so it neither alters
// the outfit nor clears the full-costume flag.
void StoreViewCustomCharacter::redress(std::vector<engine::Handle<engine::GameObject>>& meshes,
                                       const char* slotKey, const char* materialKey,
                                       const std::vector<std::shared_ptr<engine::Material>>& materials) {
    const int slot = Prefs::getInt(slotKey, 0);
    showOnly(meshes, slot);
    if (slot != -1)
        dressMesh(meshAt(meshes, slot),
                  MaterialNumber(materials, Prefs::getInt(materialKey, 0), materialKey));
}

void StoreViewCustomCharacter::GetCharacterShirt() {
    redress(_Shirt_, Keys::ShirtNum, Keys::ShirtMatNum, _Shirtmaterials);
}

void StoreViewCustomCharacter::GetCharacterPant() {
    redress(_Pant_, Keys::PantNum, Keys::PantMatNum, _Pantmaterials);
}

void StoreViewCustomCharacter::GetCharacterShoe() {
    dressMesh(_shoe_.get(), MaterialNumber(_Shoematerials, Prefs::getInt(Keys::ShoeMatNum, 0), "shoe"));
}

// Rereads the three current materials from the stored numbers, each 0 by default, without dressing
// any mesh.
void StoreViewCustomCharacter::SetMatFirstTime() {
    Mat_Shirt = MaterialNumber(_Shirtmaterials, Prefs::getInt(Keys::ShirtMatNum, 0), "shirt");
    Mat_Pant = MaterialNumber(_Pantmaterials, Prefs::getInt(Keys::PantMatNum, 0), "pant");
    Mat_Shoe = MaterialNumber(_Shoematerials, Prefs::getInt(Keys::ShoeMatNum, 0), "shoe");
}

void StoreViewCustomCharacter::SetIsFullCostumeSelected(bool) {
    Prefs::setInt(Keys::IsFullCostumeSelected, 0);
}

// Takes an entry of the price list, not a piece id; ids are first turned into entries by the
// Wardrobe lookups. All three kinds share the same price function.
int StoreViewCustomCharacter::GetShirtPrice(int entry) {
    return Wardrobe::PriceOfEntry(entry);
}
int StoreViewCustomCharacter::GetPantPrice(int entry) {
    return Wardrobe::PriceOfEntry(entry);
}
int StoreViewCustomCharacter::GetShoePrice(int entry) {
    return Wardrobe::PriceOfEntry(entry);
}

void StoreViewCustomCharacter::playOnce(const std::string& parameter) {
    // Each pulse is its own routine, so several may overlap, as when the whole outfit is put on in
    // one frame.
    startRoutine(PulseRoutine(parameter));
}

// The name is taken by value because the routine outlives the call that started it. The parameter
// stays true for one frame, long enough to trigger a transition without repeating it.
engine::Routine StoreViewCustomCharacter::PulseRoutine(std::string parameter) {
    if (engine::Animator* animator = thisAnimator.get()) animator->setBool(parameter, true);
    co_await engine::nextFrame();
    // The animator is fetched again after the wait, since it may have been destroyed during that
    // frame.
    if (engine::Animator* animator = thisAnimator.get()) animator->setBool(parameter, false);
}

// ---- a visit to the clothes page ------------------------------------------------------------------

void StoreViewCustomCharacter::ShowTabTag(engine::GameObject* tabButton, bool shown, int price) {
    // A tab without a button or a "Tag" child is skipped silently, so tags are optional in the
    // scene.
    engine::Transform* tag = tabButton ? tabButton->transform().find("Tag") : nullptr;
    if (!tag) return;
    tag->gameObject().setActive(shown);
    // A hidden tag keeps its old text; the price is written only when the tag is shown.
    if (!shown) return;
    if (engine::Transform* text = tag->find("TagLabel"))
        if (auto* label = text->gameObject().getComponent<engine::ui::Label>())
            label->setText(std::to_string(price));
}

void StoreViewCustomCharacter::onEnable() {
    if (engine::GameObject* tag = storeClothPriceBG.get()) tag->setActive(false);
    if (engine::GameObject* buy = storeClothBuyButton.get()) buy->setActive(false);
    if (gameObject().activeInHierarchy()) playOnce(anim_ShopIdle);
    // The snapshot must be taken here, before any try-on overwrites the preferences, because
    // SetOriginalCostume has no other record of the outfit the visit began with.
    currentAppliedShirt = GetCurrentAppliedShirt();
    currentAppliedPant = GetCurrentAppliedPant();
    currentAppliedShoe = GetCurrentAppliedShoes();
    originalPant = Prefs::getInt(Keys::PantNum, 0);
    originalPantMatNum = Prefs::getInt(Keys::PantMatNum, 0);
    originalShirtMatNum = Prefs::getInt(Keys::ShirtMatNum, 0);
    originalShirt = Prefs::getInt(Keys::ShirtNum, 0);
    originalShoeMatNum = Prefs::getInt(Keys::ShoeMatNum, 0);
    // Costs left from an earlier visit are dropped before the next frame prices the worn pieces
    // afresh.
    ResetConstimeCosts();
    startRoutine("DressNextFrame", DressNextFrame());
}

engine::Routine StoreViewCustomCharacter::DressNextFrame() {
    co_await engine::nextFrame();
    // Materials are refreshed first, then each piece is put on from its stored value. The setters
    // write the same values back, so opening the page does not change the stored slots or
    // materials.
    SetMatFirstTime();
    SetCharacterPant(Prefs::getInt(Keys::PantNum, 0));
    SetCharacterShirt(Prefs::getInt(Keys::ShirtNum, 0));
    SetCharacterShoe(Prefs::getInt(Keys::ShoeMatNum, 0));
    DisplayOrHidePriceAndBuyButton();
    if (GUIManager* gui = GUIManager::instance.get()) gui->shouldGetBackToClothsStore = false;
    ShowTabTag(shirtsButton.get(), false);
    ShowTabTag(pantsButton.get(), false);
    ShowTabTag(shoesButton.get(), false);
    // Runs after the three tags are hidden, as it shows again those whose worn piece must be paid
    // for.
    priceUnownedWornPieces();
}

// A page left without buying or putting the outfit back opens wearing pieces not owned: they are
// priced now, or the buy button would sell them for nothing.
void StoreViewCustomCharacter::priceUnownedWornPieces() {
    bool priced = false;
    // Uses the ids from the snapshot. A piece that is owned, or that has no price entry, adds
    // nothing and keeps its tag hidden.
    if (const int id = currentAppliedShirt; !Keys::ShirtOwned(id))
        if (const auto entry = Wardrobe::ShirtPriceEntry(id)) {
            // Setting the price also updates the total and returns the cost for the tag. If only
            // the shirt is not owned and costs 300, its tag and the total both show 300.
            ShowTabTag(shirtsButton.get(), true, SetShirtPrice(*entry));
            priced = true;
        }
    if (const int id = currentAppliedPant; !Keys::PantOwned(id))
        if (const auto entry = Wardrobe::PantPriceEntry(id)) {
            ShowTabTag(pantsButton.get(), true, SetPantPrice(*entry));
            priced = true;
        }
    if (const int id = currentAppliedShoe; !Keys::ShoesOwned(id))
        if (const auto entry = Wardrobe::ShoePriceEntry(id)) {
            ShowTabTag(shoesButton.get(), true, SetSoePrice(*entry));
            priced = true;
        }
    if (priced)
        engine::Log::info("StoreViewCustomCharacter: the page opened wearing pieces not owned; priced");
}

void StoreViewCustomCharacter::ResetConstimeCosts() {
    Shirtcost = Pantcost = shoecost = totalcost = 0;
    ShowTabTag(shirtsButton.get(), false);
    ShowTabTag(pantsButton.get(), false);
    ShowTabTag(shoesButton.get(), false);
}

int StoreViewCustomCharacter::SetShirtPrice(int entry) {
    // Entry -1 means nothing to pay for this kind, for example when the piece is already owned.
    // The cost replaces the earlier one, so trying on several shirts charges only the last.
    Shirtcost = entry == -1 ? 0 : GetShirtPrice(entry);
    CalculateTotalPrice();
    return Shirtcost;
}

int StoreViewCustomCharacter::SetPantPrice(int entry) {
    Pantcost = entry == -1 ? 0 : GetPantPrice(entry);
    CalculateTotalPrice();
    return Pantcost;
}

int StoreViewCustomCharacter::SetSoePrice(int entry) {
    shoecost = entry == -1 ? 0 : GetShoePrice(entry);
    CalculateTotalPrice();
    return shoecost;
}

void StoreViewCustomCharacter::CalculateTotalPrice() {
    // Summed anew from the three costs instead of adjusted: 300, 0 and 200 give 500, and dropping
    // the shirt gives 200. The total is kept even when there is no label to show it.
    totalcost = Shirtcost + Pantcost + shoecost;
    if (GUIManager* gui = GUIManager::instance.get())
        if (engine::ui::Label* label = gui->storeClothPriceTag.get())
            label->setText(std::to_string(totalcost));
}

void StoreViewCustomCharacter::DisplayOrHidePriceAndBuyButton() {
    // Reads the applied ids from preferences, not the snapshot, so it follows try-ons. One piece
    // not owned is enough to show both the price and the button.
    const bool allOwned = Keys::ShirtOwned(GetCurrentAppliedShirt()) &&
                          Keys::PantOwned(GetCurrentAppliedPant()) &&
                          Keys::ShoesOwned(GetCurrentAppliedShoes());
    if (engine::GameObject* tag = storeClothPriceBG.get()) tag->setActive(!allOwned);
    if (engine::GameObject* buy = storeClothBuyButton.get()) buy->setActive(!allOwned);
}

void StoreViewCustomCharacter::SetOriginalCostume() {
    // Material goes before mesh for pants and shirt, because putting on the mesh reads the stored
    // material number. The applied ids are restored separately, since dressing leaves them alone.
    SetPantMaterial(originalPantMatNum);
    SetCharacterPant(originalPant);
    SetCurrentAppliedPant(currentAppliedPant);
    SetShirtMaterial(originalShirtMatNum);
    SetCharacterShirt(originalShirt);
    SetCurrentAppliedShirt(currentAppliedShirt);
    // One call restores the shoes' texture, stored number and current material; there is no slot
    // to put back.
    SetCharacterShoe(originalShoeMatNum);
    SetCurrentShoes(currentAppliedShoe);
}

void StoreViewCustomCharacter::UpdateGlowOnSelected() {
    // Each grid is refreshed on its own, so one that is missing or lacks its holder does not stop
    // the others.
    if (engine::GameObject* o = ShirtsGridParent.get())
        if (auto* holder = o->getComponent<ShowSelectedShirt>()) holder->Refresh();
    if (engine::GameObject* o = PantsGridParent.get())
        if (auto* holder = o->getComponent<ShowSelectedPant>()) holder->Refresh();
    if (engine::GameObject* o = ShoesGridParent.get())
        if (auto* holder = o->getComponent<ShowSelectedShoes>()) holder->Refresh();
}
