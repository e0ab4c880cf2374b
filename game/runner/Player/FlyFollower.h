#pragma once
// A follower that rides along with the hero: it sits where the hero is every frame and mirrors the
// hero's lane changes in the air ("FlyRight"/"FlyLeft"). It joins the hero's FlyStrafe event while
// enabled; a follower enabled before the hero is spawned joins on its first frame with a hero.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/EventList.h"

namespace engine {
class Animator;
}

class PlayerController;

class FlyFollower : public engine::Component {
public:
    // On the follower's object; taken when it wakes unless set before.
    engine::Handle<engine::Animator> animator;

    void awake() override;
    void onEnable() override { join(); }
    void onDisable() override { leave(); }
    void onDestroy() override { leave(); }
    void update() override;

    void FlyStrafe(bool right);

private:
    void join();
    void leave();

    engine::Handle<PlayerController> hero_;
    EventList<bool>::Token token_ = 0;
};
