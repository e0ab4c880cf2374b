#include "ui/InGameRightPanel.h"

#include <string>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

constexpr const char* FillRoutine = "HoverBoardFillUpdate";
constexpr float GridCellHeight = 180;

void setCount(const engine::Handle<engine::ui::Label>& label, int count) {
    if (engine::ui::Label* l = label.get()) l->setText(std::to_string(count));
}

void setClickType(const engine::Handle<GUIClickEventReceiver>& button, ClickType type) {
    if (GUIClickEventReceiver* b = button.get()) b->clickType = type;
}

void setClickType(const engine::Handle<engine::GameObject>& object, ClickType type) {
    if (engine::GameObject* o = object.get())
        if (GUIClickEventReceiver* b = o->getComponent<GUIClickEventReceiver>()) b->clickType = type;
}

bool riding() {
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    return powerUps && powerUps->activeSpecialPowerUp == SpecialPowerUpTypes::HoverBoard;
}

bool gamePaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->_gamePaused;
}

// The gauge moves by the frame's share of its phase; a phase of no length is over at once.
float gaugeStep(float seconds) {
    return seconds > 0 ? engine::Time::deltaTime() / seconds : 2;
}

} // namespace

InGameRightPanel* InGameRightPanel::OfScreenManager() {
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* object = gui ? gui->inGameRightPanel.get() : nullptr;
    if (InGameRightPanel* panel = object ? object->getComponent<InGameRightPanel>() : nullptr) return panel;
    return instance.get();
}

void InGameRightPanel::start() {
    instance = this;
    if (engine::GameObject* board = hoverBoardButton.get())
        if (engine::ui::Button* button = board->getComponent<engine::ui::Button>())
            button->setHandler("ActivateHoverBoard", [this] { ActivateHoverBoard(); });
}

void InGameRightPanel::onEnable() {
    setClickType(BtnHeadStart, ClickType::ActivateHeadStart);
    setClickType(BtnMegaHeadStart, ClickType::ActivateMegaHeadStart);
    setClickType(BtnScoreBooster, ClickType::ActivateScoreBooster);
    setClickType(shieldbtn, ClickType::OnClickShield);
    setClickType(magnetbtn, ClickType::OnClickMagnet);
    setClickType(speedboostbtn, ClickType::OnClickSpeedBoost);
    setClickType(doublecoinbtn, ClickType::OnClickDoubleCoin);
    if (DataManager* data = DataManager::instance.get()) {
        setCount(shieldcount, data->GetShieldCount());
        setCount(magnetcount, data->GetMagnetCount());
        setCount(speedboostcount, data->GetSpeedBoostCount());
        setCount(doublecoincount, data->GetCoinDoublerCount());
        setCount(hoverBoardCount, data->GetHoverBoardCount());
    }
    if (riding()) AnimateHoverBoardFill();
}

void InGameRightPanel::enablePowerUps() {
    DisableAll();
    DataManager* data = DataManager::instance.get();
    if (data) {
        const struct {
            engine::Handle<engine::GameObject>& button;
            engine::Handle<engine::ui::Label>& label;
            int stock;
        } rows[] = {
            {shieldbtn, shieldcount, data->GetShieldCount()},
            {magnetbtn, magnetcount, data->GetMagnetCount()},
            {speedboostbtn, speedboostcount, data->GetSpeedBoostCount()},
            {doublecoinbtn, doublecoincount, data->GetCoinDoublerCount()},
        };
        for (const auto& row : rows) {
            if (row.stock <= 0) continue;
            if (engine::GameObject* button = row.button.get()) button->setActive(true);
            setCount(row.label, row.stock);
        }
        const int boards = data->GetHoverBoardCount();
        if (engine::GameObject* board = hoverBoardButton.get(); board && boards > 0) {
            InfiniteRunnerStarterPackUtility::ActiveRecursively(&board->transform(), true);
            setCount(hoverBoardCount, boards);
        }
    }
    if (engine::ui::Grid* grid = m_grid.get()) {
        grid->setEnabled(true);
        grid->setCellHeight(GridCellHeight);
        grid->setRepositionNow();
    }
}

void InGameRightPanel::DisableAll() {
    for (engine::Handle<engine::GameObject>* button :
         {&shieldbtn, &magnetbtn, &speedboostbtn, &doublecoinbtn})
        if (engine::GameObject* object = button->get()) object->setActive(false);
    if (!riding())
        if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(false);
}

void InGameRightPanel::AnimateHoverBoardFill() {
    stopRoutine(FillRoutine);
    startRoutine(FillRoutine, HoverBoardFillUpdate());
}

void InGameRightPanel::ActivateHoverBoard() {
    PowerUpManager* powerUps = PowerUpManager::instance.get();
    if (!powerUps || powerUps->activeSpecialPowerUp != SpecialPowerUpTypes::None) return;
    if (DataManager* data = DataManager::instance.get()) {
        data->UpdateHoverBoardCount(-1);
        setCount(hoverBoardCount, data->GetHoverBoardCount());
    }
    DisableAll();
    ResetTimers();
    if (engine::GameObject* board = hoverBoardButton.get()) board->setActive(true);
    powerUps->ActivateSpecialPowerUp(SpecialPowerUpTypes::HoverBoard);
}

void InGameRightPanel::ForceDisableHoverBoard() {
    stopRoutine(FillRoutine);
    engine::GameObject* board = hoverBoardButton.get();
    InteractPowerUpButton(board, true);
    setFill(0);
    if (board) board->setActive(false);
}

void InGameRightPanel::InteractPowerUpButton(engine::GameObject* ob, bool active) {
    if (!ob) return;
    if (engine::ui::Button* button = ob->getComponent<engine::ui::Button>()) button->setEnabled(active);
}

void InGameRightPanel::setFill(float amount) {
    if (engine::ui::Sprite* fill = HoverBoard_FillTex.get()) fill->setFillAmount(amount);
}

engine::Routine InGameRightPanel::HoverBoardFillUpdate() {
    if (!riding()) {
        co_await engine::nextFrame();
        co_return;
    }
    SpecialPowerUpManager* catalogue = SpecialPowerUpManager::instance.get();
    const SpecialPowerUps* board =
        catalogue ? catalogue->GetSelectedItem(SpecialPowerUpTypes::HoverBoard) : nullptr;
    const float duration = board ? board->GetDuration() : 0;
    InteractPowerUpButton(hoverBoardButton.get(), false);

    // Depletion: the ride lasts while the gauge has some left and the board is out.
    while (depletionTimer <= 1) {
        PlayerController* hero = PlayerController::instance.get();
        if (!hero || !hero->IsHoverboardActive) break;
        const engine::GameObject* boardObject = hero->_HoverBoard.get();
        if (!gamePaused() && boardObject && boardObject->activeInHierarchy()) {
            depletionTimer += gaugeStep(duration);
            setFill(depletionTimer);
        }
        co_await engine::nextFrame();
    }

    setFill(0);
    if (PowerUpManager* powerUps = PowerUpManager::instance.get()) powerUps->DeactivateSpecialPowerUp();
    if (PlayerController* hero = PlayerController::instance.get()) hero->ActivateHoverBoard(false);
    DataManager* data = DataManager::instance.get();
    if (!data || data->GetHoverBoardCount() <= 0) {
        if (engine::GameObject* button = hoverBoardButton.get()) button->setActive(false);
        co_await engine::nextFrame();
        co_return;
    }

    // Refill: the board can be spent again once the gauge is back.
    const float refill = catalogue && catalogue->specialPowerUpData
                             ? catalogue->specialPowerUpData->data.hoverBoardRefillDuration
                             : 0;
    while (refillTimer <= 1) {
        if (!gamePaused()) {
            refillTimer += gaugeStep(refill);
            setFill(1 - refillTimer);
        }
        co_await engine::nextFrame();
    }
    ResetTimers();
    InteractPowerUpButton(hoverBoardButton.get(), true);
    co_await engine::nextFrame();
}
