/*
 * Turns an animation clip's "PlayEvent" event into a run of the callbacks at the event's integer
 * index, logging a warning when the index is outside the list.
 */
#include "runner/Player/AnimationEventReciever.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimationClip.h"

void AnimationEventReciever::PlayEvent(int i) {
    if (i < 0 || static_cast<size_t>(i) >= events.size()) {
        engine::Log::warning("AnimationEventReciever on " + gameObject().name() + ": no event " +
                             std::to_string(i) + " of " + std::to_string(events.size()));
        return;
    }
    // A callback may change the list; run the entry's own copy.
    const std::vector<std::function<void()>> callbacks = events[static_cast<size_t>(i)].callbacks;
    // An entry without a target is skipped, since calling an empty std::function throws.
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void AnimationEventReciever::onAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "PlayEvent") PlayEvent(event.intParameter);
}
