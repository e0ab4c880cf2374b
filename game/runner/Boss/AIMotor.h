#pragma once
// The boss's motor: it holds the boss at a distance ahead of the hero, who stays near the world
// origin while the track moves toward both of them, and tells the brain when a distance is reached.
// So far it carries the distance steps of the finishing sequence (close in for the hit, thrown forward,
// carried back while defeated, fall back to the near point); lanes, jumps and slides come with the
// rest of the boss.
#include "engine/Component.h"
#include "services/EventList.h"

class AIMotor : public engine::Component {
public:
    // Distances ahead of the hero.
    float visiblePoint = 60;
    float farPoint = 32;
    float nearPoint = 16;
    float battlePoint = 24;
    float deadPoint = 144;
    float tutorialEndPoint = 224;
    float rurarPoint = 12;
    // Multiple of the track's movement by which the thrown boss flies forward.
    float flyAwaySpeed = 4;

    EventList<> ReachedClose;
    EventList<> ReachedDeadPoint;
    EventList<> ReachedRurarPoint;
    EventList<> ReachedVisibleRange;

    // Each step moves the boss for this frame and, when it passes its distance, puts it on it and
    // raises the distance's action.
    void Stand();
    void FlyAway();
    void LyingDead();
    void GetToRurarPoint();

private:
    // Carried by the track's movement, scaled; `ahead` says the target lies forward.
    void step(float scale, float target, bool ahead, bool inclusive, const EventList<>& reached);
};
