#pragma once
// Whether, and how likely, a template may appear now, given what was laid recently, the section and
// the lanes. Every streamed template carries an AppearanceProbability and one of the rule components;
// the manager binds the rules to the templates they name. The graph walk decides what is laid, so in
// a run only the flags the scenery rules set while binding have a lasting effect.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "world/InfiniteGenerator/DistanceValueList.h"
#include "world/InfiniteGenerator/ObjectSpawnData.h"
#include "world/InfiniteObjects/ObjectType.h"

class InfiniteObject;
class InfiniteObjectHistory;
class InfiniteObjectManager;
class PlatformObject;

class AppearanceProbability : public engine::Component {
public:
    DistanceValueList occurProbabilities;
    DistanceValueList noOccurProbabilities;

    void init();
    float getProbability(float distance);

    static void defineKind(engine::ComponentKinds& kinds);
};

class ScoreObjectCountRule {
public:
    bool minDistanceSameObjectType = false;
    int minDistance = 0;
    int minObjectSeparation = 0;
    DistanceValue probability;
    InfiniteObjectHistory* infiniteObjectHistory = nullptr;

    ScoreObjectCountRule() = default;
    ScoreObjectCountRule(int md, bool mdsot, int mos, DistanceValue p)
        : minDistanceSameObjectType(mdsot), minDistance(md), minObjectSeparation(mos), probability(p) {}

    void init(InfiniteObjectHistory* objectHistory) { infiniteObjectHistory = objectHistory; }
    bool canSpawnObject(float distance, ObjectType thisObjectType, int targetObjectIndex,
                        ObjectType targetObjectType);
    // -1 when the rule does not adjust.
    float probabilityAdjustment(float distance, int targetObjectIndex, ObjectType targetObjectType);
};

class ObjectRuleMap {
public:
    // The template the rules refer to, by name; empty for none.
    std::string targetObject;
    std::vector<ScoreObjectCountRule> rules;
    int targetObjectIndex = -1;
    bool targetObjectIsScene = false;
    ObjectType thisObjectType = ObjectType::Last;

    ObjectRuleMap() = default;
    ObjectRuleMap(std::string io, ScoreObjectCountRule r) : targetObject(std::move(io)), rules{r} {}

    void init(InfiniteObjectHistory* objectHistory, ObjectType objectType);
    bool assignIndexToObject(InfiniteObject& obj, int index);
    bool canSpawnObject(float distance);
    bool probabilityAdjustment(InfiniteObjectHistory* infiniteObjectHistory, float distance,
                               float& localDistance, float& probability);

private:
    ObjectType targetType() const;
};

class PlatformPlacementRule {
public:
    // The platform template, by name.
    std::string platform;
    bool canSpawn = false;
    int platformIndex = -1;

    PlatformPlacementRule() = default;
    PlatformPlacementRule(std::string p, bool c) : platform(std::move(p)), canSpawn(c) {}

    bool assignIndexToObject(InfiniteObject& infiniteObject, int index);
    bool canSpawnObject(int index) const {
        return canSpawn ? index == platformIndex : index != platformIndex;
    }
};

class AppearanceRules : public engine::Component {
public:
    std::vector<ObjectRuleMap> avoidObjectRuleMaps;
    std::vector<ObjectRuleMap> probabilityAdjustmentMaps;
    InfiniteObjectHistory* infiniteObjectHistory = nullptr;
    InfiniteObject* thisInfiniteObject = nullptr;

    virtual void init();
    virtual void assignIndexToObject(InfiniteObject& infiniteObject, int index);
    virtual bool canSpawnObject(float distance, const ObjectSpawnData& spawnData);
    float probabilityAdjustment(float distance);

    // Templates named by the rules, for the check of the template files.
    virtual void namedTemplates(std::vector<std::string>& out) const;

    template <class C> static void defineFields(engine::ComponentKindBuilder<C>& kind) {
        kind.field("avoidObjectRuleMaps", &AppearanceRules::avoidObjectRuleMaps)
            .field("probabilityAdjustmentMaps", &AppearanceRules::probabilityAdjustmentMaps);
    }
    static void defineKind(engine::ComponentKinds& kinds);
};

class CollidableAppearanceRules : public AppearanceRules {
public:
    std::vector<PlatformPlacementRule> avoidPlatforms;

    void assignIndexToObject(InfiniteObject& infiniteObject, int index) override;
    bool canSpawnObject(float distance, const ObjectSpawnData& spawnData) override;
    void namedTemplates(std::vector<std::string>& out) const override;

    template <class C> static void defineFields(engine::ComponentKindBuilder<C>& kind) {
        AppearanceRules::defineFields(kind);
        kind.field("avoidPlatforms", &CollidableAppearanceRules::avoidPlatforms);
    }
    static void defineKind(engine::ComponentKinds& kinds);
};

class PlatformAppearanceRules : public AppearanceRules {
public:
    PlatformObject* platform = nullptr;

    void init() override;
    bool canSpawnObject(float distance, const ObjectSpawnData& spawnData) override;
    static void defineKind(engine::ComponentKinds& kinds);
};

class PowerUpAppearanceRules : public CollidableAppearanceRules {
public:
    // The owner's, taken in init: one template, one power-up type.
    PowerUpTypes powerUpType = PowerUpTypes::None;

    void init() override;
    bool canSpawnObject(float distance, const ObjectSpawnData& spawnData) override;
    static void defineKind(engine::ComponentKinds& kinds);
};

class SceneAppearanceRules : public AppearanceRules {
public:
    std::vector<PlatformPlacementRule> linkedPlatforms;
    InfiniteObjectManager* infiniteObjectManager = nullptr;
    float platformSceneWidthBuffer = 0;
    float zSize = 0;

    using AppearanceRules::init;
    void init(float buffer, float size);
    void assignIndexToObject(InfiniteObject& infiniteObject, int index) override;
    bool canSpawnObject(float distance, const ObjectSpawnData& spawnData) override;
    void namedTemplates(std::vector<std::string>& out) const override;
    static void defineKind(engine::ComponentKinds& kinds);
};

// Template file forms: {"minDistanceSameObjectType": false, "minDistance": 0, "minObjectSeparation": 0,
// "probability": {segment}}, {"targetObject": "name", "rules": [...]}, {"platform": "name",
// "canSpawn": true}.
void readTemplateValue(const engine::TemplateJson& j, ScoreObjectCountRule& out);
void readTemplateValue(const engine::TemplateJson& j, ObjectRuleMap& out);
void readTemplateValue(const engine::TemplateJson& j, PlatformPlacementRule& out);
