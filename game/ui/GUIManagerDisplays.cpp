// The screen manager's feeds of the in-run display beyond the three labels: the balance count-ups of
// the result screen and the store, the active power-up's uncovering icon, and the tutorial panels.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

// The three names key the running routines, so a start and its matching stop must use the same
// constant; two different names would let two copies run side by side.
constexpr const char* CoinRoutine = "CoinUpdateAnimation";
constexpr const char* TokenRoutine = "TokenUpdateAnimation";
constexpr const char* ProgressRoutine = "updatePowerUpProgress";
constexpr const char* CutoffProperty = "_Cutoff";

// A whole number a balance can be, blanks around it allowed; anything else is refused.
bool parseWhole(std::string_view text, int& value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no leading plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The whole remaining text must be consumed: "1200" passes, while "1,200" stops at the comma
    // and is refused. A number outside int's range comes back as an error, not as a wrapped value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void setObject(const engine::Handle<engine::GameObject>& ref, const char* name, bool active) {
    if (engine::GameObject* object = ref.get())
        object->setActive(active);
    else
        engine::Log::error(std::string("GUIManager: ") + name + " is not set");
}

} // namespace

void GUIManager::onDestroy() {
    // The subscription is removed from the GameManager it was made on, which pauseOwner_
    // remembers, because gameManager is a public reference that may point elsewhere by now.
    if (GameManager* game = pauseOwner_.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
    // Cleared only while it still points here, so destroying an old manager does not unregister a
    // newer one.
    if (instance == this) instance.reset();
}

// Token 0 stands for "not subscribed", so a repeated call adds no second listener and a call made
// before gameManager is set can simply be made again. The listener holds a handle instead of a
// bare this, and a pause sent after this object is gone does nothing.
void GUIManager::subscribePause() {
    GameManager* game = gameManager.get();
    if (!game || pauseToken_ != 0) return;
    pauseOwner_ = game;
    pauseToken_ = game->onPauseGame.Add([self = engine::Handle<GUIManager>(this)](bool paused) {
        if (GUIManager* gui = self.get()) gui->gamePaused(paused);
    });
}

// ---- the balance count-ups ------------------------------------------------------------------------

void GUIManager::CoinUpdate() {
    // A count still running is stopped first; otherwise two routines would write the same label in
    // turn. The new one starts from whatever number the label shows at that moment.
    stopRoutine(CoinRoutine);
    startRoutine(CoinRoutine, CoinUpdateAnimation());
}

void GUIManager::TokenUpdate() {
    stopRoutine(TokenRoutine);
    startRoutine(TokenRoutine, TokenUpdateAnimation());
}

engine::Routine GUIManager::CoinUpdateAnimation() {
    return countBalance(false);
}

engine::Routine GUIManager::TokenUpdateAnimation() {
    return countBalance(true);
}

// The screen is chosen once, when the count starts: the result screen in state EndGame, otherwise
// the store if it exists. With neither, the label stays empty and CountBalance logs that and ends.
engine::Routine GUIManager::countBalance(bool tokens) {
    engine::Handle<engine::ui::Label> label;
    if (guiState == GUIState::EndGame) {
        if (EndGamePanel* screen = EndGamePanel::instance.get())
            label = tokens ? screen->CurrentPremiumCoins : screen->CurrentCoins;
    } else if (StorePanel* store = StorePanel::instance.get()) {
        label = tokens ? store->CurrentPremiumCoins : store->CurrentCoins;
    }
    return CountBalance(label, tokens);
}

// Ten steps for a large change, one by one for a small one, either way, every 0.1 s.
engine::Routine GUIManager::CountBalance(engine::Handle<engine::ui::Label> label, bool tokens) {
    const char* what = tokens ? "CurrentPremiumCoins" : "CurrentCoins";
    DataManager* data = DataManager::instance.get();
    if (!label || !data) {
        engine::Log::error(std::string("GUIManager: no ") + what + " label or save data to count on");
        co_return;
    }
    int parsed = 0;
    if (!parseWhole(label->text(), parsed)) {
        engine::Log::error(std::string("GUIManager: ") + what + " shows \"" + label->text() +
                           "\", which is no whole number; the count stops");
        co_return;
    }
    // Held in 64 bits so that the difference of two int values, such as a large balance and a
    // negative text, cannot overflow.
    std::int64_t shown = parsed;
    // Read once: a balance that changes during the count is not followed until the count is
    // started again.
    const std::int64_t target = tokens ? data->GetReviveCount() : data->GetTotalCoins();
    const std::int64_t diff = target - shown;
    // A small fall counts down one by one as a small rise counts up.
    const std::int64_t step = diff >= -9 && diff <= 9 ? (diff < 0 ? -1 : 1) : diff / 10;
    while (step >= 1 ? shown < target : shown > target) {
        shown = step >= 1 ? std::min(shown + step, target) : std::max(shown + step, target);
        // Looked up again after each wait, because the screen that owns the label can be destroyed
        // during the 0.1 s.
        engine::ui::Label* shownOn = label.get();
        if (!shownOn) co_return;
        shownOn->setText(std::to_string(shown));
        co_await engine::waitSeconds(0.1f);
    }
}

// ---- the active power-up's icon -------------------------------------------------------------------

void GUIManager::activatePowerUp(PowerUpTypes, bool active, float) {
    powerUpActive = active;
}

// Stopping the routine loses no progress, because the uncovered share lives in the material's
// cutoff and the next start reads it from there. A resume also stops first, so two resumes in a
// row do not uncover the icon at double speed.
void GUIManager::gamePaused(bool paused) {
    if (!powerUpActive) return;
    if (paused) {
        stopRoutine(ProgressRoutine);
    } else {
        stopRoutine(ProgressRoutine);
        startRoutine(ProgressRoutine, updatePowerUpProgress());
    }
}

engine::Routine GUIManager::updatePowerUpProgress() {
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
    inGamePowerUpData.startTime = engine::Time::time();
    engine::Material* material = inGameActivePowerUpCutoffMaterial.get();
    if (!material) {
        engine::Log::error("GUIManager: inGameActivePowerUpCutoffMaterial is not set");
        co_return;
    }
    float cutoff = material->getFloat(CutoffProperty);
    // A record of no length uncovers the icon at once rather than dividing by it.
    const float step = inGamePowerUpData.duration > 0 ? 0.05f / inGamePowerUpData.duration : 1;
    while (cutoff < 1) {
        // The clamp makes the last value exactly 1, which ends the loop and lets the icon be
        // switched off below.
        cutoff = std::min(cutoff + step, 1.0f);
        material->setFloat(CutoffProperty, cutoff);
        if (inGamePowerUpProgressWaitForSeconds > 0)
            co_await engine::waitSeconds(inGamePowerUpProgressWaitForSeconds);
        else
            co_await engine::nextFrame();
    }
    if (engine::ui::Sprite* icon = inGameActivePowerUpCutoff.get()) icon->setEnabled(false);
}

// The list is taken by value because the routine outlives the call that started it. Components
// destroyed during the wait are skipped.
engine::Routine GUIManager::enableComponents(float length,
                                             std::vector<engine::Handle<engine::Component>> components) {
    co_await engine::waitSeconds(length);
    for (const engine::Handle<engine::Component>& component : components)
        if (engine::Component* c = component.get()) c->setEnabled(true);
}

// ---- the tutorial and countdown panels ------------------------------------------------------------

void GUIManager::showTutorial(bool show, TutorialType tutorial) {
    setObject(tutorialPanel, "tutorialPanel", show);
    if (!show) return;
    // A type without a case leaves this null, and the label then keeps its former text while the
    // panel is already showing.
    const char* text = nullptr;
    switch (tutorial) {
    case TutorialType::Jump:
        text = "Swipe up to jump";
        break;
    case TutorialType::Slide:
        text = "Swipe down to slide";
        break;
    case TutorialType::Strafe:
        text = "Tilt to turn";
        break;
    case TutorialType::Attack:
        text = "Tap to attack";
        break;
    case TutorialType::Turn:
        text = "Swipe left or right\nto turn";
        break;
    case TutorialType::GoodLuck:
        text = "Good luck!";
        break;
    }
    if (!text) return;
    if (engine::ui::Label* label = tutorialLabel.get())
        label->setText(text);
    else
        engine::Log::error("GUIManager: tutorialLabel is not set");
}

void GUIManager::gameOver() {
    // Unlike setObject, a missing panel is passed over without a log entry, so a run can end in a
    // scene that has no tutorial.
    if (engine::GameObject* panel = tutorialPanel.get(); panel && panel->activeSelf())
        panel->setActive(false);
}

void GUIManager::TogglePlaceholderTutorial(bool flag) {
    setObject(placeholderTutorialPanel, "placeholderTutorialPanel", flag);
}

void GUIManager::ToggleCountdownPanel(bool enable) {
    setObject(countdownPanel, "countdownPanel", enable);
}
