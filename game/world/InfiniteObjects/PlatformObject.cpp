/*
 * Tracks what stands on a piece of road and which spawn positions are taken. awake works out the
 * allowed lanes once, orient frees the positions at each placement, and collidableSpawned fills
 * them until canSpawnCollidable finds none left. Collidables join and leave the list through
 * addCollidable and removeCollidable, and deactivate returns those still listed before the
 * platform itself goes. CurveFault stands apart and checks curve data without touching a platform.
 */
#include "world/InfiniteObjects/PlatformObject.h"

#include "world/InfiniteObjects/CollidableObject.h"

void PlatformObject::init() {
    InfiniteObject::init();
    objectType = ObjectType::Platform;
}

void PlatformObject::awake() {
    InfiniteObject::awake();
    requireLinkedSceneObject = false;
    isPlatformObjectsLoadingDone = false;
    collidableSpawnPosition = 0;
    // Left and right without centre gives 1 + 4 = 5. The mask is built only here, so changing the
    // three flags later does not alter it.
    slotPositionsAvailable =
        (collidableLeftSpawn ? 1 : 0) | (collidableCenterSpawn ? 2 : 0) | (collidableRightSpawn ? 4 : 0);
    // Collidables built into the platform return under it.
    for (CollidableObject* c : gameObject().getComponentsInChildren<CollidableObject>(false))
        if (c->transform().parent()) c->setStartParent(c->transform().parent());
}

void PlatformObject::orient(engine::Vector3 position, engine::Quaternion rotation) {
    InfiniteObject::orient(position, rotation);
    // A reused platform would otherwise still hold the positions taken in its last placement and
    // refuse new collidables.
    collidableSpawnPosition = 0;
}

void PlatformObject::ClearAllCollidables() {
    if (onPlatformDeactivation.empty()) return;
    // Each deactivation takes itself off the list; the loop works on what was there.
    std::vector<engine::Handle<CollidableObject>> placed;
    // The swap leaves the member list empty, so a removeCollidable call made during the loop
    // cannot shift the entries being walked.
    placed.swap(onPlatformDeactivation);
    for (auto& c : placed)
        if (c) c->collidableDeactivation();
    // Drops anything that was added to the list while the loop ran.
    onPlatformDeactivation.clear();
    // Keep the capacity for the next use of the platform.
    placed.clear();
    onPlatformDeactivation.swap(placed);
}

// Does not look for duplicates. A collidable added twice has two entries, and removeCollidable
// takes off only the first.
void PlatformObject::addCollidable(CollidableObject& collidable) {
    onPlatformDeactivation.emplace_back(&collidable);
}

// Keeps the order of the remaining entries and does nothing when the collidable is not listed.
void PlatformObject::removeCollidable(CollidableObject& collidable) {
    for (size_t i = 0; i < onPlatformDeactivation.size(); ++i)
        if (onPlatformDeactivation[i].get() == &collidable) {
            onPlatformDeactivation.erase(onPlatformDeactivation.begin() + static_cast<long>(i));
            return;
        }
}

void PlatformObject::deactivate() {
    ClearAllCollidables();
    InfiniteObject::deactivate();
}

bool PlatformObject::canSpawnCollidable() const {
    if (collidablePositions == 0) return false;
    // With 3 positions the full mask is 7, so a taken mask of 5 still leaves position 1 open. The
    // test is for equality, so callers must keep positions below collidablePositions: a stray bit
    // 3 would make 15, which never equals 7.
    return collidableSpawnPosition != (1 << collidablePositions) - 1;
}

void PlatformObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PlatformObject>("PlatformObject");
    InfiniteObject::defineFields(kind);
    kind.field("platformDataIndex", &PlatformObject::platformDataIndex)
        .objectRef("obstaclesHolder", &PlatformObject::obstaclesHolder)
        .objectRef("coinGroupHolder", &PlatformObject::coinGroupHolder)
        .objectRef("spawnableHolder", &PlatformObject::spawnableHolder)
        .field("overrideSize", &PlatformObject::overrideSize)
        .field("centerOffset", &PlatformObject::centerOffset)
        .field("sectionTransition", &PlatformObject::sectionTransition)
        .field("fromSection", &PlatformObject::fromSection)
        .field("toSection", &PlatformObject::toSection)
        .field("leftTurn", &PlatformObject::leftTurn)
        .field("rightTurn", &PlatformObject::rightTurn)
        .field("slope", &PlatformObject::slope)
        .field("forceDifferentCollidableTypes", &PlatformObject::forceDifferentCollidableTypes)
        .field("collidablePositions", &PlatformObject::collidablePositions)
        .field("collidableLeftSpawn", &PlatformObject::collidableLeftSpawn)
        .field("collidableCenterSpawn", &PlatformObject::collidableCenterSpawn)
        .field("collidableRightSpawn", &PlatformObject::collidableRightSpawn)
        .field("controlPoints", &PlatformObject::controlPoints)
        .field("curveIndexDistanceMap", &PlatformObject::curveIndexDistanceMap)
        .field("curveLength", &PlatformObject::curveLength);
}

std::string PlatformObject::CurveFault(const std::vector<engine::Vector3>& controlPoints,
                                       const std::vector<float>& curveIndexDistanceMap, float curveLength) {
    // Written as a negation so that NaN, like zero or a negative length, counts as no curve and
    // returns "".
    if (!(curveLength > 0)) return {};
    if (curveIndexDistanceMap.empty()) return "a curve has no segments in curveIndexDistanceMap";
    // Segment i reads points i to i + 2, so 3 segments reach index 4 and need 5 points.
    if (controlPoints.size() < curveIndexDistanceMap.size() + 2)
        return "a curve of " + std::to_string(curveIndexDistanceMap.size()) + " segments needs " +
               std::to_string(curveIndexDistanceMap.size() + 2) + " control points, not " +
               std::to_string(controlPoints.size());
    float previous = 0;
    for (float d : curveIndexDistanceMap) {
        // Rejects equal neighbours and NaN as well as falling values: 5, 5 fails at the second
        // entry, and a first entry of 0 fails at once.
        if (!(d > previous)) return "curveIndexDistanceMap must rise from above 0";
        previous = d;
    }
    return {};
}
