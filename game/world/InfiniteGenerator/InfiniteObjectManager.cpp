/*
 * Turns the catalogue of world templates into the objects the track is built from. Waking
 * instantiates the templates under an inactive holder; init then sizes the pools and caches, which
 * are addressed by one object index running through the kinds in indexOrder, and ties the
 * appearance rules to those indices. During play getNextObjectIndex weighs the templates of a kind
 * against the distance in the history, and objectFromPool or SpawnInfiniteObject delivers a copy
 * for a local index. Pools, cursors, rules and caches share the same numbering, so init has to run
 * after the templates exist and before pieces are chosen or pooled. The rest measures templates,
 * fills the power-up and collectible bags and handles the road curve.
 */
#include "world/InfiniteGenerator/InfiniteObjectManager.h"

#include <algorithm>
#include <cctype>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/render/Renderer.h"
#include "runner/Characters/CharacterManager.h"
#include "world/InfiniteGenerator/AppearanceRules.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/ObjectSpawnData.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/InfiniteObjects/SceneObject.h"

using engine::Vector3;

namespace {

// Position of the mystery box among the Collectible templates; objectFromPool treats this local
// index specially.
constexpr int MysteryBoxIndex = 1;

// Without a data manager the count is 0, so the tests for fewer than 2 collected pass and real
// boxes go on being made.
int mysteryBoxesCollected() {
    DataManager* data = DataManager::instance.get();
    return data ? data->GetNumOfMysteryBoxCollected() : 0;
}

// Add-ons collected by the three variants of the older hero, together.
int variantAddOnsCollected() {
    DataManager* data = DataManager::instance.get();
    if (!data) return 0;
    // Sums the sizes of the three collections, so an add-on present in two of them counts twice.
    // SpawnInfiniteObject compares the total with 20.
    size_t count = 0;
    for (const char* key : {"SOLVANI_WARRIORadons", "SOLVANI_MIGHTYadons", "SOLVANI_SUPREMEadons"})
        count += data->GetadonsCollection(key).size();
    return static_cast<int>(count);
}

int kindOf(ObjectType type) {
    return static_cast<int>(type);
}
// Guards indexing into byKind_: values below 0 or from Kinds upward, such as an end marker, are
// turned away.
bool isKind(ObjectType type) {
    return kindOf(type) >= 0 && kindOf(type) < WorldTemplates::Kinds;
}

// A template of the wrong class is stored as an empty handle, not skipped, so positions in the
// typed list stay equal to local indices. Readers of these lists therefore test the handle first.
template <class T> void keep(std::vector<engine::Handle<T>>& list, InfiniteObject* object) {
    list.emplace_back(dynamic_cast<T*>(object));
}

engine::Renderer* rendererOf(const InfiniteObject& object) {
    return object.gameObject().getComponentInChildren<engine::Renderer>(true);
}

// Extents are half sizes measured from the centre, so an extent of 3 gives a size of 6.
Vector3 boundsSize(const engine::Renderer& renderer) {
    return renderer.bounds().extents * 2.0f;
}

} // namespace

// ---- life --------------------------------------------------------------------------------------

void InfiniteObjectManager::awake() {
    instance = this;
    buildTemplates();
}

void InfiniteObjectManager::onDestroy() {
    // Clears the shared handle only while it still points here; a manager that woke later and took
    // it over stays registered.
    if (instance.get() == this) instance.reset();
}

// Needs the catalogue and fills byKind_ in catalogue order, which is what gives a template its
// local index. The holders made here become the parents of the copies laid later.
void InfiniteObjectManager::buildTemplates() {
    catalogue_ = WorldTemplates::Current();
    // A holder is attached to this manager before it is switched off, and is handed back as a
    // handle that the parent fields keep.
    auto holder = [this](const char* name, bool active) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.transform().setParent(&transform(), false);
        if (!active) o.setActive(false);
        return engine::Handle<engine::GameObject>(&o);
    };
    platformParent = holder("Platforms", true);
    sceneParent = holder("Scenes", true);
    obstacleParent = holder("Obstacles", true);
    wordParent = holder("Words", true);
    collectiblesParent = holder("Collectibles", true);
    festivalItemsParent = holder("FestivalItems", true);
    specialObstacleParent = holder("SpecialObstacles", true);
    coinParent = holder("Coins", true);
    powerUpParent = holder("PowerUps", true);
    // Templates never wake: they stand for their kind and are never laid.
    const auto templatesHolder = holder("Templates", false);

    for (int k = 0; k < WorldTemplates::Kinds; ++k) {
        const ObjectType type = static_cast<ObjectType>(k);
        for (const engine::Template& t : catalogue_->templates[k]) {
            engine::GameObject& o = engine::instantiate(t, &templatesHolder->transform(), false);
            InfiniteObject* object = o.getComponent<InfiniteObject>();
            // Goes in before the typed list does, so both lists grow together and share positions.
            byKind_[k].push_back(object);
            switch (type) {
            case ObjectType::Platform:
                keep(platforms, object);
                break;
            case ObjectType::Scene:
                keep(scenes, object);
                break;
            case ObjectType::Obstacle:
                keep(obstacles, object);
                break;
            case ObjectType::PowerUp:
                keep(powerUps, object);
                break;
            case ObjectType::Coin:
                keep(coins, object);
                break;
            case ObjectType::Word:
                keep(dailyChallengeLetters, object);
                break;
            case ObjectType::Collectible:
                keep(collectibles, object);
                break;
            case ObjectType::FestivalItem:
                keep(festivalItems, object);
                break;
            case ObjectType::specialObstacle:
                keep(specialObstacles, object);
                break;
            default:
                break;
            }
        }
    }
    // Flying coins are kept apart from byKind_: they get no object index and no pool of their own.
    // SpawnInfiniteObject reaches their templates through the catalogue.
    for (const engine::Template& t : catalogue_->flyCoins) {
        engine::GameObject& o = engine::instantiate(t, &templatesHolder->transform(), false);
        FlyCoins.emplace_back(o.getComponent<CollidableObject>());
    }
}

// Reads the sizes of powerUps and collectibles, so the templates must be built by now. With no
// roster the power-up bag holds each power-up once, and the collectible bag is set up with caps
// included.
void InfiniteObjectManager::start() {
    CharacterManager* roster = CharacterManager::instance.get();
    if (roster)
        SetPowerupFrequency(roster->GetLinkedPowerup(roster->CurrentSelChar()),
                            roster->GetPowerupFrequency(roster->CurrentSelChar()));
    else
        SetPowerupFrequency(PowerUpTypes::None, 0);
    if (roster && roster->IsAllCharacterUnlocked())
        RemoveCapFromCollectables();
    else
        collectibleIndices.Initialize(static_cast<int>(collectibles.size()), 1);
}

// ---- indices -----------------------------------------------------------------------------------

const std::vector<InfiniteObject*>& InfiniteObjectManager::templatesOf(ObjectType type) const {
    // An unknown kind yields the shared empty list, which lets callers loop or take the size
    // without a check.
    return isKind(type) ? byKind_[kindOf(type)] : none_;
}

int InfiniteObjectManager::getTotalObjectCount() const {
    int n = 0;
    for (const auto& list : byKind_) n += static_cast<int>(list.size());
    return n;
}

// Adds the template counts of the kinds that come earlier in indexOrder. If the first kind has 4
// templates, local index 2 of the second kind becomes 6. The local index is not checked against
// the kind's size, so callers that take one from outside check it with localIndexToInfiniteObject.
// A kind absent from the order gives -1.
int InfiniteObjectManager::localIndexToObjectIndex(int localIndex, ObjectType objectType) const {
    if (!isKind(objectType)) return -1;
    int offset = 0;
    for (ObjectType t : indexOrder) {
        if (t == objectType) return localIndex + offset;
        offset += static_cast<int>(templatesOf(t).size());
    }
    return -1;
}

// Subtracts the kind's first object index: with 4 templates ahead of the kind, object index 6 is
// local 2. The caller must pass the kind the index really belongs to, since a mismatch is not
// detected.
int InfiniteObjectManager::objectIndexToLocalIndex(int objectIndex, ObjectType objectType) const {
    const int first = localIndexToObjectIndex(0, objectType);
    return first < 0 ? -1 : objectIndex - first;
}

// Walks the kinds in order, taking off each list's size until the remainder fits. With lists of 4
// and 3, index 6 leaves 2 after the first list and picks the third entry of the second; index 7
// runs past both and goes on to the next kind, or to null at the end.
InfiniteObject* InfiniteObjectManager::objectIndexToObject(int objectIndex) const {
    if (objectIndex < 0) return nullptr;
    for (ObjectType t : indexOrder) {
        const auto& list = templatesOf(t);
        if (objectIndex < static_cast<int>(list.size())) return list[objectIndex];
        objectIndex -= static_cast<int>(list.size());
    }
    return nullptr;
}

// Null for an index outside the kind, which is why the pool methods use it as their range check.
InfiniteObject* InfiniteObjectManager::localIndexToInfiniteObject(int localIndex,
                                                                  ObjectType objectType) const {
    const auto& list = templatesOf(objectType);
    return localIndex >= 0 && localIndex < static_cast<int>(list.size()) ? list[localIndex] : nullptr;
}

// ---- set-up ------------------------------------------------------------------------------------

void InfiniteObjectManager::init() {
    // The history is looked up once here, so its instance must be registered before this call;
    // otherwise getNextObjectIndex works with a distance of 0.
    infiniteObjectHistory = InfiniteObjectHistory::instance;
    const int total = getTotalObjectCount();
    // One pool, cursor and cache slot per template. Calling init again empties the pools and
    // rewinds the cursors. Before the first call the pools have no slots, and requests for a copy
    // come back null.
    objectsPool.assign(static_cast<size_t>(total), {});
    objectPoolIndex.assign(static_cast<size_t>(total), 0);
    probabilityCache.assign(static_cast<size_t>(total), 0.0f);
    objectCanSpawnCache.assign(static_cast<size_t>(total), false);
    appearanceRules.clear();
    appearanceProbability.clear();
    typeOfIndex_.clear();
    for (ObjectType t : indexOrder)
        for (size_t i = 0; i < templatesOf(t).size(); ++i) typeOfIndex_.push_back(t);

    for (int i = 0; i < total; ++i) {
        InfiniteObject* t = objectIndexToObject(i);
        t->init();
        AppearanceRules* rules = t->gameObject().getComponent<AppearanceRules>();
        if (rules) rules->init();
        // Null is stored too when a template has no rules; leaving it out would shift the rules of
        // the templates after it onto wrong indices. The probabilities below follow the same
        // pattern.
        appearanceRules.push_back(rules);
        AppearanceProbability* probability = t->gameObject().getComponent<AppearanceProbability>();
        if (probability) probability->init();
        appearanceProbability.push_back(probability);
    }
    // A separate pass, because the rules of any template may refer to any other: each set of rules
    // is offered each template with its object index. With 50 templates, all having rules, that is
    // 2500 calls.
    for (int t = 0; t < total; ++t)
        for (int r = 0; r < total; ++r)
            if (appearanceRules[r]) appearanceRules[r]->assignIndexToObject(*objectIndexToObject(t), t);

    for (InfiniteObject* coin : templatesOf(ObjectType::Coin)) {
        std::string lower = coin->gameObject().name();
        // Names are compared in lower case. The unsigned char parameter matters, since tolower is
        // undefined for negative values, which plain char can hold for non-ASCII letters.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // If several coins match, the last one that has a renderer supplies the material.
        if (lower.find("mega") != std::string::npos)
            if (engine::Renderer* r = rendererOf(*coin)) naanMaterial = r->sharedMaterial();
    }
}

// Fills both lists in local index order, so entry i belongs to template i. A template without an
// override or a renderer is logged and still gets a zero size, which keeps that pairing. It also
// finishes the setup of the scenery rules, which need these sizes.
void InfiniteObjectManager::getObjectSizes(std::vector<Vector3>& platformSizes,
                                           std::vector<Vector3>& sceneSizes, float& largestSceneLength) {
    platformSizes.clear();
    sceneSizes.clear();
    for (InfiniteObject* object : templatesOf(ObjectType::Platform)) {
        const auto& platform = static_cast<const PlatformObject&>(*object);
        Vector3 size = platform.overrideSize;
        // A zero override means the size is measured. An override that is set is used whole, its y
        // included, so its author must supply the signed rise.
        if (size == Vector3::zero()) {
            const engine::Renderer* renderer = rendererOf(platform);
            if (!renderer)
                engine::Log::error("InfiniteObjectManager: " + platform.gameObject().name() + " has no size");
            size = renderer ? boundsSize(*renderer) : Vector3::zero();
            // For platforms y means the change in height along the piece, not its thickness: a
            // renderer 4 high gives 4 going up, -4 going down and 0 when flat.
            const float height = size.y;
            size.y = platform.slope == PlatformSlope::Up     ? height
                     : platform.slope == PlatformSlope::Down ? -height
                                                             : 0;
        }
        platformSizes.push_back(size);
    }
    largestSceneLength = 0;
    for (InfiniteObject* object : templatesOf(ObjectType::Scene)) {
        const auto& scene = static_cast<const SceneObject&>(*object);
        Vector3 size = scene.overrideSize;
        // Remembered before size is overwritten, because the slope step further down applies only
        // to measured scenery.
        const bool fromRenderer = size == Vector3::zero();
        if (fromRenderer) {
            const engine::Renderer* renderer = rendererOf(scene);
            if (!renderer)
                engine::Log::error("InfiniteObjectManager: " + scene.gameObject().name() + " has no size");
            size = renderer ? boundsSize(*renderer) : Vector3::zero();
        }
        // The centre offset is added to overrides and measured sizes alike: a length of 30 with an
        // offset of 2 is passed on as 32.
        size.x += scene.centerOffset.x;
        size.z += scene.centerOffset.z;
        size.y = 0;
        // Scenery tied to exactly one platform takes that platform's rise, so both chains climb or
        // drop by the same amount. The height comes from the platform's renderer, not from its
        // override. Scenery with several linked platforms, or with an override, stays at 0.
        if (fromRenderer)
            if (const auto* rules = scene.gameObject().getComponent<SceneAppearanceRules>();
                rules && rules->linkedPlatforms.size() == 1)
                for (InfiniteObject* p : templatesOf(ObjectType::Platform))
                    if (p->gameObject().name() == rules->linkedPlatforms.front().platform) {
                        const auto& linked = static_cast<const PlatformObject&>(*p);
                        const engine::Renderer* renderer = rendererOf(linked);
                        if (linked.slope != PlatformSlope::None && renderer) {
                            const float height = boundsSize(*renderer).y;
                            size.y = linked.slope == PlatformSlope::Down ? -height : height;
                        }
                    }
        sceneSizes.push_back(size);
        largestSceneLength = std::max(largestSceneLength, size.z);
    }
    // The buffer is half the two widths together, the distance between centres when the pieces lie
    // side by side: a platform 6 wide and scenery 20 wide give 13. The first template of each kind
    // sets it for all scenery, while the length passed along is the scenery's own.
    if (!sceneSizes.empty() && !platformSizes.empty()) {
        const float buffer = (platformSizes[0].x + sceneSizes[0].x) / 2;
        const auto& list = templatesOf(ObjectType::Scene);
        for (size_t i = 0; i < list.size(); ++i)
            if (auto* rules = list[i]->gameObject().getComponent<SceneAppearanceRules>())
                rules->init(buffer, sceneSizes[i].z);
    }
}

void InfiniteObjectManager::getObjectStartPositions(std::vector<Vector3>& platformStartPosition,
                                                    std::vector<Vector3>& sceneStartPosition) const {
    platformStartPosition.clear();
    sceneStartPosition.clear();
    for (InfiniteObject* p : templatesOf(ObjectType::Platform))
        platformStartPosition.push_back(p->getStartPosition());
    for (InfiniteObject* s : templatesOf(ObjectType::Scene))
        sceneStartPosition.push_back(s->getStartPosition());
}

// ---- pools -------------------------------------------------------------------------------------

engine::GameObject* InfiniteObjectManager::holderOf(ObjectType type) const {
    switch (type) {
    case ObjectType::Platform:
        return platformParent.get();
    case ObjectType::Scene:
        return sceneParent.get();
    case ObjectType::Obstacle:
        return obstacleParent.get();
    case ObjectType::PowerUp:
        return powerUpParent.get();
    case ObjectType::Coin:
        return coinParent.get();
    case ObjectType::Word:
        return wordParent.get();
    case ObjectType::Collectible:
        return collectiblesParent.get();
    case ObjectType::FestivalItem:
        return festivalItemsParent.get();
    case ObjectType::specialObstacle:
        return specialObstacleParent.get();
    default:
        return nullptr;
    }
}

void InfiniteObjectManager::assignParent(InfiniteObject& infiniteObject, ObjectType objectType) {
    // A kind without a holder leaves the object under whatever parent it has.
    if (engine::GameObject* holder = holderOf(objectType)) infiniteObject.setParent(&holder->transform());
}

// Common path for pooled copies: it instantiates, initialises, registers, parents and labels the
// copy, but does not put it in a pool; the caller does that. localIndex is the label the copy
// carries and must match the source, which may differ from the index originally asked for.
InfiniteObject* InfiniteObjectManager::newCopy(const engine::Template& source, int localIndex,
                                               ObjectType objectType) {
    engine::GameObject& o = engine::instantiate(source);
    InfiniteObject* copy = o.getComponent<InfiniteObject>();
    if (!copy) {
        engine::Log::error("InfiniteObjectManager: " + source.name() + " is not a world object");
        // The instance has already been created by now, so it is destroyed here and not left loose
        // in the world.
        o.destroy();
        return nullptr;
    }
    copy->init();
    // Binding the rules gave the template the transition flag of its linked platform; the file's
    // value would be stale.
    if (auto* scenery = dynamic_cast<SceneObject*>(copy))
        if (const auto* bound =
                dynamic_cast<const SceneObject*>(localIndexToInfiniteObject(localIndex, objectType)))
            scenery->sectionTransition = bound->sectionTransition;
    // Kinds numbered from Obstacle upward are added to the generator's list of collidables,
    // provided the copy is one and a generator exists. The entry is made once, at creation; a copy
    // reused from the pool is not added again.
    if (kindOf(objectType) >= kindOf(ObjectType::Obstacle))
        if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
            if (auto* collidable = dynamic_cast<CollidableObject*>(copy))
                generator->collidableList.emplace_back(collidable);
    assignParent(*copy, objectType);
    // Room is reserved for the present children plus the number of copies made so far of this
    // kind: with 5 children after the fifth copy, space for 10. The test against Last keeps the
    // counter index in range.
    if (engine::GameObject* holder = holderOf(objectType); holder && objectType < ObjectType::Last)
        holder->transform().reserveChildren(holder->transform().childCount() +
                                            ++copiesMade_[static_cast<size_t>(objectType)]);
    copy->setLocalIndex(localIndex);
    return copy;
}

// Looks only at the copy under the cursor. If it is inactive it is reused, otherwise a new copy is
// made, so the pool grows to the number of pieces in use at once. The caller has to activate what
// it gets: in a pool of one, the same inactive copy would be returned again on the next call.
InfiniteObject* InfiniteObjectManager::objectFromPool(int localIndex, ObjectType objectType) {
    // Reset first so that a failed call or a fresh copy never leaves the flag from an earlier one;
    // it is true only after a platform was reused.
    m_PlatformFromPool = false;
    const int index = localIndexToObjectIndex(localIndex, objectType);
    if (index < 0 || index >= static_cast<int>(objectsPool.size()) ||
        !localIndexToInfiniteObject(localIndex, objectType)) {
        engine::Log::error("InfiniteObjectManager: no template " + std::to_string(localIndex) + " of kind " +
                           WorldTemplates::KindName(objectType));
        return nullptr;
    }
    auto& pool = objectsPool[index];
    int& cursor = objectPoolIndex[index];
    if (!pool.empty()) {
        InfiniteObject* candidate = pool[cursor].get();
        if (candidate && !candidate->isActive()) {
            cursor = (cursor + 1) % static_cast<int>(pool.size());
            if (objectType == ObjectType::Platform) m_PlatformFromPool = true;
            return candidate;
        }
    }
    int templateIndex = localIndex;
    int copyIndex = localIndex;
    if (objectType == ObjectType::Collectible && localIndex == MysteryBoxIndex) {
        // Counts real boxes as they are created, not when pooled ones are reused. Once 2 have been
        // collected and 2 created, template 0 is copied instead and labelled 0, yet it is still
        // pooled under the index asked for.
        if (mysteryBoxesCollected() < 2 || mysterybox_SpawnCount < 2) {
            ++mysterybox_SpawnCount;
        } else {
            templateIndex = 0;
            copyIndex = 0;
        }
    }
    const engine::Template* source = catalogue_->find(objectType, templateIndex);
    InfiniteObject* copy = source ? newCopy(*source, copyIndex, objectType) : nullptr;
    if (!copy) return nullptr;
    // Inserting before the busy copy and stepping past the new one keeps the cursor on the copy
    // handed out longest ago. With A and B in the pool and the cursor on a busy A, the order
    // becomes C, A, B and the cursor moves to 1, still on A.
    pool.insert(pool.begin() + cursor, engine::Handle<InfiniteObject>(copy));
    cursor = (cursor + 1) % static_cast<int>(pool.size());
    return copy;
}

// Takes a copy out of its pool without destroying it. The search covers all pools, because a
// substitute's own local index does not tell which pool holds it.
void InfiniteObjectManager::forgetCopy(InfiniteObject& copy) {
    for (size_t i = 0; i < objectsPool.size(); ++i) {
        auto& pool = objectsPool[i];
        for (size_t p = 0; p < pool.size(); ++p) {
            if (pool[p].get() != &copy) continue;
            pool.erase(pool.begin() + static_cast<long>(p));
            int& cursor = objectPoolIndex[i];
            // Entries behind the erased one move down, so a cursor past it must follow to stay on
            // the same copy: in C, A, B with the cursor at 1, removing C leaves it at 0, on A. The
            // wrap below handles the removal of the last entry while the cursor stood on it.
            if (static_cast<int>(p) < cursor) --cursor;
            cursor = pool.empty() ? 0 : cursor % static_cast<int>(pool.size());
            return;
        }
    }
}

engine::GameObject* InfiniteObjectManager::createStartupObjects(bool) {
    // Null means there is no start-up track to lay, so callers must allow for it.
    if (!catalogue_ || catalogue_->startupObjects.empty()) return nullptr;
    return &engine::instantiate(catalogue_->startupObjects);
}

void InfiniteObjectManager::DisableSpecialObstacles() {
    engine::GameObject* holder = specialObstacleParent.get();
    if (!holder) return;
    // Goes through the children and leaves the holder itself as it was, so obstacles added later
    // are unaffected.
    for (size_t i = 0; i < holder->transform().childCount(); ++i)
        InfiniteRunnerStarterPackUtility::ActiveRecursively(holder->transform().getChild(i), false);
}

// A loose copy outside the pools: it is not initialised here, given no holder and not added to the
// collidables. The caller has to look after it.
InfiniteObject* InfiniteObjectManager::InstantiateObject(int localIndex, ObjectType objectType) {
    const engine::Template* source = catalogue_ ? catalogue_->find(objectType, localIndex) : nullptr;
    if (!source) return nullptr;
    InfiniteObject* copy = engine::instantiate(*source).getComponent<InfiniteObject>();
    if (copy) copy->setLocalIndex(localIndex);
    return copy;
}

// Unlike objectFromPool, this makes a new copy on each successful call and adds it to the pool of
// the index asked for, where objectFromPool can later reuse it. Kinds other than the five tested
// give null without a log entry.
InfiniteObject* InfiniteObjectManager::SpawnInfiniteObject(int localIndex, ObjectType objectType) {
    if (objectType != ObjectType::Platform && objectType != ObjectType::Scene &&
        objectType != ObjectType::Obstacle && objectType != ObjectType::PowerUp &&
        objectType != ObjectType::Coin)
        return nullptr;
    // The pool is the kind's own: an index past the kind's templates would name another kind's pool.
    if (!localIndexToInfiniteObject(localIndex, objectType)) {
        engine::Log::error("InfiniteObjectManager: no template " + std::to_string(localIndex) + " of kind " +
                           WorldTemplates::KindName(objectType));
        return nullptr;
    }
    const int index = localIndexToObjectIndex(localIndex, objectType);
    if (index < 0 || index >= static_cast<int>(objectsPool.size())) return nullptr;
    const engine::Template* source = catalogue_->find(objectType, localIndex);
    // Coins use the flying templates but share the pool of the ordinary coin with the same index,
    // so the index has to be valid in both lists.
    if (objectType == ObjectType::Coin)
        source = localIndex >= 0 && localIndex < static_cast<int>(catalogue_->flyCoins.size())
                     ? &catalogue_->flyCoins[localIndex]
                     : nullptr;
    int copyIndex = localIndex;
    // Power-up 6 is limited by the same counter as the mystery box in objectFromPool: with at
    // least 2 collected and 2 created, a randomly drawn power-up takes its place. The copy carries
    // the drawn index but is pooled under 6.
    if (objectType == ObjectType::PowerUp && localIndex == 6 &&
        !(mysteryBoxesCollected() < 2 || mysterybox_SpawnCount < 2)) {
        copyIndex = engine::Random::range(0, 6);
        source = catalogue_->find(objectType, copyIndex);
    } else if (objectType == ObjectType::PowerUp && localIndex == 6) {
        ++mysterybox_SpawnCount;
    }
    // Power-up 7 is withheld once more than 20 add-ons are held: at 20 it still appears, at 21 the
    // call returns null.
    if (objectType == ObjectType::PowerUp && localIndex == 7 && variantAddOnsCollected() > 20) return nullptr;
    if (!source) return nullptr;
    InfiniteObject* copy = newCopy(*source, copyIndex, objectType);
    if (!copy) return nullptr;
    auto& pool = objectsPool[index];
    int& cursor = objectPoolIndex[index];
    pool.insert(pool.begin() + cursor, engine::Handle<InfiniteObject>(copy));
    cursor = (cursor + 1) % static_cast<int>(pool.size());
    // Power-ups are handed over switched off, so the caller has to switch them on when they are
    // placed.
    if (objectType == ObjectType::PowerUp)
        InfiniteRunnerStarterPackUtility::ActiveRecursively(&copy->transform(), false);
    return copy;
}

// ---- road curve --------------------------------------------------------------------------------

void InfiniteObjectManager::ResetRoadCurve() {
    // Puts the curve state back to straight and idle, and sets the trigger time to 10, which
    // TriggerCurve leaves alone.
    isRoadCurveGoingOn = false;
    targetCurveNumber = 0;
    reachedExtreme = false;
    counter = 0;
    timetoTriggerCurve = 10;
}

void InfiniteObjectManager::TriggerCurve() {
    const int draw = engine::Random::range(1, 10);
    isRoadCurveGoingOn = true;
    reachedExtreme = false;
    // A draw of 1 to 4 gives a target of 0 and a higher draw 0.5. The counter and the extreme flag
    // restart with each curve, so progress from the last one does not carry over.
    targetCurveNumber = draw < 5 ? 0.0f : 0.5f;
    counter = 0;
}

engine::Routine InfiniteObjectManager::SetDistanceModForObject(float) {
    const engine::Vector4 nearCurve{30, 5, 0, 0};
    const engine::Vector4 farCurve{9000, 5000, 15000, 0};
    // Ignores a missing renderer, which lets the lookups below pass their result straight in.
    auto bend = [&](engine::Renderer* r) {
        if (!r) return;
        engine::Material& m = r->material();
        m.setFloat("_Dist", -0.6f);
        m.setVector("_NearCurve", nearCurve);
        m.setVector("_FarCurve", farCurve);
    };
    // Only the first platform is adjusted, while the scenery loop below goes through the whole
    // list.
    if (!platforms.empty() && platforms.front())
        bend(platforms.front()->gameObject().getComponentInChildren<engine::Renderer>(true));
    // Pairs a part of a scenery name with the child whose renderer needs the same settings.
    // Matching is by substring, so a scene whose name contains several of these parts has several
    // children adjusted.
    static const std::pair<const char*, const char*> namedChildren[] = {
        {"Monument_2_Swords", "MonumentSwords"},
        {"Inside Hallway_QEV_MonumentBagdad", "MonumentBagdadTower"},
        {"Building_9_9_Ads", "Billboard"},
        {"Building_9_9_2_FillerStretch_Clock", "SignBoard_Clock"},
        {"Building_9_9_2_FillerStretch_Lady", "SignBoard_Lady"},
        {"Building_9_9_2_FillerStretch_Mosque", "SignBoard_Mosque"},
        {"Building_9_9_2_FillerStretch_Round", "SignBoard_Round"}};
    for (auto& scene : scenes) {
        if (!scene) continue;
        engine::GameObject& o = scene->gameObject();
        // The scenery's own renderer is adjusted only if enabled; the named children are adjusted
        // either way.
        if (auto* r = o.getComponent<engine::Renderer>(); r && r->enabled()) bend(r);
        const std::string& name = o.name();
        auto child = [&](const char* childName) {
            if (engine::Transform* t = o.transform().findDeep(childName))
                bend(t->gameObject().getComponent<engine::Renderer>());
        };
        for (const auto& [part, childName] : namedChildren)
            if (name.find(part) != std::string::npos) child(childName);
        if (name.find("Inside Hallway_QEV_MonumentClock") != std::string::npos &&
            name.find("Monument_7_Liberation") != std::string::npos)
            child("MonumentClock");
        // The longer name is tested first because it contains the shorter one; in the other order
        // such scenery would look for the wrong sign.
        if (name.find("Building_9_9_2_FillerStretch_BagdadName") != std::string::npos)
            child("SignBoard_BagdadName");
        else if (name.find("Building_9_9_2_FillerStretch_Bagdad") != std::string::npos)
            child("SignBoard_Bagdad");
    }
    // All the work is done before this point; the routine then waits one frame and ends.
    co_await engine::nextFrame();
}

// ---- rule-based choice and bags ------------------------------------------------------------------

int InfiniteObjectManager::getNextObjectIndex(ObjectType objectType, const ObjectSpawnData& spawnData) {
    // Kinds numbered after Coin are not chosen by rules and give -1, as does a kind with no
    // templates.
    if (kindOf(objectType) > kindOf(ObjectType::Coin) || !isKind(objectType)) return -1;
    const InfiniteObjectHistory* history = infiniteObjectHistory.get();
    const float distance =
        history ? static_cast<float>(history->getTotalDistance(objectType == ObjectType::Scene)) : 0;
    const int count = static_cast<int>(templatesOf(objectType).size());
    if (count == 0) return -1;
    float sum = 0;
    for (int local = 0; local < count; ++local) {
        const int index = localIndexToObjectIndex(local, objectType);
        AppearanceRules* rules = appearanceRules[index];
        // A template without rules can never be chosen here, whereas one without a probability
        // merely counts with a base weight of 1.
        const bool can = rules && rules->canSpawnObject(distance, spawnData);
        objectCanSpawnCache[index] = can;
        probabilityCache[index] = 0;
        if (!can) continue;
        AppearanceProbability* probability = appearanceProbability[index];
        const float weight = (probability ? probability->getProbability(distance) : 1) *
                             rules->probabilityAdjustment(distance);
        probabilityCache[index] = weight;
        sum += weight;
    }
    // Covers both no eligible template and eligible ones whose weights are all 0, and avoids
    // dividing by zero below.
    if (sum == 0) return -1;
    const float v = engine::Random::value();
    float running = 0;
    // Picks in proportion to weight by walking the running total. With weights 1, blocked and 3
    // the sum is 4: a draw of 0.2 is within 1/4 and returns 0, while 0.6 passes it and falls
    // through to the last index, 2. If the last template is blocked, the last eligible one brings
    // the ratio to exactly 1 and catches the draw first.
    for (int local = 0; local < count - 1; ++local) {
        const int index = localIndexToObjectIndex(local, objectType);
        if (!objectCanSpawnCache[index]) continue;
        running += probabilityCache[index];
        if (v <= running / sum) return local;
    }
    return count - 1;
}

// These numbers are positions in the power-up template list, so reordering those templates in the
// catalogue means changing them too. Types not listed share 0 with the coin magnet.
int InfiniteObjectManager::GetPowerUpIndex(PowerUpTypes type) const {
    switch (type) {
    case PowerUpTypes::DoubleCoin:
        return 1;
    case PowerUpTypes::CoinMagnet:
        return 0;
    case PowerUpTypes::Invincibility:
        return 3;
    case PowerUpTypes::SpeedIncrease:
        return 2;
    case PowerUpTypes::JetPack:
        return 4;
    default:
        return 0;
    }
}

// Each power-up goes in once, then the favoured one again for each step of frequency: five
// power-ups with DoubleCoin at 2 give 0, 1, 2, 3, 4, 1, 1. The bag is rebuilt from empty, so
// repeated calls do not pile up.
void InfiniteObjectManager::SetPowerupFrequency(PowerUpTypes type, int frequency) {
    powerUpsIndices.collection.clear();
    for (int i = 0; i < static_cast<int>(powerUps.size()); ++i) powerUpsIndices.collection.push_back(i);
    for (int f = 0; f < frequency; ++f) powerUpsIndices.collection.push_back(GetPowerUpIndex(type));
    powerUpsIndices.lastIndex = -1;
}

// The bag keeps the original local indices, gaps included: with the cap at 2 of 4 it holds 0, 1,
// 3. Renumbering them would make the bag name the wrong templates.
void InfiniteObjectManager::RemoveCapFromCollectables() {
    collectibleIndices.collection.clear();
    for (int i = 0; i < static_cast<int>(collectibles.size()); ++i)
        if (collectibles[i] && collectibles[i]->powerUpType != PowerUpTypes::Cap)
            collectibleIndices.collection.push_back(i);
    collectibleIndices.lastIndex = -1;
}
