/*
 * Fills the main scene with the world's manager objects. Three are plain objects with one
 * component; the others come from the template catalogue, so their authored settings apply. An
 * authored object is accepted only if it carries what the code needs, and otherwise it is
 * destroyed, an error is logged and a default object takes its place, so Build still ends with a
 * full set.
 */
#include "world/WorldScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/CurvatureController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/Props/FlyCoinsManager.h"
#include "world/Props/SkyCoinScroller.h"

namespace WorldScene {

namespace {

// The catalogue's authored scene object of that name, or a plain one with the code's defaults.
template <class T> void sceneObject(const WorldTemplates& catalogue, const char* name) {
    // A missing template and a template without a T both end at the fallback below; the unusable
    // object is destroyed first so that two objects of one name don't stay in the scene.
    if (const engine::Template* authored = catalogue.sceneObject(name)) {
        engine::GameObject& o = engine::instantiate(*authored, nullptr, false);
        if (o.getComponent<T>()) return;
        o.destroy();
    }
    engine::Log::error(std::string("WorldScene: the catalogue has no ") + name + "; its defaults stand");
    engine::GameObject::create(name).addComponent<T>();
}

// The sky-coin trail's manager with its scrolled holder, hidden until a flight shows it.
void skyCoins(const WorldTemplates& catalogue) {
    if (const engine::Template* authored = catalogue.sceneObject("FlyCoinsManager")) {
        engine::GameObject& o = engine::instantiate(*authored, nullptr, false);
        // The component alone is not enough: without skyCoinsParent there would be no holder to
        // show when a flight begins.
        if (const FlyCoinsManager* m = o.getComponent<FlyCoinsManager>(); m && m->skyCoinsParent) return;
        o.destroy();
    }
    engine::Log::error("WorldScene: the catalogue has no FlyCoinsManager with its sky-coin parent; its "
                       "defaults stand");
    engine::GameObject& o = engine::GameObject::create("FlyCoinsManager");
    engine::GameObject& holder = engine::GameObject::create("SkyCoins");
    // The fallback holder gets its own scroller so that what hangs under it moves with the track.
    holder.addComponent<SkyCoinScroller>();
    holder.transform().setParent(&o.transform(), false);
    holder.setActive(false);
    o.addComponent<FlyCoinsManager>().skyCoinsParent = engine::Handle<engine::GameObject>(&holder);
}

} // namespace

void Build() {
    // Kept in a local for the whole of Build, because the helpers below work on references into
    // the catalogue.
    const auto catalogue = WorldTemplates::Current();
    engine::GameObject::create("InfiniteObjectHistory").addComponent<InfiniteObjectHistory>();
    engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
    engine::GameObject::create("LevelDesignHelper").addComponent<LevelDesignHelper>();
    sceneObject<SectionSelection>(*catalogue, "SectionSelection");
    sceneObject<InfiniteObjectGenerator>(*catalogue, "InfiniteObjectGenerator");
    skyCoins(*catalogue);
    sceneObject<CurvatureController>(*catalogue, "CurvatureController");
}

} // namespace WorldScene
