/*
 * Keeps a fixed ring of throwables and sends them out one at a time. start builds the pool under
 * this object, ThrowObject activates the throwable whose turn it is, and that throwable then moves
 * itself along the hero's heading in update. It goes back to stand-by through WeaponState, either
 * when its timer runs out or when it hits a destructible obstacle. The pool holds handles, and
 * onDisable destroys the objects behind them.
 */
#include "runner/Player/WeaponHandler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteObjects/ObstacleObject.h"

void WeaponHandler::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<WeaponHandler>("WeaponHandler")
        .field("_NoOfThrowableObjects", &WeaponHandler::_NoOfThrowableObjects);
    kinds.define<ThrowableObject>("ThrowableObject")
        .field("thrust", &ThrowableObject::thrust)
        .field("WeaponHeight", &ThrowableObject::WeaponHeight);
}

void WeaponHandler::start() {
    instance = this;
    _PoolObjects.clear();
    _parent = &gameObject();
    // The throwables are children of this object and SetAction writes the hero's world x and z
    // into their local position. The two agree only while this object stays at the world origin,
    // unrotated and unscaled.
    transform().setPosition(engine::Vector3::zero());
    _DefaultPos = engine::Vector3::zero();
    m_currentweaponIndex = 0;
    SpawnThrowableObjects();
}

void WeaponHandler::SpawnThrowableObjects() {
    if (!_Prefab) {
        if (_NoOfThrowableObjects > 0) engine::Log::warning("WeaponHandler: no throwable template to throw");
        return;
    }
    engine::GameObject* parent = _parent.get();
    for (int i = 0; i < _NoOfThrowableObjects; ++i) {
        engine::GameObject& copy = engine::instantiate(*_Prefab, parent ? &parent->transform() : nullptr);
        copy.transform().setPosition(_DefaultPos);
        copy.transform().setRotation(engine::Quaternion::identity());
        copy.transform().setLocalPosition(engine::Vector3::zero());
        ThrowableObject* throwable = copy.getComponent<ThrowableObject>();
        // All copies come from the same template, so the first one without the component ends the
        // filling instead of repeating the warning for each.
        if (!throwable) {
            engine::Log::warning("WeaponHandler: the throwable template has no ThrowableObject");
            copy.destroy();
            return;
        }
        _PoolObjects.emplace_back(throwable);
    }
}

void WeaponHandler::ThrowObject() {
    if (_PoolObjects.empty()) return;
    if (m_currentweaponIndex < 0 || m_currentweaponIndex >= static_cast<int>(_PoolObjects.size()))
        m_currentweaponIndex = 0;
    // A throwable that has been destroyed leaves an empty handle; its turn is skipped, but the
    // index still moves on. With three in the pool the index runs 0, 1, 2, 0.
    if (ThrowableObject* throwable = _PoolObjects[static_cast<size_t>(m_currentweaponIndex)].get())
        throwable->WeaponState(ThrowableObject::eWeaponState::Active);
    m_currentweaponIndex = (m_currentweaponIndex + 1) % static_cast<int>(_PoolObjects.size());
}

void WeaponHandler::onDisable() {
    for (const engine::Handle<ThrowableObject>& throwable : _PoolObjects)
        if (ThrowableObject* t = throwable.get()) t->gameObject().destroy();
    _PoolObjects.clear();
}

// ---- one throwable --------------------------------------------------------------------------------

void ThrowableObject::WeaponState(eWeaponState state) {
    m_currentState = state;
    if (state == eWeaponState::Active)
        SetAction();
    else
        Recycle();
}

void ThrowableObject::SetAction() {
    // The return timer is started by onEnable, not here, so the throw depends on the object being
    // activated.
    gameObject().setActive(true);
    const PlayerController* hero = PlayerController::instance.get();
    const engine::Vector3 at = hero ? hero->transform().position() : engine::Vector3::zero();
    transform().setLocalPosition({at.x, WeaponHeight, at.z});
}

void ThrowableObject::Recycle() {
    // An inactive object has already been put back, so a repeated stand-by changes nothing.
    if (!gameObject().activeSelf()) return;
    transform().setLocalPosition(engine::Vector3::zero());
    transform().setLocalRotation(engine::Quaternion::identity());
    gameObject().setActive(false);
}

void ThrowableObject::start() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    _playerLayer = engine::LayerMask::nameToLayer("Player");
}

void ThrowableObject::onEnable() {
    startRoutine("ResetWeaponAfterTime", ResetWeaponAfterTime(_resetTime));
    if (const PlayerController* hero = PlayerController::instance.get())
        _playerTransform = &hero->gameObject();
}

engine::Routine ThrowableObject::ResetWeaponAfterTime(float t) {
    co_await engine::waitSeconds(t);
    WeaponState(eWeaponState::StandBy);
}

void ThrowableObject::update() {
    if (m_currentState != eWeaponState::Active) return;
    const engine::GameObject* hero = _playerTransform.get();
    // Without a hero the throw flies along the world's forward axis. The heading is read anew each
    // frame, so a throw in flight turns with the hero.
    const engine::Vector3 heading = hero ? hero->transform().forward() : engine::Vector3::forward();
    transform().setPosition(transform().position() + heading * (thrust * engine::Time::deltaTime()));
}

void ThrowableObject::onTriggerEnter(engine::Collider& other) {
    // Other colliders, including obstacles that cannot be destroyed, do not end the throw.
    const ObstacleObject* obstacle = other.gameObject().getComponent<ObstacleObject>();
    if (obstacle && obstacle->isDestructible) WeaponState(eWeaponState::StandBy);
}
