#pragma once
// Hands the planar-shadow plane's height to the shaders every frame.
#include "engine/Component.h"

class ShadowPos : public engine::Component {
public:
    float m_fShadowHeight = 0;

    void update() override;
};
