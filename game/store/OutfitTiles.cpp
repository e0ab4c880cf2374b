/*
 * Runs the wardrobe's shirt, pant and shoe tiles and the grids that hold them. A tap tries the
 * piece on the wardrobe model, then passes on its price and description, stores its id as the
 * applied one, and updates the total, the grid, the buy button and the tab. The applied id is
 * static state shared by all tiles of a kind: each glows when its own id matches, so the id must
 * be stored before the grid refreshes. Tiles always show the price from their entry, while the
 * model is given -1 for an owned piece.
 */
#include "store/OutfitTiles.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "store/StoreViewCustomCharacter.h"

namespace Keys = OutfitKeys;
using Model = StoreViewCustomCharacter;

namespace {

constexpr float PunchSeconds = 0.6f;
// Added to the resting scale rather than multiplied with it; z is 0, so depth does not change.
const engine::Vector3 PunchAmount{1.2f, 1.2f, 0};

// An elastic punch: out and back, settling at 0 by the end.
float punch(float t) {
    if (t <= 0 || t >= 1) return 0;
    // One swing lasts 0.3 of the punch. At t = 0.075 the sine is 1 and the decay about 0.59, so a
    // tile at scale 1 grows to about 1.71; at t = 0.225 the sine is -1 and the decay about 0.21,
    // so it shrinks to about 0.75.
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin(t * 2 * std::numbers::pi_v<float> / period);
}

// Callers stop on null, so without the model a tap still punches the tile but changes no outfit,
// price or applied id.
Model* preview(const char* tile) {
    Model* model = Model::instance.get();
    if (!model) engine::Log::warning(std::string(tile) + ": no wardrobe model to dress");
    return model;
}

// Null for a child without the tile component, which lets a grid hold other objects that Refresh
// passes over.
template <class Tile> Tile* tileOf(engine::Transform& child) {
    return child.gameObject().getComponent<Tile>();
}

// With no parent, or a parent lacking the holder component, nothing is refreshed, and the tapped
// tile's own glow does not change either.
template <class Holder> void refreshHolderOf(const engine::Component& tile) {
    engine::Transform* parent = tile.transform().parent();
    if (Holder* holder = parent ? parent->gameObject().getComponent<Holder>() : nullptr) holder->Refresh();
}

} // namespace

// ---- shared parts -------------------------------------------------------------------------------------

engine::GameObject* OutfitTile::childNamed(const char* name) const {
    // Null when the tile has no such child; the Show methods then do nothing, so a tile may lack a
    // tick, glow or price tag.
    engine::Transform* child = transform().find(name);
    return child ? &child->gameObject() : nullptr;
}

void OutfitTile::ShowTick(bool owned) {
    if (engine::GameObject* tick = childNamed("Tick")) tick->setActive(owned);
}

void OutfitTile::ShowGlow(bool worn) {
    if (engine::GameObject* glow = childNamed("Glow")) glow->setActive(worn);
}

void OutfitTile::ShowPrice(int price) {
    engine::GameObject* tag = childNamed("PriceLabel");
    engine::Transform* text = tag ? tag->transform().find("Label") : nullptr;
    if (auto* label = text ? text->gameObject().getComponent<engine::ui::Label>() : nullptr)
        label->setText(std::to_string(price));
}

const std::string& OutfitTile::SpriteName() const {
    // Static because the method returns a reference, which must outlive the call when the tile has
    // no sprite.
    static const std::string none;
    const auto* sprite = gameObject().getComponent<engine::ui::Sprite>();
    return sprite ? sprite->spriteName() : none;
}

void OutfitTile::GiveSpriteTo(engine::GameObject* tabButton) const {
    if (auto* sprite = tabButton ? tabButton->getComponent<engine::ui::Sprite>() : nullptr)
        sprite->setSpriteName(SpriteName());
}

void OutfitTile::PunchScale() {
    if (!gameObject().activeInHierarchy()) return;
    // A tap during a punch starts over from the resting scale, not from the punched one.
    if (!punching_) base_ = transform().localScale();
    // The running punch has to end first, or two routines would write the scale in the same
    // frames. punching_ stays true after such a stop, which is what keeps base_ at the resting
    // scale.
    stopRoutine("Punch");
    startRoutine("Punch", PunchRoutine(base_));
}

engine::Routine OutfitTile::PunchRoutine(engine::Vector3 base) {
    punching_ = true;
    float elapsed = 0;
    while (elapsed < PunchSeconds) {
        transform().setLocalScale(base + PunchAmount * punch(elapsed / PunchSeconds));
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends between frames, with the last written scale still slightly off, so the exact
    // resting scale is put back here.
    transform().setLocalScale(base);
    punching_ = false;
}

// ---- shirts -------------------------------------------------------------------------------------------

int ShirtSelect::Price() const {
    // Ownership plays no part here: an owned shirt still returns its price, and one without a
    // price entry returns 0.
    const auto entry = Wardrobe::ShirtPriceEntry(id());
    return entry ? Model::GetShirtPrice(*entry) : 0;
}

void ShirtSelect::onEnable() {
    // Without the model nothing on a shirt tile is touched, not even the tick; pant tiles set
    // their tick before this test.
    if (!Model::instance) return;
    ShowTick(Keys::ShirtOwned(id()));
    ShowPrice(Price());
    GlowSelectedShirt();
}

void ShirtSelect::GlowSelectedShirt() {
    const bool worn = id() == Model::GetCurrentAppliedShirt();
    ShowGlow(worn);
    // Only the worn tile passes its picture on, so enabling the grid leaves the tab button showing
    // the worn shirt, whatever order the tiles wake in.
    if (worn)
        if (Model* model = Model::instance.get()) GiveSpriteTo(model->shirtsButton.get());
    ShowTick(Keys::ShirtOwned(id()));
}

void ShirtSelect::OnClick() {
    PunchScale();
    Model* model = preview("ShirtSelect");
    if (!model) return;
    if (engine::GameObject* tag = model->storeClothPriceBG.get()) tag->setActive(true);
    // A colour without a look keeps the present material and shirtDes; a look without a
    // description changes the material alone.
    if (const auto look = Wardrobe::ShirtColorLook(Shirt_Color)) {
        model->SetShirtMaterial(look->material);
        if (look->description) shirtDes = std::string(*look->description);
    }
    model->SetCharacterShirt(Wardrobe::ShirtMeshSlot(Shirt_Type));
    const bool owned = Keys::ShirtOwned(id());
    const auto entry = Wardrobe::ShirtPriceEntry(id());
    // Takes the price entry, not the amount: an unowned shirt with entry 4 passes 4, while an
    // owned one, or one without an entry, passes -1.
    model->SetShirtPrice(owned || !entry ? -1 : *entry);
    Model::SetCurrentShirtDes(shirtDes);
    Model::SetCurrentAppliedShirt(id());
    model->CalculateTotalPrice();
    refreshHolderOf<ShowSelectedShirt>(*this);
    model->DisplayOrHidePriceAndBuyButton();
    GiveSpriteTo(model->shirtsButton.get());
    // The tag depends on ownership alone, so an unowned shirt without a price entry is passed with
    // price 0.
    Model::ShowTabTag(model->shirtsButton.get(), !owned, Price());
}

// ---- pants --------------------------------------------------------------------------------------------

int PantSelect::Price() const {
    const auto entry = Wardrobe::PantPriceEntry(id());
    return entry ? Model::GetPantPrice(*entry) : 0;
}

void PantSelect::onEnable() {
    ShowTick(Keys::PantOwned(id()));
    // Pant tiles show their price and glow as the other kinds do.
    if (!Model::instance) return;
    SetPantPriceOnPriceTag();
    GlowSelectedPant();
}

void PantSelect::SetPantPriceOnPriceTag() {
    ShowPrice(Price());
}

void PantSelect::GlowSelectedPant() {
    // Unlike the shirt version this leaves the tick alone; onEnable and the holder's Refresh set
    // it for pants.
    const bool worn = id() == Model::GetCurrentAppliedPant();
    ShowGlow(worn);
    if (worn)
        if (Model* model = Model::instance.get()) GiveSpriteTo(model->pantsButton.get());
}

void PantSelect::OnClick() {
    PunchScale();
    Model* model = preview("PantSelect");
    if (!model) return;
    if (engine::GameObject* tag = model->storeClothPriceBG.get()) tag->setActive(true);
    if (const auto look = Wardrobe::PantColorLook(Pant_Color)) {
        model->SetPantMaterial(look->material);
        if (look->description) pantDes = std::string(*look->description);
    }
    model->SetCharacterPant(Wardrobe::PantMeshSlot(Pant_Type));
    const bool owned = Keys::PantOwned(id());
    // The entry is dereferenced only for pants not owned, and the condition below then guarantees
    // that it exists.
    const auto entry = Wardrobe::PantPriceEntry(id());
    // Pants without a price entry leave the pant cost as it was.
    if (owned || entry) model->SetPantPrice(owned ? -1 : *entry);
    Model::SetCurrentPantDes(pantDes);
    Model::SetCurrentAppliedPant(id());
    model->CalculateTotalPrice();
    refreshHolderOf<ShowSelectedPant>(*this);
    model->DisplayOrHidePriceAndBuyButton();
    GiveSpriteTo(model->pantsButton.get());
    Model::ShowTabTag(model->pantsButton.get(), !owned, Price());
}

// ---- shoes --------------------------------------------------------------------------------------------

int ShoeSelect::Price() const {
    const auto entry = Wardrobe::ShoePriceEntry(id());
    return entry ? Model::GetShoePrice(*entry) : 0;
}

// Needs no model test: the price and the worn id come from static calls, and only the tab picture
// asks for the instance.
void ShoeSelect::onEnable() {
    ShowTick(Keys::ShoesOwned(id()));
    ShowPrice(Price());
    GlowSelectedShoe();
}

void ShoeSelect::GlowSelectedShoe() {
    const int worn = Model::GetCurrentAppliedShoes();
    ShowGlow(id() == worn);
    // A pair tried on but not owned still glows, yet does not give its picture to the tab button
    // here; only a tap does that for unowned shoes.
    if (id() == worn && Keys::ShoesOwned(worn))
        if (Model* model = Model::instance.get()) GiveSpriteTo(model->shoesButton.get());
}

void ShoeSelect::OnClick() {
    PunchScale();
    Model* model = preview("ShoeSelect");
    if (!model) return;
    if (engine::GameObject* tag = model->storeClothPriceBG.get()) tag->setActive(true);
    // Must be read before SetCurrentShoes replaces it, because the description step below asks
    // about the pair worn until this tap.
    const int before = Model::GetCurrentAppliedShoes();
    // Shoes change by material alone, so there is no mesh slot to set as there is for shirts and
    // pants.
    model->SetCharacterShoe(Wardrobe::ShoeMaterial(shoe_Color));
    // Looking up the price of shoes worn but not owned also takes their description.
    if (!Keys::ShoesOwned(before)) shoeDes = std::string(Wardrobe::ShoeDescription(before));
    const bool owned = Keys::ShoesOwned(id());
    const auto entry = Wardrobe::ShoePriceEntry(id());
    model->SetSoePrice(owned || !entry ? -1 : *entry);
    Model::SetCurrentShoesDes(shoeDes);
    Model::SetCurrentShoes(id());
    model->CalculateTotalPrice();
    refreshHolderOf<ShowSelectedShoes>(*this);
    model->DisplayOrHidePriceAndBuyButton();
    GiveSpriteTo(model->shoesButton.get());
    Model::ShowTabTag(model->shoesButton.get(), !owned, Price());
}

// ---- grid holders -------------------------------------------------------------------------------------

void ShowSelectedShirt::Refresh() {
    // One pass over the direct children moves the glow: after a change from id 2 to id 5, tile 2
    // goes dark and tile 5 lights up.
    const int worn = Model::GetCurrentAppliedShirt();
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (ShirtSelect* tile = tileOf<ShirtSelect>(*transform().getChild(i))) {
            tile->ShowGlow(tile->id() == worn);
            tile->ShowTick(Keys::ShirtOwned(tile->id()));
        }
}

void ShowSelectedPant::Refresh() {
    // Ownership is asked again for each tile, so pants bought since the last refresh gain their
    // tick here.
    const int worn = Model::GetCurrentAppliedPant();
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (PantSelect* tile = tileOf<PantSelect>(*transform().getChild(i))) {
            tile->ShowGlow(tile->id() == worn);
            tile->ShowTick(Keys::PantOwned(tile->id()));
        }
}

void ShowSelectedShoes::Refresh() {
    // Sets glow and tick directly instead of calling GlowSelectedShoe, so a refresh never changes
    // the tab button's picture; OnClick does that itself afterwards.
    const int worn = Model::GetCurrentAppliedShoes();
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (ShoeSelect* tile = tileOf<ShoeSelect>(*transform().getChild(i))) {
            tile->ShowGlow(tile->id() == worn);
            tile->ShowTick(Keys::ShoesOwned(tile->id()));
        }
}
