#pragma once
// Shrinks a panel on screens taller than its reference resolution; wider screens keep it at 1.
#include "engine/Component.h"
#include "engine/Math.h"

class PanelScaler : public engine::Component {
public:
    engine::Vector2 referenceRes{720, 1280};
    float scale = 1;

    void start() override;
};
