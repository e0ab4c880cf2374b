/*
 * Moves a factor between 0 and 1 over time and hands it to the subclass's apply, which blends from
 * and to. Progress is not summed up frame by frame: anchor records the factor and a clock reading,
 * and update works from the time elapsed since. Whatever changes the factor, direction or clock of
 * a running tween must therefore anchor again. Enabling anchors as well, so time spent disabled
 * does not count.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void Tween::setDuration(float seconds) {
    duration_ = seconds < 0 ? 0 : seconds;
}

int64_t Tween::clock() const {
    const TimeState& t = gameObject().runtime().time();
    return ignoreTimeScale_ ? t.unscaledTicks : t.scaledTicks;
}

void Tween::anchor() {
    startFactor_ = factor_;
    anchorTicks_ = clock();
    // A delay not yet over is waited in full again, as elapsed time restarts here.
    waitingDelay_ = delayPending_;
}

void Tween::setIgnoreTimeScale(bool on) {
    if (on == ignoreTimeScale_) return;
    ignoreTimeScale_ = on;
    // An anchor read from one clock means nothing on the other. An inactive tween gets its anchor
    // in onEnable.
    if (isActiveAndEnabled()) anchor();
}

void Tween::onEnable() {
    anchor();
}

void Tween::play(bool forward) {
    direction_ = forward ? 1 : -1;
    // onEnable anchors a tween that was off; an inactive object anchors when it shows.
    if (enabled()) {
        if (isActiveAndEnabled()) anchor();
    } else {
        setEnabled(true);
    }
}

void Tween::resetToBeginning() {
    // A backward tween begins at 1.
    factor_ = direction_ > 0 ? 0 : 1;
    delayPending_ = true;
    anchor();
    apply(static_cast<float>(factor_));
}

void Tween::sample(float f) {
    factor_ = clampUnit(f);
    apply(static_cast<float>(factor_));
    // Without a new anchor the next update would jump back to the old course.
    if (isActiveAndEnabled()) anchor();
}

void Tween::update() {
    int64_t elapsed = clock() - anchorTicks_;
    if (waitingDelay_) {
        // Read here, not when played, so a delay set right after adding the tween counts.
        const int64_t wait = secondsToTicks(delay_);
        if (elapsed < wait) return;
        // Moves the anchor by the delay rather than to now, so the overshoot counts: a 0.5 s delay
        // noticed at 0.52 s starts the tween 0.02 s in.
        anchorTicks_ += wait;
        elapsed -= wait;
        waitingDelay_ = delayPending_ = false;
    }
    // Without a duration the huge step passes either end, so a Once tween finishes in its first
    // update after the delay.
    const double moved = duration_ > 0 ? ticksToSeconds(elapsed) / duration_ : 1e9;
    const double raw = startFactor_ + direction_ * moved;
    bool finished = false;
    switch (style_) {
    case TweenStyle::Once:
        if (direction_ > 0 && raw >= 1)
            factor_ = 1, finished = true;
        else if (direction_ < 0 && raw <= 0)
            factor_ = 0, finished = true;
        else
            factor_ = raw;
        break;
    case TweenStyle::Loop:
        // floor also wraps negative values: 1.25 gives 0.25, and -0.25 gives 0.75 when playing
        // backward.
        factor_ = duration_ > 0 ? raw - std::floor(raw) : (direction_ > 0 ? 1 : 0);
        break;
    case TweenStyle::PingPong:
        if (duration_ > 0) {
            // One round trip is 2 long: raw 1.25 folds to 0.75 on the way back, and -0.25 becomes
            // 1.75, then 0.25.
            const double p = raw - 2 * std::floor(raw / 2); // 0..2
            factor_ = p <= 1 ? p : 2 - p;
        } else {
            factor_ = direction_ > 0 ? 1 : 0;
        }
        break;
    }
    apply(static_cast<float>(factor_));
    if (finished) {
        // Disabled before the listeners run, so one that calls play again is not switched off
        // afterwards.
        setEnabled(false);
        onFinished_.invoke();
    }
}

TweenPosition& TweenPosition::begin(GameObject& object, float duration, Vector3 position) {
    TweenPosition* t = object.getComponent<TweenPosition>();
    if (!t) t = &object.addComponent<TweenPosition>();
    t->from = object.transform().localPosition();
    t->to = position;
    t->setDuration(duration);
    t->setStyle(TweenStyle::Once);
    t->play(true);
    // play alone would go on from the factor a reused tween had reached; this returns it to 0 and
    // applies the start position at once.
    t->resetToBeginning();
    return *t;
}

void TweenPosition::apply(float f) {
    transform().setLocalPosition(from + (to - from) * f);
}

void TweenScale::apply(float f) {
    transform().setLocalScale(from + (to - from) * f);
}

void TweenAlpha::apply(float f) {
    const float a = from + (to - from) * f;
    // A widget takes precedence, so an object with both a widget and a panel fades only the
    // widget.
    if (!widget_ && !panel_) {
        widget_ = gameObject().getComponent<Widget>();
        if (!widget_) panel_ = gameObject().getComponent<Panel>();
    }
    if (Widget* w = widget_.get())
        w->setAlpha(a);
    else if (Panel* p = panel_.get())
        p->setAlpha(a);
}

void TweenColor::apply(float f) {
    if (!widget_) widget_ = gameObject().getComponent<Widget>();
    Widget* w = widget_.get();
    if (!w) return;
    w->setColor({from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                 from.a + (to.a - from.a) * f});
}

} // namespace engine::ui
