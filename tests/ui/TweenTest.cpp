/*
 * Checks tweens by stepping a Runtime in quarter-second frames and comparing the resulting
 * position, scale, colour or alpha with values worked out by hand. A quarter is exact in binary,
 * so the expected fractions stay simple. Where a test sets no duration, its numbers fit a run of
 * one second. The test component at the top covers a tween that is begun while a frame is already
 * under way.
 */
#include <gtest/gtest.h>

#include "SmallScreen.h"
#include "engine/ui/Tween.h"

using namespace engine;

namespace {

// With the default dt, four steps make one second of frame time.
void steps(Runtime& rt, int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) rt.step(dt);
}

// Reads the object's transform, so a check covers what the tween wrote and not its inner progress.
float x(const ui::TweenPosition& t) {
    return t.transform().localPosition().x;
}

// Starts a position tween from inside its first update, as a screen reacting to an event would.
struct StartsTweenInUpdate : Component {
    // Without this flag begin() would be called again in every frame and the tween would keep
    // starting over.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        ui::TweenPosition::begin(gameObject(), 1.0f, {10, 0, 0});
    }
};

} // namespace

TEST(UITween, PositionAndAlphaMidwayThenFinishOnce) {
    Runtime rt;
    auto& go = GameObject::create("FriendPanel");
    auto& pos = go.addComponent<ui::TweenPosition>();
    pos.from = {0, 0, 0};
    pos.to = {10, 20, 0};
    pos.setDuration(1);
    auto& sprite = go.addComponent<ui::Sprite>();
    auto& alpha = go.addComponent<ui::TweenAlpha>();
    alpha.from = 1;
    alpha.to = 0;
    alpha.setDuration(2);
    int finished = 0;
    pos.onFinished().add([&] { ++finished; });

    // After 0.5 s the position is halfway through its 1 s, while alpha is a quarter through its 2
    // s: 1 - 0.25 = 0.75.
    steps(rt, 2);
    EXPECT_FLOAT_EQ(x(pos), 5);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, 10);
    EXPECT_FLOAT_EQ(sprite.alpha(), 0.75f);
    steps(rt, 2);
    EXPECT_EQ(go.transform().localPosition(), (Vector3{10, 20, 0}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(pos.enabled()); // a finished once-tween switches itself off
    // One more second brings alpha to the end of its 2 s; the count staying at 1 shows the
    // finished position tween does not report again.
    steps(rt, 4);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(sprite.alpha(), 0);
    EXPECT_FALSE(alpha.enabled());
}

TEST(UITween, ResetToBeginningRestartsWithDelay) {
    Runtime rt;
    auto& go = GameObject::create("Coins");
    auto& t = go.addComponent<ui::TweenScale>();
    t.from = {1, 1, 1};
    t.to = {2, 2, 2};
    t.setDuration(1);
    t.setDelay(0.5f);
    steps(rt, 2); // the delay
    EXPECT_EQ(go.transform().localScale(), Vector3::one());
    // Half of the 1 s run after the delay: 1 + 0.5 = 1.5.
    steps(rt, 2);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.5f);

    // A pulse: back to the start at once, then the delay and the full run again.
    t.resetToBeginning();
    t.playForward();
    // Checked before any step, so the two calls by themselves must have put the scale back.
    EXPECT_EQ(go.transform().localScale(), Vector3::one());
    // Of these 0.75 s the delay takes 0.5 again, which leaves 0.25 of the run.
    steps(rt, 3);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.25f);

    // Disabling freezes it; enabling resumes from where it stood.
    t.setEnabled(false);
    steps(rt, 2);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.25f);
    t.setEnabled(true);
    // One step adds 0.25 to the frozen 1.25; had the disabled steps counted, the tween would
    // already be at its end.
    steps(rt, 1);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.5f);
}

TEST(UITween, PingPongLoopAndReverse) {
    Runtime rt;
    auto& a = GameObject::create("PingPong").addComponent<ui::TweenPosition>();
    a.to = {1, 0, 0};
    a.setStyle(ui::TweenStyle::PingPong);
    auto& b = GameObject::create("Loop").addComponent<ui::TweenPosition>();
    b.to = {1, 0, 0};
    b.setStyle(ui::TweenStyle::Loop);

    // Both read 0.5 here, one halfway back and the other halfway through its second round; the
    // next step tells them apart.
    steps(rt, 6); // 1.5 s
    EXPECT_FLOAT_EQ(x(a), 0.5f);
    EXPECT_FLOAT_EQ(x(b), 0.5f);
    steps(rt, 1); // 1.75 s: on its way back / round again
    EXPECT_FLOAT_EQ(x(a), 0.25f);
    EXPECT_FLOAT_EQ(x(b), 0.75f);
    // The ping-pong has turned forward again and the loop is in its third round, so they meet at
    // 0.25.
    steps(rt, 2); // 2.25 s
    EXPECT_FLOAT_EQ(x(a), 0.25f);
    EXPECT_FLOAT_EQ(x(b), 0.25f);
    EXPECT_TRUE(a.enabled());

    // Reverse from where it stands.
    auto& c = GameObject::create("Once").addComponent<ui::TweenPosition>();
    c.to = {1, 0, 0};
    // Forward to 0.75, then one reversed step to 0.5 and two more to 0, where the reversed run
    // finishes and disables the tween.
    steps(rt, 3);
    c.playReverse();
    steps(rt, 1);
    EXPECT_FLOAT_EQ(x(c), 0.5f);
    steps(rt, 2);
    EXPECT_FLOAT_EQ(x(c), 0);
    EXPECT_FALSE(c.enabled());
}

TEST(UITween, ScaledAndRealTimeUnderTimeScale) {
    Runtime rt;
    auto& scaled = GameObject::create("Scaled").addComponent<ui::TweenPosition>();
    scaled.to = {1, 0, 0};
    auto& real = GameObject::create("Real").addComponent<ui::TweenPosition>();
    real.to = {1, 0, 0};
    real.setIgnoreTimeScale(true);
    Time::setTimeScale(0.5f);
    // Two steps are 0.5 s of real time but 0.25 s of game time at half speed.
    steps(rt, 2);
    EXPECT_FLOAT_EQ(x(scaled), 0.25f);
    EXPECT_FLOAT_EQ(x(real), 0.5f);
    // A paused world still plays interface tweens in real time.
    Time::setTimeScale(0);
    steps(rt, 1);
    EXPECT_FLOAT_EQ(x(scaled), 0.25f);
    EXPECT_FLOAT_EQ(x(real), 0.75f);
}

TEST(UITween, PlayedDuringAFrameCountsFromThatFrame) {
    Runtime rt;
    auto& go = GameObject::create("Panel");
    go.addComponent<StartsTweenInUpdate>();
    // The tween is begun inside this frame and must not advance by it; the next step gives 10 *
    // 0.25 = 2.5.
    rt.step(0.25);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);
    rt.step(0.25);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 2.5f);
    // begin() again from the current place.
    ui::TweenPosition::begin(go, 0.5f, {0, 0, 0});
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 2.5f);
    // Half of the new 0.5 s duration, so half of the way from 2.5 back to 0.
    rt.step(0.25);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 1.25f);
}

TEST(UITween, ColourAndPanelAlpha) {
    Runtime rt;
    auto& go = GameObject::create("Tile");
    auto& label = go.addComponent<ui::Label>();
    auto& tint = go.addComponent<ui::TweenColor>();
    // Starts from transparent black, so one step must bring the colour channels and the alpha to
    // 0.25 alike.
    tint.from = {0, 0, 0, 0};
    tint.to = {1, 1, 1, 1};
    auto& panelGo = GameObject::create("Fade");
    auto& panel = panelGo.addComponent<ui::Panel>();
    // The same tween type that faded a sprite above drives the panel on its own object here.
    auto& fade = panelGo.addComponent<ui::TweenAlpha>();
    fade.from = 0;
    fade.to = 1;
    steps(rt, 1);
    EXPECT_FLOAT_EQ(label.color().g, 0.25f);
    EXPECT_FLOAT_EQ(label.alpha(), 0.25f);
    EXPECT_FLOAT_EQ(panel.alpha(), 0.25f);
}
