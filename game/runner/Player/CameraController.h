#pragma once
// The follow camera of the run, on the camera rig, published when it wakes. So far it holds its run
// state and its poses: the run flow controller starts, stops, resets and places it; the hero's
// height re-base moves it with the hero. Following the hero comes with the camera's modes.
#include "core/GameOverType.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"

class CameraController : public engine::Component {
public:
    static inline engine::Handle<CameraController> instance;

    // The rig's pose when it wakes, taken back at reset.
    engine::Vector3 startPosition{};
    engine::Quaternion startRotation{};
    bool gameActive = false;
    bool isShaking = false;

    void awake() override;
    void onDestroy() override;

    void startGame(bool fromRestart);
    void gameOver(GameOverType gameOverType);
    void reset();
    // The camera's place for the run's entry sequence.
    void SetCamPositionForPeep();
    void gamePaused(bool paused);

private:
    EventList<bool>::Token pauseToken_ = 0;
    void unsubscribePause();
};
