/*
 * Shows, hides and reorders the dimming overlay; calls do nothing while Blacktilt is unset. Depth
 * 0 returns its panel to 0.
 */
#include "core/Utils/UIManager.h"

void UIManager::SetActiveBlackTilt(bool show) {
    if (engine::ui::Sprite* overlay = Blacktilt.get()) overlay->gameObject().setActive(show);
}

void UIManager::SetBlackTiltDepth(int depth) {
    engine::ui::Sprite* overlay = Blacktilt.get();
    if (!overlay) return;
    overlay->setDepth(depth);
    if (engine::ui::Panel* panel = overlay->panel()) panel->setDepth(depth != 0 ? 20 : 0);
}
