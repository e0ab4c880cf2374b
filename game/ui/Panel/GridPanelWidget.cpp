/*
 * Sizes a row of buttons once, when the component starts. The screen's aspect times the root's
 * active height gives the width in interface units; the cells split it evenly and the sprites take
 * what the gaps leave. The grid is repositioned last, so it lays out with the new cell width.
 */
#include "ui/Panel/GridPanelWidget.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "ui/GUIManager.h"

// Halves are settled by the parity of the lower neighbour: 2.5 gives 2, 3.5 gives 4, -1.5 gives
// -2.
float GridPanelWidget::RoundHalfToEven(float value) {
    const float down = std::floor(value);
    const float fraction = value - down;
    if (fraction < 0.5f) return down;
    if (fraction > 0.5f) return down + 1;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

void GridPanelWidget::start() {
    const int count = static_cast<int>(bgButtons.size());
    engine::ui::Grid* grid = GirdObject.get();
    engine::ui::UIRoot* root = GUIManager::UIRootObject.get();
    const int height = engine::Screen::height();
    if (count == 0 || !grid || !root || height <= 0) {
        engine::Log::warning("GridPanelWidget: " + gameObject().name() +
                             (count == 0 ? " has no buttons" : " has no grid, interface root or screen") +
                             "; the grid is left as it is");
        return;
    }
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(height);
    // Scales the field itself, so a second run would widen the gap again. With aspect 2, active
    // height 720 and 4 buttons: gap 30, width 1440, cells 360, sprites (1440 - 150) / 4 = 322.5,
    // rounded to 322.
    OffetX *= aspect;
    const float width = RoundHalfToEven(aspect * static_cast<float>(root->activeHeight()));
    grid->setCellWidth(width / static_cast<float>(count));
    const float buttonWidth =
        RoundHalfToEven((width - OffetX * static_cast<float>(count + 1)) / static_cast<float>(count));
    for (const auto& button : bgButtons)
        if (engine::ui::Button* b = button.get())
            if (auto* sprite = b->gameObject().getComponent<engine::ui::Sprite>())
                sprite->setWidth(static_cast<int>(buttonWidth));
    grid->reposition();
}
