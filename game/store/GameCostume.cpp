/*
 * Dresses the hero from the saved outfit keys and the static materials of
 * StoreViewCustomCharacter. Shirt and pant take the same path: hide all meshes, replace an unowned
 * piece with piece 0, then show the mesh of the saved slot in the current material. The slot must
 * be read after the replacement, which may have changed it. Shoes have no saved slot and use mesh
 * 0, so only their material varies. The wardrobe model may be absent, in which case the defaults
 * are written to the saved keys directly.
 */
#include "store/GameCostume.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/render/Material.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/WardrobeData.h"

using engine::Prefs;
namespace Keys = OutfitKeys;

namespace {

// Must run before showDressed: that function only switches a mesh on, so the one worn in an
// earlier run would otherwise stay visible beside the new one. Handles that resolve to nothing are
// skipped.
void hideAll(std::vector<engine::Handle<engine::GameObject>>& meshes) {
    for (auto& mesh : meshes)
        if (engine::GameObject* m = mesh.get()) m->setActive(false);
}

void showDressed(std::vector<engine::Handle<engine::GameObject>>& meshes, int slot,
                 const std::shared_ptr<engine::Material>& material, const char* what) {
    // Slot -1 shows no mesh and is not an error. Other slots must lie inside the list: with three
    // meshes, 0 to 2 are accepted, while 3 and -2 are logged and show nothing.
    if (slot == -1) return;
    engine::GameObject* mesh = slot >= 0 && slot < static_cast<int>(meshes.size())
                                   ? meshes[static_cast<size_t>(slot)].get()
                                   : nullptr;
    if (!mesh) {
        engine::Log::error(std::string("GameCostume: the hero has no ") + what + " mesh " +
                           std::to_string(slot));
        return;
    }
    mesh->setActive(true);
    DressWithMainTexture(mesh, material);
}

// Without the preview model the record still takes the default piece, or the next run would meet
// the same unowned piece.
void noPreview(const char* what) {
    engine::Log::warning(std::string("GameCostume: no wardrobe model; the default ") + what +
                         " is saved and worn without it");
}

} // namespace

void GameCostume::defineKind(engine::ComponentKinds& kinds) {
    // Registers the mesh lists under their field names. Their order matters, because the saved
    // shirt and pant slots are used as indexes into them.
    kinds.define<GameCostume>("GameCostume")
        .objectRefs("Shirt_Type", &GameCostume::Shirt_Type)
        .objectRefs("Pant_Type", &GameCostume::Pant_Type)
        .objectRefs("Shoe_Type", &GameCostume::Shoe_Type);
}

void GameCostume::SetCharacterCostume() {
    StoreViewCustomCharacter* preview = StoreViewCustomCharacter::instance.get();

    hideAll(Shirt_Type);
    // Ownership is tested on the applied piece's id, while the mesh shown further down comes from
    // the separately saved slot, so a replacement has to reset both.
    if (!Keys::ShirtOwned(StoreViewCustomCharacter::GetCurrentAppliedShirt())) {
        Prefs::setInt(Keys::ShirtNum, 0);
        if (preview) {
            preview->SetCharacterShirt(0);
            preview->SetShirtMaterial(0);
        } else {
            noPreview("shirt");
            Prefs::setInt(Keys::ShirtMatNum, 0);
        }
        StoreViewCustomCharacter::SetCurrentAppliedShirt(0);
    }
    // Reads the slot from the saved keys again instead of using a value from before the ownership
    // test, so a shirt just replaced shows slot 0.
    showDressed(Shirt_Type, Prefs::getInt(Keys::ShirtNum, 0), StoreViewCustomCharacter::Mat_Shirt, "shirt");

    hideAll(Pant_Type);
    if (!Keys::PantOwned(StoreViewCustomCharacter::GetCurrentAppliedPant())) {
        Prefs::setInt(Keys::PantNum, 0);
        if (preview) {
            preview->SetCharacterPant(0);
            preview->SetPantMaterial(0);
        } else {
            noPreview("pant");
            Prefs::setInt(Keys::PantMatNum, 0);
        }
        StoreViewCustomCharacter::SetCurrentAppliedPant(0);
    }
    // The material is shared static state, read only now so that a change made through the
    // wardrobe model above is the one worn.
    showDressed(Pant_Type, Prefs::getInt(Keys::PantNum, 0), StoreViewCustomCharacter::Mat_Pant, "pant");

    // No hideAll for shoes: this method shows only Shoe_Type's mesh 0, so there is no other pair
    // to take off.
    if (!Keys::ShoesOwned(StoreViewCustomCharacter::GetCurrentAppliedShoes())) {
        if (preview) {
            preview->SetCharacterShoe(0);
            // The material number is read after SetCharacterShoe has run, and the material found
            // is put straight into the shared Mat_Shoe that showDressed uses below.
            StoreViewCustomCharacter::Mat_Shoe =
                MaterialNumber(preview->_Shoematerials, Prefs::getInt(Keys::ShoeMatNum, 0), "shoe");
        } else {
            noPreview("shoes");
            Prefs::setInt(Keys::ShoeMatNum, 0);
        }
        StoreViewCustomCharacter::SetCurrentShoes(0);
    }
    showDressed(Shoe_Type, 0, StoreViewCustomCharacter::Mat_Shoe, "shoe");
    ++timesDressed;
    engine::Log::info("GameCostume: the hero wears " + Describe());
}

std::string GameCostume::Describe() {
    // A null slotKey leaves the slot part out, as for shoes: id 1 with material 2 gives "shoes 1
    // (material 2)". Keys never saved print as 0.
    const auto piece = [](const char* kind, int id, const char* slotKey, const char* materialKey) {
        std::string out = std::string(kind) + " " + std::to_string(id) + " (";
        if (slotKey) out += "slot " + std::to_string(Prefs::getInt(slotKey, 0)) + ", ";
        return out + "material " + std::to_string(Prefs::getInt(materialKey, 0)) + ")";
    };
    return piece("shirt", StoreViewCustomCharacter::GetCurrentAppliedShirt(), Keys::ShirtNum,
                 Keys::ShirtMatNum) +
           ", " +
           piece("pant", StoreViewCustomCharacter::GetCurrentAppliedPant(), Keys::PantNum, Keys::PantMatNum) +
           ", " +
           piece("shoes", StoreViewCustomCharacter::GetCurrentAppliedShoes(), nullptr, Keys::ShoeMatNum);
}
