#pragma once
// Carries what hangs under it along with the track, which the generator moves toward the hero.
#include "engine/Component.h"

class SkyCoinScroller : public engine::Component {
public:
    void update() override;
};
