/*
 * Turns a touch source into one InputFrame per poll, which the static Input queries read through
 * the current Runtime. InputState::poll empties the frame and lets the source fill it, so answers
 * stay the same until the next poll. The scripted source plays back a queue to which tap, swipe,
 * key and idle append frames.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

KeyCode letterKey(char letter) {
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    if (lower < 'a' || lower > 'z') return KeyCode::Escape;
    // Relies on A to Z being consecutive in KeyCode: 'C' becomes 'c', offset 2, giving KeyCode::C.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower - 'a'));
}

void ScriptedTouchSource::poll(InputFrame& frame) {
    // Leaves the frame untouched; InputState::poll has just cleared it, so it reads as no input.
    if (frames_.empty()) return;
    frame = std::move(frames_.front());
    frames_.pop_front();
}

void ScriptedTouchSource::idle(int frames) {
    for (int i = 0; i < frames; ++i) frames_.emplace_back();
}

void ScriptedTouchSource::tap(Vector2 at) {
    frames_.push_back({{Touch{0, TouchPhase::Began, at, {}}}, {}});
    frames_.push_back({{Touch{0, TouchPhase::Ended, at, {}}}, {}});
}

void ScriptedTouchSource::swipe(Vector2 from, Vector2 to, int frames) {
    // Two frames are the least that hold both Began and Ended, and they keep the divisor below
    // from being zero. Three frames from x 0 to 100 give positions 0, 50, 100 and deltas 0, 50,
    // 50.
    frames = std::max(frames, 2);
    Vector2 last = from;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        Vector2 at = from + (to - from) * t;
        TouchPhase phase = i == 0 ? TouchPhase::Began : (i == frames - 1 ? TouchPhase::Ended : TouchPhase::Moved);
        frames_.push_back({{Touch{0, phase, at, at - last}}, {}});
        last = at;
    }
}

void ScriptedTouchSource::key(KeyCode key) { frames_.push_back({{}, {key}}); }

void InputState::poll() {
    frame_.touches.clear();
    frame_.keysDown.clear();
    if (source_) source_->poll(frame_);
}

int Input::touchCount() { return static_cast<int>(Runtime::current().input().frame().touches.size()); }

Touch Input::getTouch(int index) {
    const auto& touches = Runtime::current().input().frame().touches;
    // Out of range gives a default Touch, whose phase is Began, so check touchCount() first.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Runtime::current().input().frame().touches; }

bool Input::getMouseButtonDown(int button) {
    const auto& touches = Runtime::current().input().frame().touches;
    return button == 0 && !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Input::getKeyDown(KeyCode key) {
    const auto& keys = Runtime::current().input().frame().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace engine
