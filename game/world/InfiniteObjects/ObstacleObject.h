#pragma once
// An obstacle the hero must avoid. This holds what the template files set; what a contact does is
// added with the obstacle's contact handling.
#include <string>

#include "world/InfiniteObjects/CollidableObject.h"

class ObstacleObject : public CollidableObject {
public:
    bool isJump = false;
    bool isDestructible = false;
    std::string destructionAnimationName = "Destruction";
    // The box that decides a side hit, relative to the obstacle's world position.
    engine::Vector3 stumbleBoundCenter{};
    engine::Vector3 stumbleBoundSize{};
    ObstacleType m_obstacletype = ObstacleType::MUST_AVOID;
    // Lane position 1 to 9 (three rows of three lanes) for the villain runner.
    int PositionIndex = 0;

    void init() override;

    template <class C> static void defineFields(engine::ComponentKindBuilder<C>& kind) {
        CollidableObject::defineFields(kind);
        kind.field("isJump", &ObstacleObject::isJump)
            .field("isDestructible", &ObstacleObject::isDestructible)
            .field("destructionAnimationName", &ObstacleObject::destructionAnimationName)
            .field("stumbleBoundCenter", &ObstacleObject::stumbleBoundCenter)
            .field("stumbleBoundSize", &ObstacleObject::stumbleBoundSize)
            .field("m_obstacletype", &ObstacleObject::m_obstacletype)
            .field("PositionIndex", &ObstacleObject::PositionIndex);
    }
    static void defineKind(engine::ComponentKinds& kinds);
};
