#pragma once
// The in-run consumable panel: the buttons of the power-ups in stock and the hover-board's, whose
// gauge times a ride. The gauge runs as one routine started by name: it depletes while the board is
// out, ends the ride when it is spent, then refills before the board may be spent again. Both phases
// count only unpaused frames and keep their progress in the two timers, so a gauge stopped with the
// panel's object picks up where it was when the panel is shown again during a ride.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Grid;
class Label;
class Sprite;
} // namespace ui
} // namespace engine

class GUIClickEventReceiver;

class InGameRightPanel : public engine::Component {
public:
    static inline engine::Handle<InGameRightPanel> instance;

    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> BtnHeadStart;
    engine::Handle<GUIClickEventReceiver> BtnMegaHeadStart;
    engine::Handle<GUIClickEventReceiver> BtnScoreBooster;
    engine::Handle<engine::GameObject> shieldbtn;
    engine::Handle<engine::GameObject> magnetbtn;
    engine::Handle<engine::GameObject> speedboostbtn;
    engine::Handle<engine::GameObject> doublecoinbtn;
    engine::Handle<engine::GameObject> hoverBoardButton;
    engine::Handle<engine::ui::Label> shieldcount;
    engine::Handle<engine::ui::Label> magnetcount;
    engine::Handle<engine::ui::Label> speedboostcount;
    engine::Handle<engine::ui::Label> doublecoincount;
    engine::Handle<engine::ui::Label> hoverBoardCount;
    engine::Handle<engine::ui::Grid> m_grid;
    engine::Handle<engine::ui::Grid> singleUsePowerGrid;
    engine::Handle<engine::ui::Sprite> HoverBoard_FillTex;

    // Progress 0..1 of the gauge's two phases.
    float depletionTimer = 0;
    float refillTimer = 0;

    // The panel on the screen manager's in-run right panel object, shown or not; else the one published.
    static InGameRightPanel* OfScreenManager();

    // Publishes the panel and binds the hover-board button's press.
    void start() override;
    void onEnable() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Shows the consumable buttons in stock, with their counts.
    void enablePowerUps();
    // Hides the consumable buttons; the hover-board's stays while a ride is on.
    void DisableAll();
    // Restarts the gauge.
    void AnimateHoverBoardFill();
    // The hover-board button's press: spends one and starts a ride when no special power-up runs.
    void ActivateHoverBoard();
    // Stops the gauge and hides the hover-board button, pressable again for later.
    void ForceDisableHoverBoard();
    // The button stays on screen but takes no presses while inactive.
    void InteractPowerUpButton(engine::GameObject* ob, bool active);
    void ResetTimers() { depletionTimer = refillTimer = 0; }

private:
    engine::Routine HoverBoardFillUpdate();
    void setFill(float amount);
};
