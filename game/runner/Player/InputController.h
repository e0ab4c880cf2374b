#pragma once
// Turns the player's touches into the hero's commands during a run, published when it wakes. One
// finger at a time: a swipe up jumps, down slides, sideways changes lanes (or turns on a junction),
// and a short touch that gave no command is a tap, which throws the held weapon. It reads nothing
// between runs: the run flow controller enables it at the start of a run and disables it at its end.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {
class ComponentKinds;
}

class PlayerController;

class InputController : public engine::Component {
public:
    static inline engine::Handle<InputController> instance;
    // Squared travel, in pixels, below which a lifted touch is a tap.
    static constexpr float TapSquaredDistance = 100;

    // Least sideways (x) and vertical (y) travel of a swipe, in pixels; set from the screen's size.
    engine::Vector2 swipeDistance{};
    // Sideways swipes change lanes and turn only on a junction; when clear every one asks for a turn.
    bool swipeToChangeSlots = true;
    engine::Vector2 touchStartPosition{};
    // A touch began and has not given a command yet.
    bool touchStarted = false;
    // A touch may give a command; re-armed when the touch rests or lifts.
    bool acceptInput = false;
    engine::Handle<PlayerController> playerController;
    float accelerometerRightSlotValue = 0.25f;
    float accelerometerSensitivity = 0.1f;

    void awake() override;
    void update() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void startGame();
    void gameOver() { setEnabled(false); }
    static bool IsHorizontal(int angle) { return angle < 46; }
    // Tilt steering: a tilt past the thresholds moves the hero one lane toward it.
    void checkSlotPosition(float tiltValue);
    // The thresholds for a screen of this many pixels.
    static engine::Vector2 SwipeDistanceFor(int screenWidth, int screenHeight);

    static void defineKind(engine::ComponentKinds& kinds);

private:
    void touchMoved(const engine::Touch& touch, PlayerController& hero);
    void touchLifted(const engine::Touch& touch);
};
