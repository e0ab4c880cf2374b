#pragma once
// What the boss throws in a fight: a pooled special obstacle. Red ones hurt the hero like any obstacle;
// a green one the hero touches is kicked back along a curve into the boss and damages it.
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "runner/Boss/AIBrain.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/LevelDesignSystem/LevelDesign.h"

class EnemyProjectile : public ObstacleObject {
public:
    enum class EnemyProjectileStates : int { Prepare = 0, Forward = 1, Revert = 2, Hold = 3 };

    EnemyProjectile() { all_.push_back(this); }
    ~EnemyProjectile() override { std::erase(all_, this); }
    // Every projectile that exists, thrown or waiting in its pool, in the order they were made: a
    // reader of the thrown ones needs no scan of the world.
    static const std::vector<EnemyProjectile*>& All() { return all_; }

    // Set on the template.
    EnemyAIType linkedEnemy = EnemyAIType::Rezudaza;
    EnemyAttackTypes projectileType = EnemyAttackTypes::SmallRed;
    engine::Handle<engine::GameObject> trailObject;
    engine::Handle<engine::GameObject> ghostEffect;
    float startScale = 0;
    engine::AnimationCurve fallCurveY;
    engine::AnimationCurve rotCurve;
    float minZBound = -10;
    float fallTime = 1;
    float finalScale = 1;
    float forwardSpeed = 1.2f;
    float reverseSpeed = 2;
    float chargingSpeed = 1;
    // Must not lie beyond the boss's battle point: the return flight ends there.
    float maxZBound = 25;
    float curveHeight = 3;
    float xCurveFactor = 1.2f;

    // Run state.
    EnemyProjectileStates state = EnemyProjectileStates::Prepare;
    float scaleTimer = 0, fallTimer = 0, revertTimer = 0, holdTimer = 0, tempSpeed = 0;
    bool once = false;
    float startPositionZ = 0;
    // Set by the boss for each throw.
    float fallDistance = 0;
    engine::AnimationCurve fallCurveX;
    // The return flight, built at the kick.
    engine::AnimationCurve xCurve, yCurve, zCurve;

    void init() override;
    void start() override {}
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void defineKind(engine::ComponentKinds& kinds);

    // The kick: the return flight from here into the boss at forward coordinate bossZ.
    void Kick(float bossZ);

private:
    void StateUpdate(float dt, engine::Vector3 delta);
    void RezudazaProjectileUpdate(float dt, engine::Vector3 delta);
    void RuridProjectileUpdate(float dt, engine::Vector3 delta);
    void Revert(float dt, engine::Vector3 delta);

    static inline std::vector<EnemyProjectile*> all_;
};
