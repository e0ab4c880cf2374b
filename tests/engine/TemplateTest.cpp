// Templates as data: a tree read from JSON, checked against what each component kind takes, built by
// instantiate() with every value in place before anything wakes.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A kind of the test's own: it notes what it held when it woke.
struct Gauge : Component {
    int level = 0;
    float rate = 0;
    bool armed = false;
    std::vector<int> steps;
    Handle<GameObject> target;
    // Stays at -1 unless awake runs, so a test can tell an object that never woke from one that
    // woke with level 0.
    int levelAtAwake = -1;
    bool targetAtAwake = false;
    void awake() override {
        // Copied at this moment, so values written to the component later cannot hide that it woke
        // too early.
        levelAtAwake = level;
        targetAtAwake = static_cast<bool>(target);
    }
};

// Registers the kind in the shared ComponentKinds instance, tying each JSON key to a member. It
// must run before a template that uses Gauge is read, since an unknown kind or key is refused
// there. The target is an object reference, written in the JSON as a path of child names.
void defineGauge() {
    ComponentKinds::instance()
        .define<Gauge>("Gauge")
        .field("level", &Gauge::level)
        .field("rate", &Gauge::rate)
        .field("armed", &Gauge::armed)
        .field("steps", &Gauge::steps)
        .objectRef("target", &Gauge::target);
}

// A root with two components, a child and grandchild for the reference to find, and an inactive
// child with a Gauge of its own. The values differ from the members' defaults, so a field that was
// not applied shows up.
TemplateJson tree() {
    return TemplateJson::parse(R"({
        "name": "Crate", "layer": "Obstacle", "tag": "Box", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [
            {"kind": "Gauge", "level": 4, "rate": 0.5, "armed": true, "steps": [1, 2, 3], "target": "Lid/Hinge"},
            {"kind": "BoxCollider", "isTrigger": true, "size": [2, 1, 1]}],
        "children": [
            {"name": "Lid", "position": [0, 1, 0], "children": [{"name": "Hinge"}]},
            {"name": "Spare", "active": false, "components": [{"kind": "Gauge", "level": 9}]}]})");
}

} // namespace

// A kind defined again (the game redefines its kinds when a scene wakes) leaves the templates read
// before it intact: they build with the kind they were read with.
TEST(Template, ATemplateOutlivesARedefinitionOfItsKind) {
    defineGauge();
    Runtime rt;
    const Template t = Template::fromJson(tree());
    // The second definition falls between reading and building, so the template has to hold on to
    // the kind it was read with.
    defineGauge();
    GameObject& copy = instantiate(t);
    ASSERT_TRUE(copy.getComponent<Gauge>());
    EXPECT_EQ(copy.getComponent<Gauge>()->level, 4);
}

TEST(Template, ACopyHoldsItsValuesBeforeItWakes) {
    defineGauge();
    Runtime rt;
    const Template t = Template::fromJson(tree());
    GameObject& copy = instantiate(t);

    EXPECT_EQ(copy.name(), "Crate(Clone)");
    EXPECT_EQ(copy.layer(), LayerMask::nameToLayer("Obstacle"));
    EXPECT_EQ(copy.tag(), "Box");
    EXPECT_NEAR(copy.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);
    Gauge* g = copy.getComponent<Gauge>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->levelAtAwake, 4) << "values are set before awake";
    EXPECT_TRUE(g->targetAtAwake) << "references to the copy's own objects too";
    // The path is resolved among the copy's own children, so the handle must point at this copy's
    // Hinge.
    EXPECT_EQ(g->target.get(), &copy.transform().find("Lid/Hinge")->gameObject());
    EXPECT_FLOAT_EQ(g->rate, 0.5f);
    EXPECT_TRUE(g->armed);
    EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
    auto* box = copy.getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vector3(2, 1, 1));

    Transform* lid = copy.transform().find("Lid");
    ASSERT_TRUE(lid) << "children keep their names";
    // The Lid sits 1 above the Crate, whose y is 2. The Crate's turn of 90 degrees is about the y
    // axis and leaves the height alone.
    EXPECT_NEAR(lid->position().y, 3, 1e-5);
    GameObject& spare = copy.transform().find("Spare")->gameObject();
    EXPECT_FALSE(spare.activeSelf());
    // The level of 9 is irrelevant here; the untouched -1 proves that awake did not run.
    EXPECT_EQ(spare.getComponent<Gauge>()->levelAtAwake, -1) << "an inactive child does not wake";

    // Two copies share nothing.
    GameObject& other = instantiate(t, &lid->gameObject().transform(), false);
    EXPECT_EQ(other.name(), "Crate");
    other.getComponent<Gauge>()->level = 1;
    EXPECT_EQ(g->level, 4);
    // The Lid stands at (1, 3, 3), turned by 90 degrees. Read as a local position, [1, 2, 3] would
    // land at world x 4, so finding 1 shows that the authored pose is taken as a world pose.
    EXPECT_NEAR(other.transform().position().x, 1, 1e-5) << "the authored pose is kept under a parent";
    EXPECT_EQ(other.transform().parent(), &lid->gameObject().transform());
}

// Everything wrong in a template is found by fromJson, before any object is built, so this test
// needs the kinds defined but no Runtime.
TEST(Template, ABadTemplateFailsWhereItIsRead) {
    defineGauge();
    struct Case {
        const char* json;
        const char* where;
    };
    // Each row has one mistake and the piece of message that locates it. Values are not converted:
    // 1.5 is no whole number and 1 is not true. List positions count from zero, so the text "2" in
    // steps is reported at [1]. Nested objects are named by their path, as in
    // A/B/BoxCollider.size.
    const Case cases[] = {
        {R"({"components": []})", "needs a name"},
        {R"({"name": "A", "colour": 1})", "unknown key \"colour\""},
        {R"({"name": "A", "layer": "Clouds"})", "unknown layer"},
        {R"({"name": "A", "components": [{"kind": "Gizmo"}]})", "unknown component kind \"Gizmo\""},
        {R"({"name": "A", "components": [{"kind": "Gauge", "levle": 1}]})", "A/Gauge: unknown key \"levle\""},
        {R"({"name": "A", "components": [{"kind": "Gauge", "level": 1.5}]})",
         "Gauge.level: expected a whole number"},
        {R"({"name": "A", "components": [{"kind": "Gauge", "armed": 1}]})",
         "Gauge.armed: expected true or false"},
        {R"({"name": "A", "components": [{"kind": "Gauge", "steps": [1, "2"]}]})", "Gauge.steps: [1]"},
        {R"({"name": "A", "position": [1, 2]})", "three numbers"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"kind": "BoxCollider", "size": 1}]}]})",
         "A/B/BoxCollider.size"},
        {R"({"name": "A", "components": [{"kind": "MeshRenderer", "bounds": {"centre": [0, 0, 0]}}]})",
         "MeshRenderer.bounds: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            Template::fromJson(TemplateJson::parse(c.json));
            // Reached only when the bad template was read without an error; naming the JSON tells
            // which row it was.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.json << " -> " << e.what();
        }
    }
}
