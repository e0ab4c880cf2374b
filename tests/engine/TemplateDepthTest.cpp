// How deep a template's tree may go, and the checked looks that readers take into a template's JSON
// before it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Runtime.h"
#include "engine/Template.h"

using namespace engine;

namespace {

// Builds the tree from the bottom up, wrapping the node so far in a new parent on each pass. The
// count includes the leaf: chain(3) is Link, Link, Leaf, and chain(1) is the leaf alone.
TemplateJson chain(int objects) {
    TemplateJson node = {{"name", "Leaf"}};
    for (int i = 1; i < objects; ++i) node = {{"name", "Link"}, {"children", TemplateJson::array({node})}};
    return node;
}

// Counts the objects on the longest path down, the given node included, so a node with no children
// has depth 1. This matches how chain counts, which lets the test compare both with
// MaxTemplateDepth directly.
int depthOf(const TemplateNode& node) {
    int deepest = 0;
    for (const TemplateNode& child : node.children) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

} // namespace

TEST(TemplateDepth, ATreeUpToTheLimitReadsAndOneDeeperIsRefused) {
    Runtime rt;
    EXPECT_EQ(depthOf(Template::fromJson(chain(MaxTemplateDepth)).root()), MaxTemplateDepth);
    // The message is checked as well as the type, so the exception is caught by hand. Getting past
    // fromJson without a throw is reported as a failure.
    try {
        Template::fromJson(chain(MaxTemplateDepth + 1));
        ADD_FAILURE() << "a tree one object deeper than the limit was read";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than " + std::to_string(MaxTemplateDepth)),
                  std::string::npos)
            << e.what();
        // The error also carries the path of names down the tree, and here every object above the
        // leaf is called Link.
        EXPECT_NE(std::string(e.what()).find("Link/Link"), std::string::npos) << "names where: " << e.what();
    }
}

TEST(TemplateDepth, ChecksLooksGiveTheValueOrATemplateErrorNamingTheKey) {
    const TemplateJson good =
        TemplateJson::parse(R"({"kind": "Gauge", "name": "A", "list": [1], "object": {"a": 1}})");
    EXPECT_EQ(templateComponentKind(good), "Gauge");
    EXPECT_EQ(templateText(good, "name"), "A");
    // The fallback stands in only for an absent key. A key that is there with the wrong type
    // throws instead, as the row with the name 7 below shows.
    EXPECT_EQ(templateText(good, "missing", "fallback"), "fallback");
    EXPECT_EQ(templateList(good, "list").size(), 1u);
    // An absent list, like an absent object further down, reads as empty and is no error.
    EXPECT_TRUE(templateList(good, "missing").empty());
    EXPECT_EQ(templateObject(good, "object").size(), 1u);
    EXPECT_TRUE(templateObject(good, "missing").empty());

    // Each row pairs a JSON text with the one look that must refuse it and a piece of the expected
    // message. Some rows hold a wrong value under the key; others, such as [1] or 7, are not
    // objects at all, so the message says what should have been holding the key.
    const struct {
        const char* json;
        std::function<void(const TemplateJson&)> look;
        const char* said;
    } cases[] = {
        {R"({"kind": 7})", [](const TemplateJson& j) { templateComponentKind(j); }, "needs a kind"},
        {R"({"name": "A"})", [](const TemplateJson& j) { templateComponentKind(j); }, "needs a kind"},
        {R"("Gauge")", [](const TemplateJson& j) { templateComponentKind(j); }, "needs a kind"},
        {R"({"name": 7})", [](const TemplateJson& j) { templateText(j, "name"); }, "name: expected a text"},
        {R"([1])", [](const TemplateJson& j) { templateText(j, "name"); }, "holding \"name\""},
        {R"({"list": {}})", [](const TemplateJson& j) { templateList(j, "list"); }, "list: expected a list"},
        {R"(7)", [](const TemplateJson& j) { templateList(j, "list"); }, "holding \"list\""},
        {R"({"object": []})", [](const TemplateJson& j) { templateObject(j, "object"); },
         "object: expected an object"},
    };
    for (const auto& c : cases) {
        try {
            c.look(TemplateJson::parse(c.json));
            ADD_FAILURE() << c.json << " was taken";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.json << " -> " << e.what();
        }
    }
}
