#pragma once
// The shared black overlay of the 2D interface, behind every screen that dims the game.
#include "core/Singletons/MBSingleton.h"
#include "engine/Handle.h"
#include "engine/ui/Sprite.h"

class UIManager : public MBSingleton<UIManager> {
public:
    // Set in the scene.
    engine::Handle<engine::ui::Sprite> Blacktilt;

    void start() override { SetActiveBlackTilt(false); }

    void SetActiveBlackTilt(bool show);
    // Lifts the overlay above the other screens (its panel to 20) for a non-zero depth.
    void SetBlackTiltDepth(int depth);
};
