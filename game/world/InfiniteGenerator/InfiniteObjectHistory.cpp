/*
 * Keeps the record of what was laid on the centre, left and right chains: when each template and
 * kind last appeared, the running platform and scenery lengths, the sections, and both ends of
 * each chain. A chain is linked through the pieces' parents, from the oldest piece, the bottom, to
 * the newest, the top. For each piece objectSpawned() must come before addTotalDistance(), and
 * objectRemoved() moves the bottom up. turn() makes a side the new centre and keeps the old centre
 * as a separate turn chain. init() sizes the tables, so it must precede recording and loading.
 */
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"

#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"
#include "world/InfiniteObjects/InfiniteObject.h"

// ---- distance map ------------------------------------------------------------------------------

void PlatformDistanceDataMap::addIndex(double distance, int index, int section) {
    // The three lists are parallel, one entry for each platform, oldest first.
    distances.push_back(distance);
    localIndexes.push_back(index);
    sections.push_back(section);
}

// Drops at most one entry a call, the oldest, once the given distance has come within 0.1 of it.
// With the front at 20, a distance of 19.95 removes it and 19.8 does not.
void PlatformDistanceDataMap::checkForRemoval(double distance) {
    if (distances.empty() || distances.front() > distance + 0.1) return;
    distances.erase(distances.begin());
    localIndexes.erase(localIndexes.begin());
    sections.erase(sections.begin());
}

void PlatformDistanceDataMap::reset() {
    distances.clear();
    localIndexes.clear();
    sections.clear();
}

// ---- life --------------------------------------------------------------------------------------

void InfiniteObjectHistory::awake() {
    instance = this;
}

void InfiniteObjectHistory::onDestroy() {
    // Only the holder of the instance clears it, so the end of an older history does not wipe out
    // a newer one.
    if (instance.get() == this) instance.reset();
}

// Sizes the tables for objectCount templates and puts them in the state of nothing laid: -1 for
// indices and for a kind's last distance, 0 for totals and a template's last distance. Pieces are
// only forgotten; their parent links are not touched.
void InfiniteObjectHistory::clearAll(int objectCount) {
    activeObjectLocation = ObjectLocation::Center;
    for (int l = 0; l < Locations; ++l) {
        objectSpawnIndex[l].assign(static_cast<size_t>(objectCount), -1);
        lastObjectSpawnDistance[l].assign(static_cast<size_t>(objectCount), 0.0f);
        objectTypeSpawnIndex[l].fill(-1);
        lastLocalIndex[l].fill(-1);
        latestObjectTypeSpawnDistance[l].fill(-1.0f);
        platformDistanceDataMap[l].reset();
        objectLocationAngle[l] = 0;
        totalDistance[l] = 0;
        totalSceneDistance[l] = 0;
        previousPlatformSection[l] = 0;
        previousSceneSection[l] = 0;
        spawnedPlatformSectionTransition[l] = false;
        spawnedSceneSectionTransition[l] = false;
        topPlatformObjectSpawned[l].reset();
        bottomPlatformObjectSpawned[l].reset();
        topSceneObjectSpawned[l].reset();
        bottomSceneObjectSpawned[l].reset();
    }
    topTurnPlatformObjectSpawned.reset();
    topTurnSceneObjectSpawned.reset();
    bottomTurnPlatformObjectSpawned.reset();
    bottomTurnSceneObjectSpawned.reset();
}

void InfiniteObjectHistory::init(int objectCount) {
    // Without a manager, objectSpawned() would store object indices where local ones are expected.
    infiniteObjectManager = InfiniteObjectManager::instance;
    clearAll(objectCount);
}

// ---- recording ---------------------------------------------------------------------------------

InfiniteObject* InfiniteObjectHistory::objectSpawned(int index, float locationOffset, ObjectLocation location,
                                                     float angle, ObjectType objectType,
                                                     InfiniteObject* infiniteObject) {
    // Notes the piece at the present end of its chain and returns the former top, which the caller
    // links to it. Null comes back for the first piece of a chain, for kinds that have no chain,
    // and for an index or kind out of range, in which case nothing is recorded.
    const int l = at(location);
    const int k = kind(objectType);
    if (index < 0 || index >= objectCount() || k < 0 || k >= Kinds) {
        engine::Log::error("InfiniteObjectHistory: object " + std::to_string(index) + " is not a template");
        return nullptr;
    }
    const bool scene = objectType == ObjectType::Scene;
    // The total does not yet include this piece, so this is where it begins: with a total of 120
    // and an offset of 0 it is 120, and only later does addTotalDistance() add the length.
    const float distance =
        static_cast<float>((scene ? totalSceneDistance[l] : totalDistance[l]) + locationOffset);
    lastObjectSpawnDistance[l][index] = distance;
    // Counting starts at -1, so the first piece of a kind gets 0. After templates A, B, A of one
    // kind, the kind stands at 2, A at 2 and B at 1.
    objectSpawnIndex[l][index] = ++objectTypeSpawnIndex[l][k];
    latestObjectTypeSpawnDistance[l][k] = distance;
    const InfiniteObjectManager* manager = infiniteObjectManager.get();
    lastLocalIndex[l][k] = manager ? manager->objectIndexToLocalIndex(index, objectType) : index;

    InfiniteObject* previous = nullptr;
    // Platforms and scenery alone form chains, and platforms alone set the angle that
    // updateSpawnDirection() compares with a turn.
    if (objectType == ObjectType::Platform) {
        previous = topPlatformObjectSpawned[l].get();
        topPlatformObjectSpawned[l] = infiniteObject;
        objectLocationAngle[l] = angle;
    } else if (scene) {
        previous = topSceneObjectSpawned[l].get();
        topSceneObjectSpawned[l] = infiniteObject;
    }
    return previous;
}

void InfiniteObjectHistory::setBottomInfiniteObject(ObjectLocation location, bool isSceneObject,
                                                    InfiniteObject* piece) {
    (isSceneObject ? bottomSceneObjectSpawned : bottomPlatformObjectSpawned)[at(location)] = piece;
}

void InfiniteObjectHistory::setTopInfiniteObject(ObjectLocation location, bool isSceneObject,
                                                 InfiniteObject* piece) {
    (isSceneObject ? topSceneObjectSpawned : topPlatformObjectSpawned)[at(location)] = piece;
}

void InfiniteObjectHistory::objectRemoved(ObjectLocation location, bool isSceneObject) {
    // The parent of the oldest piece is the next one up, so its link must still be in place at
    // this call. After the last piece the bottom becomes empty.
    Piece& bottom = (isSceneObject ? bottomSceneObjectSpawned : bottomPlatformObjectSpawned)[at(location)];
    if (InfiniteObject* oldest = bottom.get()) bottom = oldest->getInfiniteObjectParent();
}

void InfiniteObjectHistory::turnObjectRemoved(bool isSceneObject) {
    Piece& bottom = isSceneObject ? bottomTurnSceneObjectSpawned : bottomTurnPlatformObjectSpawned;
    Piece& top = isSceneObject ? topTurnSceneObjectSpawned : topTurnPlatformObjectSpawned;
    // Works as in objectRemoved(), but the top goes too when the chain runs out; otherwise turn()
    // would take the old top for a chain still standing.
    InfiniteObject* next = bottom ? bottom->getInfiniteObjectParent() : nullptr;
    bottom = next;
    if (!next) top.reset();
}

// Adds and cuts to whole thousandths toward zero: 10 + 2.3456 becomes 12345.6 thousandths, then
// 12345, and 12.345 is returned.
double InfiniteObjectHistory::addThousandths(double total, double amount) {
    // The count of thousandths saturates: a float-to-int conversion out of range is undefined.
    constexpr double most = static_cast<double>(INT32_MAX);
    constexpr double least = static_cast<double>(INT32_MIN);
    double thousandths = std::trunc((total + amount) * 1000.0);
    // Written as a negated test so that NaN gets in as well; NaN becomes 0, and anything too large
    // becomes the greatest count, 2147483.647 after the division.
    if (!(thousandths <= most)) thousandths = std::isnan(thousandths) ? 0 : most;
    if (thousandths < least) thousandths = least;
    return thousandths / 1000.0;
}

void InfiniteObjectHistory::addTotalDistance(float amount, ObjectLocation location, bool isSceneObject,
                                             int section) {
    const int l = at(location);
    if (isSceneObject) {
        totalSceneDistance[l] = addThousandths(totalSceneDistance[l], amount);
        platformDistanceDataMap[l].checkForRemoval(totalSceneDistance[l]);
    } else {
        totalDistance[l] = addThousandths(totalDistance[l], amount);
        // The stored distance is the far end of the platform, and the index is the one
        // objectSpawned() has just noted. Two platforms of length 20 give entries at 20 and 40,
        // and the scenery reaching 20 removes the first.
        platformDistanceDataMap[l].addIndex(totalDistance[l], lastLocalIndex[l][kind(ObjectType::Platform)],
                                            section);
    }
}

// Makes the side's records the centre's, turns the old centre into the turn chain and empties the
// ends of both sides. The tables of the sides stay as they were until resetTurnCount() renews
// them.
void InfiniteObjectHistory::turn(ObjectLocation location) {
    const int side = at(location);
    const int centre = at(ObjectLocation::Center);
    if (side == centre) return;
    const int other = side == at(ObjectLocation::Left) ? at(ObjectLocation::Right) : at(ObjectLocation::Left);

    for (int e = 0; e < objectCount(); ++e) {
        lastObjectSpawnDistance[centre][e] = lastObjectSpawnDistance[side][e];
        // A template that has not appeared on the side keeps the centre's count instead of falling
        // back to -1.
        if (objectSpawnIndex[side][e] != -1) objectSpawnIndex[centre][e] = objectSpawnIndex[side][e];
    }
    // Only these two kinds are taken from the side; coins, obstacles and the rest keep the
    // centre's counts and distances.
    for (ObjectType t : {ObjectType::Platform, ObjectType::Scene}) {
        const int k = kind(t);
        if (objectTypeSpawnIndex[side][k] != -1)
            objectTypeSpawnIndex[centre][k] = objectTypeSpawnIndex[side][k];
        lastLocalIndex[centre][k] = lastLocalIndex[side][k];
        latestObjectTypeSpawnDistance[centre][k] = latestObjectTypeSpawnDistance[side][k];
    }
    totalDistance[centre] = totalDistance[side];
    totalSceneDistance[centre] = totalSceneDistance[side];
    objectLocationAngle[centre] = objectLocationAngle[side];
    // Copied along with the totals, because its entries are measured on the same running distance.
    platformDistanceDataMap[centre] = platformDistanceDataMap[side];
    previousPlatformSection[centre] = previousPlatformSection[side];
    previousSceneSection[centre] = previousSceneSection[side];
    spawnedPlatformSectionTransition[centre] = spawnedPlatformSectionTransition[side];
    spawnedSceneSectionTransition[centre] = spawnedSceneSectionTransition[side];

    // The old centre chain (with the other side's chain hung below it) becomes the turn chain.
    for (bool scene : {false, true}) {
        auto& tops = scene ? topSceneObjectSpawned : topPlatformObjectSpawned;
        auto& bottoms = scene ? bottomSceneObjectSpawned : bottomPlatformObjectSpawned;
        Piece& turnTop = scene ? topTurnSceneObjectSpawned : topTurnPlatformObjectSpawned;
        Piece& turnBottom = scene ? bottomTurnSceneObjectSpawned : bottomTurnPlatformObjectSpawned;
        if (InfiniteObject* oldTurnTop = turnTop.get()) {
            if (tops[centre]) oldTurnTop->setInfiniteObjectParent(tops[centre].get());
        } else {
            // With no turn chain standing, a new one starts at the other side's oldest piece if
            // there is one. updateSpawnDirection() has hooked that side's top to the centre's
            // bottom, so following the parents leads through both.
            turnBottom = bottoms[other] ? bottoms[other] : bottoms[centre];
        }
        turnTop = tops[centre];
    }
    // The side's pieces now belong to the centre; both side entries are emptied so that no piece
    // is reached through two locations. The turn ends had to be taken before this.
    for (auto* ends : {&topPlatformObjectSpawned, &bottomPlatformObjectSpawned, &topSceneObjectSpawned,
                       &bottomSceneObjectSpawned}) {
        (*ends)[centre] = (*ends)[side];
        (*ends)[side].reset();
        (*ends)[other].reset();
    }
}

void InfiniteObjectHistory::resetTurnCount() {
    // Both sides branch off where the centre ends, so each starts with the centre's counts, angle
    // and section state.
    const int centre = at(ObjectLocation::Center);
    for (int side : {at(ObjectLocation::Left), at(ObjectLocation::Right)}) {
        objectSpawnIndex[side] = objectSpawnIndex[centre];
        lastObjectSpawnDistance[side] = lastObjectSpawnDistance[centre];
        objectTypeSpawnIndex[side] = objectTypeSpawnIndex[centre];
        lastLocalIndex[side] = lastLocalIndex[centre];
        latestObjectTypeSpawnDistance[side] = latestObjectTypeSpawnDistance[centre];
        objectLocationAngle[side] = objectLocationAngle[centre];
        previousPlatformSection[side] = previousPlatformSection[centre];
        previousSceneSection[side] = previousSceneSection[centre];
        spawnedPlatformSectionTransition[side] = spawnedPlatformSectionTransition[centre];
        spawnedSceneSectionTransition[side] = spawnedSceneSectionTransition[centre];
        totalDistance[side] = totalDistance[centre];
        // The scenery total also starts from the centre's platform distance, so on a renewed side
        // both totals begin level.
        totalSceneDistance[side] = totalDistance[centre];
        platformDistanceDataMap[side].reset();
    }
}

void InfiniteObjectHistory::setPreviousSection(ObjectLocation location, bool isSceneObject, int section) {
    // A change of section starts with its transition not yet laid, so the flag is cleared along
    // with it.
    const int l = at(location);
    (isSceneObject ? previousSceneSection : previousPlatformSection)[l] = section;
    (isSceneObject ? spawnedSceneSectionTransition : spawnedPlatformSectionTransition)[l] = false;
}

void InfiniteObjectHistory::didSpawnSectionTranition(ObjectLocation location, bool isSceneObject) {
    (isSceneObject ? spawnedSceneSectionTransition : spawnedPlatformSectionTransition)[at(location)] = true;
}

void InfiniteObjectHistory::saveObjectsReset() {
    // Gathers the chain ends under one piece, the centre's newest platform or, without it, the
    // turn chain's. This overwrites parent links the chains are made of, so they cannot be
    // followed afterwards. The holder is stored before clearAll(), which drops the ends.
    InfiniteObject* holder = topPlatformObjectSpawned[at(ObjectLocation::Center)].get();
    // The lambda captures holder by reference, so the calls after the else branch see the new one.
    // The p != holder test keeps a piece from becoming its own parent, and without any holder
    // nothing is hung.
    auto hang = [&holder](const Piece& piece) {
        InfiniteObject* p = piece.get();
        if (p && holder && p != holder) p->setInfiniteObjectParent(holder);
    };
    if (holder) {
        for (int l = 0; l < Locations; ++l) {
            if (l != at(ObjectLocation::Center)) hang(topPlatformObjectSpawned[l]);
            hang(bottomPlatformObjectSpawned[l]);
            hang(topSceneObjectSpawned[l]);
            hang(bottomSceneObjectSpawned[l]);
        }
        hang(topTurnPlatformObjectSpawned);
    } else {
        holder = topTurnPlatformObjectSpawned.get();
    }
    hang(bottomTurnPlatformObjectSpawned);
    hang(topTurnSceneObjectSpawned);
    hang(bottomTurnSceneObjectSpawned);
    savedInfiniteObjects = holder;
    clearAll(objectCount());
}

// ---- queries -----------------------------------------------------------------------------------

double InfiniteObjectHistory::getTotalDistance(bool isSceneObject) const {
    // The queries that take no location answer for activeObjectLocation, which clearAll() sets to
    // the centre.
    const int l = at(activeObjectLocation);
    return isSceneObject ? totalSceneDistance[l] : totalDistance[l];
}

// -1 means a template not yet laid at the active location, or an index outside the table.
int InfiniteObjectHistory::getObjectSpawnIndex(int index) const {
    const auto& list = objectSpawnIndex[at(activeObjectLocation)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : -1;
}

// 0 can mean laid at the very start, not laid, or an unknown index, so ask getObjectSpawnIndex()
// whether the template has been laid.
float InfiniteObjectHistory::getSpawnDistance(int index) const {
    const auto& list = lastObjectSpawnDistance[at(activeObjectLocation)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0.0f;
}

int InfiniteObjectHistory::getObjectTypeSpawnIndex(ObjectType objectType) const {
    const int k = kind(objectType);
    return k >= 0 && k < Kinds ? objectTypeSpawnIndex[at(activeObjectLocation)][k] : -1;
}

// Unlike getSpawnDistance() this gives -1 for a kind not yet laid, so 0 is a real distance.
float InfiniteObjectHistory::getLastObjectTypeSpawnDistance(ObjectType objectType) const {
    const int k = kind(objectType);
    return k >= 0 && k < Kinds ? latestObjectTypeSpawnDistance[at(activeObjectLocation)][k] : -1.0f;
}

int InfiniteObjectHistory::getLastLocalIndex(ObjectType objectType) const {
    return getLastLocalIndex(activeObjectLocation, objectType);
}

int InfiniteObjectHistory::getLastLocalIndex(ObjectLocation location, ObjectType objectType) const {
    const int k = kind(objectType);
    return k >= 0 && k < Kinds ? lastLocalIndex[at(location)][k] : -1;
}

InfiniteObject* InfiniteObjectHistory::getTopInfiniteObject(ObjectLocation location,
                                                            bool isSceneObject) const {
    return (isSceneObject ? topSceneObjectSpawned : topPlatformObjectSpawned)[at(location)].get();
}

InfiniteObject* InfiniteObjectHistory::getBottomInfiniteObject(ObjectLocation location,
                                                               bool isSceneObject) const {
    return (isSceneObject ? bottomSceneObjectSpawned : bottomPlatformObjectSpawned)[at(location)].get();
}

// The turn chain has no location: there is one for platforms and one for scenery, filled by
// turn().
InfiniteObject* InfiniteObjectHistory::getTopTurnInfiniteObject(bool isSceneObject) const {
    return (isSceneObject ? topTurnSceneObjectSpawned : topTurnPlatformObjectSpawned).get();
}

InfiniteObject* InfiniteObjectHistory::getBottomTurnInfiniteObject(bool isSceneObject) const {
    return (isSceneObject ? bottomTurnSceneObjectSpawned : bottomTurnPlatformObjectSpawned).get();
}

int InfiniteObjectHistory::getPreviousSection(ObjectLocation location, bool isSceneObject) const {
    return (isSceneObject ? previousSceneSection : previousPlatformSection)[at(location)];
}

bool InfiniteObjectHistory::hasSpawnedSectionTransition(ObjectLocation location, bool isSceneObject) const {
    return (isSceneObject ? spawnedSceneSectionTransition : spawnedPlatformSectionTransition)[at(location)];
}

// ---- persistence -------------------------------------------------------------------------------

void InfiniteObjectHistory::saveInfiniteObjectPersistence(InfiniteObjectPersistence& p) const {
    // Tables with a row for each location are written as one list, row after row: with 40
    // templates, template 5 of location 2 stands at 2 * 40 + 5 = 85. The turn chain, the distance
    // maps and the active location are not written.
    const int n = objectCount();
    p.objectSpawnIndex.assign(static_cast<size_t>(Locations * n), -1);
    p.lastObjectSpawnDistance.assign(static_cast<size_t>(Locations * n), 0.0f);
    p.objectTypeSpawnIndex.assign(Locations * Kinds, -1);
    p.lastLocalIndex.assign(Locations * Kinds, -1);
    p.latestObjectTypeSpawnDistance.assign(Locations * Kinds, -1.0f);
    p.totalDistance.assign(totalDistance.begin(), totalDistance.end());
    p.totalSceneDistance.assign(totalSceneDistance.begin(), totalSceneDistance.end());
    p.objectLocationAngle.assign(objectLocationAngle.begin(), objectLocationAngle.end());
    p.previousPlatformSection.assign(previousPlatformSection.begin(), previousPlatformSection.end());
    p.previousSceneSection.assign(previousSceneSection.begin(), previousSceneSection.end());
    p.spawnedPlatformSectionTransition.assign(spawnedPlatformSectionTransition.begin(),
                                              spawnedPlatformSectionTransition.end());
    p.spawnedSceneSectionTransition.assign(spawnedSceneSectionTransition.begin(),
                                           spawnedSceneSectionTransition.end());
    p.topPlatformObjectSpawned.assign(topPlatformObjectSpawned.begin(), topPlatformObjectSpawned.end());
    p.bottomPlatformObjectSpawned.assign(bottomPlatformObjectSpawned.begin(),
                                         bottomPlatformObjectSpawned.end());
    p.topSceneObjectSpawned.assign(topSceneObjectSpawned.begin(), topSceneObjectSpawned.end());
    p.bottomSceneObjectSpawned.assign(bottomSceneObjectSpawned.begin(), bottomSceneObjectSpawned.end());
    for (int l = 0; l < Locations; ++l) {
        for (int e = 0; e < n; ++e) {
            p.objectSpawnIndex[l * n + e] = objectSpawnIndex[l][e];
            p.lastObjectSpawnDistance[l * n + e] = lastObjectSpawnDistance[l][e];
        }
        for (int k = 0; k < Kinds; ++k) {
            p.objectTypeSpawnIndex[l * Kinds + k] = objectTypeSpawnIndex[l][k];
            p.lastLocalIndex[l * Kinds + k] = lastLocalIndex[l][k];
            p.latestObjectTypeSpawnDistance[l * Kinds + k] = latestObjectTypeSpawnDistance[l][k];
        }
    }
}

bool InfiniteObjectHistory::loadInfiniteObjectPersistence(const InfiniteObjectPersistence& p) {
    // init() must have sized the tables for the same number of templates. All sizes are checked
    // before the first write, so a result of false leaves the history as it was.
    const size_t n = static_cast<size_t>(objectCount());
    const size_t perObject = Locations * n;
    const size_t perKind = Locations * Kinds;
    if (p.objectSpawnIndex.size() != perObject || p.lastObjectSpawnDistance.size() != perObject) {
        engine::Log::error("InfiniteObjectHistory: the start-up track's records were written for " +
                           std::to_string(p.objectSpawnIndex.size() / Locations) + " templates, not " +
                           std::to_string(n) + "; they are not read");
        return false;
    }
    const auto three = [](size_t size) { return size == Locations; };
    if (p.objectTypeSpawnIndex.size() != perKind || p.lastLocalIndex.size() != perKind ||
        p.latestObjectTypeSpawnDistance.size() != perKind || !three(p.totalDistance.size()) ||
        !three(p.totalSceneDistance.size()) || !three(p.objectLocationAngle.size()) ||
        !three(p.topPlatformObjectSpawned.size()) || !three(p.bottomPlatformObjectSpawned.size()) ||
        !three(p.topSceneObjectSpawned.size()) || !three(p.bottomSceneObjectSpawned.size()) ||
        !three(p.previousPlatformSection.size()) || !three(p.previousSceneSection.size()) ||
        !three(p.spawnedPlatformSectionTransition.size()) || !three(p.spawnedSceneSectionTransition.size())) {
        engine::Log::error(
            "InfiniteObjectHistory: the start-up track's records are not whole; they are not read");
        return false;
    }
    for (int l = 0; l < Locations; ++l) {
        totalDistance[l] = p.totalDistance[l];
        totalSceneDistance[l] = p.totalSceneDistance[l];
        objectLocationAngle[l] = p.objectLocationAngle[l];
        topPlatformObjectSpawned[l] = p.topPlatformObjectSpawned[l];
        bottomPlatformObjectSpawned[l] = p.bottomPlatformObjectSpawned[l];
        topSceneObjectSpawned[l] = p.topSceneObjectSpawned[l];
        bottomSceneObjectSpawned[l] = p.bottomSceneObjectSpawned[l];
        previousPlatformSection[l] = p.previousPlatformSection[l];
        previousSceneSection[l] = p.previousSceneSection[l];
        spawnedPlatformSectionTransition[l] = p.spawnedPlatformSectionTransition[l];
        spawnedSceneSectionTransition[l] = p.spawnedSceneSectionTransition[l];
        // The same row layout as in saveInfiniteObjectPersistence(), which is why the template
        // counts have to agree: another count would shift the rows onto the wrong templates.
        for (size_t e = 0; e < n; ++e) {
            objectSpawnIndex[l][e] = p.objectSpawnIndex[l * n + e];
            lastObjectSpawnDistance[l][e] = p.lastObjectSpawnDistance[l * n + e];
        }
        for (int k = 0; k < Kinds; ++k) {
            objectTypeSpawnIndex[l][k] = p.objectTypeSpawnIndex[l * Kinds + k];
            lastLocalIndex[l][k] = p.lastLocalIndex[l * Kinds + k];
            latestObjectTypeSpawnDistance[l][k] = p.latestObjectTypeSpawnDistance[l * Kinds + k];
        }
    }
    return true;
}
