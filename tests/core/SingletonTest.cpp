/*
 * Checks the component singleton, the plain singleton and the two-key dictionary. Panel stands for
 * a component that is looked up in the scene and created when absent; once destroyed, it is
 * refused until Initialize is called. Registry stands for a plain object that its base makes once
 * per runtime. The singleton tests build an engine::Runtime before asking for an instance, because
 * instances last only as long as their runtime.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Singletons/MBSingleton.h"
#include "core/Singletons/MultiKeyDictionary.h"
#include "core/Singletons/Singleton.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace coretest {

// The counter shows how often this object was told that it became the instance, which separates
// the normal path from the duplicate one.
struct Panel : MBSingleton<Panel>, ISingleton {
    int created = 0;
    void OnInstanceCreated() override { ++created; }
};

class Registry : public Singleton<Registry> {
public:
    // The base supplies the Token. The flag is read in the initializer list, so it records the
    // state while construction is still under way.
    explicit Registry(Token) : sawBeingCreated(Singleton<Registry>::IsInstanceBeingCreated()) {}
    bool sawBeingCreated;
    int value = 0;
};

} // namespace coretest

using coretest::Panel;
using coretest::Registry;

namespace {
// Compared with the log as a whole, including the qualified type name, so renaming Panel or its
// namespace means changing this text too.
constexpr const char* QuitWarning = "[Singleton] Instance 'coretest::Panel' already destroyed on application "
                                    "quit. Won't create again - returning null.";
}

TEST(MBSingleton, CreatesOnePersistentObjectWhenTheSceneHasNone) {
    engine::Runtime rt;
    rt.registerScene("Next", [](engine::Scene&) {});
    Panel* first = Panel::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "(singleton) coretest::Panel");
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(Panel::Instance(), first);
    EXPECT_EQ(first->created, 1) << "told once, when it became the single one";

    rt.loadScene("Next");
    // The load is not finished when loadScene returns, so frames are stepped before the active
    // scene is checked.
    for (int i = 0; i < 6; ++i) rt.step(0.1);
    ASSERT_EQ(rt.activeScene().name(), "Next");
    EXPECT_EQ(Panel::Instance(), first) << "the created object survives scene loads";
}

TEST(MBSingleton, TakesTheSceneObjectAndReportsDuplicates) {
    engine::Runtime rt;
    Panel& placed = engine::GameObject::create("placed").addComponent<Panel>();
    EXPECT_EQ(Panel::Instance(), &placed);
    EXPECT_EQ(rt.objectCount(), 1u) << "nothing created";

    // Becomes the current runtime while the first is still alive, so both objects below go to it
    // and its count is 2.
    engine::Runtime second;
    Panel& a = engine::GameObject::create("a").addComponent<Panel>();
    Panel& b = engine::GameObject::create("b").addComponent<Panel>();
    engine::LogCapture log;
    Panel* got = Panel::Instance();
    // Which of the two is returned is left open; only the report and the missing announcement are
    // fixed.
    EXPECT_TRUE(got == &a || got == &b);
    EXPECT_TRUE(log.contains(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopenning the scene might fix it."));
    EXPECT_EQ(second.objectCount(), 2u);
    EXPECT_EQ(got->created, 0) << "not announced on the duplicate path";
}

TEST(MBSingleton, GivesNothingOnceDestroyedAndNeverADanglingInstance) {
    engine::Runtime rt;
    Panel* panel = Panel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->gameObject().destroy();
    // The destruction takes effect with the frame.
    rt.step(0.1);

    engine::LogCapture log;
    EXPECT_EQ(Panel::Instance(), nullptr);
    EXPECT_EQ(Panel::Instance(), nullptr);
    EXPECT_EQ(log.count(QuitWarning), 2u) << "once per call";

    // Initialize clears the mark; the destroyed component is never handed out again.
    Panel fresh;
    fresh.Initialize();
    Panel* again = Panel::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject().activeInHierarchy());
    EXPECT_EQ(again->created, 1);
    EXPECT_EQ(rt.findObjectsOfType<Panel>().size(), 1u);
}

TEST(MBSingleton, EachRuntimeStartsClean) {
    {
        engine::Runtime first;
        ASSERT_NE(Panel::Instance(), nullptr);
    } // the shutdown destroys the instance, which marks that launch as quitting
    engine::Runtime second;
    // Opened after the first runtime has gone, so only messages from the second launch are
    // captured.
    engine::LogCapture log;
    Panel* panel = Panel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(log.contains("already destroyed"));
    EXPECT_EQ(panel->created, 1);
}

TEST(Singleton, OneInstancePerLaunchMadeThroughTheBase) {
    {
        engine::Runtime rt;
        Registry& r = Registry::Instance();
        EXPECT_TRUE(r.sawBeingCreated);
        EXPECT_FALSE(Registry::IsInstanceBeingCreated());
        // Leaves a trace in this instance, so the 0 read in the next runtime proves that it is a
        // different one.
        r.value = 7;
        EXPECT_EQ(&Registry::Instance(), &r);
    }
    engine::Runtime next;
    EXPECT_EQ(Registry::Instance().value, 0) << "a new launch makes a new instance";
}

TEST(MultiKeyDictionary, IndexerAddsAndContainsKeyOnlyLooks) {
    MultiKeyDictionary<std::string, int, std::string> dictionary;
    EXPECT_FALSE(dictionary.ContainsKey("missing", 1));
    EXPECT_TRUE(dictionary.empty()) << "a look-up adds nothing";
    EXPECT_TRUE(dictionary["a"].empty());
    EXPECT_EQ(dictionary.size(), 1u) << "the indexer adds an empty inner dictionary";
    // The outer key exists already, so this fills its inner dictionary. Key 2 is then missing
    // although "a" is present, which shows that both keys are checked.
    dictionary["a"][1] = "one";
    EXPECT_TRUE(dictionary.ContainsKey("a", 1));
    EXPECT_FALSE(dictionary.ContainsKey("a", 2));
}
