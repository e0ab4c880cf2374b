#pragma once
// Lets a quick swipe anywhere on the screen press the one interface button it sits on: a touch that
// travels far enough within a short time clicks it. Nothing happens while a text input has the
// keyboard.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class ComponentKinds;
class GameObject;
} // namespace engine

class SwipeControl : public engine::Component {
public:
    // Least length of a swipe, in pixels, and the time it must end within, in seconds.
    float minSwipeDist = 50;
    float maxSwipeTime = 0.5f;
    float fingerStartTime = 0;
    engine::Vector2 fingerStartPos{};
    // A touch is in progress.
    bool isSwipe = false;
    // The button is held by a touch.
    bool mPress = false;
    engine::Handle<engine::GameObject> go;

    void onEnable() override;
    void update() override;

    static void defineKind(engine::ComponentKinds& kinds);
};
