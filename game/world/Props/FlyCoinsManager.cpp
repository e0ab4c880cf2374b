/*
 * Lays a trail of pooled coin groups and later lets it go. SetTotalCoinGroupsToSpawn has to come
 * before SpawnSkyCoins, which places the groups at world positions; AttachSkyCoinsToPlatform then
 * hangs them under the holder, and ActivateSkyCoins(false) deactivates them and resets the holder.
 * previousSlot, straightCount and lastZValue carry the trail's shape from one group to the next.
 * Since the pool is shared, each later pass over skyCoins tests stillOurs first.
 */
#include "world/Props/FlyCoinsManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"

void FlyCoinsManager::awake() {
    instance = engine::Handle<FlyCoinsManager>(this);
    _IndexList.clear();
    separation = {0, 0, GROUP_SEPARATION};
    previousSlot = eSlotPos::NONE;
}

void FlyCoinsManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void FlyCoinsManager::SetTotalCoinGroupsToSpawn(float distance) {
    // The distance comes from downloaded tuning: a trail past this many groups is cut, and what is no
    // distance lays none (a float past an int's range has no integer value).
    constexpr float MaxGroups = 1000;
    const float groups = distance / GROUP_SEPARATION;
    // The comparison is false for NaN as well as for negatives, so both give 0. A distance of 100
    // gives 16.26 groups, cut to 16, and SpawnSkyCoins then lays 17.
    spawnCountTarget = groups > 0 ? static_cast<int>(std::min(groups, MaxGroups)) : 0;
}

void FlyCoinsManager::SpawnSkyCoins() {
    ActivateSkyCoins(false);
    previousSlot = eSlotPos::NONE;
    const PlayerController* hero = PlayerController::instance.get();
    lastZValue = (hero ? hero->transform().position().z : 0) + PIVOIT_OFFSET;
    straightCount = 0;
    for (int i = 0; i <= spawnCountTarget; ++i) {
        // The position is taken before GetNextGroup changes previousSlot: a bending group sits on
        // the lane it leaves, and the group after it on the lane it reaches.
        const engine::Vector3 position = GetNextPosition();
        const int prototype = GetNextGroup();
        if (CollidableObject* group = SpawnGroupAtPosition(prototype, position)) skyCoins.emplace_back(group);
        // z advances even when no group came from the pool, which leaves a gap and keeps the
        // spacing.
        lastZValue += GROUP_SEPARATION;
    }
}

bool FlyCoinsManager::stillOurs(const CollidableObject& group) const {
    if (group.platformParent) return false;
    const engine::GameObject* parent = skyCoinsParent.get();
    // An inactive group still counts while it hangs under the sky-coin holder; inactive anywhere
    // else, it is taken as back in the pool.
    return group.isActive() || (parent && group.transform().parent() == &parent->transform());
}

void FlyCoinsManager::ActivateSkyCoins(bool activate) {
    if (activate) {
        for (const auto& handle : skyCoins)
            if (CollidableObject* group = handle.get(); group && stillOurs(*group)) group->activate();
        return;
    }
    for (const auto& handle : skyCoins)
        if (CollidableObject* group = handle.get(); group && stillOurs(*group))
            group->collidableDeactivation();
    skyCoins.clear();
    if (engine::GameObject* parent = skyCoinsParent.get()) {
        parent->transform().setPosition(engine::Vector3{});
        parent->setActive(false);
    }
}

void FlyCoinsManager::AttachSkyCoinsToPlatform() {
    engine::GameObject* parent = skyCoinsParent.get();
    if (!parent) {
        engine::Log::error("FlyCoinsManager: no sky-coin parent; the trail stays where it was laid");
        return;
    }
    parent->setActive(true);
    // The world position is kept, so the trail does not jump when it joins the holder.
    for (const auto& handle : skyCoins)
        if (CollidableObject* group = handle.get(); group && stillOurs(*group))
            group->transform().setParent(&parent->transform(), true);
}

// Gives the first active child's index in holder order; 0 also stands for no holder and no active
// child.
int FlyCoinsManager::FindLastActivePlatform() const {
    const InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    const engine::GameObject* holder = manager ? manager->platformParent.get() : nullptr;
    if (!holder) return 0;
    const auto& children = holder->transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->gameObject().activeSelf()) return static_cast<int>(i);
    return 0;
}

float FlyCoinsManager::EnumToSlotX(eSlotPos slot) const {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    const float lane = generator ? generator->slotDistance : 0;
    switch (slot) {
    case eSlotPos::LEFT:
        return -lane;
    case eSlotPos::RIGHT:
        return lane;
    default:
        return 0;
    }
}

// From a side lane the trail goes back to the centre, so it never crosses two lanes in one bend;
// only from the centre or NONE is the side drawn at random.
eSlotPos FlyCoinsManager::GetNextSlot() const {
    if (previousSlot == eSlotPos::LEFT || previousSlot == eSlotPos::RIGHT) return eSlotPos::CENTRE;
    return engine::Random::range(1, 11) < 6 ? eSlotPos::RIGHT : eSlotPos::LEFT;
}

// With straightLimit 2 the calls give straight, straight, bend; the bend draws the next limit and
// restarts the count. The limit is not reset between trails, so a new trail opens with the one
// last drawn.
int FlyCoinsManager::GetNextGroup() {
    if (straightCount < straightLimit) {
        ++straightCount;
        return straightGroup;
    }
    straightLimit = engine::Random::range(1, 4);
    straightCount = 0;
    const eSlotPos next = GetNextSlot();
    int prototype = shiftRightGroup;
    switch (previousSlot) {
    case eSlotPos::LEFT:
        prototype = shiftRightGroup;
        break;
    case eSlotPos::RIGHT:
        prototype = shiftLeftGroup;
        break;
    default:
        prototype = next == eSlotPos::RIGHT ? shiftRightGroup : shiftLeftGroup;
        break;
    }
    previousSlot = next;
    return prototype;
}

CollidableObject* FlyCoinsManager::SpawnGroupAtPosition(int prototype, engine::Vector3 position) {
    InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    if (!manager) return nullptr;
    auto* group = dynamic_cast<CollidableObject*>(manager->objectFromPool(prototype, ObjectType::Coin));
    if (!group) return nullptr;
    group->transform().setPosition(position);
    group->activate();
    return group;
}

engine::Vector3 FlyCoinsManager::GetNextPosition() const {
    return {EnumToSlotX(previousSlot), spawnHeight, lastZValue};
}

void FlyCoinsManager::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<FlyCoinsManager>("FlyCoinsManager")
        .field("spawnHeight", &FlyCoinsManager::spawnHeight)
        .field("straightLimit", &FlyCoinsManager::straightLimit)
        .field("straightGroup", &FlyCoinsManager::straightGroup)
        .field("shiftLeftGroup", &FlyCoinsManager::shiftLeftGroup)
        .field("shiftRightGroup", &FlyCoinsManager::shiftRightGroup)
        .objectRef("skyCoinsParent", &FlyCoinsManager::skyCoinsParent);
}
