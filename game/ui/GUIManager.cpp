#include "ui/GUIManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Tween.h"

namespace {

// One pulse per change: the tween starts over from its beginning.
void showPulsed(engine::ui::Label* label, int value) {
    if (!label) return;
    auto* pulse = label->gameObject().getComponent<engine::ui::TweenScale>();
    if (pulse) pulse->setEnabled(true);
    label->setText(std::to_string(value));
    if (pulse) pulse->resetToBeginning();
}

} // namespace

void GUIManager::setInGameScore(int score) {
    if (engine::ui::Label* label = inGameScore.get()) label->setText(std::to_string(score));
}

void GUIManager::setInGameCoinCount(int coins) {
    showPulsed(inGameCoins.get(), coins);
}

void GUIManager::setInGameCurrencyCount(int currency) {
    showPulsed(inGameCurrency.get(), currency);
}
