/*
 * Matches a scene's decorations to the active festival whenever it is enabled. awake hides the
 * flags, and onEnable starts a routine that waits briefly, reads the festival from GameManager and
 * then sets all three decoration lists, so a reused scene does not keep the previous festival's
 * look.
 */
#include "world/InfiniteObjects/SceneObject.h"

#include "core/GameManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

// Empty handles in the list are skipped.
void showAll(std::vector<engine::Handle<engine::GameObject>>& objects, bool visible) {
    for (auto& o : objects)
        if (o) o->setActive(visible);
}
} // namespace

void SceneObject::init() {
    InfiniteObject::init();
    objectType = ObjectType::Scene;
}

void SceneObject::awake() {
    InfiniteObject::awake();
    showAll(flags, false);
}

void SceneObject::onEnable() {
    // Stopping the earlier run first leaves one pending routine if the scene is enabled again
    // within the 0.2 second wait.
    stopRoutine("decorations");
    startRoutine("decorations", showFestivalDecorations());
}

engine::Routine SceneObject::showFestivalDecorations() {
    co_await engine::waitSeconds(0.2f);
    const GameManager* game = GameManager::instance.get();
    // Without a GameManager the festival counts as None, which hides all three lists.
    const Festival festival = game ? game->activeFestival : Festival::None;
    showAll(flags, festival == Festival::IndependenceDay || festival == Festival::RepublicDay);
    showAll(janmashtamiDecorations, festival == Festival::Janmasthami);
    showAll(diwaliDecorations, festival == Festival::Diwali);
}

void SceneObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<SceneObject>("SceneObject");
    InfiniteObject::defineFields(kind);
    kind.field("overrideSize", &SceneObject::overrideSize)
        .field("independenceDayOn", &SceneObject::independenceDayOn)
        .field("janmashtamiOn", &SceneObject::janmashtamiOn)
        .field("sectionTransition", &SceneObject::sectionTransition)
        .objectRefs("flags", &SceneObject::flags)
        .objectRefs("janmashtamiDecorations", &SceneObject::janmashtamiDecorations)
        .objectRefs("diwaliDecorations", &SceneObject::diwaliDecorations)
        .field("centerOffset", &SceneObject::centerOffset);
}
