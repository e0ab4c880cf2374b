#pragma once
// A roadside grunt. It starts its attack once the hero is within ten times the square root of his
// speed ahead of it, laughs and casts its spell within startMoveSquaredDistance, once per showing.
// It is for show only: nothing of the run or the hero changes.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "world/Props/PauseListener.h"

namespace engine {
class Animator;
class ComponentKinds;
} // namespace engine

class GruntController : public engine::Component {
public:
    enum class GruntType : int { Kallu = 0, Ballu = 1, ChineseBusinessMan = 2, ArabSheikh = 3 };

    GruntType gruntType = GruntType::Kallu;
    float startMoveSquaredDistance = 0;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> Mesh;
    float obstacleAppearanceDistance = 0;

    engine::Transform* thisTransform = nullptr;
    bool moving = false;
    bool attacked = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPauseGame(bool paused);

    engine::Routine InitiateAttack();

    static void defineKind(engine::ComponentKinds& kinds);

private:
    // The object whose animator drives the grunt, as the scene names it.
    engine::Handle<engine::GameObject> animatorObject_;
    PauseListener pause_;
};
