/*
 * Fires the hero's projectiles after a short delay and reuses them through a pool. A call to
 * fire() checks the reload time and starts a routine that waits, takes a free projectile and
 * launches it. The projectile then moves itself until it has gone far enough or hits something,
 * and returns inactive under the hero; being inactive is what marks it as free. Weapon and
 * projectile listen for pauses just while there is something to hold up: the wait before a shot,
 * and the flight.
 */
#include "runner/Player/ProjectileManager.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "world/InfiniteObjects/ObstacleObject.h"

namespace {

// Adds or removes a pause handler on the run flow controller of the moment.
void setPauseHandler(bool subscribe, EventList<bool>::Token& token, engine::Handle<GameManager>& owner,
                     std::function<void(bool)> handler) {
    // A token other than zero means subscribed, so repeating either request does nothing and no
    // handler is added twice.
    if (subscribe == (token != 0)) return;
    if (subscribe) {
        GameManager* game = GameManager::instance.get();
        // The token stays 0 here, so a later request can try again.
        if (!game) return;
        owner = game;
        token = game->onPauseGame.Add(std::move(handler));
        return;
    }
    // Removal goes to the controller that issued the token, which may no longer be the current
    // instance.
    if (GameManager* game = owner.get()) game->onPauseGame.Remove(token);
    token = 0;
    owner.reset();
}

} // namespace

void ProjectileManager::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<ProjectileManager>("ProjectileManager")
        .field("spawnPositionOffset", &ProjectileManager::spawnPositionOffset)
        .field("reloadTime", &ProjectileManager::reloadTime)
        .field("fireDelay", &ProjectileManager::fireDelay);
    kinds.define<ProjectileObject>("ProjectileObject")
        .field("speed", &ProjectileObject::speed)
        .field("destroyDistance", &ProjectileObject::destroyDistance);
}

// ---- the weapon -----------------------------------------------------------------------------------

void ProjectileManager::start() {
    // A hero's template cannot name a template of another file: the shipped projectile stands in.
    if (!projectilePrefab) projectilePrefab = ControlTemplates::Current()->projectile;
    // Makes fireTime + reloadTime zero, so the first shot need not wait for a reload.
    fireTime = -reloadTime;
    playerTransform = &gameObject();
    pool.clear();
    poolIndex = 0;
}

void ProjectileManager::onDestroy() {
    subscribePause(false);
}

void ProjectileManager::subscribePause(bool subscribe) {
    // The handler holds a handle instead of a bare pointer, so a call that arrives after the
    // weapon is destroyed finds nothing and does no harm.
    setPauseHandler(subscribe, pauseToken_, pauseOwner_,
                    [self = engine::Handle<ProjectileManager>(this)](bool p) {
                        if (ProjectileManager* m = self.get()) m->gamePaused(p);
                    });
}

bool ProjectileManager::canFire() const {
    return fireTime + reloadTime < engine::Time::time();
}

// The reload counts from the request, not from the launch. With a reload of 2 and a delay of 0.3,
// a request at 10 launches at 10.3 and the next is accepted after 12.
void ProjectileManager::fire() {
    const float now = engine::Time::time();
    if (!(now > fireTime + reloadTime)) return;
    fireTime = now;
    subscribePause(true);
    // Set to the full delay for each shot, because a pause during an earlier one may have changed
    // it.
    fireData.duration = fireDelay;
    startRoutine("doFire", doFire());
}

// A pause stops the waiting routine and has fireData work out a new duration; the resume starts
// the routine again with it. Without a waiting shot, a pause changes nothing.
void ProjectileManager::gamePaused(bool paused) {
    if (paused) {
        if (!isRoutineRunning("doFire")) return;
        stopRoutine("doFire");
        fireData.calcuateNewDuration();
    } else if (!isRoutineRunning("doFire")) {
        // A resume that finds the shot still waiting leaves it be: a second one would fire twice.
        startRoutine("doFire", doFire());
    }
}

engine::Routine ProjectileManager::doFire() {
    // Stamped at every start, including a resume, so each wait has its own starting time.
    fireData.startTime = engine::Time::time();
    co_await engine::waitSeconds(fireData.duration);
    // The wait is over, so there is nothing left to pause. It comes before the early exit below,
    // which would otherwise leave the handler in place.
    subscribePause(false);
    const engine::GameObject* hero = playerTransform.get();
    ProjectileObject* projectile = projectileFromPool();
    if (!hero || !projectile) co_return;
    const engine::Transform& h = hero->transform();
    const engine::Vector3 authored =
        projectilePrefab ? projectilePrefab->root().rotation.eulerAngles() : engine::Vector3::zero();
    // Keeps the template's own tilt and adds the hero's heading: an authored (90, 0, 0) with the
    // hero at 45 gives (90, 45, 0).
    const engine::Quaternion rotation =
        engine::Quaternion::euler(authored.x, authored.y + h.eulerAngles().y, authored.z);
    // The offset is turned with the hero, so the projectile starts at the same spot on the body
    // whichever way the hero faces.
    projectile->fire(h.position() + h.rotation() * spawnPositionOffset, rotation, h.forward());
}

// Walks the pool in a circle. If the next projectile is still flying, a new one is inserted at
// that place and the index steps past it: with two entries and index 1 busy, the new one takes 1,
// the busy one moves to 2, and the index becomes 2.
ProjectileObject* ProjectileManager::projectileFromPool() {
    // Destroyed entries go first, so the size used for the index counts living ones.
    std::erase_if(pool, [](const engine::Handle<ProjectileObject>& p) { return !p; });
    if (poolIndex >= static_cast<int>(pool.size())) poolIndex = 0;
    ProjectileObject* projectile = pool.empty() ? nullptr : pool[static_cast<size_t>(poolIndex)].get();
    if (!projectile || projectile->isActive()) {
        engine::GameObject* hero = playerTransform.get();
        if (!projectilePrefab || !hero) {
            engine::Log::warning("ProjectileManager: no projectile template to fire");
            return nullptr;
        }
        engine::GameObject& copy = engine::instantiate(*projectilePrefab, &hero->transform());
        projectile = copy.getComponent<ProjectileObject>();
        if (!projectile) {
            engine::Log::warning("ProjectileManager: the projectile template has no ProjectileObject");
            // The copy is of no use without its component, so it is destroyed rather than left
            // under the hero.
            copy.destroy();
            return nullptr;
        }
        projectile->init();
        // Remembered so that deactivate() can put it back under the hero after a flight.
        projectile->setStartParent(*hero);
        copy.setActive(false);
        pool.insert(pool.begin() + poolIndex, engine::Handle<ProjectileObject>(projectile));
    }
    // The pool has at least one entry by now, so the remainder is never taken by zero.
    poolIndex = (poolIndex + 1) % static_cast<int>(pool.size());
    return projectile;
}

// Shifts the projectiles in flight, down for a positive amount. Waiting ones are skipped, since
// fire() gives them a new position.
void ProjectileManager::transitionHeight(float amount) {
    for (const engine::Handle<ProjectileObject>& p : pool)
        if (ProjectileObject* projectile = p.get(); projectile && projectile->isActive())
            projectile->transitionHeight(amount);
}

// ---- one projectile -------------------------------------------------------------------------------

void ProjectileObject::init() {
    playerLayer = engine::LayerMask::nameToLayer("Player");
}

bool ProjectileObject::isActive() const {
    return gameObject().activeSelf();
}

// Restarts a pooled projectile. It is taken out from under the hero so that it no longer follows
// the hero's movement, and it is enabled again in case a pause had left it switched off.
void ProjectileObject::fire(engine::Vector3 position, engine::Quaternion rotation,
                            engine::Vector3 direction) {
    distanceTravelled = 0;
    forwardDirection = direction;
    transform().setPositionAndRotation(position, rotation);
    transform().setParent(nullptr);
    gameObject().setActive(true);
    setEnabled(true);
    subscribePause(true);
}

// Ends the flight and returns the projectile to the pool. If the hero is gone, it stays without a
// parent.
void ProjectileObject::deactivate() {
    if (engine::GameObject* parent = startParent.get()) transform().setParent(&parent->transform());
    gameObject().setActive(false);
    subscribePause(false);
}

void ProjectileObject::gamePaused(bool paused) {
    // Stops update() but leaves the object active, so the pool still sees a paused projectile as
    // taken.
    setEnabled(!paused);
}

void ProjectileObject::transitionHeight(float amount) {
    transform().setPosition(transform().position() - engine::Vector3(0, amount, 0));
}

void ProjectileObject::update() {
    const float step = speed * engine::Time::deltaTime();
    // The direction is normalized so that step is the true distance moved, which distanceTravelled
    // relies on.
    transform().setPosition(transform().position() + forwardDirection.normalized() * step);
    distanceTravelled += step;
    // The test is strict: with steps of 1 and a destroyDistance of 100, the flight ends on step
    // 101.
    if (distanceTravelled > destroyDistance) deactivate();
}

void ProjectileObject::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    // The first test ignores contacts reported after the projectile has already been put away. The
    // player's layer and tutorial triggers let it fly on.
    if (!isActive() || hit.layer() == playerLayer || hit.getComponent<TutorialTrigger>()) return;
    // A destructible obstacle is told of the hit; any other collider that gets this far still ends
    // the flight.
    if (ObstacleObject* obstacle = hit.getComponent<ObstacleObject>(); obstacle && obstacle->isDestructible)
        obstacle->obstacleAttacked();
    deactivate();
}

void ProjectileObject::onDestroy() {
    // Removes the handler if the projectile is destroyed in mid-flight.
    subscribePause(false);
}

void ProjectileObject::subscribePause(bool subscribe) {
    setPauseHandler(subscribe, pauseToken_, pauseOwner_,
                    [self = engine::Handle<ProjectileObject>(this)](bool p) {
                        if (ProjectileObject* o = self.get()) o->gamePaused(p);
                    });
}
