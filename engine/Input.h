#pragma once
// Touches and keys, polled once at the start of each frame from a touch source: scripted in tests,
// the autopilot or the terminal in the app.
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;
};

enum class KeyCode {
    Escape,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Return,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftAlt
};
// The letter key of 'a' to 'z' (either case); Escape for anything else.
KeyCode letterKey(char letter);

struct InputFrame {
    std::vector<Touch> touches;
    std::vector<KeyCode> keysDown;
};

class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Fills this frame's touches and key presses.
    virtual void poll(InputFrame& frame) = 0;
};

// Plays queued frames in order, one per engine frame; frames with nothing queued have no touches.
class ScriptedTouchSource : public TouchSource {
public:
    void poll(InputFrame& frame) override;
    void queue(InputFrame frame) { frames_.push_back(std::move(frame)); }
    void idle(int frames);
    void tap(Vector2 at);
    // A swipe from one point to another over the given frames (at least 2: began ... ended).
    void swipe(Vector2 from, Vector2 to, int frames = 3);
    void key(KeyCode key);
    bool empty() const { return frames_.empty(); }

private:
    std::deque<InputFrame> frames_;
};

class InputState {
public:
    void poll();
    void setSource(std::shared_ptr<TouchSource> source) { source_ = std::move(source); }
    const std::shared_ptr<TouchSource>& source() const { return source_; }
    const InputFrame& frame() const { return frame_; }

private:
    std::shared_ptr<TouchSource> source_;
    InputFrame frame_;
};

class Input {
public:
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    static bool getKeyDown(KeyCode key);
    // The primary pointer (button 0: the first touch) went down in this frame.
    static bool getMouseButtonDown(int button);
};

} // namespace engine
