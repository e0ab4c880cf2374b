/*
 * Builds a preview of one platform design from the object manager's templates, each kind under its
 * own holder. awake empties the holders and hides the component's own mesh; SpawnToShow shows the
 * mesh and adds copies to what the holders already carry, so a fresh preview needs ClearSpawn
 * first. update puts the holders back at their local origin, so the design's positions stay
 * relative to the holders' parent.
 */
#include "world/LevelDesignSystem/PlatformConfigurator.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/InfiniteObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using engine::Vector3;

namespace {

// The manager referenced by the level helper comes first; the global one serves when there is no
// helper or its reference is empty.
InfiniteObjectManager* managerOf() {
    const LevelDesignHelper* level = LevelDesignHelper::instance.get();
    InfiniteObjectManager* manager = level ? level->infiniteObjectManager.get() : nullptr;
    return manager ? manager : InfiniteObjectManager::instance.get();
}

void layUnder(engine::GameObject* holder, int index, ObjectType kind, Vector3 at) {
    InfiniteObjectManager* manager = managerOf();
    InfiniteObject* copy = manager ? manager->InstantiateObject(index, kind) : nullptr;
    if (!copy) {
        engine::Log::error(std::string("PlatformConfigurator: there is no ") +
                           WorldTemplates::KindName(kind) + " template " + std::to_string(index));
        return;
    }
    // The parent is set first so that the position counts in the holder's space; without a holder
    // the copy lands at the scene root.
    copy->transform().setParent(holder ? &holder->transform() : nullptr, false);
    copy->transform().setLocalPosition(at);
}

} // namespace

void PlatformConfigurator::awake() {
    ClearSpawn();
    showOwnMesh(false);
}

void PlatformConfigurator::update() {
    for (const auto* holder :
         {&obstaclesHolder, &coinGroupHolder, &spawnableHolder, &sceneHolder, &platformHolder})
        if (engine::GameObject* h = holder->get()) h->transform().setLocalPosition(Vector3::zero());
}

void PlatformConfigurator::ClearChilds(engine::Transform* parentTransform) {
    if (!parentTransform) return;
    while (parentTransform->childCount() > 0) {
        engine::Transform* child = parentTransform->getChild(parentTransform->childCount() - 1);
        child->gameObject().setActive(false);
        // Detaching is what makes childCount fall: destroy takes effect only at the end of the
        // frame, so without this the loop would not end. The child is switched off first so that
        // it does not show until then.
        child->setParent(nullptr, true);
        child->gameObject().destroy();
    }
}

void PlatformConfigurator::ClearSpawn() {
    for (const auto* holder :
         {&obstaclesHolder, &coinGroupHolder, &spawnableHolder, &sceneHolder, &platformHolder})
        if (engine::GameObject* h = holder->get()) ClearChilds(&h->transform());
}

void PlatformConfigurator::SpawnToShow() {
    showOwnMesh(true);
    for (size_t i = 0; i < platformData.obstacles.size(); ++i) {
        if (platformData.obstacles[i] < 0) {
            engine::Log::error("Obstacle Index " + std::to_string(i) + " is not Set");
            continue;
        }
        // The position list may be shorter than the obstacle list: with three obstacles and two
        // positions, the third takes the default position.
        const Vector3 at =
            i < platformData.obstaclePositions.size() ? platformData.obstaclePositions[i] : Vector3{};
        layUnder(obstaclesHolder.get(), platformData.obstacles[i], ObjectType::Obstacle, at);
    }
    for (size_t i = 0; i < platformData.coinGroups.size(); ++i) {
        if (platformData.coinGroups[i] < 0) {
            engine::Log::error("CoinGroup Index " + std::to_string(i) + " is not Set");
            continue;
        }
        const Vector3 at =
            i < platformData.coinGroupPositions.size() ? platformData.coinGroupPositions[i] : Vector3{};
        layUnder(coinGroupHolder.get(), platformData.coinGroups[i], ObjectType::Coin, at);
    }
    // Each spot shows power-up template 0, as the design holds places for power-ups but no kinds.
    for (const Vector3& spot : platformData.spawnablePositions)
        layUnder(spawnableHolder.get(), 0, ObjectType::PowerUp, spot);
    if (sceneIndex != -1) layUnder(sceneHolder.get(), sceneIndex, ObjectType::Scene, Vector3::zero());
    layUnder(platformHolder.get(), platformData.platformObject, ObjectType::Platform, Vector3::zero());
}

void PlatformConfigurator::showOwnMesh(bool visible) {
    if (auto* mesh = gameObject().getComponent<engine::Renderer>()) mesh->setEnabled(visible);
}
