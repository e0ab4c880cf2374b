/*
 * Keeps a placed object on the list of one platform and works out which lanes it may take. orient
 * leaves the previous platform before it joins the new one, and collidableDeactivation leaves it
 * before the return to the pool. The lane lists are built from the three spawn flags in init and
 * awake, and getSpawnSlot draws from them later.
 */
#include "world/InfiniteObjects/CollidableObject.h"

#include "engine/Random.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/PlatformObject.h"

void CollidableObject::init() {
    InfiniteObject::init();
    determineSlotPositions();
}

void CollidableObject::awake() {
    InfiniteObject::awake();
    determineSlotPositions();
}

void CollidableObject::onDestroy() {
    InfiniteObject::onDestroy();
    // The sweep also drops handles whose object is already gone, not just this copy's.
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        std::erase_if(generator->collidableList,
                      [this](const engine::Handle<CollidableObject>& c) { return c.get() == this || !c; });
}

void CollidableObject::determineSlotPositions() {
    // Both init and awake come through here; without clearing, each lane would be listed twice.
    slotPositions.clear();
    slotPositionsPow.clear();
    slotPositionsMask = 0;
    const bool allowed[3] = {canSpawnInLeftSlot, canSpawnInCenterSlot, canSpawnInRightSlot};
    // With left and right allowed, slotPositions becomes {-1, 1}, slotPositionsPow {0, 2} and the
    // mask 1 + 4 = 5. The two lists share their indices.
    for (int bit = 0; bit < 3; ++bit)
        if (allowed[bit]) {
            slotPositions.push_back(bit - 1);
            slotPositionsPow.push_back(bit);
            slotPositionsMask |= 1 << bit;
        }
}

void CollidableObject::setParent(engine::Transform* parent) {
    InfiniteObject::setParent(parent);
    // A contained collidable gets this object as its start parent, so its own deactivation brings
    // it back here and not to the pool holder. Only direct children are looked at.
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (auto* inner = transform().getChild(i)->gameObject().getComponent<CollidableObject>())
            inner->setStartParent(&transform());
}

void CollidableObject::orient(PlatformObject& parent, engine::Vector3 position, engine::Quaternion rotation) {
    // A copy returned by the plain deactivation is still on its last platform's list; that platform's
    // return would otherwise take it off the one it is placed on now.
    if (PlatformObject* last = platformParent.get()) last->removeCollidable(*this);
    InfiniteObject::orient(parent, position, rotation);
    platformParent = &parent;
    parent.addCollidable(*this);
}

void CollidableObject::collidableDeactivation() {
    // The platform is left while platformParent still names it; after the reset there is no way
    // back to its list.
    if (PlatformObject* platform = platformParent.get()) platform->removeCollidable(*this);
    platformParent.reset();
    InfiniteObject::deactivate();
}

bool CollidableObject::CanSpawnInSlot(eSlotPos slot) const {
    switch (slot) {
    case eSlotPos::LEFT:
        return canSpawnInLeftSlot;
    case eSlotPos::CENTRE:
        return canSpawnInCenterSlot;
    case eSlotPos::RIGHT:
        return canSpawnInRightSlot;
    default:
        return false;
    }
}

// platformSlots uses the same bits as slotPositionsMask. If this object allows left and right and
// platformSlots is 4, a draw of right returns platformPosition * 1, while a draw of left is struck
// out and the draw repeated.
engine::Vector3 CollidableObject::getSpawnSlot(engine::Vector3 platformPosition, int platformSlots) {
    if (platformSlots == 0) return platformPosition;
    while (!slotPositions.empty()) {
        const int i = engine::Random::range(0, static_cast<int>(slotPositions.size()));
        if (platformSlots & (1 << slotPositionsPow[i]))
            return platformPosition * static_cast<float>(slotPositions[i]);
        // Erasing the same index from both keeps them aligned, and each miss shortens the lists,
        // which is what ends the loop.
        slotPositions.erase(slotPositions.begin() + i);
        slotPositionsPow.erase(slotPositionsPow.begin() + i);
    }
    return platformPosition;
}

void CollidableObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<CollidableObject>("CollidableObject");
    defineFields(kind);
}
