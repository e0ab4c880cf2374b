/*
 * Turns template JSON into the wardrobe's preview model and ties it to the clothes page of the
 * interface. For the model, the component kinds are registered first, then the text is parsed, its
 * list lengths are checked against the Wardrobe tables, and only then is the object instantiated
 * and wired. The tiles go through readers of their own, which check a piece while its JSON is read
 * and return a function that writes the checked values into a tile. Bad data is reported by
 * throwing TemplateError, which Build catches for the model.
 */
#include "store/WardrobeScene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "store/CharacterCustomization.h"
#include "store/OutfitTiles.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/WardrobeData.h"
#include "ui/GUIManager.h"
#include "ui/TemplateRefs.h"
#include "world/WorldJson.h"

namespace WardrobeScene {

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// A material by the name of its main texture; nothing else of it is used.
void materialList(engine::ComponentKindBuilder<StoreViewCustomCharacter>& kind, const std::string& key,
                  Materials StoreViewCustomCharacter::*member) {
    // The materials are made when the JSON is read, and the returned function only copies the list
    // of shared pointers. Models copied from one template therefore share the same material
    // objects, and a change made to one through its pointer shows on the others.
    kind.custom(key, [member](const engine::TemplateJson& j) {
        std::vector<std::string> names;
        engine::readTemplateValue(j, names);
        Materials list;
        // The order of the names is kept, because the material numbers in the Wardrobe colour
        // tables are positions in this list.
        for (const std::string& name : names) {
            auto material = std::make_shared<engine::Material>("Standard", name);
            material->setMainTexture(std::make_shared<engine::Texture>(name, 512, 512));
            list.push_back(std::move(material));
        }
        return std::function<void(StoreViewCustomCharacter&, const engine::TemplateCopy&)>(
            [member, list](StoreViewCustomCharacter& model, const engine::TemplateCopy&) {
                model.*member = list;
            });
    });
}

// A missing key and a value that is not an array both count as 0. As the required counts are above
// 0, checkCounts reports either as a wrong length.
size_t listSize(const engine::TemplateJson& component, const char* key) {
    const auto it = component.find(key);
    return it != component.end() && it->is_array() ? it->size() : 0;
}

// Runs before anything is instantiated, so a refused file leaves no half-built model in the scene.
// The lengths must match exactly because the Wardrobe tables index these lists: with only 12 shirt
// materials, Shirt_2, which names material 12, would point past the end. A longer list is refused
// as well.
void checkCounts(const engine::TemplateJson& json) {
    const engine::TemplateJson* model = engine::findTemplateComponent(json, "StoreViewCustomCharacter");
    if (!model) throw engine::TemplateError("has no StoreViewCustomCharacter");
    const struct {
        const char* key;
        int count;
    } counts[] = {{"_Shirt_", Wardrobe::ShirtMeshCount},
                  {"_Pant_", Wardrobe::PantMeshCount},
                  {"_Shirtmaterials", Wardrobe::ShirtMaterialCount},
                  {"_Pantmaterials", Wardrobe::PantMaterialCount},
                  {"_Shoematerials", Wardrobe::ShoeMaterialCount}};
    for (const auto& c : counts)
        if (listSize(*model, c.key) != static_cast<size_t>(c.count))
            throw engine::TemplateError(std::string("StoreViewCustomCharacter.") + c.key + " must list " +
                                        std::to_string(c.count));
    // Shoes have a single mesh, so there is no list to count; only the presence of the key is
    // tested here.
    if (!model->contains("_shoe_")) throw engine::TemplateError("StoreViewCustomCharacter has no _shoe_");
}

// A tile's piece as it is written in the data. Kind and colour are still plain text here, since
// the same shape serves shirts, pants and shoes, and each reader matches them against its own
// enums.
struct Piece {
    int id = 0;
    std::string kind, color, description;
};

// Checks only the shape that the three sorts of piece share; ranges, prices and names are left to
// the caller. The id must be written as an integer, so 2.5 is refused rather than cut to 2.
Piece readPiece(const engine::TemplateJson& j) {
    if (!j.is_object())
        throw engine::TemplateError("a piece is {\"id\", \"kind\", \"color\", \"description\"}");
    engine::requireOnlyKeys(j, {"id", "kind", "color", "description"});
    Piece piece;
    if (!j.contains("id") || !j["id"].is_number_integer())
        throw engine::TemplateError("a piece needs a whole id");
    piece.id = j["id"].get<int>();
    piece.kind = engine::templateText(j, "kind");
    piece.color = engine::templateText(j, "color");
    piece.description = engine::templateText(j, "description");
    return piece;
}

// Tries the values 0 to count - 1 in turn and compares each one's name, which works because the
// enums start at 0 without gaps. "Jacket" is found at v = 4. The match is exact, including case,
// and an unknown name throws instead of falling back to a default piece.
template <class E, class NameOf>
E byName(const std::string& name, int count, NameOf nameOf, const char* what) {
    for (int v = 0; v < count; ++v)
        if (nameOf(static_cast<E>(v)) == name) return static_cast<E>(v);
    throw engine::TemplateError(std::string("no ") + what + " \"" + name + "\"");
}

// The range is tested first, so an id that is out of range gets that message and not the one about
// prices. Id 0 passes without an entry because it is the free default. Pant 9 is within 0 to 11
// but has no entry, so a tile for it is refused.
void requirePriced(int id, int count, std::optional<int> entry, const char* kind) {
    if (id < 0 || id >= count)
        throw engine::TemplateError(std::string(kind) + " id " + std::to_string(id) + " is out of range");
    if (id != 0 && !entry)
        throw engine::TemplateError(std::string(kind) + " " + std::to_string(id) +
                                    " has no price entry to sell it at");
}

// All checks happen while the JSON is read; the returned function holds the checked values by copy
// and only assigns them, so it needs neither the JSON nor a further check when a tile is made.
std::function<void(ShirtSelect&, const engine::TemplateCopy&)> readShirt(const engine::TemplateJson& j) {
    const Piece p = readPiece(j);
    requirePriced(p.id, Wardrobe::ShirtCount, Wardrobe::ShirtPriceEntry(p.id), "shirt");
    const auto kind = byName<_Shirts>(
        p.kind, Wardrobe::ShirtKindCount, [](_Shirts k) { return Wardrobe::Name(k); }, "shirt kind");
    const auto color = byName<_ShirtColor>(
        p.color, Wardrobe::ShirtColorCount, [](_ShirtColor c) { return Wardrobe::Name(c); }, "shirt colour");
    // The kind chooses the mesh and the colour chooses the material, so a mismatch would put one
    // garment's material on another's mesh. Jacket_2 is colour 13, and 13 / 3 = 4 is Jacket;
    // paired with T_Shirt it throws.
    if (Wardrobe::ShirtKindOfColor(color) != kind)
        throw engine::TemplateError("the colour " + p.color + " is not a colour of " + p.kind);
    return [p, kind, color](ShirtSelect& tile, const engine::TemplateCopy&) {
        tile.Shirt_ID = static_cast<_ShirtID>(p.id);
        tile.Shirt_Type = kind;
        tile.Shirt_Color = color;
        tile.shirtDes = p.description;
    };
}

// Works as readShirt does, with the pant tables. Since PantPriceEntry covers only ids 1 to 8, the
// usable ids for a tile are 0 to 8, although PantCount is 12.
std::function<void(PantSelect&, const engine::TemplateCopy&)> readPant(const engine::TemplateJson& j) {
    const Piece p = readPiece(j);
    requirePriced(p.id, Wardrobe::PantCount, Wardrobe::PantPriceEntry(p.id), "pant");
    const auto kind = byName<_Pants>(
        p.kind, Wardrobe::PantKindCount, [](_Pants k) { return Wardrobe::Name(k); }, "pant kind");
    const auto color = byName<_PantColor>(
        p.color, Wardrobe::PantColorCount, [](_PantColor c) { return Wardrobe::Name(c); }, "pant colour");
    if (Wardrobe::PantKindOfColor(color) != kind)
        throw engine::TemplateError("the colour " + p.color + " is not a colour of " + p.kind);
    return [p, kind, color](PantSelect& tile, const engine::TemplateCopy&) {
        tile.Pant_ID = static_cast<_PantID>(p.id);
        tile.Pant_Type = kind;
        tile.Pant_Color = color;
        tile.pantDes = p.description;
    };
}

std::function<void(ShoeSelect&, const engine::TemplateCopy&)> readShoe(const engine::TemplateJson& j) {
    const Piece p = readPiece(j);
    requirePriced(p.id, Wardrobe::ShoeCount, Wardrobe::ShoePriceEntry(p.id), "shoe");
    // A kind given for shoes would have nowhere to go, as ShoeSelect is given only an id, a colour
    // and a description, so it is refused instead of being dropped silently.
    if (!p.kind.empty()) throw engine::TemplateError("shoes have no mesh kind");
    const auto color = byName<_ShoeColor>(
        p.color, Wardrobe::ShoeCount, [](_ShoeColor c) { return Wardrobe::Name(c); }, "shoe colour");
    return [p, color](ShoeSelect& tile, const engine::TemplateCopy&) {
        tile.shoe_ID = static_cast<_ShoeID>(p.id);
        tile.shoe_Color = color;
        tile.shoeDes = p.description;
    };
}

// A missing part is only a warning and gives null, so the rest of the page is still wired. Callers
// must accept null for any single part.
engine::GameObject* pageObject(engine::GameObject& page, const char* path) {
    engine::Transform* t = page.transform().find(path);
    if (!t) engine::Log::warning(std::string("WardrobeScene: the clothes page has no ") + path);
    return t ? &t->gameObject() : nullptr;
}

// The first tile in child order keeps the piece. Ownership is stored by piece id, so two tiles
// with one id would stand for the same purchase. Children without a Tile component are skipped,
// and a hidden tile stays in the hierarchy, which keeps the child indexes steady during the loop.
template <class Tile> void hideSecondTiles(engine::GameObject* holder, const char* kind) {
    if (!holder) return;
    std::vector<int> seen;
    for (size_t i = 0; i < holder->transform().childCount(); ++i) {
        engine::GameObject& object = holder->transform().getChild(i)->gameObject();
        const Tile* tile = object.getComponent<Tile>();
        if (!tile) continue;
        if (std::find(seen.begin(), seen.end(), tile->id()) != seen.end()) {
            engine::Log::error(std::string("WardrobeScene: two ") + kind + " tiles sell piece " +
                               std::to_string(tile->id()) + "; the second is hidden");
            object.setActive(false);
            continue;
        }
        seen.push_back(tile->id());
    }
}

} // namespace

// The three piece readers throw TemplateError on bad data, and nothing here catches it: it reaches
// whoever reads the interface's template. These kinds have to be registered before a template that
// uses them is read.
void DefineInterfaceKinds(engine::ComponentKinds& kinds) {
    kinds.define<ShirtSelect>("ShirtSelect").custom("piece", readShirt);
    kinds.define<PantSelect>("PantSelect").custom("piece", readPant);
    kinds.define<ShoeSelect>("ShoeSelect").custom("piece", readShoe);
    kinds.define<ShowSelectedShirt>("ShowSelectedShirt");
    kinds.define<ShowSelectedPant>("ShowSelectedPant");
    kinds.define<ShowSelectedShoes>("ShowSelectedShoes");
    auto tabs = kinds.define<CharacterCustomization>("CharacterCustomization");
    ui::refs::objectRef(tabs, "ShirtsGrid", &CharacterCustomization::ShirtsGrid);
    ui::refs::objectRef(tabs, "PantsGrid", &CharacterCustomization::PantsGrid);
    ui::refs::objectRef(tabs, "ShoesGrid", &CharacterCustomization::ShoesGrid);
    ui::refs::objectRef(tabs, "ShirtsTab", &CharacterCustomization::ShirtsTab);
    ui::refs::objectRef(tabs, "PantsTab", &CharacterCustomization::PantsTab);
    ui::refs::objectRef(tabs, "ShoesTab", &CharacterCustomization::ShoesTab);
    ui::refs::componentRef(tabs, "ScrollView", &CharacterCustomization::ScrollView);
}

// Needs the interface to be built already, since it looks up finished objects by their path.
// Without the page it returns before touching the model, whose page fields then keep the values
// they had.
void WireClothesPage(StoreViewCustomCharacter& model, engine::GameObject* ui) {
    engine::Transform* found = ui ? ui->transform().find("Store/Clothes") : nullptr;
    if (!found) {
        engine::Log::warning("WardrobeScene: the interface has no clothes page; the model prices nothing");
        return;
    }
    engine::GameObject& page = found->gameObject();
    model.storeClothPriceBG = pageObject(page, "PriceTag");
    model.storeClothBuyButton = pageObject(page, "Buy");
    model.shirtsButton = pageObject(page, "Tabs/ShirtsTab");
    model.pantsButton = pageObject(page, "Tabs/PantsTab");
    model.shoesButton = pageObject(page, "Tabs/ShoesTab");
    model.ShirtsGridParent = pageObject(page, "Grids/Shirts");
    model.PantsGridParent = pageObject(page, "Grids/Pants");
    model.ShoesGridParent = pageObject(page, "Grids/Shoes");
    // Must come after the holders are assigned above, because it reads them back from the model. A
    // holder that was not found is null and is passed over.
    hideSecondTiles<ShirtSelect>(model.ShirtsGridParent.get(), "shirt");
    hideSecondTiles<PantSelect>(model.PantsGridParent.get(), "pant");
    hideSecondTiles<ShoeSelect>(model.ShoesGridParent.get(), "shoe");
    // The scene is still being built: the screen manager has not published itself yet.
    if (GUIManager* gui = ui->getComponent<GUIManager>()) {
        engine::GameObject* label = pageObject(page, "PriceTag/Label");
        // Without a label the tag is set to null, not left at an earlier value. The manager is
        // taken from ui itself, which cannot be null here because the page was found through it.
        gui->storeClothPriceTag = label ? label->getComponent<engine::ui::Label>() : nullptr;
    }
}

void DefineKinds(engine::ComponentKinds& kinds) {
    // Defined once: each definition keeps the last one for good.
    static bool defined = false;
    // Build calls this each time, so later calls must do nothing. The flag belongs to the function
    // and not to the registry: only the first registry passed in receives the kinds.
    if (defined) return;
    defined = true;
    auto kind = kinds.define<StoreViewCustomCharacter>("StoreViewCustomCharacter")
                    .field("hideWhenWoken", &StoreViewCustomCharacter::hideWhenWoken);
    ui::refs::objectRefList(kind, "_Shirt_", &StoreViewCustomCharacter::_Shirt_);
    ui::refs::objectRefList(kind, "_Pant_", &StoreViewCustomCharacter::_Pant_);
    ui::refs::objectRef(kind, "_shoe_", &StoreViewCustomCharacter::_shoe_);
    materialList(kind, "_Shirtmaterials", &StoreViewCustomCharacter::_Shirtmaterials);
    materialList(kind, "_Pantmaterials", &StoreViewCustomCharacter::_Pantmaterials);
    materialList(kind, "_Shoematerials", &StoreViewCustomCharacter::_Shoematerials);
}

// The kinds are registered before Template::fromJson, which needs them to read the components.
// Both checkCounts and the readers report through TemplateError, so one catch covers them and the
// caller gets null. Other exception types pass through.
StoreViewCustomCharacter* Build(std::string_view text, std::string_view source) {
    const std::string what = "WardrobeScene: " + std::string(source);
    DefineKinds(engine::ComponentKinds::instance());
    const auto json = WorldJson::Parse(text, what);
    if (!json) return nullptr;
    try {
        checkCounts(*json);
        const engine::Template model = engine::Template::fromJson(*json);
        return engine::instantiate(model, nullptr, false).getComponent<StoreViewCustomCharacter>();
    } catch (const engine::TemplateError& e) {
        engine::Log::error(what + " is not used: " + e.what());
    }
    return nullptr;
}

// Loads the file and hands it to the other Build, with the file name as the source shown in log
// messages. Wiring is tried only when a model exists; a missing page does not discard the model,
// which is still returned.
StoreViewCustomCharacter* Build(engine::GameObject* ui) {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error(std::string("WardrobeScene: ") + FileName +
                           " is missing; there is no wardrobe model");
        return nullptr;
    }
    StoreViewCustomCharacter* model = Build(*text, FileName);
    if (model) WireClothesPage(*model, ui);
    return model;
}

} // namespace WardrobeScene
