/*
 * Checks scene loading frame by frame: loadScene returns an operation that advances as the Runtime
 * is stepped, and only later does the new scene's registered function build its objects while the
 * old ones go, apart from those marked to survive.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {
// Counts onDestroy calls in an int owned by the test, so the count can be read after the component
// is gone.
struct Counter : Component {
    int* destroyed;
    explicit Counter(int* d) : destroyed(d) {}
    void onDestroy() override { ++*destroyed; }
};
} // namespace

TEST(Scene, LoadIsAsynchronousWithProgressAndKeepsSurvivors) {
    RuntimeSettings settings;
    settings.sceneLoadSeconds = 0.3;
    Runtime rt(settings);
    int destroyed = 0;
    rt.registerScene("Menu", [&](Scene&) {
        GameObject::create("menuThing").addComponent<Counter>(&destroyed);
        GameObject::create("keeper").dontDestroyOnLoad();
    });
    rt.registerScene("Game", [](Scene&) { GameObject::create("gameThing"); });

    auto op = rt.loadScene("Menu");
    ASSERT_TRUE(op);
    EXPECT_EQ(rt.activeScene().name(), "") << "never in the frame that asked";
    rt.step(0.1);
    EXPECT_FALSE(op->isDone());
    // One of three frames has passed, yet progress is 0.3 and not 0.33: loading fills the range up
    // to 0.9, so a third of it gives 0.3.
    EXPECT_NEAR(op->progress(), 0.3f, 1e-4);
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(rt.activeScene().name(), "Menu");
    EXPECT_NE(GameObject::find("menuThing"), nullptr);

    auto op2 = rt.loadScene("Game");
    // Holds the finished load at 0.9 with the old scene active; once permission is given, the next
    // frame switches.
    op2->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    EXPECT_FLOAT_EQ(op2->progress(), 0.9f);
    EXPECT_EQ(rt.activeScene().name(), "Menu");
    op2->allowSceneActivation = true;
    rt.step(0.1);
    EXPECT_EQ(rt.activeScene().name(), "Game");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GameObject::find("menuThing"), nullptr);
    EXPECT_NE(GameObject::find("keeper"), nullptr);
    EXPECT_NE(GameObject::find("gameThing"), nullptr);
}

TEST(Scene, ParentingUnderAPersistentObjectMakesTheChildSurvive) {
    Runtime rt;
    rt.registerScene("Next", [](Scene&) {});
    auto& keeper = GameObject::create("keeper");
    keeper.dontDestroyOnLoad();
    auto& child = GameObject::create("child");
    // The child is never marked itself; it survives through its parent alone.
    child.transform().setParent(&keeper.transform());
    rt.loadScene("Next");
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    EXPECT_EQ(rt.activeScene().name(), "Next");
    EXPECT_NE(GameObject::find("child"), nullptr);
}

TEST(Scene, UnknownSceneIsLoggedAndGivesNothing) {
    Runtime rt;
    // An unregistered name gives a null operation and no exception, so callers have to test the
    // result before using it.
    EXPECT_EQ(rt.loadScene("Nowhere"), nullptr);
}
