#pragma once
// Turns an opponent's actions into named triggers of the animation state machine on its object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/EventList.h"

namespace engine {
class Animator;
}

class AIAnimationController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Strafe(bool right);
    // Either of the two jumps, about evenly.
    void Jump();
    void TriggerBossFightInstance() { Trigger("BossFightInstance"); }
    void TriggerBattleMode() { Trigger("BattleMode"); }
    void TriggerFlyAway() { Trigger("FlyAway"); }
    void TriggerRevive() { Trigger("Revive"); }
    void TriggerRun();
    void TriggerDeadState() { Trigger("Dead"); }
    void TriggerTaunt() { Trigger("TurnToCamera"); }
    void TriggerTurnFront() { Trigger("TurnBack"); }
    void TriggerAttackAllLanes() { Trigger("Attack1"); }
    void TriggerHitReaction() { Trigger("Damaged"); }
    void TriggerSlide();
    void Trigger(std::string_view trigger);
    // The state machine stands still while the game is paused.
    void GamePaused(bool paused);

    // Every trigger the operations above fire, apart from what Trigger is handed.
    static const std::vector<std::string>& FiredTriggers();

private:
    EventList<bool>::Token pauseToken_ = 0;
    bool subscribed_ = false;
};
