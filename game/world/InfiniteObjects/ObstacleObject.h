#pragma once
// An obstacle the hero must avoid. Its trigger settles what the world alone decides (the tutorial's
// rewind, sliding under, the hover-board, breakable boxes, the ramp, the day's letters) and hands every
// other hit to GameManager::obstacleCollision.
#include <string>

#include "engine/Routine.h"
#include "world/InfiniteObjects/CollidableObject.h"

namespace engine {
class Animation;
class ParticleSystem;
} // namespace engine
class GameManager;

class ObstacleObject : public CollidableObject {
public:
    bool isJump = false;
    bool isDestructible = false;
    engine::Handle<engine::ParticleSystem> destructionParticles;
    engine::Handle<engine::Animation> destructionAnimation;
    std::string destructionAnimationName = "Destruction";
    // The box that decides a side hit, relative to the obstacle's world position.
    engine::Vector3 stumbleBoundCenter{};
    engine::Vector3 stumbleBoundSize{};
    int layerAI = -1, playerLayer = -1, startLayer = -1, platformLayer = -1, obstacleLayer = -1,
        movingObstacleLayer = -1;
    engine::Handle<GameManager> gameManager;
    ObstacleType m_obstacletype = ObstacleType::MUST_AVOID;
    // Lane position 1 to 9 (three rows of three lanes) for the villain runner.
    int PositionIndex = 0;

    // Tutorial progress, shared with the tutorial triggers.
    static inline bool Up_Complete = false;
    static inline bool Down_Complete = false;
    static inline bool Left_Complete = false;
    static inline bool Right_Complete = false;

    void init() override;
    void awake() override;
    void start() override;
    // Low shader detail shows the flat stand-in plane under the obstacle.
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void collidableDeactivation() override;
    ObstacleType GetObstacleType() override { return m_obstacletype; }

    int currentslot() const;
    // A weapon hit: the obstacle no longer hurts until it is pooled again.
    void obstacleAttacked();
    bool collidesWithPlayer() const { return collideWithPlayer; }
    // Whether a contact coordinate lies within the stumble bounds (inclusive) on that axis.
    bool CheckZBound(float zPos) const;
    bool CheckXBound(float xPos) const;
    void activateObject(engine::GameObject* obj, bool active);
    engine::Routine playDestructionAnimation();
    engine::Routine GoBackInTutorial();
    // Takes the letter shown by this object into the day's word; the filled position, or -1 when the
    // letter belongs nowhere.
    int CollectLetters(const std::string& word) { return CollectLetters(gameObject(), word); }
    static int CollectLetters(engine::GameObject& shown, const std::string& word);
    // The whole pickup of the letter that `shown` shows, for the day's word `word`.
    static void PickUpLetter(engine::GameObject& shown, const std::string& word, float cellWidth = 80);
    static bool IsLetterObject(const std::string& name);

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

protected:
    // The whole obstacle decision; false when the contact was ignored before the tutorial step.
    void obstacleContact(engine::Collider& other);

    bool collideWithPlayer = true;
};
