// The pre-run cut-scene on the shipped main scene: behind the menu its entry part plays with the
// selected character's dummy and the camera mounted in it; Play fires the exit part, whose clip events
// hand over to the real hero and start the run only when the last one fires. Also the checks of its
// data file, and a scene without a cut-scene.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/Narrative/NarrativeManager.h"
#include "core/Narrative/NarrativeScene.h"
#include "core/Narrative/PlayerDummy.h"
#include "core/Startup/MainScene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/PlayerController.h"
#include "ui/GUIManager.h"

namespace {

// Takes the data folder from the source path set by the build, so the tests do not depend on the
// directory they are run from.
engine::RuntimeSettings shippedData() {
    engine::RuntimeSettings s;
    s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    return s;
}

// Builds the whole shipped main scene and leaves it waiting behind the menu, with the entry part
// playing. Tests then press Play and step through the exit part in frames of 0.1 s.
class CutSceneTest : public ::testing::Test {
protected:
    // The runtime must exist before the body runs. The preference and the static popup flag are
    // set before the scene is built, so nothing left by another test affects its start.
    CutSceneTest() : rt(shippedData()) {
        engine::Prefs::setInt("tutorial", 0);
        GUIManager::ispopupOn = false;
        MainScene::Build();
        step(10);
        // Read after the scene has had a second to start. Either may be null if the build failed,
        // which is why the tests check both first.
        game = GameManager::instance.get();
        narrative = NarrativeManager::instance.get();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(0.1);
    }
    // Finds an object by its path below the active profile's stage and gives null when there is
    // none; most callers use the result directly, so their paths must exist in the shipped data.
    engine::GameObject* staged(const std::string& path) const {
        engine::Transform* t = narrative->GetActiveProfile()->prefab->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    engine::GameObject& root() const { return *narrative->GetActiveProfile()->prefab; }
    PlayerDummy* dummy(CharacterType type) const {
        // Empty entries in the list are skipped, and a type without a dummy gives null.
        for (const auto& d : narrative->playerDummies)
            if (d && d->characterType == type) return d.get();
        return nullptr;
    }
    // Mounted means being a direct child of the stage's CameraMount. The run camera has no parent,
    // so this tells the two states apart.
    bool cameraMounted() const {
        const CameraController* camera = CameraController::instance.get();
        return camera && camera->transform().parent() == &staged("CameraMount")->transform();
    }

    engine::Runtime rt;
    GameManager* game = nullptr;
    NarrativeManager* narrative = nullptr;
};

TEST_F(CutSceneTest, BehindTheMenuTheEntryPartPlaysWithTheSelectedHerosDummy) {
    ASSERT_TRUE(game && narrative);
    EXPECT_TRUE(narrative->gameObject().activeSelf());
    EXPECT_TRUE(root().activeSelf());
    EXPECT_TRUE(narrative->animator->isInState("Entry"));
    EXPECT_TRUE(cameraMounted());
    EXPECT_EQ(CameraController::instance->ActiveState(), CameraController::CameraStates::Narrative);
    PlayerDummy* hero = dummy(CharacterType::CHARACTER_1);
    ASSERT_TRUE(hero);
    EXPECT_EQ(narrative->GetActiveProfile()->player.get(), hero);
    // The chosen dummy is moved under the stage, while the others wait, switched off, in the
    // holder.
    EXPECT_EQ(hero->transform().parent(), &root().transform());
    EXPECT_TRUE(hero->gameObject().activeInHierarchy());
    EXPECT_TRUE(hero->animator->isInState("Stretch")) << "the dummy's own entry trigger";
    PlayerDummy* other = dummy(CharacterType::CHARACTER_2);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->transform().parent(), &narrative->dummiesHolder->transform());
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_FALSE(staged("Opponent")->activeSelf());
    EXPECT_TRUE(staged("Dust")->activeSelf()) << "the entry clip's effect";
    EXPECT_FALSE(staged("Sparks")->activeSelf());
}

// Follows the 2.5 s exit part through its events at 1 s, 2.1 s and 2.6 s. The real hero appears
// before the run starts, so the two must not be merged into one step.
TEST_F(CutSceneTest, PlayHandsOverToTheRunOnlyWhenTheExitPartEnds) {
    ASSERT_TRUE(game && narrative);
    PlayerDummy* heroDummy = dummy(CharacterType::CHARACTER_1);
    // Menu and run music share this source, so the same pointer serves before and after the
    // hand-over.
    engine::AudioSource* music = AudioManager::instance->backgroundAudio.get();
    ASSERT_TRUE(music && music->isPlaying());

    game->PlayGame();
    step(10); // 1 s of the 2.5 s exit part
    EXPECT_TRUE(narrative->animator->isInState("Exit"));
    EXPECT_TRUE(heroDummy->animator->isInState("SprintOff"));
    EXPECT_FALSE(music->isPlaying()) << "the exit part stops the menu music";
    EXPECT_TRUE(staged("Sparks")->activeSelf());
    EXPECT_TRUE(heroDummy->gameObject().activeSelf());
    EXPECT_FALSE(game->gameActive);
    EXPECT_FALSE(game->GoAheadCoroutine.running());

    step(11); // past 0.8 of the part: the real hero shows
    // 21 frames make 2.1 s, just past the event at 0.8 x 2.5 = 2.0 s. The dummy is hidden while
    // the camera stays in its mount until the last event.
    EXPECT_FALSE(heroDummy->gameObject().activeSelf());
    EXPECT_FALSE(game->gameActive) << "no run before the last event";
    EXPECT_TRUE(cameraMounted());

    // Now at 2.6 s, beyond the end of the part, so the last event has fired.
    step(5);
    EXPECT_TRUE(game->gameActive);
    EXPECT_TRUE(game->shouldPlayerRun);
    EXPECT_FALSE(narrative->gameObject().activeSelf());
    EXPECT_FALSE(root().activeSelf());
    // The camera has to leave the stage, which is switched off here; as its child it would be
    // switched off too.
    EXPECT_EQ(CameraController::instance->transform().parent(), nullptr);
    EXPECT_EQ(CameraController::instance->ActiveState(), CameraController::CameraStates::LevelBasedFollower);
    ASSERT_TRUE(game->character);
    EXPECT_TRUE(game->character->activeSelf());
    // The in-game screen and the run music are checked a second later than the start of the run
    // itself.
    step(10);
    EXPECT_EQ(GUIManager::instance->guiState, GUIState::InGame);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), AudioManager::instance->backgroundMusic_InGame);
}

TEST_F(CutSceneTest, AnotherCharacterSwapsTheDummyAndADummyWithoutAnAnimatorStillHandsOver) {
    ASSERT_TRUE(game && narrative);
    // Selecting a character does not by itself test the swap; InitializeNarrative is called next
    // to set the stage up again for the new choice.
    CharacterManager::instance->CurrentSelChar(CharacterType::CHARACTER_5);
    narrative->InitializeNarrative();
    step();
    PlayerDummy* plain = dummy(CharacterType::CHARACTER_5);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->animator) << "the shipped fifth dummy has no animator of its own";
    EXPECT_EQ(narrative->GetActiveProfile()->player.get(), plain);
    EXPECT_TRUE(plain->gameObject().activeInHierarchy());
    // The earlier dummy must be switched off and back in the holder, or two heroes would stand on
    // the stage.
    EXPECT_FALSE(dummy(CharacterType::CHARACTER_1)->gameObject().activeSelf());
    EXPECT_EQ(dummy(CharacterType::CHARACTER_1)->transform().parent(),
              &narrative->dummiesHolder->transform());
    EXPECT_TRUE(narrative->animator->isInState("Entry")) << "the entry part starts over";

    game->PlayGame();
    // Three seconds outlast the 2.5 s exit part. The events come from the stage's own animator, so
    // the run starts although the dummy has none.
    step(30);
    EXPECT_TRUE(game->gameActive);
    EXPECT_FALSE(plain->gameObject().activeSelf());
}

TEST_F(CutSceneTest, ReturningHomeRemountsTheCameraAndPutsTheStagedObjectsBack) {
    ASSERT_TRUE(game && narrative);
    // CrateStart marks where the crate belongs; comparing with the marker avoids trusting the
    // crate's own position.
    const engine::Vector3 start = staged("CrateStart")->transform().position();
    game->PlayGame();
    step(30);
    ASSERT_TRUE(game->gameActive);
    // Something moved the crate during the run.
    staged("Crate")->transform().setPosition(start + engine::Vector3{4, 1, -2});
    game->backToMainMenu(false);
    step(5);
    EXPECT_TRUE(narrative->gameObject().activeSelf());
    EXPECT_TRUE(root().activeSelf());
    EXPECT_TRUE(cameraMounted());
    // The comparison is exact because the crate is put back on its marker, not moved toward it.
    EXPECT_EQ(staged("Crate")->transform().position(), start);
    EXPECT_TRUE(narrative->animator->isInState("Entry"));
    EXPECT_TRUE(dummy(CharacterType::CHARACTER_1)->gameObject().activeSelf());
    // Sparks was switched on by the exit part, so it has to be switched off again for the entry
    // part.
    EXPECT_FALSE(staged("Sparks")->activeSelf());

    // And the next Play goes through the cut-scene again.
    game->PlayGame();
    // At 1.5 s the exit part is still playing, and at 3 s it is over. A run that started early
    // would mean the second Play had skipped the cut-scene.
    step(15);
    EXPECT_FALSE(game->gameActive);
    step(15);
    EXPECT_TRUE(game->gameActive);
}

TEST_F(CutSceneTest, WithoutACutSceneARunFromTheMenuStartsAtOnce) {
    ASSERT_TRUE(game && narrative);
    // Removes the cut-scene's manager, then steps once so that the static instance reads as null
    // before Play.
    narrative->gameObject().destroy();
    step();
    ASSERT_FALSE(NarrativeManager::instance);
    engine::LogCapture log;
    game->PlayGame();
    // A single frame is enough, as there is no exit part to wait for.
    step();
    EXPECT_TRUE(log.contains("no cut-scene; the run starts at once"));
    EXPECT_TRUE(game->gameActive);
}

// Breaks the shipped file in one place at a time and expects no scene to be built and the reason
// to be logged.
TEST(CutSceneData, AFaultyFileIsRefusedWhereItIsRead) {
    engine::Runtime rt(shippedData());
    const std::optional<std::string> text = engine::Resources::loadText(NarrativeScene::FileName);
    ASSERT_TRUE(text);
    // The ordered form keeps the keys in file order, so a changed copy differs from the shipped
    // text in nothing but its fault and its layout.
    const nlohmann::ordered_json shipped = nlohmann::ordered_json::parse(*text);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(nlohmann::ordered_json&);
        const char* reason;
    };
    const Case cases[] = {
        {"no last event",
         [](nlohmann::ordered_json& j) {
             // Removes the event that calls NarrativeEnded. Without it the exit part would play
             // but not start the run, so the file must be refused. The fixed indices depend on the
             // order of profiles and states in the shipped file.
             auto& events = j["profiles"][0]["controller"]["states"][2]["events"];
             events.erase(events.size() - 1);
         },
         "no clip calls NarrativeEnded"},
        {"an exit that is no trigger",
         [](nlohmann::ordered_json& j) { j["profiles"][0]["controller"]["parameters"][1]["type"] = "Bool"; },
         "no trigger \"Exit\""},
        {"a mount that is not there",
         [](nlohmann::ordered_json& j) { j["profiles"][0]["cameraParent"] = "Rig/Mount"; },
         "cameraParent \"Rig/Mount\" names no object"},
        {"an unknown character", [](nlohmann::ordered_json& j) { j["dummies"][0]["characterType"] = "HERO"; },
         "no character \"HERO\""},
        {"a sound id out of range", [](nlohmann::ordered_json& j) { j["profiles"][0]["sfx"][0] = 64; },
         "no sound effect 64"},
        {"no staged scene",
         [](nlohmann::ordered_json& j) { j["profiles"] = nlohmann::ordered_json::array(); },
         "at least one staged scene"},
        {"an unknown key", [](nlohmann::ordered_json& j) { j["profiles"][0]["music"] = 1; }, "music"},
    };
    // The unchanged text has to build first; otherwise a refusal below could come from something
    // other than the fault put in.
    ASSERT_TRUE(NarrativeScene::BuildFromText(shipped.dump(), "shipped", nullptr, nullptr))
        << "the shipped file is sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for the case, so faults do not add up.
        nlohmann::ordered_json changed = shipped;
        c.change(changed);
        // A new capture for the case as well, so a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(NarrativeScene::BuildFromText(changed.dump(), "changed", nullptr, nullptr), nullptr);
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_TRUE(log.contains("no cut-scene"));
    }
    engine::LogCapture log;
    // Text cut off in the middle must end in a logged refusal, not an exception; the name passed
    // in tells the reader of the log which source was at fault.
    EXPECT_EQ(NarrativeScene::BuildFromText("{\"profiles\": [", "broken", nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.contains("broken does not parse"));
}

} // namespace
