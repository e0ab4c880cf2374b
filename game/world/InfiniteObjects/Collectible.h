#pragma once
// Track pickups counted by their own contact: premium tokens, safe boxes and festival items, and the
// day's letters laid outside the obstacle pools. Tokens, boxes and festival items count the hero's
// own contact only, once per placement.
#include "world/InfiniteObjects/CollidableObject.h"

enum class CollectibleType : int { token = 0, safeBox = 1, cap = 2 };

class Collectible : public CollidableObject {
public:
    CollectibleType collectibleType = CollectibleType::token;

    void onEnable() override { taken_ = false; }
    void activate() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void defineKind(engine::ComponentKinds& kinds);

private:
    bool taken_ = false;
};

class FestivalItem : public CollidableObject {
public:
    void onEnable() override { taken_ = false; }
    void activate() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void defineKind(engine::ComponentKinds& kinds);

private:
    bool taken_ = false;
};

class DailyChallengeLetter : public CollidableObject {
public:
    void onTriggerEnter(engine::Collider& other) override;
    static void defineKind(engine::ComponentKinds& kinds);

private:
    bool taken_ = false;
};
