#pragma once
// The hero's throwing weapon: a small pool of throwables made from one template at the start step. A
// tap throws the next one in turn, ahead of the hero; each comes back to the pool by itself after a
// fixed time or when it meets a destructible obstacle. A throwable still in flight is simply taken
// again when its turn comes round: the pool never grows.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class ComponentKinds;
class Rigidbody;
class Template;
class Transform;
} // namespace engine

class ThrowableObject;

class WeaponHandler : public engine::Component {
public:
    static inline engine::Handle<WeaponHandler> instance;

    int _NoOfThrowableObjects = 0;
    std::shared_ptr<const engine::Template> _Prefab;
    engine::Vector3 _DefaultPos{};
    engine::Handle<engine::GameObject> _parent;
    std::vector<engine::Handle<ThrowableObject>> _PoolObjects;
    // The next throwable to throw.
    int m_currentweaponIndex = 0;

    void start() override;
    void onDisable() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void SpawnThrowableObjects();
    void ThrowObject();

    static void defineKind(engine::ComponentKinds& kinds);
};

class ThrowableObject : public engine::Component {
public:
    enum class eWeaponState : int { StandBy = 0, Active = 1 };

    // Units per second along the hero's heading.
    float thrust = 0;
    // Local height the throw flies at.
    float WeaponHeight = 0;
    eWeaponState m_currentState = eWeaponState::StandBy;
    // Seconds of game time before a throw comes back.
    float _resetTime = 2;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::GameObject> _playerTransform;
    int _playerLayer = -1;

    eWeaponState WeaponState() const { return m_currentState; }
    void WeaponState(eWeaponState state);
    void SetAction();
    void Recycle();

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void defineKind(engine::ComponentKinds& kinds);

private:
    engine::Routine ResetWeaponAfterTime(float t);
};
