#include "world/WorldScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace WorldScene {

namespace {

// The catalogue's authored scene object of that name, or a plain one with the code's defaults.
template <class T> void sceneObject(const WorldTemplates& catalogue, const char* name) {
    if (const engine::Template* authored = catalogue.sceneObject(name)) {
        engine::GameObject& o = engine::instantiate(*authored, nullptr, false);
        if (o.getComponent<T>()) return;
        o.destroy();
    }
    engine::Log::error(std::string("WorldScene: the catalogue has no ") + name + "; its defaults stand");
    engine::GameObject::create(name).addComponent<T>();
}

} // namespace

void Build() {
    const auto catalogue = WorldTemplates::Current();
    engine::GameObject::create("InfiniteObjectHistory").addComponent<InfiniteObjectHistory>();
    engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
    engine::GameObject::create("LevelDesignHelper").addComponent<LevelDesignHelper>();
    sceneObject<SectionSelection>(*catalogue, "SectionSelection");
    sceneObject<InfiniteObjectGenerator>(*catalogue, "InfiniteObjectGenerator");
}

} // namespace WorldScene
