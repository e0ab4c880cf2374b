/*
 * Publishes m_fShadowHeight as a global shader value, looking its id up once.
 */
#include "core/Graphics/ShadowPos.h"

#include "engine/render/Shader.h"

void ShadowPos::update() {
    static const int planeLocY = engine::Shader::propertyToID("fPlaneLocY");
    engine::Shader::setGlobalFloat(planeLocY, m_fShadowHeight);
}
