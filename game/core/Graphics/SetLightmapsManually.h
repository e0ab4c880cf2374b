#pragma once
// A fixed light-map placement for the object's renderer, applied when the object starts.
#include "engine/Component.h"

class SetLightmapsManually : public engine::Component {
public:
    int m_lightmapIndex = 255;
    float m_lightmapTilingX = 1;
    float m_lightmapTilingY = 1;
    float m_lightmapOffsetX = 0;
    float m_lightmapOffsetY = 0;
    bool m_getLightmapValues = false;
    bool m_setLightmapValues = false;
    bool m_setLightmapArray = false;
    bool m_bSetOnStart = false;

    void start() override;
    // Applies the placement once when m_setLightmapValues is set.
    void SetLightmapValues();
    // Authoring: copies the renderer's current placement into the fields.
    void GetLightmapValues();
};
