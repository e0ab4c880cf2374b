#include "store/WardrobeScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "store/StoreViewCustomCharacter.h"
#include "store/WardrobeData.h"
#include "ui/TemplateRefs.h"
#include "world/WorldJson.h"

namespace WardrobeScene {

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// A material by the name of its main texture; nothing else of it is used.
void materialList(engine::ComponentKindBuilder<StoreViewCustomCharacter>& kind, const std::string& key,
                  Materials StoreViewCustomCharacter::*member) {
    kind.custom(key, [member](const engine::TemplateJson& j) {
        std::vector<std::string> names;
        engine::readTemplateValue(j, names);
        Materials list;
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

size_t listSize(const engine::TemplateJson& component, const char* key) {
    const auto it = component.find(key);
    return it != component.end() && it->is_array() ? it->size() : 0;
}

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
    if (!model->contains("_shoe_")) throw engine::TemplateError("StoreViewCustomCharacter has no _shoe_");
}

} // namespace

void DefineKinds(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<StoreViewCustomCharacter>("StoreViewCustomCharacter")
                    .field("hideWhenWoken", &StoreViewCustomCharacter::hideWhenWoken);
    ui::refs::objectRefList(kind, "_Shirt_", &StoreViewCustomCharacter::_Shirt_);
    ui::refs::objectRefList(kind, "_Pant_", &StoreViewCustomCharacter::_Pant_);
    ui::refs::objectRef(kind, "_shoe_", &StoreViewCustomCharacter::_shoe_);
    materialList(kind, "_Shirtmaterials", &StoreViewCustomCharacter::_Shirtmaterials);
    materialList(kind, "_Pantmaterials", &StoreViewCustomCharacter::_Pantmaterials);
    materialList(kind, "_Shoematerials", &StoreViewCustomCharacter::_Shoematerials);
}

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

StoreViewCustomCharacter* Build() {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error(std::string("WardrobeScene: ") + FileName +
                           " is missing; there is no wardrobe model");
        return nullptr;
    }
    return Build(*text, FileName);
}

} // namespace WardrobeScene
