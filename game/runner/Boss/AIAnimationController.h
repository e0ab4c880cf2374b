#pragma once
// Turns an opponent's actions into named triggers of the animation state machine on its object.
// Only the triggers of running, sliding and lane changes exist so far; the boss fight adds the rest.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
}

class AIAnimationController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;

    void awake() override;

    void Strafe(bool right);
    void TriggerRun();
    void TriggerSlide();

private:
    void fire(const char* trigger);
};
