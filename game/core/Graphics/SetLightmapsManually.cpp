/*
 * Copies a stored light-map index, tiling and offset to the object's renderer, or reads them back.
 * SetLightmapValues uses up a request flag that start() raises, and GetLightmapValues turns on
 * m_bSetOnStart so that the values it read are applied at start.
 */
#include "core/Graphics/SetLightmapsManually.h"

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

void SetLightmapsManually::start() {
    if (!m_bSetOnStart) return;
    m_setLightmapValues = true;
    SetLightmapValues();
}

void SetLightmapsManually::SetLightmapValues() {
    if (!m_setLightmapValues) return;
    // Cleared before the renderer is looked up, so a request without a renderer is used up too.
    m_setLightmapValues = false;
    if (auto* renderer = gameObject().getComponent<engine::Renderer>()) {
        renderer->lightmapIndex = m_lightmapIndex;
        renderer->lightmapScaleOffset = {m_lightmapTilingX, m_lightmapTilingY, m_lightmapOffsetX,
                                         m_lightmapOffsetY};
    }
}

void SetLightmapsManually::GetLightmapValues() {
    auto* renderer = gameObject().getComponent<engine::Renderer>();
    if (!renderer) return;
    m_lightmapIndex = renderer->lightmapIndex;
    m_lightmapTilingX = renderer->lightmapScaleOffset.x;
    m_lightmapTilingY = renderer->lightmapScaleOffset.y;
    m_lightmapOffsetX = renderer->lightmapScaleOffset.z;
    m_lightmapOffsetY = renderer->lightmapScaleOffset.w;
    m_bSetOnStart = true;
}
