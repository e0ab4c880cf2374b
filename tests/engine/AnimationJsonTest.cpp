// Clips and state machines read from template data: what a template's animator plays, and the faults
// that must stop a file where it is read rather than leave a transition that never fires.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationJson.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// Writes down each event as name and integer, such as "Land:3", so one comparison covers the
// function, its parameter and the number of calls.
struct EventLog : Component {
    std::vector<std::string> calls;
    void onAnimationEvent(const AnimationEvent& e) override {
        calls.push_back(e.functionName + ":" + std::to_string(e.intParameter));
    }
};

// A small machine with one transition of each sort: a float threshold, a trigger, a bool tied to
// an exit time, and an integer test from any state. The default state is listed second, so
// starting in Idle shows that the "default" key decides and not the order.
TemplateJson heroTree() {
    return TemplateJson::parse(R"({
        "name": "Hero",
        "components": [{"kind": "Animator", "controller": {
            "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"},
                           {"name": "OnGround", "type": "Bool"}, {"name": "BikeMode", "type": "Int", "default": 2}],
            "default": "Idle",
            "states": [{"name": "Run", "length": 0.5, "wrap": "Loop"},
                       {"name": "Idle", "length": 1, "wrap": "Loop"},
                       {"name": "Jump", "length": 0.4, "speed": 2,
                        "events": [{"function": "Land", "time": 1, "int": 3}]},
                       {"name": "Bike", "length": 1, "wrap": "Loop"}],
            "transitions": [{"from": "Idle", "to": "Run", "greater": {"Speed": 0.5}},
                            {"from": "Run", "to": "Jump", "when": ["Jump"]},
                            {"from": "Jump", "to": "Run", "when": ["OnGround"], "exitTime": 1},
                            {"from": "Any", "to": "Bike", "equals": {"BikeMode": 1}}]}}]})");
}

} // namespace

TEST(AnimationJson, ATemplatesAnimatorPlaysItsAuthoredMachine) {
    Runtime rt;
    GameObject& hero = instantiate(Template::fromJson(heroTree()));
    // Added to the same object as the animator, which is where the clip's events are delivered.
    auto& log = hero.addComponent<EventLog>();
    auto* animator = hero.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    rt.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The authored default of 2 also keeps the transition from Any to Bike quiet, since that one
    // waits for the value 1.
    EXPECT_EQ(animator->getInteger("BikeMode"), 2);

    // 0.4 is below the threshold of 0.5, so the machine stays in Idle; the 1 set next is above it
    // and leads to Run.
    animator->setFloat("Speed", 0.4f);
    rt.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setFloat("Speed", 1);
    rt.step(0.1);
    EXPECT_EQ(animator->currentStateName(), "Run");

    animator->setTrigger("Jump");
    // The bool for the way back is true from the start, yet Jump is not left at once: its
    // transition also needs exit time 1, the end of the clip.
    animator->setBool("OnGround", true);
    rt.step(0.05);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // The state plays at twice its clip's speed: 0.4 s of clip in 0.2 s.
    for (int i = 0; i < 4; ++i) rt.step(0.05);
    EXPECT_EQ(animator->currentStateName(), "Run");
    // The event sits at normalised time 1, the same moment at which the state is left. It must
    // still be delivered, and only once.
    EXPECT_EQ(log.calls, std::vector<std::string>{"Land:3"});

    // Run has no transition of its own to Bike, so this change can come only from the one authored
    // for Any.
    animator->setInteger("BikeMode", 1);
    rt.step(0.05);
    EXPECT_EQ(animator->currentStateName(), "Bike");
}

TEST(AnimationJson, FaultsAreRefusedWhereTheyAreRead) {
    // Each row holds a label for the trace, a controller with one fault, and a piece of the
    // expected message. The rest of a row is kept valid so that the intended check is the one that
    // answers: the transition to the missing state T, for example, has an exit time, or it might
    // be refused as one that never fires.
    const struct {
        const char* why;
        const char* controller;
        const char* says;
    } cases[] = {
        {"no states", R"({"states": []})", "needs a list of states"},
        {"unknown parameter type",
         R"({"parameters": [{"name": "A", "type": "Vector"}], "states": [{"name": "S", "length": 1}]})",
         "unknown type"},
        {"two parameters of a name",
         R"({"parameters": [{"name": "A", "type": "Bool"}, {"name": "A", "type": "Int"}], "states": [{"name": "S", "length": 1}]})",
         "two parameters"},
        {"a default of the wrong kind",
         R"({"parameters": [{"name": "A", "type": "Int", "default": 0.5}], "states": [{"name": "S", "length": 1}]})",
         "parameter A"},
        {"two states of a name", R"({"states": [{"name": "S", "length": 1}, {"name": "S", "length": 2}]})",
         "two states"},
        {"a clip of no length", R"({"states": [{"name": "S", "length": 0}]})", "length above 0"},
        {"an event past the clip's end",
         R"({"states": [{"name": "S", "length": 1, "events": [{"function": "F", "time": 1.5}]}]})",
         "normalised time"},
        {"an unknown default state", R"({"states": [{"name": "S", "length": 1}], "default": "T"})",
         "is no state"},
        {"a transition to nowhere",
         R"({"states": [{"name": "S", "length": 1}], "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})",
         "leads to no state"},
        {"a condition on an unknown parameter",
         R"({"states": [{"name": "S", "length": 1}], "transitions": [{"from": "Any", "to": "S", "when": ["X"]}]})",
         "tests no parameter X"},
        {"a bool test on a number",
         R"({"parameters": [{"name": "Speed", "type": "Float"}], "states": [{"name": "S", "length": 1}],
             "transitions": [{"from": "Any", "to": "S", "when": ["Speed"]}]})",
         "cannot test parameter Speed"},
        {"a number test on a bool",
         R"({"parameters": [{"name": "B", "type": "Bool"}], "states": [{"name": "S", "length": 1}],
             "transitions": [{"from": "Any", "to": "S", "greater": {"B": 0}}]})",
         "cannot test parameter B"},
        {"a transition that can never fire",
         R"({"states": [{"name": "S", "length": 1}, {"name": "T", "length": 1}], "transitions": [{"from": "S", "to": "T"}]})",
         "never fires"},
        {"an unknown key", R"({"states": [{"name": "S", "length": 1, "loop": true}]})", "unknown key"},
    };
    for (const auto& c : cases) {
        // Adds the row's label to any failure inside this pass, which would otherwise not say
        // which controller was at fault.
        SCOPED_TRACE(c.why);
        try {
            readAnimatorController(TemplateJson::parse(c.controller));
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const TemplateError& e) {
            // Looks for a fragment, so the message may name more detail around it; on a mismatch
            // the whole text is printed. Only TemplateError is caught, so a fault reported with an
            // unrelated exception type fails the test.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationJson, AClipPlayersClipsComeFromTheTemplate) {
    Runtime rt;
    // The second clip gives no wrap mode, which shows that the key may be left out while name and
    // length are still read.
    GameObject& wings = instantiate(Template::fromJson(TemplateJson::parse(R"({
        "name": "Wings", "components": [{"kind": "Animation", "clips": [
            {"name": "fly_loop", "length": 1, "wrap": "Loop"}, {"name": "fly_left", "length": 0.3}]}]})")));
    auto* animation = wings.getComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    // The state is looked up by clip name and may be null, so this stops the test before the lines
    // below dereference it.
    ASSERT_NE(animation->state("fly_loop"), nullptr);
    EXPECT_EQ(animation->state("fly_loop")->clip.wrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(animation->state("fly_left")->length(), 0.3f);
}
