/*
 * Decides whether an object may be placed at a given distance along the run and how its
 * probability changes near other objects. Rules name their targets by object name: init binds the
 * history and clears the target indices, assignIndexToObject then turns names into indices, and
 * the spawn checks look those indices up in the history. Init must therefore come before the
 * assignment, or the indices are lost. The derived components add their own tests to the common
 * check: free slots, section transitions, power-up levels and missions, or the room left for
 * scenery.
 */
#include "world/InfiniteGenerator/AppearanceRules.h"

#include <limits>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "progression/MissionManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/InfiniteObjects/SceneObject.h"

// ---- probability -------------------------------------------------------------------------------

void AppearanceProbability::init() {
    occurProbabilities.init();
    noOccurProbabilities.init();
}

// The veto table is tried first: a draw of 0.2 against a no-occur value of 0.3 returns 0, whatever
// the other table says. Calls at the same distance can thus give different results.
float AppearanceProbability::getProbability(float distance) {
    if (noOccurProbabilities.count() > 0 && engine::Random::value() < noOccurProbabilities.getValue(distance))
        return 0;
    return occurProbabilities.getValue(distance);
}

void AppearanceProbability::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<AppearanceProbability>("AppearanceProbability")
        .field("occurProbabilities", &AppearanceProbability::occurProbabilities)
        .field("noOccurProbabilities", &AppearanceProbability::noOccurProbabilities);
}

// ---- count rules -------------------------------------------------------------------------------

bool ScoreObjectCountRule::canSpawnObject(float distance, ObjectType thisObjectType, int targetObjectIndex,
                                          ObjectType targetObjectType) {
    // Outside the distance range of its probability the rule doesn't apply, and without a history
    // there is nothing to measure, so both cases allow the spawn.
    if (!probability.withinDistance(distance)) return true;
    if (!infiniteObjectHistory) return true;
    const InfiniteObjectHistory& h = *infiniteObjectHistory;
    const double total = h.getTotalDistance(thisObjectType == ObjectType::Scene);
    // Keeps objects of the same type apart, whichever object came last: with a total of 100, a
    // last spawn at 95 and a minimum of 10, the gap of 5 refuses. A gap of exactly 10 refuses as
    // well.
    if (minDistanceSameObjectType && total - h.getLastObjectTypeSpawnDistance(thisObjectType) <= minDistance)
        return false;
    // A target that has no index yet or hasn't been spawned can't be too close.
    if (targetObjectIndex == -1 || h.getObjectSpawnIndex(targetObjectIndex) == -1) return true;
    // Separation counts spawns rather than distance: with a minimum of 2 and the target spawned at
    // index 10, type index 12 still refuses and 13 passes.
    if (minObjectSeparation >=
        h.getObjectTypeSpawnIndex(targetObjectType) - h.getObjectSpawnIndex(targetObjectIndex))
        return false;
    return total - h.getSpawnDistance(targetObjectIndex) > minDistance;
}

float ScoreObjectCountRule::probabilityAdjustment(float distance, int targetObjectIndex,
                                                  ObjectType targetObjectType) {
    // -1 means that this rule makes no adjustment, and ObjectRuleMap skips it. A result of 0 is a
    // real probability.
    if (!infiniteObjectHistory || targetObjectIndex == -1) return -1;
    const InfiniteObjectHistory& h = *infiniteObjectHistory;
    const int spawnIndex = h.getObjectSpawnIndex(targetObjectIndex);
    if (spawnIndex == -1) return -1;
    // The limits work the other way round from canSpawnObject: the adjustment holds while the
    // target is near and ends beyond them. With a separation of 3, a gap of 3 still adjusts and a
    // gap of 4 doesn't; a limit of 0 is off.
    if (minObjectSeparation != 0 &&
        minObjectSeparation < h.getObjectTypeSpawnIndex(targetObjectType) - spawnIndex)
        return -1;
    const double since =
        h.getTotalDistance(targetObjectType == ObjectType::Scene) - h.getSpawnDistance(targetObjectIndex);
    if (minDistance != 0 && since > minDistance) return -1;
    return probability.getValue(distance);
}

// Clears the target's index, so every init must be followed by a new round of assignIndexToObject.
void ObjectRuleMap::init(InfiniteObjectHistory* objectHistory, ObjectType objectType) {
    targetObjectIndex = -1;
    thisObjectType = objectType;
    for (ScoreObjectCountRule& rule : rules) rule.init(objectHistory);
}

// Matches by the game object's name. An empty target name matches nothing, which leaves the map
// unbound.
bool ObjectRuleMap::assignIndexToObject(InfiniteObject& obj, int index) {
    if (targetObject.empty() || obj.gameObject().name() != targetObject) return false;
    targetObjectIndex = index;
    targetObjectIsScene = obj.getObjectType() == ObjectType::Scene;
    return true;
}

// Targets other than scenes are reported as Platform, so their separation is measured against the
// platform spawn index. An unbound map gives Last, which the rules don't use because they return
// on an index of -1 first.
ObjectType ObjectRuleMap::targetType() const {
    if (targetObjectIndex == -1) return ObjectType::Last;
    return targetObjectIsScene ? ObjectType::Scene : ObjectType::Platform;
}

// One refusing rule is enough to block the spawn; a map without rules allows it.
bool ObjectRuleMap::canSpawnObject(float distance) {
    for (ScoreObjectCountRule& rule : rules)
        if (!rule.canSpawnObject(distance, thisObjectType, targetObjectIndex, targetType())) return false;
    return true;
}

// The first rule in list order that gives an adjustment wins and later ones aren't asked. The two
// outputs are written only when the result is true.
bool ObjectRuleMap::probabilityAdjustment(InfiniteObjectHistory* history, float distance,
                                          float& localDistance, float& probability) {
    if (targetObjectIndex == -1 || !history) return false;
    for (ScoreObjectCountRule& rule : rules) {
        const float p = rule.probabilityAdjustment(distance, targetObjectIndex, targetType());
        if (p == -1) continue;
        probability = p;
        // The distance run since the target last spawned, by which AppearanceRules picks the
        // nearest target.
        localDistance = static_cast<float>(history->getTotalDistance(targetObjectIsScene) -
                                           history->getSpawnDistance(targetObjectIndex));
        return true;
    }
    return false;
}

bool PlatformPlacementRule::assignIndexToObject(InfiniteObject& infiniteObject, int index) {
    if (platform.empty() || infiniteObject.gameObject().name() != platform) return false;
    platformIndex = index;
    return true;
}

// ---- rule components ---------------------------------------------------------------------------

void AppearanceRules::init() {
    infiniteObjectHistory = InfiniteObjectHistory::instance.get();
    thisInfiniteObject = gameObject().getComponent<InfiniteObject>();
    // Without an infinite object on the same game object the type is Last, and the section test in
    // canSpawnObject is skipped.
    const ObjectType type = thisInfiniteObject ? thisInfiniteObject->getObjectType() : ObjectType::Last;
    for (ObjectRuleMap& map : avoidObjectRuleMaps) map.init(infiniteObjectHistory, type);
    for (ObjectRuleMap& map : probabilityAdjustmentMaps) map.init(infiniteObjectHistory, type);
}

// Goes on after a match, since several maps may name the same target and each needs its index.
void AppearanceRules::assignIndexToObject(InfiniteObject& infiniteObject, int index) {
    for (ObjectRuleMap& map : avoidObjectRuleMaps) map.assignIndexToObject(infiniteObject, index);
    for (ObjectRuleMap& map : probabilityAdjustmentMaps) map.assignIndexToObject(infiniteObject, index);
}

bool AppearanceRules::canSpawnObject(float distance, const ObjectSpawnData& spawnData) {
    if (thisInfiniteObject && !thisInfiniteObject->canSpawnInSection(spawnData.section)) return false;
    for (ObjectRuleMap& map : avoidObjectRuleMaps)
        if (!map.canSpawnObject(distance)) return false;
    return true;
}

// The nearest target decides: maps giving 0.5 at distance 20 and 0.2 at distance 8 return 0.2. On
// equal distances the earlier map wins, and without an adjustment the result is 1.
float AppearanceRules::probabilityAdjustment(float distance) {
    float result = 1;
    float closest = std::numeric_limits<float>::max();
    for (ObjectRuleMap& map : probabilityAdjustmentMaps) {
        float localDistance = 0, probability = 0;
        if (map.probabilityAdjustment(infiniteObjectHistory, distance, localDistance, probability) &&
            localDistance < closest) {
            closest = localDistance;
            result = probability;
        }
    }
    return result;
}

// Appends to the list without clearing it, so derived classes can add their platforms after it. A
// name used by several maps appears several times.
void AppearanceRules::namedTemplates(std::vector<std::string>& out) const {
    for (const auto* maps : {&avoidObjectRuleMaps, &probabilityAdjustmentMaps})
        for (const ObjectRuleMap& map : *maps)
            if (!map.targetObject.empty()) out.push_back(map.targetObject);
}

void AppearanceRules::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<AppearanceRules>("AppearanceRules");
    defineFields(kind);
}

void CollidableAppearanceRules::assignIndexToObject(InfiniteObject& infiniteObject, int index) {
    AppearanceRules::assignIndexToObject(infiniteObject, index);
    // Stops at the first match: if two placement rules name the same platform, only the first gets
    // the index.
    for (PlatformPlacementRule& rule : avoidPlatforms)
        if (rule.assignIndexToObject(infiniteObject, index)) break;
}

bool CollidableAppearanceRules::canSpawnObject(float distance, const ObjectSpawnData& spawnData) {
    if (!AppearanceRules::canSpawnObject(distance, spawnData)) return false;
    // Without a history the rules are asked about index -1.
    const int lastPlatform =
        infiniteObjectHistory ? infiniteObjectHistory->getLastLocalIndex(ObjectType::Platform) : -1;
    for (const PlatformPlacementRule& rule : avoidPlatforms)
        if (!rule.canSpawnObject(lastPlatform)) return false;
    const auto* collidable = dynamic_cast<const CollidableObject*>(thisInfiniteObject);
    const int mask = collidable ? collidable->getSlotPositionsMask() : 0;
    // At least one offered slot must be among the object's own: offered bits 011 against a mask of
    // 110 share 010 and pass, while a mask of 100 fails. An owner that isn't collidable has mask 0
    // and is refused.
    return (spawnData.slotPositions & mask) != 0;
}

void CollidableAppearanceRules::namedTemplates(std::vector<std::string>& out) const {
    AppearanceRules::namedTemplates(out);
    for (const PlatformPlacementRule& rule : avoidPlatforms) out.push_back(rule.platform);
}

void CollidableAppearanceRules::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<CollidableAppearanceRules>("CollidableAppearanceRules");
    defineFields(kind);
}

void PlatformAppearanceRules::init() {
    AppearanceRules::init();
    platform = gameObject().getComponent<PlatformObject>();
}

bool PlatformAppearanceRules::canSpawnObject(float distance, const ObjectSpawnData& spawnData) {
    if (!AppearanceRules::canSpawnObject(distance, spawnData)) return false;
    const bool transition = platform && platform->sectionTransition;
    // A transition platform fits only a transition, and an ordinary platform only an ordinary
    // stretch. If just one side is a transition the spawn is refused; if neither is, it is
    // allowed, and only when both are do the section pairs below matter.
    if (!(spawnData.sectionTransition && transition)) return !spawnData.sectionTransition && !transition;
    // A transition platform without listed sections joins any two.
    if (platform->fromSection.empty()) return true;
    // The lists are read as pairs by position: from {1, 2} and to {2, 3} allow 1 to 2 and 2 to 3,
    // but not 1 to 3. Entries beyond the shorter list are ignored.
    for (size_t i = 0; i < platform->fromSection.size() && i < platform->toSection.size(); ++i)
        if (platform->fromSection[i] == spawnData.prevSection && platform->toSection[i] == spawnData.section)
            return true;
    return false;
}

void PlatformAppearanceRules::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PlatformAppearanceRules>("PlatformAppearanceRules");
    defineFields(kind);
}

void PowerUpAppearanceRules::init() {
    CollidableAppearanceRules::init();
    // Taken from the power-up on the same object, so the template doesn't repeat it in the rules.
    if (const auto* owner = dynamic_cast<const PowerUpObject*>(thisInfiniteObject))
        powerUpType = owner->powerUpType;
}

bool PowerUpAppearanceRules::canSpawnObject(float distance, const ObjectSpawnData& spawnData) {
    const DataManager* data = DataManager::instance.get();
    // Level 0 keeps the power-up off the track, as does a missing data manager, since the level
    // can't be read.
    if (!data || data->getPowerUpLevel(powerUpType) == 0) return false;
    if (!CollidableAppearanceRules::canSpawnObject(distance, spawnData)) return false;
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const int chance = generator ? generator->PowerUpProbabilityIfInMission : 75;
    const MissionManager* missions = MissionManager::instance.get();
    // A power-up that an active mission needs passes on a draw below the chance: at 75, a draw of
    // 40 passes and 80 fails.
    if (missions && missions->DoesActiveMissionContainPowerUp(powerUpType))
        return engine::Random::range(0, 99) < chance;
    // While missions need other power-ups, this one gets only the draws above the chance: at 75, a
    // draw of 80 passes and 40 fails. With no such mission there is no draw at all.
    if (missions && missions->DoesActiveMissionsContainAnyPowerUp())
        return engine::Random::range(0, 99) > chance;
    return true;
}

void PowerUpAppearanceRules::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PowerUpAppearanceRules>("PowerUpAppearanceRules");
    // Registers the collidable fields only; powerUpType is filled in by init.
    CollidableAppearanceRules::defineFields(kind);
}

// The buffer and the size feed the room check at the end of canSpawnObject, so this overload must
// run before scenery is tested.
void SceneAppearanceRules::init(float buffer, float size) {
    AppearanceRules::init();
    platformSceneWidthBuffer = buffer;
    zSize = size;
}

void SceneAppearanceRules::assignIndexToObject(InfiniteObject& infiniteObject, int index) {
    AppearanceRules::assignIndexToObject(infiniteObject, index);
    for (PlatformPlacementRule& rule : linkedPlatforms) {
        if (!rule.assignIndexToObject(infiniteObject, index)) continue;
        if (auto* linked = dynamic_cast<PlatformObject*>(&infiniteObject)) {
            // Marks the platform as needing its own scenery, which canSpawnObject later reads from
            // the platform at the front. The scenery also takes over the platform's transition
            // flag, so both count as the same kind of stretch.
            linked->enableLinkedSceneObjectRequired();
            if (auto* scenery = dynamic_cast<SceneObject*>(thisInfiniteObject))
                scenery->sectionTransition = linked->sectionTransition;
        }
        break;
    }
}

bool SceneAppearanceRules::canSpawnObject(float distance, const ObjectSpawnData& spawnData) {
    if (!AppearanceRules::canSpawnObject(distance, spawnData)) return false;
    if (!infiniteObjectHistory) return false;
    const int front = infiniteObjectHistory->getFirstPlatformIndex();
    // Looked up on first use and kept, as init doesn't set it.
    if (!infiniteObjectManager) infiniteObjectManager = InfiniteObjectManager::instance.get();
    const auto* platform =
        front == -1 || !infiniteObjectManager
            ? nullptr
            : dynamic_cast<const PlatformObject*>(
                  infiniteObjectManager->localIndexToInfiniteObject(front, ObjectType::Platform));
    if (!platform) return false;
    // Linking binds both ways: a platform that needs linked scenery takes only scenes with a rule
    // allowing it, and below, scenes with linked platforms are refused beside any other platform.
    if (platform->linkedSceneObjectRequired()) {
        for (const PlatformPlacementRule& rule : linkedPlatforms)
            if (rule.canSpawnObject(front)) return true;
        return false;
    }
    if (!linkedPlatforms.empty()) return false;
    // Platform distance, not scene distance: scenery may only fill the length that platforms
    // already cover.
    const double total = infiniteObjectHistory->getTotalDistance(false);
    const double buffer = spawnData.useWidthBuffer ? platformSceneWidthBuffer : 0;
    const double largest = spawnData.largestScene;
    // With platforms up to 100, a distance of 40, a buffer of 10 and a largest scene of 30, 20
    // remain and the check passes; a largest scene of 60 would leave -10 and refuse.
    if (total - distance - buffer - largest < 0) return false;
    // Without a largest scene the object's own size must fit the remaining room: 100 - 40 - 10
    // leaves 50, so size 50 passes and 60 doesn't. Otherwise the size is held against the largest
    // scene.
    if (largest == 0) return total - distance - buffer >= zSize;
    return largest >= zSize;
}

void SceneAppearanceRules::namedTemplates(std::vector<std::string>& out) const {
    AppearanceRules::namedTemplates(out);
    for (const PlatformPlacementRule& rule : linkedPlatforms) out.push_back(rule.platform);
}

void SceneAppearanceRules::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<SceneAppearanceRules>("SceneAppearanceRules");
    defineFields(kind);
    // The platform links are registered here because only scenery has them; the common fields come
    // from defineFields.
    kind.field("linkedPlatforms", &SceneAppearanceRules::linkedPlatforms);
}

// ---- template file forms -----------------------------------------------------------------------

void readTemplateValue(const engine::TemplateJson& j, ScoreObjectCountRule& out) {
    engine::requireOnlyKeys(
        j, {"minDistanceSameObjectType", "minDistance", "minObjectSeparation", "probability"});
    engine::readTemplateMember(j, "minDistanceSameObjectType", out.minDistanceSameObjectType);
    engine::readTemplateMember(j, "minDistance", out.minDistance);
    engine::readTemplateMember(j, "minObjectSeparation", out.minObjectSeparation);
    engine::readTemplateMember(j, "probability", out.probability);
}

void readTemplateValue(const engine::TemplateJson& j, ObjectRuleMap& out) {
    engine::requireOnlyKeys(j, {"targetObject", "rules"});
    engine::readTemplateMember(j, "targetObject", out.targetObject);
    engine::readTemplateMember(j, "rules", out.rules);
}

void readTemplateValue(const engine::TemplateJson& j, PlatformPlacementRule& out) {
    engine::requireOnlyKeys(j, {"platform", "canSpawn"});
    engine::readTemplateMember(j, "platform", out.platform);
    engine::readTemplateMember(j, "canSpawn", out.canSpawn);
    // A rule without a name could never be bound to an index, so it is refused on loading. This
    // also lets namedTemplates add platform names without testing for empty ones.
    if (out.platform.empty()) throw engine::TemplateError("a placement rule needs a platform");
}
