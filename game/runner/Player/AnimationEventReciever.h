#pragma once
// Lets an animation clip raise configured lists of callbacks: a clip event "PlayEvent" with an index
// runs that entry's callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

class AnimationEventReciever : public engine::Component {
public:
    struct SerializableEvent {
        std::string name;
        std::vector<std::function<void()>> callbacks;
    };

    std::vector<SerializableEvent> events;

    void PlayEvent(int i);
    void onAnimationEvent(const engine::AnimationEvent& event) override;
};
