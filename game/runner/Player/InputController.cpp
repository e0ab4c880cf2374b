/*
 * Turns a single finger's movement into jumps, slides, turns and slot changes, a tap into a throw,
 * and a tilt value into slot changes. update follows the touch through its phases: touchStarted is
 * set when it begins and cleared by the first command, so one touch gives at most one. acceptInput
 * is a second latch, closed by a sideways swipe and opened again when the finger rests or lifts.
 * startGame must run first, since it supplies the hero that receives the commands.
 */
#include "runner/Player/InputController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "engine/Template.h"
#include "engine/render/GraphicsSettings.h"
#include "runner/Player/PlayerController.h"
#include "runner/Player/WeaponHandler.h"

void InputController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<InputController>("InputController")
        .field("swipeToChangeSlots", &InputController::swipeToChangeSlots)
        .field("accelerometerRightSlotValue", &InputController::accelerometerRightSlotValue)
        .field("accelerometerSensitivity", &InputController::accelerometerSensitivity);
}

engine::Vector2 InputController::SwipeDistanceFor(int screenWidth, int screenHeight) {
    // The swipe length grows with the screen but has a floor. A 1080 by 1920 screen gives about
    // 24.8 and 23.0 pixels; 320 by 480 would give 7.4 and 5.8, so 10 and 9 apply.
    return {std::max(10.0f, 0.023f * static_cast<float>(screenWidth)),
            std::max(9.0f, 0.012f * static_cast<float>(screenHeight))};
}

void InputController::awake() {
    instance = this;
    swipeDistance = SwipeDistanceFor(engine::Screen::width(), engine::Screen::height());
}

void InputController::startGame() {
    playerController = PlayerController::instance;
    touchStartPosition = {};
    setEnabled(true);
    acceptInput = true;
}

void InputController::update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || game->bDisableControlsAfterCollision || !game->gameActive) return;
    // With two or more fingers down no phase is handled, so no command is given.
    if (engine::Input::touchCount() != 1) return;
    const engine::Touch touch = engine::Input::getTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        touchStarted = true;
        touchStartPosition = touch.position;
        break;
    case engine::TouchPhase::Moved:
        if (acceptInput && touchStarted)
            if (PlayerController* hero = playerController.get()) touchMoved(touch, *hero);
        break;
    case engine::TouchPhase::Stationary:
        acceptInput = true;
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        touchLifted(touch);
        break;
    }
}

void InputController::touchMoved(const engine::Touch& touch, PlayerController& hero) {
    const engine::Vector2 d = touch.position - touchStartPosition;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // Absolute values fold all directions into 0 to 90 degrees, where 0 is level: a move of (-30,
    // 10) gives 18. The sign of d picks left or right, up or down, afterwards.
    const int angle = static_cast<int>(std::atan2(ay, ax) * 180.0f / std::numbers::pi_v<float>);
    if (!IsHorizontal(angle)) {
        // A vertical move too short for a swipe waits for more travel.
        if (ay <= swipeDistance.y) return;
        if (d.y > 0)
            hero.jump(false);
        else
            hero.slide();
        touchStarted = false;
        return;
    }
    if (ax <= swipeDistance.x) return;
    const bool right = d.x > 0;
    // The same sideways swipe is a turn when slot swiping is off or the hero is above a platform,
    // and a slot change otherwise.
    if (!swipeToChangeSlots || hero.abovePlatform(true))
        hero.turn(right, true);
    else
        hero.changeSlots(right);
    touchStarted = false;
    acceptInput = false;
}

void InputController::touchLifted(const engine::Touch& touch) {
    const engine::Vector2 d = touch.position - touchStartPosition;
    // Only a touch that gave no command is a tap: on a small screen a swipe up shorter than the tap
    // distance has already jumped, and must not throw as well.
    if (d.x * d.x + d.y * d.y < TapSquaredDistance && acceptInput && touchStarted) {
        const GameManager* game = GameManager::instance.get();
        if (game && game->WeaponObject)
            if (WeaponHandler* weapons = WeaponHandler::instance.get()) weapons->ThrowObject();
    }
    touchStarted = false;
    // Opens the latch for the next touch, which may follow without a resting phase.
    acceptInput = true;
}

// Entering a side slot takes more tilt than staying in it, so a hand trembling near the limit does
// not flip the hero to and fro. With a slot value of 0.3 and a sensitivity of 0.1, the right slot
// is entered above 0.3 and left below 0.2. One call moves one slot at most, so going from side to
// side passes through the centre.
void InputController::checkSlotPosition(float tiltValue) {
    PlayerController* hero = playerController.get();
    if (!hero) return;
    switch (hero->getCurrentSlotPosition()) {
    case SlotPosition::Left:
        if (tiltValue > accelerometerSensitivity - accelerometerRightSlotValue)
            hero->changeSlots(SlotPosition::Center, true);
        break;
    case SlotPosition::Right:
        if (tiltValue < accelerometerRightSlotValue - accelerometerSensitivity)
            hero->changeSlots(SlotPosition::Center, true);
        break;
    case SlotPosition::Center:
        if (tiltValue < -accelerometerRightSlotValue)
            hero->changeSlots(SlotPosition::Left, true);
        else if (tiltValue > accelerometerRightSlotValue)
            hero->changeSlots(SlotPosition::Right, true);
        break;
    }
}
