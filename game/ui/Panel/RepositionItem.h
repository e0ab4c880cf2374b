#pragma once
// Moves top- and bottom-aligned objects clear of a screen notch, a moment after the screen starts so
// that the anchors have placed them first.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

class RepositionItem : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> TopAlignedObjects;
    std::vector<engine::Handle<engine::GameObject>> BottonAlignedObjects;
    int TOP_OFFSET = 48;
    int BOTTOM_OFFSET = 48;
    float DelayReposition = 0.1f;

    void start() override;
    void PositionObjects();
};
