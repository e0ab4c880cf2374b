#include "Autopilot.h"

#include <cstdio>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "runner/Player/PlayerController.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {
// Seconds the menu is shown before Play, and between two moves of a run.
constexpr double MenuWait = 1.0;
constexpr double MoveBeat = 1.25;
} // namespace

void Autopilot::afterFrame(double seconds) {
    GameManager* game = GameManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    if (!game || !gui) return;

    if (GUIManager::ispopupOn && gui->FreePowerUpPopUp && gui->FreePowerUpPopUp->activeSelf()) {
        gui->activateObject(gui->FreePowerUpPopUp.get(), false);
        GUIManager::ispopupOn = false;
        game->pauseGame(false, true, false);
        std::printf("t=%6.2fs declined the free power-up offer\n", seconds);
    }

    if (!game->gameActive) {
        // The result screen and the box screen (both in state EndGame) are left the way Restart does.
        // Once Play is pressed the menu stays until the cut-scene hands over.
        const bool waiting =
            (gui->guiState == GUIState::MainMenu && !gui->GameStarted) || gui->guiState == GUIState::EndGame;
        if (!waiting || game->gamePaused) {
            menuSince_ = -1;
            return;
        }
        if (menuSince_ < 0) menuSince_ = seconds;
        if (seconds - menuSince_ < MenuWait) return;
        menuSince_ = -1;
        ++runs_;
        // From the menu through the cut-scene, as Play does; from the result screen its Restart is
        // pressed as a player would, and elsewhere the run starts Restart's way.
        const bool fromMenu = gui->guiState == GUIState::MainMenu;
        std::printf("t=%6.2fs run %d starts%s\n", seconds, runs_, fromMenu ? " through the cut-scene" : "");
        if (fromMenu)
            game->PlayGame();
        else if (GUIClickEventReceiver::Press(ClickType::Restart) != engine::ui::PressResult::Pressed)
            game->restartGame(true);
        nextMove_ = seconds + MoveBeat;
        moves_ = 0;
        return;
    }

    PlayerController* hero = PlayerController::instance.get();
    if (!hero || game->gamePaused) return;
    // At a junction it swipes the way the road goes, once per junction, as a player would.
    const PlatformObject* platform = hero->platformObject.get();
    if (!platform || !(platform->leftTurn || platform->rightTurn))
        turnedAt_ = nullptr;
    else if (platform != turnedAt_ && hero->abovePlatform(true)) {
        turnedAt_ = platform;
        const bool right = platform->rightTurn && !platform->leftTurn   ? true
                           : platform->leftTurn && !platform->rightTurn ? false
                                                                        : (moves_ % 2 == 0);
        if (hero->turn(right, true)) std::printf("t=%6.2fs turned %s\n", seconds, right ? "right" : "left");
        return;
    }
    if (seconds < nextMove_) return;
    nextMove_ = seconds + MoveBeat;
    // Left, jump, right, right, jump, left: the hero ends each round in the centre lane.
    switch (moves_++ % 6) {
    case 0:
        hero->changeSlots(false);
        break;
    case 2:
    case 3:
        hero->changeSlots(true);
        break;
    case 5:
        hero->changeSlots(false);
        break;
    default:
        hero->jump(false);
        break;
    }
}

bool Autopilot::report(double seconds) const {
    const GameManager* game = GameManager::instance.get();
    const PlayerController* hero = PlayerController::instance.get();
    const DataManager* data = DataManager::instance.get();
    if (!game || !game->gameActive || !hero || !data) return false;
    // The hero keeps the frame's distance; the speed is that over the frame time.
    const float frame = engine::Time::deltaTime();
    const float speed = frame > 0 ? hero->forwardSpeed / frame : 0;
    std::printf("t=%3.0fs run %d distance=%.1f speed=%.1f/s score=%d lane=%d%s\n", seconds, runs_,
                hero->totalMoveDistance, speed, data->getScore(false),
                static_cast<int>(hero->currentSlotPosition), hero->inAir() ? " in the air" : "");
    return true;
}
