/*
 * Steps a runtime by hand to pin down how clips play, fade, raise events and start by themselves,
 * and evaluates keyframe curves on their own. The playback tests add clips to an Animation
 * component, start them by name, and read time, weight and playing state after stepping, so the
 * expected values depend on the step lengths adding up. Clip events reach a small log component on
 * the same object. The curve test needs no runtime, since a curve is a plain value asked for its
 * height at a given time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"

using namespace engine;

namespace {
// Keeps the function names in the order they fire, so a repeated or missing event shows up in one
// comparison.
struct EventLog : Component {
    std::vector<std::string> names;
    void onAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
};
} // namespace

TEST(LegacyAnimation, WrapModesLoopOnceAndClampForever) {
    Runtime rt;
    auto& o = GameObject::create("hero");
    auto& anim = o.addComponent<Animation>();
    anim.addClip(AnimationClip("Run", 1.0f, WrapMode::Loop));
    anim.addClip(AnimationClip("RunRightStrafe", 0.4f, WrapMode::Once));
    anim.addClip(AnimationClip("BackwardDeath", 0.5f, WrapMode::ClampForever));
    // The three clips sit on layers of their own because play() stops the others of its layer; on
    // a shared layer the last call would end the first two.
    anim.state("RunRightStrafe")->layer = 1;
    anim.state("BackwardDeath")->layer = 2;

    EXPECT_TRUE(anim.play("Run"));
    EXPECT_TRUE(anim.play("RunRightStrafe"));
    EXPECT_TRUE(anim.play("BackwardDeath"));
    for (int i = 0; i < 3; ++i) rt.step(0.1);
    EXPECT_TRUE(anim.isPlaying("Run")) << "other layers keep playing";
    EXPECT_TRUE(anim.isPlaying("RunRightStrafe"));
    // The fourth step brings the time to 0.4 s, exactly the length of this clip, so it ends on
    // this frame.
    rt.step(0.1);
    EXPECT_FALSE(anim.isPlaying("RunRightStrafe")) << "once: stops at its end";
    EXPECT_FLOAT_EQ(anim.state("RunRightStrafe")->time, 0) << "and rewinds";
    for (int i = 0; i < 12; ++i) rt.step(0.1);
    EXPECT_TRUE(anim.isPlaying("Run"));
    // Sixteen steps of 0.1 s have passed. The normalised time of a looping clip keeps counting its
    // rounds, so it reads 1.6 and not 0.6.
    EXPECT_NEAR(anim.state("Run")->normalizedTime(), 1.6f, 1e-4f);
    EXPECT_TRUE(anim.isPlaying("BackwardDeath")) << "clamp-forever holds its last frame";

    // play() stops the others of the same layer only; stop() and rewind() reset time.
    anim.addClip(AnimationClip("Idle", 1.0f, WrapMode::Loop));
    anim.play("Idle");
    EXPECT_FALSE(anim.isPlaying("Run"));
    EXPECT_TRUE(anim.isPlaying("BackwardDeath"));
    // This mode reaches across layers, so it also ends the clip on layer 2 that the plain call
    // above left alone.
    anim.play("Idle", PlayMode::StopAll);
    EXPECT_FALSE(anim.isPlaying("BackwardDeath"));
    rt.step(0.3);
    // Rewinding moves the time back to 0 but does not stop the clip, unlike stop() below.
    anim.rewind("Idle");
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
    EXPECT_TRUE(anim.isPlaying());
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.play("NoSuchClip"));
}

TEST(LegacyAnimation, CrossFadeFadesTheOldClipOutAndEventsFireOnce) {
    Runtime rt;
    auto& o = GameObject::create("obstacle");
    auto& anim = o.addComponent<Animation>();
    auto& events = o.addComponent<EventLog>();
    anim.addClip(AnimationClip("Run", 1.0f, WrapMode::Loop));
    AnimationClip destruction("Destruction", 0.5f, WrapMode::Once);
    // Event times are fractions of the clip: 0 is its start and 1 its end, here 0.5 s in.
    destruction.addEvent("PlayDust", 0.0f);
    destruction.addEvent("Done", 1.0f);
    anim.addClip(destruction);
    anim.play("Run");
    rt.step(0.1);
    // Over a fade of 0.2 s, the first step of 0.1 s brings the new clip to weight 0.5, and the
    // second completes the fade and stops the old clip.
    anim.crossFade("Destruction", 0.2f);
    rt.step(0.1);
    EXPECT_TRUE(anim.isPlaying("Run")) << "fading out";
    EXPECT_NEAR(anim.state("Destruction")->weight, 0.5f, 1e-4f);
    rt.step(0.1);
    EXPECT_FALSE(anim.isPlaying("Run"));
    // Together with the two fade steps this makes 0.7 s, past the clip's 0.5 s, so its end event
    // has had its chance to fire.
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    EXPECT_FALSE(anim.isPlaying("Destruction"));
    EXPECT_EQ(events.names, (std::vector<std::string>{"PlayDust", "Done"}));
}

TEST(LegacyAnimation, PlayAutomaticallyStartsTheDefaultClipOnEachEnable) {
    Runtime rt;
    auto& o = GameObject::create("panel");
    // Inactive while it is set up, so that the first activation happens with both clips already in
    // place.
    o.setActive(false);
    auto& anim = o.addComponent<Animation>();
    anim.addClip(AnimationClip("SlideIn", 0.5f, WrapMode::Once));
    anim.addClip(AnimationClip("SlideOut", 0.5f, WrapMode::Once));
    o.setActive(true);
    EXPECT_FALSE(anim.isPlaying()) << "off by default";
    o.setActive(false);
    anim.playAutomatically = true;
    o.setActive(true);
    // The first clip added serves as the default one.
    EXPECT_TRUE(anim.isPlaying("SlideIn"));
    EXPECT_FALSE(anim.isPlaying("SlideOut"));
    // 0.6 s outlasts the clip's 0.5 s, so the next showing has to start it afresh rather than find
    // it still running.
    for (int i = 0; i < 6; ++i) rt.step(0.1);
    EXPECT_FALSE(anim.isPlaying());
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(anim.isPlaying("SlideIn")) << "again at the next showing";
}

TEST(AnimationCurve, EvaluatesLinearAndHermiteSegmentsAndClamps) {
    AnimationCurve line = AnimationCurve::linear(0, 0, 2, 10);
    // The slope is 10 / 2 = 5, so 0.5 gives 2.5; before the first key and after the last, the end
    // values hold.
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(line.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.evaluate(5), 10);

    AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6f); // smoothstep: 3t^2 - 2t^3
    EXPECT_LT(ease.evaluate(0.1f), 0.1f);

    // Explicit tangents: value 0 -> 0 with slopes 1 and -1 bulges to 0.25 in the middle.
    AnimationCurve bump({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)});
    // Half way, the two slopes weigh 0.125 and -0.125, so 0.125 x 1 + (-0.125) x (-1) = 0.25.
    EXPECT_FLOAT_EQ(bump.evaluate(0.5f), 0.25f);

    AnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.evaluate(3), 0);
    EXPECT_EQ(curve.addKey(0, 0, TangentMode::Linear), 0);
    EXPECT_EQ(curve.addKey(2, 4, TangentMode::Linear), 1);
    // addKey returns the index at which the key was sorted in: time 1 goes between 0 and 2, and
    // the key at 2 moves up to index 2.
    EXPECT_EQ(curve.addKey(1, 0, TangentMode::Linear), 1);
    EXPECT_EQ(curve.addKey(1, 5), -1) << "a key at that time exists";
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 0);
    // The refused key has not replaced the value 0 at time 1, so this segment climbs from 0 to 4
    // and is at 2 half way.
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 2);
    curve.removeKey(1);
    EXPECT_EQ(curve.length(), 2u);
    // With the kept tangents over a span of 2, the middle is 0.5 x 4 - 0.125 x 2 x 4 = 1; a fresh
    // straight line would give 2.
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 1) << "the tangents it gave its neighbours (0 and 4) stay";

    AnimationCurve smooth;
    smooth.addKey(0, 0);
    smooth.addKey(2, 2);
    smooth.addKey(1, 1); // between two keys on a line: its smooth tangent is the line's slope
    EXPECT_FLOAT_EQ(smooth[1].outTangent, 1);
    EXPECT_NEAR(smooth.evaluate(1.0f), 1, 1e-6f);

    AnimationCurve loop = AnimationCurve::linear(0, 0, 1, 1);
    loop.postWrapMode = CurveWrap::Loop;
    loop.preWrapMode = CurveWrap::PingPong;
    EXPECT_NEAR(loop.evaluate(2.25f), 0.25f, 1e-5f);
    // Ping-pong mirrors the time before the first key, giving 0.25, where looping would give 0.75.
    EXPECT_NEAR(loop.evaluate(-0.25f), 0.25f, 1e-5f);
}
