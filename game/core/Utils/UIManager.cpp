#include "core/Utils/UIManager.h"

void UIManager::SetActiveBlackTilt(bool show) {
    if (engine::ui::Sprite* overlay = Blacktilt.get()) overlay->gameObject().setActive(show);
}
