#pragma once
// The in-run consumable panel: the buttons of the power-ups in stock and the hover-board's.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
}

class InGameRightPanel : public engine::Component {
public:
    static inline engine::Handle<InGameRightPanel> instance;

    // Set in the scene.
    engine::Handle<engine::GameObject> shieldbtn;
    engine::Handle<engine::GameObject> magnetbtn;
    engine::Handle<engine::GameObject> speedboostbtn;
    engine::Handle<engine::GameObject> doublecoinbtn;
    engine::Handle<engine::GameObject> hoverBoardButton;

    void start() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Hides the consumable buttons; the hover-board's stays while a ride is on.
    void DisableAll();
    // Shows the buttons of the power-ups in stock, the hover-board's included.
    void enablePowerUps();
    // Takes the hover-board's button away for a boss fight.
    void ForceDisableHoverBoard();
};
