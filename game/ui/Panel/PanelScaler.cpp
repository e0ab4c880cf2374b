/*
 * Compares the screen's shape with the reference shape once at start and scales the panel down by
 * the ratio.
 */
#include "ui/Panel/PanelScaler.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/GraphicsSettings.h"

void PanelScaler::start() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!(width > 0) || !(referenceRes.y > 0)) {
        engine::Log::warning("PanelScaler: no screen or reference size; " + gameObject().name() +
                             " is left as it is");
        return;
    }
    // A 1080 by 2400 screen gives 720 * 2400 / (1280 * 1080) = 1.25, so the panel is scaled to
    // 0.8.
    const float r = referenceRes.x * height / (referenceRes.y * width);
    scale = std::max(r, 1.0f);
    const float s = 1 / scale;
    transform().setLocalScale({s, s, s});
}
