/*
 * Checks the transform hierarchy: how position, rotation and scale combine from parent to child,
 * what reparenting keeps, how children are found, and how Euler angles convert. The tests set
 * values on one object and read them on another, so they cover the chain between the two. World
 * results are compared with a small tolerance because they pass through rotations.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {
// Compares each component on its own, so a failure tells which axis is off. The failure is
// reported at these lines, not at the caller's.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldValuesComposeThroughTheParentChain) {
    Runtime rt;
    auto& root = GameObject::create("root");
    auto& mid = GameObject::create("mid");
    auto& leaf = GameObject::create("leaf");
    mid.transform().setParent(&root.transform());
    leaf.transform().setParent(&mid.transform());

    root.transform().setPosition({10, 0, 0});
    root.transform().setRotation(Quaternion::euler(0, 90, 0)); // local +z points to world +x
    root.transform().setLocalScale({2, 2, 2});
    mid.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({0, 1, 0});

    // The local offset (0, 0, 1) is doubled by the root's scale, turned to +x and added to the
    // root's position: 10 + 2 = 12. The leaf adds its own offset upwards, also doubled, giving y
    // 2.
    expectNear(mid.transform().position(), {12, 0, 0});
    expectNear(leaf.transform().position(), {12, 2, 0});
    expectNear(leaf.transform().lossyScale(), {2, 2, 2});
    expectNear(leaf.transform().forward(), {1, 0, 0});
    // Going back into the root's space undoes the move, the turn and the scale, leaving the two
    // local offsets added together.
    expectNear(root.transform().inverseTransformPoint(leaf.transform().position()), {0, 1, 1});

    // Moving the root moves everything below it.
    root.transform().translate({0, 0, -5}, Space::World);
    expectNear(leaf.transform().position(), {12, 2, -5});
}

TEST(Transform, ReparentingKeepsOrDropsTheWorldPosition) {
    Runtime rt;
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    auto& c = GameObject::create("c");
    a.transform().setPosition({5, 0, 0});
    a.transform().setRotation(Quaternion::euler(0, 180, 0));
    b.transform().setPosition({1, 2, 3});
    c.transform().setPosition({1, 2, 3});

    // Keeping the world position means working out a new local one: (1, 2, 3) minus (5, 0, 0) is
    // (-4, 2, 3), and undoing the half turn about y gives (4, 2, -3).
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 2, 3});
    expectNear(b.transform().localPosition(), {4, 2, -3});

    // Passing false keeps the local numbers, so the object moves in the world: (1, 2, 3) turned is
    // (-1, 2, -3), and adding the parent's x of 5 gives (4, 2, -3).
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), {1, 2, 3});
    expectNear(c.transform().position(), {4, 2, -3});

    // Without the second argument the world position is kept. Only c is left under a afterwards.
    b.transform().setParent(nullptr);
    expectNear(b.transform().position(), {1, 2, 3});
    EXPECT_EQ(a.transform().childCount(), 1u);
}

TEST(Transform, RefusesToParentUnderItsOwnDescendant) {
    Runtime rt;
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    b.transform().setParent(&a.transform());
    // The request would close a loop. It is ignored without an error, and the existing link from b
    // to a stays.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(Transform, DeepChainSeesEachMoveOfItsRoot) {
    // The track: each new piece is the parent of the previous one, and only the newest moves.
    Runtime rt;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 200; ++i) {
        auto& piece = GameObject::create("piece");
        piece.transform().setPosition({0, 0, static_cast<float>(i) * 10});
        // The previous piece goes under the new one, so the first piece ends up deepest, 199
        // levels below the last, and keeps its world position at each link.
        if (!chain.empty()) chain.back()->transform().setParent(&piece.transform());
        chain.push_back(&piece);
    }
    GameObject& newest = *chain.back();
    for (int frame = 0; frame < 3; ++frame) {
        newest.transform().translate({0, 0, -1}, Space::World);
        // The deepest piece is read after every move, so a world position remembered from the
        // frame before would be noticed.
        expectNear(chain.front()->transform().position(), {0, 0, -static_cast<float>(frame + 1)});
    }
    // Piece 100 started at z 1000 and followed three moves of -1.
    expectNear(chain[100]->transform().position(), {0, 0, 997});
}

TEST(Transform, FindChildrenByNamePathAndIndex) {
    Runtime rt;
    auto& panel = GameObject::create("Panel");
    auto& row = GameObject::create("Row");
    auto& label = GameObject::create("Label");
    row.transform().setParent(&panel.transform());
    label.transform().setParent(&row.transform());
    EXPECT_EQ(panel.transform().find("Row/Label"), &label.transform());
    // A plain name is looked for among the direct children only; a path with slashes goes down
    // level by level, and findDeep searches below the children too.
    EXPECT_EQ(panel.transform().find("Label"), nullptr);
    EXPECT_EQ(panel.transform().findDeep("Label"), &label.transform());
    EXPECT_EQ(panel.transform().getChild(0), &row.transform());
    EXPECT_EQ(panel.transform().getChild(1), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 350}, Vector3{300, 100, 5}}) {
        Quaternion q = Quaternion::euler(e);
        // The rotations are compared, not the angles, since different sets of Euler angles can
        // describe the same rotation.
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_LT(Quaternion::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}
