#pragma once
// Divides the screen's width in interface units among a row of buttons: each gets a cell, and its
// background sprite fills the cell less the gaps between buttons.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Button;
class Grid;
} // namespace engine::ui

class GridPanelWidget : public engine::Component {
public:
    float OffetX = 15;
    engine::Handle<engine::ui::Grid> GirdObject;
    std::vector<engine::Handle<engine::ui::Button>> bgButtons;

    void start() override;

    // The nearest whole number, halves to the even neighbour.
    static float RoundHalfToEven(float value);
};
