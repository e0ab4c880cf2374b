// The audio manager over a camera with its seven sources: the settings, the one-shot pool, the clip
// each effect plays, music swaps, fades, the festival drum zones and the application's pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Audio/AudioClipTable.h"
#include "core/Audio/AudioManager.h"
#include "core/Audio/EnvironmentAudioController.h"
#include "core/Audio/SoundTriggerController.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Player/PlayerController.h"
#include "support/ShippedData.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

// Ten seconds is the default so that a clip outlasts the few frames a test steps; tests that wait
// for a clip to end pass a shorter length.
AudioManager::Clip clip(const std::string& name, float length = 10) {
    return AudioClip::create(name, length);
}

// Sets up a runtime, save data, a tagged camera with its sources and a started manager. The order
// of `sources` is what the tests rely on: 0 is the music, 1 to 4 the one-shot pool, 5 the loop and
// 6 the drum zone.
class AudioTest : public ::testing::Test {
protected:
    // The camera, its tag and its sources must exist before the first step, because that is when
    // the manager starts and collects them.
    AudioTest() {
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<engine::AudioListener>();
        // The order of adding matters, since the manager gives out the roles by position.
        for (int i = 0; i < AudioManager::SourceCount; ++i)
            sources.push_back(&camera.addComponent<AudioSource>());
        audio = &GameObject::create("AudioManager").addComponent<AudioManager>();
        audio->backgroundMusic_Menu = clip("menu", 60);
        audio->backgroundMusic_InGame = clip("run", 90);
        audio->Crash = clip("crash", 1);
        audio->guiTap = clip("tap", 0.2f);
        audio->Jump_Sound = {clip("jump1", 0.4f), clip("jump2", 0.4f)};
        audio->narrativeSFX = {clip("story0"), clip("story1")};
        audio->Rocket_Expulsion = clip("rocket", 3);
        audio->ganeshaDrum1 = clip("drums1", 12);
        audio->ganeshaDrum2 = clip("drums2", 12);
        // The voice gates are static and outlive a test, so they are set open here whatever an
        // earlier test left behind.
        AudioManager::_playSound = true;
        AudioManager::m_elephantclipcompleted = true;
        AudioManager::m_bullclipcompleted = true;
        // This first frame starts the manager; until it has run, the manager's source fields
        // cannot be relied on.
        rt.step(0.1);
    }

    AudioSource& music() { return *sources[0]; }
    AudioSource& loop() { return *sources[5]; }
    AudioSource& zone() { return *sources[6]; }
    // Counts the busy sources among 1 to 4, so music, loop and zone do not disturb the result.
    int playingPool() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += sources[static_cast<size_t>(i)]->isPlaying() ? 1 : 0;
        return n;
    }
    // Stops the sources but leaves their clips, loop flags and pitches in place, which some tests
    // use to see what a later call changed.
    void stopPool() {
        for (int i = 1; i <= 4; ++i) sources[static_cast<size_t>(i)]->stop();
    }
    // The clip the last effect put on a free source: the pool is emptied first, so it is source 1.
    std::string played(SoundEffects effect, int clipID = 0) {
        // With the pool empty the manager takes source 1 first, so the result can be read from a
        // fixed place.
        stopPool();
        audio->playSoundEffect(effect, clipID);
        AudioSource& first = *sources[1];
        // Checking the clip alone would mislead: a source keeps its last clip after it stops, so
        // an effect that was refused would seem to have played the previous one.
        return first.isPlaying() && first.clip() ? first.clip()->name() : std::string("(silent)");
    }
    // A frame lasts 0.1 s, so step(10) is one second of game time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }

    // Declared first, so it is built before the constructor body creates objects in it and
    // destroyed after the other members. The pointers below own nothing and go stale once their
    // object is destroyed.
    engine::Runtime rt;
    DataManager* data = nullptr;
    AudioManager* audio = nullptr;
    std::vector<AudioSource*> sources;
};

TEST_F(AudioTest, TakesTheCameraSourcesInOrderAndSetsTheirVolumes) {
    EXPECT_EQ(AudioManager::instance.get(), audio);
    EXPECT_EQ(audio->backgroundAudio.get(), sources[0]);
    // The pool counts from 0 while its sources start at 1, so slot 0 is source 1 and slot 3 is
    // source 4.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(audio->soundEffectsAudio[i].get(), sources[1 + i]);
    EXPECT_EQ(audio->soundEffectsLoopAudio.get(), sources[5]);
    EXPECT_EQ(audio->triggerZoneAudio.get(), sources[6]);
    EXPECT_TRUE(music().loop);
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    EXPECT_TRUE(loop().loop);

    // A volume the settings screen left out of range is clamped when the manager starts.
    AudioManager& second = GameObject::create("Second").addComponent<AudioManager>();
    // Set before the step, because the volume is applied when the manager starts. The second
    // manager finds the same camera, so its zero shows up on the shared sources.
    second.soundEffectsVolume = 0;
    step();
    EXPECT_FLOAT_EQ(sources[1]->volume(), 0);
    EXPECT_FLOAT_EQ(loop().volume(), 0);
}

TEST_F(AudioTest, FiveEffectsInOneFrameDropTheFifth) {
    // No frame passes between the calls, so no source can come free and the four calls fill the
    // pool.
    for (int i = 0; i < 4; ++i) audio->playSoundEffect(SoundEffects::Crash);
    EXPECT_EQ(playingPool(), 4);
    EXPECT_EQ(audio->GetFreeSFXAudioSource(), nullptr);
    // The extra effect is dropped without an error; with no free source there is nothing to play
    // it on.
    audio->playSoundEffect(SoundEffects::Crash);
    EXPECT_EQ(playingPool(), 4);
    // A clip that does not loop frees its source once it has played (1 s).
    step(11);
    // Eleven frames are 1.1 s, just past the 1 s crash clip, so the four sources are free again
    // and the search starts over at source 1.
    EXPECT_EQ(playingPool(), 0);
    EXPECT_EQ(audio->GetFreeSFXAudioSource(), sources[1]);
}

// Goes through the static entry point, which has to cope with the setting being off, with missing
// save data and with a missing manager.
TEST_F(AudioTest, OtherPartsPlayEffectsThroughTheManagerWhileTheSoundSettingIsOn) {
    AudioManager::PlayEffect(SoundEffects::Crash);
    ASSERT_TRUE(sources[1]->isPlaying());
    EXPECT_EQ(sources[1]->clip()->name(), "crash");

    // Off: silent, and the pool is left as it was.
    stopPool();
    // The loop flag serves as a marker. A direct playSoundEffect call clears it even with the
    // sound off, so finding it still set shows that PlayEffect returned before touching the pool.
    sources[1]->loop = true;
    data->setSFXState(false);
    EXPECT_FALSE(AudioManager::SoundEffectsOn());
    AudioManager::PlayEffect(SoundEffects::Crash);
    EXPECT_EQ(playingPool(), 0);
    EXPECT_TRUE(sources[1]->loop);

    // Without save data the setting reads as its default, on; the clip index reaches the manager.
    data->gameObject().destroy();
    // Destruction needs a frame to take effect; after it the static instance reads as null, which
    // the next check confirms before the default is tested.
    step();
    ASSERT_EQ(DataManager::instance.get(), nullptr);
    EXPECT_TRUE(AudioManager::SoundEffectsOn());
    // Index 1 picks the second narrative clip; a lost index would fall back to 0 and play story0
    // instead.
    AudioManager::PlayEffect(SoundEffects::NarrativeSFX, 1);
    ASSERT_TRUE(sources[1]->isPlaying());
    EXPECT_EQ(sources[1]->clip()->name(), "story1");

    // Without a manager nothing plays and nothing fails.
    stopPool();
    // The manager goes but the camera's sources stay, so the pool can still be inspected after the
    // call.
    audio->gameObject().destroy();
    step();
    AudioManager::PlayEffect(SoundEffects::Crash);
    EXPECT_EQ(playingPool(), 0);
}

// Calls the manager directly, unlike PlayEffect: here the setting stops the sound but not the
// preparation of the free source.
TEST_F(AudioTest, SoundOffSilencesEffectsButStillResetsTheSource) {
    // Both values differ from what an effect leaves behind, so the reset to no loop and pitch 1
    // can be seen.
    sources[1]->loop = true;
    sources[1]->pitch = 0.5f;
    data->setSFXState(false);
    audio->playSoundEffect(SoundEffects::Crash);
    EXPECT_EQ(playingPool(), 0);
    EXPECT_FALSE(sources[1]->loop);
    EXPECT_FLOAT_EQ(sources[1]->pitch, 1);

    // The first argument starts the loop when true and stops it when false; the setting is checked
    // for the start.
    audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
    EXPECT_FALSE(loop().isPlaying());

    // A loop started before the setting went off still stops when asked to while it is off.
    data->setSFXState(true);
    audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
    // The loop must really be running here, or the stop below would prove nothing.
    ASSERT_TRUE(loop().isPlaying());
    EXPECT_EQ(loop().clip()->name(), "rocket");
    EXPECT_FLOAT_EQ(loop().volume(), 1);
    data->setSFXState(false);
    // A stop request has to get through with the sound off, or a loop already running would carry
    // on after its cause has ended.
    audio->playloopableSoundEffects(false, SoundEffects::Rocket_Expulsion);
    EXPECT_FALSE(loop().isPlaying());
    audio->playloopableSoundEffects(true, SoundEffects::Rocket_Expulsion);
    EXPECT_FALSE(loop().isPlaying()) << "and none starts while it is off";
}

// Ties effect ids to clip fields. Several pairs have unlike names, such as CarCrash with
// Boy_Accident, so a renamed or reordered id could go wrong without a compile error.
TEST_F(AudioTest, EachEffectPlaysItsClip) {
    audio->TaxiHorn1 = clip("horn1");
    audio->TaxiHorn2 = clip("horn2");
    audio->Boy_Accident = clip("boy");
    audio->OldMan_Shouting_Accident = clip("oldman");
    audio->DailyChallenge_Letter = clip("letter");
    // A group of one leaves the effect no choice of clip, which makes the expected name certain.
    audio->Ballu_Laugh = {clip("ballu")};
    audio->projectileSfx = clip("projectile");
    audio->stabbingSFX = {clip("stab")};
    // Both button effects share one tap clip, so two rows expect the same name.
    const struct {
        SoundEffects effect;
        const char* clip;
    } table[] = {
        {SoundEffects::Crash, "crash"},
        {SoundEffects::ButtonBack, "tap"},
        {SoundEffects::ButtonPress, "tap"},
        {SoundEffects::TaxiHorn1, "horn1"},
        {SoundEffects::TaxiHorn2, "horn2"},
        {SoundEffects::CarCrash, "boy"},
        {SoundEffects::Oldman_accident, "oldman"},
        {SoundEffects::Letters, "letter"},
        {SoundEffects::Ballu_Laugh, "ballu"},
        {SoundEffects::ProjectileSfx, "projectile"},
        {SoundEffects::StabbingSFX, "stab"},
    };
    // The id is printed as a number on failure to tell which row broke.
    for (const auto& row : table) EXPECT_EQ(played(row.effect), row.clip) << static_cast<int>(row.effect);
    EXPECT_EQ(played(SoundEffects::NarrativeSFX, 1), "story1");

    // An id without a clip of its own plays nothing, though its source still holds the last clip.
    EXPECT_EQ(played(SoundEffects::CoinSoundEffect), "(silent)");
    // The menu music clip is set in the fixture, yet its id is silent here: music is started
    // through playBackgroundMusic, not as an effect.
    EXPECT_EQ(played(SoundEffects::backgroundMusic_Menu), "(silent)");
    // Two silent effects have gone by since story1, and neither replaced the clip on the source.
    ASSERT_TRUE(sources[1]->clip());
    EXPECT_EQ(sources[1]->clip()->name(), "story1");
    audio->Crash = nullptr;
    EXPECT_EQ(played(SoundEffects::Crash), "(silent)") << "nor does an effect whose clip is missing";

    // A narrative index past the group is refused, logged.
    engine::LogCapture log;
    // The group holds two clips, so 0 and 1 are valid and 5 must not reach the list.
    EXPECT_EQ(played(SoundEffects::NarrativeSFX, 5), "(silent)");
    EXPECT_TRUE(log.contains("no narrative clip 5"));
}

// Pitch is random for jumps, so many draws are needed to give a value outside 0.85 to 1 a fair
// chance to appear.
TEST_F(AudioTest, JumpsVaryInPitchOtherEffectsDoNot) {
    for (int i = 0; i < 200; ++i) {
        const std::string name = played(SoundEffects::Jump_Sound);
        EXPECT_TRUE(name == "jump1" || name == "jump2") << name;
        EXPECT_GE(sources[1]->pitch, 0.85f);
        EXPECT_LE(sources[1]->pitch, 1.0f);
    }
    // Crash lands on the same source the jumps used, so a pitch left over from a jump would show
    // here.
    played(SoundEffects::Crash);
    EXPECT_FLOAT_EQ(sources[1]->pitch, 1);
}

// Horn and laugh shut separate static gates that reopen after different times. At 2.1 s the horn's
// gate is open and the laugh's still shut, though both clips last 0.5 s, so the gate times do not
// follow clip length.
TEST_F(AudioTest, HornsAndLaughsCloseTheirGatesForAWhile) {
    audio->TaxiHorn1 = clip("horn1", 0.5f);
    audio->Kallu_Laugh = {clip("kallu", 0.5f)};
    audio->playSoundEffect(SoundEffects::TaxiHorn1);
    EXPECT_FALSE(AudioManager::m_elephantclipcompleted);
    audio->playSoundEffect(SoundEffects::Kallu_Laugh);
    EXPECT_FALSE(AudioManager::_playSound);
    step(21);
    EXPECT_TRUE(AudioManager::m_elephantclipcompleted);
    EXPECT_FALSE(AudioManager::_playSound);
    // The laugh plays even with the gate closed.
    EXPECT_EQ(played(SoundEffects::Kallu_Laugh), "kallu");
    // Now 6.1 s have passed since the first laugh and 4 s since the second, enough for the gate to
    // open again.
    step(40);
    EXPECT_TRUE(AudioManager::_playSound);
}

// A manager gone while its gates were shut, as at the end of a session, leaves the next one open.
TEST(AudioGates, ANewManagerStartsWithItsVoiceGatesOpen) {
    // The first pass leaves the gates shut when its runtime ends; the second shows that a new
    // manager opens them.
    for (int session = 0; session < 2; ++session) {
        // Being local to the loop body, the runtime and its objects go at the end of a pass,
        // before a timer could reopen the gates. The static flags stay.
        engine::Runtime rt;
        GameObject::create("DataManager").addComponent<DataManager>();
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        for (int i = 0; i < AudioManager::SourceCount; ++i) camera.addComponent<AudioSource>();
        AudioManager& audio = GameObject::create("AudioManager").addComponent<AudioManager>();
        rt.step(0.1);
        // In the second pass these would still be false from the first if the manager did not set
        // them when it starts.
        EXPECT_TRUE(AudioManager::_playSound) << session;
        EXPECT_TRUE(AudioManager::m_elephantclipcompleted) << session;
        audio.Kallu_Laugh = {clip("kallu", 0.5f)};
        audio.TaxiHorn1 = clip("horn1", 0.5f);
        audio.playSoundEffect(SoundEffects::Kallu_Laugh);
        audio.playSoundEffect(SoundEffects::TaxiHorn1);
        // Confirms that the gate really is shut as the pass ends, or the next one would start from
        // open gates and show nothing.
        EXPECT_FALSE(AudioManager::_playSound);
    }
}

// The choice of attack clip depends on the boss type reached through the game manager's enemy, and
// on the group size.
TEST_F(AudioTest, TheBossOfTheSecondKindSometimesUsesItsOtherAttackSound) {
    audio->rezudazaAttackSfx = {clip("attack"), clip("rare")};
    GameManager& game = GameObject::create("GameManager").addComponent<GameManager>();
    AIBrain& boss = GameObject::create("Boss").addComponent<AIBrain>();
    game.enemy = &boss;
    // Plays the attack 1000 times and counts how often the second clip came up; `played` frees the
    // pool on each call, so no attack is dropped.
    const auto rare = [&] {
        int n = 0;
        for (int i = 0; i < 1000; ++i) n += played(SoundEffects::RezudazaAttackSfx) == "rare" ? 1 : 0;
        return n;
    };
    // The boss still has its default type, for which the second clip must not turn up even once in
    // 1000 attacks.
    EXPECT_EQ(rare(), 0);
    boss.enemyType = EnemyAIType::Rurid;
    const int n = rare();
    // The band of 5 to 16 percent is wide because the choice is random: it tells "sometimes" from
    // "not at all" or "half the time" without failing on an unlucky run.
    EXPECT_GT(n, 50);
    EXPECT_LT(n, 160);
    // Only a group of exactly two has the rare sound.
    audio->rezudazaAttackSfx.push_back(clip("third"));
    // The type is still Rurid, so the group size alone turns the second clip off.
    EXPECT_EQ(rare(), 0);
}

TEST_F(AudioTest, MusicSwapsOnlyWhenItMust) {
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    ASSERT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip()->name(), "menu");
    step(5);
    // The play position tells a restart from a continued clip, since the clip name would be the
    // same in both cases; it must be above 0 to be of use.
    const float at = music().time();
    ASSERT_GT(at, 0);
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    // No frame is stepped between the two readings, so the position has to match.
    EXPECT_FLOAT_EQ(music().time(), at) << "the clip already playing is not restarted";

    // Paused behind the menu, the source keeps its clip.
    audio->playBackgroundMusic(false, audio->backgroundMusic_InGame, 0.3f);
    // False pauses rather than stops, and it only notes the requested clip: the source still holds
    // "menu" while _playingClip is already "run".
    EXPECT_TRUE(music().isPaused());
    EXPECT_EQ(music().clip()->name(), "menu");
    EXPECT_EQ(audio->_playingClip->name(), "run");
    // Asking again with true puts the noted clip on the source, because it differs from the one
    // held there.
    audio->playBackgroundMusic(true, audio->backgroundMusic_InGame, 0.3f);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip()->name(), "run");

    // The second form also sets the volume; a negative one keeps it.
    audio->playBackgroundMusic(true, 0.8f, audio->backgroundMusic_InGame);
    EXPECT_FLOAT_EQ(music().volume(), 0.8f);
    audio->playBackgroundMusic(true, -1.0f, audio->backgroundMusic_InGame);
    EXPECT_FLOAT_EQ(music().volume(), 0.8f);
}

// Fades the menu music to silence, then swaps in the run music and restores the volume. The fade
// is driven by frames, so the numbers below follow from the 0.1 s step.
TEST_F(AudioTest, CrossFadeOutThenTheRunMusic) {
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    audio->FadeLoopAbleMusic(1);
    EXPECT_TRUE(audio->fading);
    // 0.3 over 1 s at 0.1 s a frame: 0.03 a frame, the first at once.
    EXPECT_NEAR(music().volume(), 0.27f, 1e-4);
    step(4);
    // Four more frames take 4 x 0.03 = 0.12 off 0.27, leaving 0.15.
    EXPECT_NEAR(music().volume(), 0.15f, 1e-4);
    // Five of these frames bring 0.15 down to 0; the others leave room for the swap.
    step(8);
    EXPECT_FALSE(audio->fading);
    EXPECT_EQ(music().clip()->name(), "run");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.3f) << "the volume before the fade is restored";
}

TEST_F(AudioTest, CrossFadeHoldsWhilePausedAndDoesNothingWithMusicOffOrNoTime) {
    GameManager& game = GameObject::create("GameManager").addComponent<GameManager>();
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    audio->FadeLoopAbleMusic(1);
    game.gamePaused = true;
    // Read after the call, which has already taken the first 0.03 off, so the held level is about
    // 0.27 and not 0.3.
    const float held = music().volume();
    step(5);
    EXPECT_FLOAT_EQ(music().volume(), held);
    EXPECT_TRUE(audio->fading);
    game.gamePaused = false;
    // At 0.03 a frame the remaining 0.27 needs nine frames, so twelve let the fade finish and
    // swap.
    step(12);
    EXPECT_EQ(music().clip()->name(), "run");

    // The first pass has music off with a fade of 1 s, the second music on with a fade of 0 s;
    // either must leave clip and volume alone.
    for (const bool musicOff : {true, false}) {
        // Starts the menu music again before the setting changes, since the fade above left the
        // run music on the source.
        audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
        data->setMusicState(!musicOff);
        audio->FadeLoopAbleMusic(musicOff ? 1.0f : 0.0f);
        // Longer than the 1 s fade, so a fade that wrongly started would have finished and changed
        // the clip.
        step(15);
        EXPECT_EQ(music().clip()->name(), "menu") << "music off: " << musicOff;
        EXPECT_FLOAT_EQ(music().volume(), 0.3f);
        EXPECT_FALSE(audio->fading);
    }
}

// Fades in one direction share a single slot whichever source they work on: a new one cancels the
// old and leaves that source at the volume it had reached.
TEST_F(AudioTest, OneFadeInAndOneFadeOutAtATime) {
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    // Both sources start silent, so a rise in volume can come from nothing but a fade-in.
    music().setVolume(0);
    zone().setClip(clip("drums"));
    zone().play();
    zone().setVolume(0);
    audio->StartFadeIn(&music(), 0.3f, 1);
    step(3);
    // Taken before the zone's fade begins; the music must stay at this part-way level rather than
    // jump to 0.3.
    const float musicAt = music().volume();
    EXPECT_GT(musicAt, 0);
    audio->StartFadeIn(&zone(), 0.35f, 1);
    step(3);
    EXPECT_FLOAT_EQ(music().volume(), musicAt) << "the zone's fade-in cancelled the music's";
    EXPECT_GT(zone().volume(), 0);
    step(10);
    EXPECT_FALSE(audio->fadingIn);
    // 0.35 over 1 s at 0.1 s a frame is 0.035 a frame, so the tolerance allows for about one
    // frame.
    EXPECT_NEAR(zone().volume(), 0.35f, 0.04f);

    audio->StartFadeOut(&music(), 0, 1);
    step(2);
    audio->StartFadeOut(&zone(), 0, 1);
    // Read after the second fade-out is started, at which point the music's own fade-out has
    // already been cancelled.
    const float musicHeld = music().volume();
    step(12);
    EXPECT_FLOAT_EQ(music().volume(), musicHeld);
    EXPECT_FLOAT_EQ(zone().volume(), 0);
    EXPECT_FALSE(audio->fadingOut);

    // With the music setting off no fade runs, the zone's included.
    data->setMusicState(false);
    zone().setVolume(0);
    audio->StartFadeIn(&zone(), 0.35f, 1);
    step(12);
    EXPECT_FLOAT_EQ(zone().volume(), 0);
}

// Adds a festival run to the audio fixture: a hero at the origin and a drum point 20 units ahead
// that the moving track carries past him.
class DrumZoneTest : public AudioTest {
protected:
    DrumZoneTest() {
        game = &GameObject::create("GameManager").addComponent<GameManager>();
        generator = &GameObject::create("Generator").addComponent<InfiniteObjectGenerator>();
        hero = &GameObject::create("Hero").addComponent<PlayerController>();
        trigger = &GameObject::create("DrumPoint").addComponent<SoundTriggerController>();
        trigger->transform().setPosition({0, 0, 20});
        // Lets the new components start. The hero is placed after it, so the origin holds whatever
        // their start did.
        step();
        hero->transform().setPosition({0, 0, 0});
        // The drums need both this festival and a running hero; the tests below take one away at a
        // time.
        game->activeFestival = Festival::Ganesha;
        game->shouldPlayerRun = true;
        // The volume of 0.3 is the level the music fades back to when the zone ends.
        audio->playBackgroundMusic(true, audio->backgroundMusic_InGame, 0.3f);
    }
    // The track brings the trigger toward the hero.
    void moveTrack(float distance) {
        // The position decides when the point is passed and the generator's distance when the zone
        // ends, so both must move by the same amount.
        trigger->transform().setPosition(trigger->transform().position() - engine::Vector3{0, 0, distance});
        generator->CurrentMovingDistance += distance;
        step();
    }

    GameManager* game = nullptr;
    InfiniteObjectGenerator* generator = nullptr;
    PlayerController* hero = nullptr;
    SoundTriggerController* trigger = nullptr;
};

TEST_F(DrumZoneTest, PassingThePointStartsTheDrumsForSeventyUnits) {
    // The point goes from 20 to 5, still ahead of the hero; the next move takes it to -5, behind
    // him.
    moveTrack(15);
    EXPECT_FALSE(trigger->once);
    moveTrack(10);
    EXPECT_TRUE(trigger->once);
    EXPECT_TRUE(audio->triggerZoneActive);
    ASSERT_TRUE(zone().isPlaying());
    EXPECT_TRUE(zone().clip()->name() == "drums1" || zone().clip()->name() == "drums2");
    // One second covers the crossfade, in which the drums rise while the music sinks.
    step(10);
    EXPECT_NEAR(zone().volume(), 0.35f, 0.05f);
    EXPECT_NEAR(music().volume(), 0, 1e-4);

    // 70 units after the point the music comes back and the drums fade away.
    moveTrack(60);
    EXPECT_TRUE(audio->triggerZoneActive);
    // The drums began at distance 25. At 85 the zone is 60 units old and still on; at 96 it is 71
    // units old and over.
    moveTrack(11);
    EXPECT_FALSE(audio->triggerZoneActive);
    step(12);
    EXPECT_NEAR(music().volume(), 0.3f, 0.04f);
    EXPECT_FLOAT_EQ(zone().volume(), 0);
}

// Points are reused by switching them off and on, which clears `once`; a second pass during an
// active zone moves its end further on.
TEST_F(DrumZoneTest, ARecycledPointFiresAgainAndExtendsTheZone) {
    moveTrack(25);
    ASSERT_TRUE(audio->triggerZoneActive);
    // Distance is now 75; with the first pass at 25 the zone would end at 95.
    moveTrack(50);
    trigger->gameObject().setActive(false);
    EXPECT_FALSE(trigger->once);
    trigger->gameObject().setActive(true);
    trigger->transform().setPosition({0, 0, 5});
    // The point goes from 5 to -5 at distance 85, which moves the end of the zone to 155.
    moveTrack(10);
    EXPECT_TRUE(trigger->once);
    // The zone now ends 70 units after the second pass, not the first.
    moveTrack(30);
    // At 115 the first end of 95 is well past, so the zone is active only because it was extended.
    EXPECT_TRUE(audio->triggerZoneActive);
    // This brings the distance to 156, just beyond the new end.
    moveTrack(41);
    EXPECT_FALSE(audio->triggerZoneActive);
}

TEST_F(DrumZoneTest, NoDrumsOutsideTheFestivalOrWhileTheHeroStands) {
    game->shouldPlayerRun = false;
    moveTrack(25);
    // Passing the point while the hero stands does not use it up, so it can still fire later.
    EXPECT_FALSE(trigger->once);
    game->shouldPlayerRun = true;
    game->activeFestival = Festival::Diwali;
    // No further movement is needed: the point is already behind the hero and fires as soon as he
    // runs.
    step();
    EXPECT_TRUE(trigger->once) << "the point is used up outside the festival too";
    EXPECT_FALSE(audio->triggerZoneActive);
    EXPECT_FALSE(zone().isPlaying());
}

// Zone and clip start as usual, but the fades do not run with music off, so the drums stay at 0
// and the music stays at 0.3.
TEST_F(DrumZoneTest, WithMusicOffTheDrumsStartSilentAndStaySo) {
    data->setMusicState(false);
    moveTrack(25);
    EXPECT_TRUE(audio->triggerZoneActive);
    EXPECT_TRUE(zone().isPlaying());
    step(10);
    EXPECT_FLOAT_EQ(zone().volume(), 0);
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
}

TEST_F(DrumZoneTest, ResetEndsTheZoneAtOnce) {
    moveTrack(25);
    step(10);
    audio->ResetTriggerZone();
    EXPECT_FALSE(audio->triggerZoneActive);
    // The drums are cut by a pause, while the music still needs its fade to return.
    EXPECT_TRUE(zone().isPaused());
    step(12);
    EXPECT_NEAR(music().volume(), 0.3f, 0.04f);
    // The timer is gone: moving on does not fade anything again.
    music().setVolume(0.2f);
    // Goes to distance 125, past the old end of 95. A timer left behind would start the closing
    // fades and move the volume away from 0.2.
    moveTrack(100);
    step(5);
    EXPECT_FLOAT_EQ(music().volume(), 0.2f);
}

// Pausing has to remember which sources were playing, so that resuming brings back those and does
// not start idle ones.
TEST_F(AudioTest, ApplicationPauseHoldsEverySourceThatPlays) {
    audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, 0.3f);
    audio->playSoundEffect(SoundEffects::Crash);
    rt.setApplicationPause(true);
    EXPECT_TRUE(music().isPaused());
    EXPECT_TRUE(sources[1]->isPaused());
    EXPECT_FALSE(sources[2]->isPaused()) << "a source that did not play stays as it was";
    rt.setApplicationPause(false);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
}

// The controller applies the sound setting to its own source when the object is switched on, so a
// changed setting is followed by switching the object off and on.
TEST_F(AudioTest, AWorldObjectsOwnSourceObeysTheSoundSettingAndThePause) {
    GameObject& prop = GameObject::create("Prop");
    AudioSource& own = prop.addComponent<AudioSource>();
    own.setClip(clip("fountain", 30));
    own.loop = true;
    prop.addComponent<EnvironmentAudioController>();
    // Off while the setting changes, so that the activation below is what picks it up.
    prop.setActive(false);
    data->setSFXState(false);
    prop.setActive(true);
    EXPECT_FALSE(own.enabled());
    data->setSFXState(true);
    prop.setActive(false);
    prop.setActive(true);
    ASSERT_TRUE(own.enabled());
    // Started by hand, since the pause part of the test needs a source that plays.
    own.play();
    rt.setApplicationPause(true);
    EXPECT_TRUE(own.isPaused());
    rt.setApplicationPause(false);
    EXPECT_TRUE(own.isPlaying());
}

TEST(AudioClipTableTest, TheShippedTableSetsEveryClip) {
    // The shipped settings point the runtime at the real data files, so this checks the data as
    // well as the loader.
    engine::Runtime rt{testsupport::shippedSettings()};
    engine::LogCapture log;
    const AudioClipTable table = AudioClipTable::Load();
    EXPECT_TRUE(table.missingFields().empty());
    // The table's name in the log would mean that loading had something to complain about.
    EXPECT_FALSE(log.contains("AudioClipTable"));
    AudioManager& manager = GameObject::create("AudioManager").addComponent<AudioManager>();
    table.applyTo(manager);
    ASSERT_TRUE(manager.backgroundMusic_Menu);
    EXPECT_GT(manager.backgroundMusic_Menu->length(), 10);
    // The boss's second attack sound needs a group of exactly two, so a third clip in the data
    // would silence it.
    EXPECT_EQ(manager.rezudazaAttackSfx.size(), 2u);
    EXPECT_FALSE(manager.narrativeSFX.empty());
}

TEST(AudioClipTableTest, AFaultyTableIsRefusedWithWhereTheFaultIs) {
    // Pairs a faulty text with the part of the message that must name the place. The faults
    // include misspelt keys, a clip in the wrong section, and empty, zero, mistyped or missing
    // values; list positions count from 0, so Taunt[1] is the second clip.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"clip": {}})", "unknown key \"clip\""},
        {R"({"clips": {"Crashh": {"name": "c", "length": 1}}})", "clips.Crashh is not a clip field"},
        {R"({"clips": {"Jump_Sound": {"name": "c", "length": 1}}})", "clips.Jump_Sound is a clip group"},
        {R"({"groups": {"Crash": [{"name": "c", "length": 1}]}})", "groups.Crash is a single clip"},
        {R"({"groups": {"Taunt": []}})", "groups.Taunt is not a list of at least one clip"},
        {R"({"clips": {"Crash": {"name": "", "length": 1}}})", "clips.Crash has no name"},
        {R"({"clips": {"Crash": {"name": "c", "length": 0}}})", "clips.Crash.length"},
        {R"({"clips": {"Crash": {"name": "c", "length": "1"}}})", "clips.Crash.length"},
        {R"({"groups": {"Taunt": [{"name": "t", "length": 1}, {"name": "u"}]}})", "groups.Taunt[1].length"},
        {R"({"clips": {"Crash": {"name": "c", "length": 1, "loop": true}}})", "unknown key \"loop\""},
        {R"({"soundEffectsVolume": "loud"})", "soundEffectsVolume is not a number"},
    };
    engine::Runtime rt;
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClipTable::FromText(c.text, "table", error)) << c.text;
        // Looks for a fragment, so the rest of the message can be reworded freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    // A table that leaves fields out is accepted and reports them, unlike one with a faulty entry.
    std::string error;
    const auto partial =
        AudioClipTable::FromText(R"({"clips": {"Crash": {"name": "c", "length": 1.5}}})", "t", error);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->clips.at("Crash")->name(), "c");
    // One field is set and 61 are missing, so the table knows 62. Adding or removing a clip field
    // means changing this number.
    EXPECT_EQ(partial->missingFields().size(), 61u);
}

} // namespace
