#pragma once
// The hero's projectile weapon: a shot leaves a short delay after it is asked for, along the hero's
// heading, and the next is refused until the reload time has passed. Projectiles are pooled on the
// hero: the pool grows only when the projectile in the next slot is still in flight. A pause keeps
// what is left of the delay.
#include <memory>
#include <vector>

#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"

namespace engine {
class ComponentKinds;
class Template;
} // namespace engine

class GameManager;

class ProjectileObject : public engine::Component {
public:
    float speed = 0;
    float destroyDistance = 0;
    // Where the projectile goes back to when it is done: the hero.
    engine::Handle<engine::GameObject> startParent;
    float distanceTravelled = 0;
    engine::Vector3 forwardDirection{};
    int playerLayer = -1;

    void init();
    bool isActive() const;
    void setStartParent(engine::GameObject& parent) { startParent = &parent; }
    void fire(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 direction);
    void deactivate();
    void gamePaused(bool paused);
    void transitionHeight(float amount);

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onDestroy() override;

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void subscribePause(bool subscribe);
    EventList<bool>::Token pauseToken_ = 0;
    engine::Handle<GameManager> pauseOwner_;
};

class ProjectileManager : public engine::Component {
public:
    std::shared_ptr<const engine::Template> projectilePrefab;
    // In the hero's local axes.
    engine::Vector3 spawnPositionOffset{};
    float reloadTime = 0;
    float fireDelay = 0;
    // Game time of the last accepted request.
    float fireTime = 0;
    engine::Handle<engine::GameObject> playerTransform;
    std::vector<engine::Handle<ProjectileObject>> pool;
    int poolIndex = 0;
    // The pending shot: when its delay last (re)started and what is left of it.
    CoroutineData fireData;

    void start() override;
    void onDestroy() override;

    bool canFire() const;
    void fire();
    void reset() { fireData.duration = 0; }
    void transitionHeight(float amount);
    void gamePaused(bool paused);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    engine::Routine doFire();
    ProjectileObject* projectileFromPool();
    void subscribePause(bool subscribe);
    EventList<bool>::Token pauseToken_ = 0;
    engine::Handle<GameManager> pauseOwner_;
};
