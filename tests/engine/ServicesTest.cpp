/*
 * Exercises the engine's services: seeded random numbers, text resources, scripted input, actions
 * posted from other threads, quitting and the save folder. All but the random test build a Runtime
 * first, and the static calls such as Resources::loadText and Input::touchCount then answer for
 * it. Frames pass only when a test calls step, so state can be checked between one frame and the
 * next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Resources.h"
#include "engine/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "int ranges exclude the maximum";
        float f = a.range(-1.0f, 1.0f);
        // The value is dropped but the draw is needed: a has just drawn a float, and b must draw
        // one too or the next pair of ints would come from different places in the sequence.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.range(5, 5), 5);
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(a.range(5, 2), 5);
    EXPECT_FLOAT_EQ(a.range(2.0f, 2.0f), 2.0f);
}

TEST(Resources, LoadsByNameWithOrWithoutExtensionInsideTheDataFolder) {
    fs::path dir = fs::temp_directory_path() / "runner-resources-test";
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "Localization.xml") << "<xml/>";
    std::ofstream(dir / "Sub" / "Thing.txt") << "thing";
    RuntimeSettings s;
    s.dataFolder = dir.string();
    Runtime rt(s);
    EXPECT_EQ(Resources::loadText("Localization").value_or(""), "<xml/>");
    EXPECT_EQ(Resources::loadText("Sub/Thing").value_or(""), "thing");
    EXPECT_EQ(Resources::loadText("Sub/Thing.txt").value_or(""), "thing");
    EXPECT_FALSE(Resources::loadText("Missing"));
    // This path leads out of the data folder and back to a file that exists, so the refusal comes
    // from leaving the folder.
    EXPECT_FALSE(Resources::loadText("../runner-resources-test/Localization"));
    EXPECT_FALSE(Resources::loadText("/etc/passwd"));
    fs::remove_all(dir);
}

TEST(Input, ScriptedTouchesArriveOneFramePerStep) {
    Runtime rt;
    auto source = std::make_shared<ScriptedTouchSource>();
    rt.input().setSource(source);
    // Three steps from x 100 to x 300 touch at 100, 200 and 300, hence the delta of 100 in the
    // middle frame. The key is queued behind the swipe and shows in the fourth frame.
    source->swipe({100, 100}, {300, 100}, 3);
    source->key(KeyCode::Escape);
    rt.step(0.1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    rt.step(0.1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::getTouch(0).deltaPosition.x, 100);
    rt.step(0.1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    rt.step(0.1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    rt.step(0.1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
}

TEST(Runtime, ActionsPostedFromOtherThreadsRunOnTheNextFrame) {
    Runtime rt;
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) rt.postToMainThread([&ran] { ++ran; });
    });
    worker.join();
    // The worker has ended, so all 100 actions are queued, yet none has run. They run inside step
    // on this thread, which is why a plain int is enough for the count.
    EXPECT_EQ(ran, 0);
    rt.step(0.1);
    EXPECT_EQ(ran, 100);
}

TEST(Runtime, QuitDeliversOnApplicationQuitOnce) {
    struct Quitter : Component {
        int* n;
        explicit Quitter(int* p) : n(p) {}
        void onApplicationQuit() override { ++*n; }
    };
    int quits = 0;
    Runtime rt;
    GameObject::create("q").addComponent<Quitter>(&quits);
    Application::quit();
    EXPECT_TRUE(Application::isQuitting());
    rt.step(0.1);
    // A second frame after quitting would raise the count to 2 if the message were sent again.
    rt.step(0.1);
    EXPECT_EQ(quits, 1);
}

TEST(Runtime, EachRuntimeHasItsOwnTemporarySaveFolder) {
    std::string first;
    {
        Runtime rt;
        first = Application::persistentDataPath();
        EXPECT_TRUE(fs::is_directory(first));
    }
    EXPECT_FALSE(fs::exists(first));
}
