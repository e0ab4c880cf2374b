/*
 * Carries a pooled world object through its life: it records a start pose, is placed relative to a
 * point and heading, shown, then hidden and handed back to its start parent, or destroyed. init
 * and awake take the pose from the current transform, so they must run before a placement moves
 * it, as orient reads that pose every time. Showing and hiding both depend on
 * optimizeDeactivation, which chooses between switching cached parts and switching the whole tree.
 */
#include "world/InfiniteObjects/InfiniteObject.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/PlatformObject.h"

using engine::Quaternion;
using engine::Vector3;

// thisTransform is a raw pointer that stays null until this runs, which is why several methods
// below call it on demand.
void InfiniteObject::cacheSelf() {
    thisGameObject = &gameObject();
    thisTransform = &transform();
}

void InfiniteObject::init() {
    cacheSelf();
    sectionList = SectionList(sections);
    startPosition = thisTransform->position();
    startRotation = thisTransform->rotation();
}

void InfiniteObject::awake() {
    cacheSelf();
    // The parts are gathered only here, so a renderer or collider added to the tree later is not
    // switched by show.
    if (optimizeDeactivation) {
        childRenderers.clear();
        childColliders.clear();
        for (engine::Renderer* r : gameObject().getComponentsInChildren<engine::Renderer>(true))
            childRenderers.emplace_back(r);
        for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true))
            childColliders.emplace_back(c);
    }
    startPosition = thisTransform->position();
    startRotation = thisTransform->rotation();
    destroyOnDeactivation = false;
}

void InfiniteObject::onDestroy() {
    // A copy that is destroyed leaves its pool at once, so the pool never hands it out again.
    if (InfiniteObjectManager* manager = InfiniteObjectManager::instance.get()) manager->forgetCopy(*this);
}

void InfiniteObject::setParent(engine::Transform* parent) {
    // Unlike orient, this does not cache on demand: called before init or awake, it logs and
    // leaves both parents as they were.
    if (!parent || !thisTransform) {
        engine::Log::error("setParent:" + gameObject().name());
        return;
    }
    thisTransform->setParent(parent, true);
    startParent = &parent->gameObject();
}

void InfiniteObject::setStartParent(engine::Transform* parent) {
    startParent = parent ? &parent->gameObject() : nullptr;
}

// Only the yaw of rotation counts; pitch and roll are dropped. The start offset is turned by that
// yaw and added to position: at yaw 90, c is 0 and s is 1, so an offset of (1, 0, 2) becomes (2,
// 0, -1).
void InfiniteObject::orient(Vector3 position, Quaternion rotation) {
    if (!thisTransform) cacheSelf();
    const float yaw = rotation.eulerAngles().y;
    const float c = std::cos(yaw * engine::Deg2Rad);
    const float s = std::sin(yaw * engine::Deg2Rad);
    const Vector3 S = startPosition;
    const Vector3 world{position.x + S.x * c + S.z * s, position.y + S.y, position.z + S.z * c - S.x * s};
    // The yaw stands on the left, so it turns the authored rotation about the world's up axis and
    // not about the object's own.
    thisTransform->setPositionAndRotation(world, Quaternion::angleAxis(yaw, Vector3::up()) * startRotation);
}

void InfiniteObject::orient(PlatformObject& parent, Vector3 position, Quaternion rotation) {
    if (!thisTransform) cacheSelf();
    thisTransform->setParent(&parent.transform(), true);
    // Sets the world pose outright, so the pose left by the change of parent does not matter.
    orient(position, rotation);
}

void InfiniteObject::show(bool visible) {
    // Each handle is tested because a child may have been destroyed since awake gathered it. The
    // component itself is switched too, and isActive falls back on it when there are no renderers.
    for (auto& r : childRenderers)
        if (r) r->setEnabled(visible);
    for (auto& c : childColliders)
        if (c) c->setEnabled(visible);
    setEnabled(visible);
}

void InfiniteObject::activate() {
    if (!thisTransform) cacheSelf();
    if (optimizeDeactivation)
        show(true);
    else
        InfiniteRunnerStarterPackUtility::ActiveRecursively(thisTransform, true);
}

void InfiniteObject::deactivate() {
    if (!thisTransform) cacheSelf();
    if (destroyOnDeactivation) {
        // The hero's crash effect may have been parented to this object; it must outlive it.
        if (const PlayerController* hero = PlayerController::instance.get())
            if (engine::ParticleSystem* effect = hero->collisionParticleSystem.get())
                if (effect->transform().isChildOf(*thisTransform))
                    effect->transform().setParent(nullptr, true);
        gameObject().destroy();
        return;
    }
    if (!startParent) engine::Log::info(gameObject().name() + "startParent");
    // Without a start parent the object stays under its current one, but is still unchained and
    // hidden.
    if (startParent) thisTransform->setParent(&startParent->transform(), true);
    infiniteObjectParent.reset();
    if (optimizeDeactivation)
        show(false);
    else
        InfiniteRunnerStarterPackUtility::ActiveRecursively(thisTransform, false);
}

bool InfiniteObject::canSpawnInSection(int section) {
    return sectionList.count() == 0 || sectionList.containsSection(section);
}

// The first cached renderer speaks for the whole object, since show switches them all together; if
// that renderer is gone, the object counts as inactive.
bool InfiniteObject::isActive() const {
    if (optimizeDeactivation) {
        if (!childRenderers.empty()) return childRenderers.front() && childRenderers.front()->enabled();
        return enabled();
    }
    return gameObject().activeSelf();
}

// A null parent clears the link but leaves the transform where it hangs.
void InfiniteObject::setInfiniteObjectParent(InfiniteObject* parent) {
    infiniteObjectParent = parent;
    if (!thisTransform) cacheSelf();
    if (parent) thisTransform->setParent(&parent->transform(), true);
}
