// Roadside villains, moving props and the scenery's texture effects, on a running world: when each
// acts, and what a pause freezes.
#include <cmath>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "world/Props/MovingObjectController.h"
#include "world/Props/StaticObjectController.h"
#include "world/Props/TextureEffects.h"

namespace {

using namespace worldtest;

// Builds props from JSON templates, steps a runtime frame by frame and reads back what the props
// leave behind: flags, animator triggers, active children, voices and texture offsets. The villain
// and moving-prop tests share Roadside, which sets up a running game and raises pauses. The
// texture tests need no track and step a bare runtime instead. Positions are set by hand between
// steps and take effect in the next frame, while pausing and enabling are checked without one.
const json animatorOfProps = {
    {"kind", "Animator"},
    {"controller",
     {{"parameters", json::array({{{"name", "CastSpell"}, {"type", "Trigger"}},
                                  {{"name", "Appear"}, {"type", "Trigger"}},
                                  {{"name", "Run"}, {"type", "Bool"}}})},
      {"states", json::array({{{"name", "Idle"}, {"length", 1}, {"wrap", "Loop"}}})}}}};

// A villain of the given kind (1 PUTANA, 2 ROCK) with its model, effects and voice.
engine::Template villain(const std::string& name, int kind, float yaw = 0) {
    // References such as Mesh and PutanaFireParticles are given as names, which must match the
    // entries under children. Only Fire starts inactive; Appear and Blast start active, so finding
    // them hidden later proves that the controller hid them. The squared distance 25 is a range of
    // 5 units.
    const json t = {
        {"name", name},
        {"rotation", {0, yaw, 0}},
        {"components", json::array({{{"kind", "StaticObjectController"},
                                     {"m_ThisObjectType", kind},
                                     {"startMoveSquaredDistance", 25},
                                     {"Mesh", "Model"},
                                     {"PutanaFireParticles", "Fire"},
                                     {"PutanaAppearParticles", "Appear"},
                                     {"groundBlastEffect", "Blast"},
                                     {"Puatan", "Voice"},
                                     {"FireShot", {{"name", "fire_shot"}, {"length", 0.8}}}}})},
        {"children",
         json::array({{{"name", "Model"}, {"components", json::array({animatorOfProps})}},
                      {{"name", "Fire"}, {"active", false}},
                      {{"name", "Appear"}},
                      {{"name", "Blast"}},
                      {{"name", "Voice"}, {"components", json::array({{{"kind", "AudioSource"}}})}}})}};
    return engine::Template::fromJson(t);
}

// Each test makes its own, so game state and placed props never carry over. The hero is put at the
// origin, and the distances below are counted from there.
struct Roadside {
    std::unique_ptr<Track> track = Track::Fixture(fixtureLevel());

    Roadside() {
        // A hero at 16 units a frame: a villain shows herself within 40 units.
        track->hero->forwardSpeeds.values = {DistanceValue(0, 16, 0, 16, false)};
        track->hero->forwardSpeeds.init();
        track->hero->transform().setPosition({0, 0, 0});
        track->game->gameActive = true;
        track->data->setSFXState(true);
    }
    // Instantiates first and moves afterwards, so enabling happens at the template's own position.
    // One frame is stepped before returning, and the controller already runs it at x 3 and the
    // given z.
    StaticObjectController& place(const engine::Template& t, float z) {
        engine::GameObject& o = engine::instantiate(t, nullptr, false);
        o.transform().setPosition({3, 0, z});
        track->rt->step(1.0 / 60);
        return *o.getComponent<StaticObjectController>();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) track->rt->step(dt);
    }
    // Sets the flag before raising the event, so a listener that reads the flag during the call
    // sees the new value.
    void pause(bool paused) {
        track->game->_gamePaused = paused;
        track->game->onPauseGame.Invoke(paused);
    }
};

// The name must belong to a child of the component's object, since the result of find is
// dereferenced.
engine::GameObject& child(const engine::Component& c, const char* name) {
    return c.transform().find(name)->gameObject();
}

engine::Animator& animatorOf(const engine::Component& c) {
    return *child(c, "Model").getComponent<engine::Animator>();
}

} // namespace

// Idle far ahead, appeared within 10 x the root of the hero's speed, casting within her trigger
// distance, then spent however near she comes.
TEST(RoadsideVillain, APutanaAppearsCastsAndStaysSpent) {
    Roadside r;
    StaticObjectController& v = r.place(villain("Ballu_Witch", 1), 60);
    r.frames(3);
    EXPECT_FALSE(v.moving);
    EXPECT_FALSE(v.PutanaAppeared);

    // The distance is now the root of 9 + 1225, about 35.1: inside the 40 for appearing, far
    // outside the 5 for casting.
    v.transform().setPosition({3, 0, 35});
    r.frames(2);
    EXPECT_TRUE(v.moving);
    EXPECT_TRUE(v.PutanaAppeared);
    EXPECT_FALSE(animatorOf(v).getTrigger("CastSpell"));

    // 9 + 9 = 18 is below the squared limit of 25, so the next frame casts.
    v.transform().setPosition({3, 0, 3});
    r.frames(1);
    EXPECT_FALSE(v.moving);
    EXPECT_TRUE(animatorOf(v).getTrigger("CastSpell"));
    EXPECT_FALSE(child(v, "Fire").activeSelf());
    // 15 frames are 0.25 s, just past the delay of the fire and well within the clip's 0.8 s, so
    // the voice is still sounding.
    r.frames(15);
    EXPECT_TRUE(child(v, "Fire").activeSelf()) << "the fire shows 0.23 s after the spell";
    auto* voice = child(v, "Voice").getComponent<engine::AudioSource>();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_EQ(voice->clip()->name(), "fire_shot");
    // 95 frames, about 1.58 s, have now passed since the cast, more than 0.23 + 1.3 = 1.53 s.
    r.frames(80);
    EXPECT_FALSE(child(v, "Fire").activeSelf()) << "1.3 s later both effects are gone";
    EXPECT_FALSE(child(v, "Appear").activeSelf());

    // The template's animator has no transition that would consume the trigger, so it stays set
    // until reset here. Otherwise a second cast could not be told from the first.
    animatorOf(v).resetTrigger("CastSpell");
    // 20 lies inside the appearing range, and at 2 the squared distance 9 + 4 = 13 lies inside the
    // casting range too.
    for (float z : {20.0f, 4.0f, 2.0f}) {
        v.transform().setPosition({3, 0, z});
        r.frames(2);
        EXPECT_FALSE(v.moving) << z;
        EXPECT_FALSE(animatorOf(v).getTrigger("CastSpell")) << z;
    }

    // Enabled again, she starts over.
    v.gameObject().setActive(false);
    // No frame runs before the checks, so the flags are cleared by the switching off and on, not
    // by an update.
    v.gameObject().setActive(true);
    EXPECT_FALSE(v.PutanaAppeared);
    EXPECT_FALSE(v.moving);
}

TEST(RoadsideVillain, APutanaBehindTheHeroOrOutsideARunNeverShows) {
    Roadside r;
    // Only her side of the hero keeps her hidden: the squared distance 9 + 4 = 13 would be near
    // enough to cast.
    StaticObjectController& behind = r.place(villain("Kallu_Witch", 1), -2);
    StaticObjectController& level = r.place(villain("Kallu_Twin", 1), 0);
    level.transform().setPosition({0, 0, 0});
    r.frames(10);
    for (StaticObjectController* v : {&behind, &level}) {
        EXPECT_FALSE(v->moving) << v->gameObject().name();
        EXPECT_FALSE(v->PutanaAppeared) << v->gameObject().name();
    }
    r.track->game->gameActive = false;
    behind.transform().setPosition({3, 0, 3});
    r.frames(10);
    EXPECT_FALSE(behind.PutanaAppeared) << "no run, no villain";
}

TEST(RoadsideVillain, APauseFreezesThePutanaAndTheAppsPauseHerVoice) {
    Roadside r;
    StaticObjectController& v = r.place(villain("Ballu_Witch", 1), 60);
    StaticObjectController& rock = r.place(villain("Rock", 2), 60);
    r.pause(true);
    EXPECT_EQ(animatorOf(v).speed(), 0);
    EXPECT_EQ(animatorOf(rock).speed(), 1) << "only the PUTANA follows the pause";
    r.pause(false);
    EXPECT_EQ(animatorOf(v).speed(), 1);

    auto* voice = child(v, "Voice").getComponent<engine::AudioSource>();
    voice->setClip(v.FireShot);
    voice->play();
    v.onApplicationPause(true);
    EXPECT_TRUE(voice->isPaused());
    v.onApplicationPause(false);
    EXPECT_TRUE(voice->isPlaying());

    // Disabled, it no longer hears the pause.
    v.gameObject().setActive(false);
    // Her animator keeps the speed of 1 it had; a listener left behind by the disabling would set
    // it to 0.
    r.pause(true);
    EXPECT_EQ(animatorOf(v).speed(), 1);
}

// A rock bursts once per enabling, and only when the hero runs along its axis within its distance.
TEST(RoadsideVillain, ARockBurstsOncePerEnablingAlongTheHerosAxis) {
    // Seen from the rock, the first two cases are the same: the hero is 4 units behind its back on
    // its forward axis. At yaw 90 he is 4 units to its side, and at z 6 the squared distance of 36
    // exceeds 25.
    const struct {
        float yaw;
        float z;
        bool bursts;
    } cases[] = {{0, 4, true}, {180, -4, true}, {90, 4, false}, {0, 6, false}};
    for (const auto& c : cases) {
        Roadside r;
        StaticObjectController& rock = r.place(villain("Rock", 2, c.yaw), c.z);
        // For z 4 the squared distance at x 3 was 9 + 16 = 25, the limit itself; at x 0 it is 16
        // and the hero is on the rock's axis.
        rock.transform().setPosition({0, 0, c.z});
        EXPECT_FALSE(child(rock, "Blast").activeSelf()) << "hidden when enabled";
        r.frames(2);
        EXPECT_EQ(rock.moving, c.bursts) << c.yaw << " " << c.z;
        EXPECT_EQ(animatorOf(rock).getTrigger("Appear"), c.bursts) << c.yaw << " " << c.z;
        EXPECT_EQ(child(rock, "Blast").activeSelf(), c.bursts) << c.yaw << " " << c.z;
        if (!c.bursts) continue;
        // Reset by hand so that a second burst in the next five frames would show.
        animatorOf(rock).resetTrigger("Appear");
        r.frames(5);
        EXPECT_FALSE(animatorOf(rock).getTrigger("Appear")) << "once";
        rock.gameObject().setActive(false);
        rock.gameObject().setActive(true);
        r.frames(1);
        EXPECT_TRUE(animatorOf(rock).getTrigger("Appear")) << "again after a new enabling";
    }
}

TEST(MovingProp, RunsWhenMovedAndItsAlertEffectsFollowThePause) {
    Roadside r;
    const json sirenObject = {{"name", "Siren"},
                              {"components", json::array({{{"kind", "ParticleSystem"}, {"loop", true}}})}};
    const json t = {
        {"name", "MovingTruck"},
        {"components",
         json::array({{{"kind", "MovingObjectController"}, {"effectsParent", "Alerts"}}, animatorOfProps})},
        {"children", json::array({{{"name", "Alerts"}, {"children", json::array({sirenObject})}}})}};
    engine::GameObject& o = engine::instantiate(engine::Template::fromJson(t), nullptr, false);
    r.frames(1);
    auto* prop = o.getComponent<MovingObjectController>();
    auto* animator = o.getComponent<engine::Animator>();
    engine::GameObject& alerts = o.transform().find("Alerts")->gameObject();
    auto* siren = alerts.transform().find("Siren")->gameObject().getComponent<engine::ParticleSystem>();
    EXPECT_FALSE(alerts.activeSelf()) << "the alerts wait for the obstacle to move";
    // The list is filled from under the effects parent even while that is hidden, and the pause
    // checks below rely on the siren being in it.
    ASSERT_EQ(prop->alertEffects.size(), 1u);

    // Paused while the alerts are hidden: only the animator stops.
    r.pause(true);
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_FALSE(siren->isPaused());
    r.pause(false);
    EXPECT_EQ(animator->speed(), 1);

    prop->PlayRunAnimation();
    // Started by hand so that the pause has a playing system to hold and resume.
    siren->play();
    EXPECT_TRUE(animator->getBool("Run"));
    EXPECT_TRUE(alerts.activeSelf());
    r.pause(true);
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_TRUE(siren->isPaused());
    r.pause(false);
    EXPECT_EQ(animator->speed(), 1);
    EXPECT_TRUE(siren->isPlaying());
}

// index = whole part of (time x fps) modulo the cells; the offset picks the cell's column and row
// from the top of the sheet.
TEST(TextureEffects, TileAnimationWalksTheSheet) {
    engine::Runtime rt;
    engine::GameObject& o = engine::GameObject::create("Sign");
    o.addComponent<engine::MeshRenderer>();
    auto& tiles = o.addComponent<TileAnimation>();
    engine::Material& m = o.getComponent<engine::Renderer>()->material();
    const auto at = [&](engine::Vector2 expected, const char* when) {
        const engine::Vector2 got = m.getTextureOffset("_MainTex");
        EXPECT_NEAR(got.x, expected.x, 1e-5f) << when;
        EXPECT_NEAR(got.y, expected.y, 1e-5f) << when;
    };
    // Defaults: 4 x 4 sheet, 4 cells, 10 fps: the top row, round and round.
    const engine::Vector2 topRow[] = {
        {0.25f, 0.75f}, {0.5f, 0.75f}, {0.75f, 0.75f}, {0, 0.75f}, {0.25f, 0.75f}};
    for (const auto& expected : topRow) {
        // Steps of 0.11 s at 10 fps give 1.1, 2.2, 3.3, 4.4 and 5.5, so the indices are 1, 2, 3, 0
        // and 1. Steps of 0.1 would land on whole numbers, where rounding could pick the
        // neighbouring cell.
        rt.step(0.11);
        at(expected, "defaults");
    }
    EXPECT_EQ(m.getTextureScale("_MainTex"), engine::Vector2(0.25f, 0.25f));

    // Eight cells starting one row down at 1 fps: at 6 s the cells have run on into the next row.
    tiles.totalCells = 8;
    tiles.rowNumber = 1;
    tiles.fps = 1;
    for (int i = 0; i < 6; ++i) rt.step(1);
    // The clock stands near 6.55 s, so the index is 6: column 2 and row 6 / 4 + 1 = 2, which gives
    // the offset (0.5, 0.25).
    const float now = engine::Time::time();
    const int index = static_cast<int>(now) % 8;
    at({static_cast<float>(index % 4) / 4, 1 - 0.25f - static_cast<float>(index / 4 + 1) / 4}, "eight cells");
    EXPECT_GE(index, 4) << "the second row of cells";
}

TEST(TextureEffects, ScrollTextureWrapsKeepingTheSignAndStopsWithTime) {
    engine::Runtime rt;
    engine::GameObject& o = engine::GameObject::create("Canal");
    o.addComponent<engine::MeshRenderer>();
    auto& scroll = o.addComponent<ScrollTexture>();
    scroll.scrollDir = {0.3f, -0.7f};
    engine::Material& m = o.getComponent<engine::Renderer>()->material();
    // After four seconds y is -2.8, kept as -0.8 and not as 0.2: the wrap drops the whole part and
    // leaves the sign. In x, 1.2 becomes 0.2.
    const struct { float x, y; } expected[] = {{0.3f, -0.7f}, {0.6f, -0.4f}, {0.9f, -0.1f}, {0.2f, -0.8f}};
    for (const auto& e : expected) {
        rt.step(1);
        EXPECT_NEAR(m.mainTextureOffset().x, e.x, 1e-4f);
        EXPECT_NEAR(m.mainTextureOffset().y, e.y, 1e-4f);
        EXPECT_EQ(scroll.offsetvector, m.mainTextureOffset());
    }
    engine::Time::setTimeScale(0);
    const engine::Vector2 held = m.mainTextureOffset();
    rt.step(1);
    EXPECT_EQ(m.mainTextureOffset(), held);
}

TEST(TextureEffects, ParticlesDriftBackAFixedStepPerFrame) {
    engine::Runtime rt;
    engine::GameObject& o = engine::GameObject::create("Embers");
    o.transform().setRotation(engine::Quaternion::euler(0, 90, 0));
    o.addComponent<ParticleMove>().speed = 0.5f;
    rt.step(1.0 / 60);
    // Two frames of very different lengths move it 0.5 each, one unit in total. Scaling by time
    // would give only about 0.26.
    rt.step(0.5);
    const engine::Vector3 p = o.transform().position();
    EXPECT_NEAR(p.x, -1, 1e-4f) << "backward of a heading of 90 degrees is -x, 0.5 a frame";
    EXPECT_NEAR(p.z, 0, 1e-4f);
}
