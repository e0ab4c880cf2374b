#pragma once
// Shows or hides the in-run festival indicator's holder from an animation's events.
#include "engine/Component.h"

namespace engine {
struct AnimationEvent;
}

class FillObjectController : public engine::Component {
public:
    // Any number but 0 shows the holder; 0 hides it. Nothing happens without the display.
    void EnableFillObject(int i);
    void onAnimationEvent(const engine::AnimationEvent& event) override;
};
