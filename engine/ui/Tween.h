#pragma once
// Tweens: a value eased from `from` to `to` over a duration, after an optional delay, once, looping
// or ping-ponging, forward or in reverse. A tween runs while its component is enabled and measures
// time from the frame time at which it was played (scaled time, or real time when ignoreTimeScale is
// set), so a tween played before a frame has moved by exactly that frame's time after it. A tween
// played once disables itself when it arrives and then runs its onFinished handlers.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Event.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class TweenStyle { Once, Loop, PingPong };

class Widget;
class Panel;

class Tween : public Component {
public:
    float duration() const { return duration_; }
    void setDuration(float seconds);
    // Waited before the tween first moves, and again after resetToBeginning.
    float delay() const { return delay_; }
    void setDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    TweenStyle style() const { return style_; }
    void setStyle(TweenStyle s) { style_ = s; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void setIgnoreTimeScale(bool on);

    // Enables the tween and runs it toward `to` (forward) or `from` (reverse) from where it is.
    void playForward() { play(true); }
    void playReverse() { play(false); }
    void play(bool forward);
    void toggle() { play(direction_ < 0); }
    // Back to the start of the current direction, with the delay to wait again; applied at once.
    void resetToBeginning();
    // Applies the value at a factor (0 = from, 1 = to) without changing where the tween runs from.
    void sample(float factor);

    // 0..1 of the way from `from` to `to`.
    float factor() const { return static_cast<float>(factor_); }
    // +1 toward `to`, -1 toward `from`.
    int direction() const { return direction_; }

    Event<>& onFinished() { return onFinished_; }

    void onEnable() override;
    void update() override;

protected:
    virtual void apply(float factor) = 0;

private:
    int64_t clock() const;
    void anchor();

    float duration_ = 1;
    float delay_ = 0;
    TweenStyle style_ = TweenStyle::Once;
    bool ignoreTimeScale_ = false;
    double factor_ = 0;
    double startFactor_ = 0;
    int direction_ = 1;
    int64_t anchorTicks_ = 0;
    bool delayPending_ = true;  // the next start waits the delay
    bool waitingDelay_ = false; // the current run is still in its delay
    Event<> onFinished_;
};

class TweenPosition : public Tween {
public:
    Vector3 from{}, to{};
    // Tweens the object's local position from where it is to `position`, from the beginning.
    static TweenPosition& begin(GameObject& object, float duration, Vector3 position);

protected:
    void apply(float f) override;
};

class TweenScale : public Tween {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();

protected:
    void apply(float f) override;
};

// The alpha of the widget on the object, or of its panel when it has no widget.
class TweenAlpha : public Tween {
public:
    float from = 1, to = 1;

protected:
    void apply(float f) override;

private:
    Handle<Widget> widget_;
    Handle<Panel> panel_;
};

// The colour of the widget on the object.
class TweenColor : public Tween {
public:
    Color from = Color::white(), to = Color::white();

protected:
    void apply(float f) override;

private:
    Handle<Widget> widget_;
};

} // namespace engine::ui
