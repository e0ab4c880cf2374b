// Roadside grunts on a running world: where the attack starts, the spell and its laugh, what a
// recycled grunt does, and the grunts of the shipped scenery.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "core/Audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "runner/Grunts/GruntController.h"

namespace {

using namespace worldtest;
using Type = GruntController::GruntType;

// Builds a grunt as JSON and parses it, so a test goes through the same reading as a template in a
// document. The root holds the controller, which names its animator by the child's name "Model";
// that child's Animator knows one trigger, CastSpell. The type goes in as a bare number, which
// lets a test pass values outside the enum and see fromJson throw. The spell distance is stored
// squared: 100 means 10 units.
engine::Template grunt(const std::string& name, Type type) {
    const json t = {
        {"name", name},
        {"components", json::array({{{"kind", "GruntController"},
                                     {"gruntType", static_cast<int>(type)},
                                     {"startMoveSquaredDistance", 100},
                                     {"animator", "Model"}}})},
        {"children",
         json::array(
             {{{"name", "Model"},
               {"components",
                json::array({{{"kind", "Animator"},
                              {"controller",
                               {{"parameters", json::array({{{"name", "CastSpell"}, {"type", "Trigger"}}})},
                                {"states", json::array({{{"name", "Idle"}, {"length", 1}}})}}}}})}}})}};
    return engine::Template::fromJson(t);
}

// A running world with a hero at the origin, sound on and a tagged camera that carries the audio
// sources. Grunts are placed by setting their position directly, so a test decides the distance to
// the hero to the half unit.
struct Grunts {
    std::unique_ptr<Track> track = Track::Fixture(fixtureLevel());
    // Points at components on the camera in the track's world; the pointers hold as long as track
    // does.
    std::vector<engine::AudioSource*> pool;

    Grunts() {
        // A hero at 16: an attack starts 40 units ahead.
        track->hero->forwardSpeeds.values = {DistanceValue(0, 16, 0, 16, false)};
        track->hero->forwardSpeeds.init();
        track->hero->transform().setPosition({0, 0, 0});
        track->game->gameActive = true;
        track->data->setSFXState(true);
        engine::GameObject& camera = engine::GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        // The sources are added in index order and those at 1 to 4 are kept, since that is where
        // the tests look for laughs. A clip playing on another source would not show up in
        // laughs().
        for (int i = 0; i < AudioManager::SourceCount; ++i) {
            auto& source = camera.addComponent<engine::AudioSource>();
            if (i >= 1 && i <= 4) pool.push_back(&source);
        }
        auto& audio = engine::GameObject::create("AudioManager").addComponent<AudioManager>();
        audio.Kallu_Laugh = {engine::AudioClip::create("kallu_laugh", 3)};
        audio.Ballu_Laugh = {engine::AudioClip::create("ballu_laugh", 3)};
        // This flag is static and so outlives a fixture. Setting it each time leaves the SFX state
        // in the player's data as the one switch a test turns.
        AudioManager::_playSound = true;
        frames(1);
    }
    // The position is set before the first frame runs, so the grunt's first step already sees it
    // at its place. That frame counts: a grunt placed inside the attack range may be moving when
    // this returns.
    GruntController& place(const std::string& name, Type type, engine::Vector3 at) {
        engine::GameObject& o = engine::instantiate(grunt(name, type), nullptr, false);
        o.transform().setPosition(at);
        frames(1);
        return *o.getComponent<GruntController>();
    }
    // Steps are fixed at a sixtieth of a second, so 60 frames are one second of game time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) track->rt->step(1.0 / 60);
    }
    // Lists the clips sounding at this moment, in pool order. It is no history: a laugh that has
    // ended is missing from it.
    std::vector<std::string> laughs() const {
        std::vector<std::string> out;
        for (engine::AudioSource* s : pool)
            if (s->isPlaying() && s->clip()) out.push_back(s->clip()->name());
        return out;
    }
    // Brings the grunt into its attack, then within its spell distance.
    void attackAndCast(GruntController& g) {
        // 30 is inside the attack range of 40 and outside the spell distance of 10. The first
        // frame sets moving and the second sets attacked. At 5 the squared distance is 25, below
        // 100, so one more frame casts. The grunt must not have attacked before in this showing.
        g.transform().setPosition({0, 0, 30});
        frames(2);
        g.transform().setPosition({0, 0, 5});
        frames(1);
    }
};

// Holds for grunts made by grunt() above, whose Animator sits on the child "Model"; the look-up
// relies on that child being there.
engine::Animator& animatorOf(const GruntController& g) {
    return *g.transform().find("Model")->gameObject().getComponent<engine::Animator>();
}

using Laughs = std::vector<std::string>;

} // namespace

// The attack starts within 10 x the root of the hero's speed ahead, the spell within the grunt's
// distance, and then the grunt is spent for this showing.
TEST(Grunt, AttacksAheadOfTheHeroAndCastsOncePerShowing) {
    Grunts r;
    // 10 times the root of 16 is 40, so 40.5 lies just outside the range and 39.5 just inside.
    GruntController& g = r.place("Grunt", Type::Kallu, {0, 0, 40.5f});
    r.frames(2);
    EXPECT_FALSE(g.moving);
    g.transform().setPosition({0, 0, 39.5f});
    r.frames(1);
    EXPECT_TRUE(g.moving);
    EXPECT_FALSE(animatorOf(g).getTrigger("CastSpell"));
    // Moving comes one frame before attacked, so the attack needs a second frame to be on record.
    r.frames(1);
    EXPECT_TRUE(g.attacked);

    engine::LogCapture log;
    // 9.5 squared is 90.25, just under the 100 of the template. The cast ends the movement in the
    // same frame.
    g.transform().setPosition({0, 0, 9.5f});
    r.frames(1);
    EXPECT_FALSE(g.moving);
    EXPECT_TRUE(animatorOf(g).getTrigger("CastSpell"));
    EXPECT_EQ(r.laughs(), Laughs{"kallu_laugh"});
    EXPECT_TRUE(log.contains("Grunt casts its spell"));

    // The trigger stays set until it is cleared, so it is reset here to make a second cast
    // visible. The loop then offers the attack range (30) and the spell distance (5 and 1) again;
    // none of them may wake the spent grunt.
    animatorOf(g).resetTrigger("CastSpell");
    for (float z : {30.0f, 5.0f, 1.0f}) {
        g.transform().setPosition({0, 0, z});
        r.frames(2);
        EXPECT_FALSE(g.moving) << z;
        EXPECT_FALSE(animatorOf(g).getTrigger("CastSpell")) << z;
    }
}

TEST(Grunt, NoneLevelWithOrBehindTheHeroOrOutsideARunStarts) {
    Grunts r;
    // These three are at most 3 units from the hero, well within both distances, so what holds
    // them back is that none has a z greater than the hero's.
    GruntController& level = r.place("Level", Type::Ballu, {3, 0, 0});
    GruntController& behind = r.place("Behind", Type::Ballu, {0, 0, -3});
    GruntController& onHero = r.place("OnHero", Type::Ballu, {0, 0, 0});
    r.frames(5);
    for (GruntController* g : {&level, &behind, &onHero}) EXPECT_FALSE(g->moving) << g->gameObject().name();

    r.track->game->gameActive = false;
    // 20 is ahead and within 40, so the inactive run is the one thing that stops this attack.
    level.transform().setPosition({0, 0, 20});
    r.frames(3);
    EXPECT_FALSE(level.moving) << "no run, no attack";
}

TEST(Grunt, LaughsByTypeAndOnlyWithSoundOn) {
    const struct {
        Type type;
        bool sound;
        Laughs laughs;
    } cases[] = {{Type::Kallu, true, {"kallu_laugh"}},
                 {Type::Ballu, true, {"ballu_laugh"}},
                 {Type::ChineseBusinessMan, true, {"ballu_laugh"}},
                 {Type::ArabSheikh, true, {"kallu_laugh"}},
                 {Type::Kallu, false, {}}};
    for (const auto& c : cases) {
        // A new world per case, so neither a clip still playing nor a voice gate closed by the
        // previous case affects the next one.
        Grunts r;
        r.track->data->setSFXState(c.sound);
        GruntController& g = r.place("Grunt", c.type, {0, 0, 60});
        r.attackAndCast(g);
        EXPECT_EQ(r.laughs(), c.laughs) << static_cast<int>(c.type) << " " << c.sound;
        EXPECT_TRUE(animatorOf(g).getTrigger("CastSpell")) << "the spell needs no sound";
    }
}

TEST(Grunt, ATypeOutsideTheFourIsRefusedWhereItIsRead) {
    Grunts r;
    // 4 and -1 are the nearest numbers outside 0 to 3. The throw comes while the template is
    // parsed, before a grunt exists.
    EXPECT_THROW(grunt("Grunt", static_cast<Type>(4)), engine::TemplateError);
    EXPECT_THROW(grunt("Grunt", static_cast<Type>(-1)), engine::TemplateError);
}

// The voice gate stays shut for 6 s after a laugh: a second grunt casts silently.
TEST(Grunt, TwoGruntsWithinSixSecondsLaughOnce) {
    Grunts r;
    GruntController& first = r.place("First", Type::Kallu, {0, 0, 60});
    GruntController& second = r.place("Second", Type::Ballu, {0, 0, 60});
    r.attackAndCast(first);
    // Two seconds on, the first laugh is still sounding and the gate is still shut. The list
    // therefore keeps its one entry, while both triggers show that both grunts cast.
    r.frames(60 * 2);
    r.attackAndCast(second);
    EXPECT_EQ(r.laughs(), Laughs{"kallu_laugh"});
    EXPECT_TRUE(animatorOf(first).getTrigger("CastSpell"));
    EXPECT_TRUE(animatorOf(second).getTrigger("CastSpell"));

    // Once the gate opens again, the next grunt laughs.
    GruntController& third = r.place("Third", Type::Ballu, {0, 0, 60});
    // The third cast comes 427 frames (about 7.1 s) after the first laugh but only 304 frames
    // (about 5.1 s) after the second, silent cast. It is heard, so a silent cast does not start
    // the 6 s anew.
    r.frames(60 * 5);
    r.attackAndCast(third);
    EXPECT_EQ(r.laughs(), Laughs{"ballu_laugh"});
}

// A grunt the pool hides mid-attack starts over when shown again.
TEST(Grunt, ARecycledGruntAttacksAndCastsAgain) {
    Grunts r;
    GruntController& g = r.place("Grunt", Type::Ballu, {0, 0, 60});
    g.transform().setPosition({0, 0, 30});
    r.frames(2);
    // An assertion that stops the test, because the reset below proves nothing unless an attack
    // was under way.
    ASSERT_TRUE(g.moving);
    g.gameObject().setActive(false);
    // Moved out of range while hidden, so showing it cannot start an attack at once. No frame runs
    // before the two checks: the flags are already cleared when setActive returns.
    g.transform().setPosition({0, 0, 60});
    g.gameObject().setActive(true);
    EXPECT_FALSE(g.moving);
    EXPECT_FALSE(g.attacked);

    r.attackAndCast(g);
    EXPECT_TRUE(animatorOf(g).getTrigger("CastSpell"));
    EXPECT_TRUE(g.attacked);
    EXPECT_FALSE(g.moving);
}

TEST(Grunt, APauseFreezesItsAnimatorWhileShown) {
    Grunts r;
    GruntController& g = r.place("Grunt", Type::Kallu, {0, 0, 60});
    // Sets the flag and raises the event together, so code that reads either one gets the same
    // answer. No frame is stepped, so the speed has to change within the event call itself.
    const auto pause = [&r](bool paused) {
        r.track->game->_gamePaused = paused;
        r.track->game->onPauseGame.Invoke(paused);
    };
    pause(true);
    EXPECT_EQ(animatorOf(g).speed(), 0);
    pause(false);
    EXPECT_EQ(animatorOf(g).speed(), 1);
    // The grunt was at speed 1 when hidden, and a pause raised afterwards leaves it there.
    g.gameObject().setActive(false);
    pause(true);
    EXPECT_EQ(animatorOf(g).speed(), 1) << "a hidden grunt no longer hears the pause";
}

// The shipped scenery carries grunts of each type, and a run past them shows them casting.
TEST(Grunt, TheShippedSceneryCarriesGruntsThatCast) {
    auto track = Track::Shipped();
    track->hero->forwardSpeeds.values = {DistanceValue(0, 16, 0, 16, false)};
    track->hero->forwardSpeeds.init();
    track->game->gameActive = true;
    engine::LogCapture log;
    std::set<int> types;
    // Runs for at most 7200 frames and stops at the fourth cast. The types are gathered in each
    // frame, since grunts come and go with their scenery. The four casts may be of any types, but
    // each type must have been seen by the time the loop ends.
    for (int i = 0; i < 60 * 120 && log.count("casts its spell") < 4; ++i) {
        track->frame(16.0f / 60);
        for (GruntController* g : track->rt->findObjectsOfType<GruntController>())
            types.insert(static_cast<int>(g->gruntType));
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(log.count("casts its spell"), 4u) << log.text();
}
