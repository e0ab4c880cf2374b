/*
 * Keeps a clip's events sorted and fires those a player has just passed. The player hands in its
 * unwrapped normalised times and a live reference to its generation counter, which is checked
 * after each handler because handlers may change the player or the clip.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

AnimationClip& AnimationClip::addEvent(AnimationEvent event) {
    // The upper bound lies after events of equal time, which keeps them in the order added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

namespace detail {

namespace {
bool running(const Component& owner, const unsigned& generation, unsigned expected) {
    return generation == expected && owner.isActiveAndEnabled() && !owner.isBeingDestroyed();
}
} // namespace

bool fireClipEvents(Component& owner, const AnimationClip& clip, bool looping, double from, double to,
                    bool includeFrom, const unsigned& generation) {
    const auto& events = clip.events();
    if (events.empty() || to < from) return true;
    const unsigned expected = generation;
    double firstCycle = looping ? std::floor(from) : 0;
    double lastCycle = looping ? std::floor(to) : 0;
    // A tiny looping clip under a long frame: only the last cycles matter.
    firstCycle = std::max(firstCycle, lastCycle - 64);
    for (double cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (size_t i = 0; i < events.size(); ++i) {
            // Looping from 0.95 to 1.05 visits cycles 0 and 1: an event at 0.02 gives 0.02,
            // already past, and 1.02, which fires.
            double t = cycle + std::clamp(events[i].time, 0.0f, 1.0f);
            bool after = includeFrom ? t >= from : t > from;
            if (!after || t > to) continue;
            // Copied: the handler may change the clip that holds it.
            AnimationEvent event = events[i];
            GameObject& object = owner.gameObject();
            // Indexed with the size read each time, since a handler may add or remove components.
            for (size_t k = 0; k < object.components().size(); ++k) {
                Component& c = *object.components()[k];
                if (!c.isBeingDestroyed()) c.onAnimationEvent(event);
                if (!running(owner, generation, expected)) return false;
            }
        }
    }
    return true;
}

} // namespace detail

} // namespace engine
