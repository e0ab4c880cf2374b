/*
 * Exercises layer names and masks, trigger callbacks, and ray, sphere and box queries on small
 * scenes built inside a Runtime. Contacts are worked out while the runtime steps, and a logging
 * component turns the callbacks into strings, so a test can compare their order and number.
 * Queries are asked directly between steps and must already reflect moved parents, changed shapes
 * and disabled colliders. The runtime is created before the scene's objects, and the expected
 * distances follow from the shapes' sizes and positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Notes every trigger callback as "<own name> enter|stay|exit <other name>".
struct ContactLog : Component {
    // Borrowed from the test. Several components may share one vector, which is what makes the
    // order of callbacks between objects visible.
    std::vector<std::string>* log;
    explicit ContactLog(std::vector<std::string>* l) : log(l) {}
    void note(const char* what, Collider& other) {
        log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }
};

// Moves its object toward negative z in world space, scaled by the frame time: at speed 10 a step
// of 0.1 covers one unit.
struct Scroller : Component {
    float speed;
    explicit Scroller(float s) : speed(s) {}
    void update() override { transform().translate({0, 0, -speed * Time::deltaTime()}, Space::World); }
};

// A hero standing at the origin and a coin at the end of a chain of track pieces that scrolls toward it.
struct Track {
    // Shared by the hero's and the coin's loggers, which keep its address, so a Track must not be
    // copied or moved once built.
    std::vector<std::string> log;
    GameObject* hero;
    GameObject* root;
    GameObject* coin;
    // The coin's starting z is depth + 4: one unit for each piece and four more for the coin
    // itself.
    explicit Track(int depth) {
        hero = &GameObject::create("hero");
        hero->setLayer(LayerMask::nameToLayer("Player"));
        hero->addComponent<CapsuleCollider>().setHeight(1.3f);
        hero->addComponent<Rigidbody>().isKinematic = true;
        hero->addComponent<ContactLog>(&log);
        root = &GameObject::create("track");
        root->addComponent<Scroller>(10.0f);
        GameObject* parent = root;
        for (int i = 0; i < depth; ++i) {
            auto& piece = GameObject::create("piece" + std::to_string(i));
            piece.transform().setParent(&parent->transform(), false);
            // The offset is relative to the previous piece, so the coin's world position is right
            // only if the whole chain of parents is followed, and it changes when the root alone
            // moves.
            piece.transform().setLocalPosition({0, 0, 1});
            parent = &piece;
        }
        coin = &GameObject::create("coin");
        coin->setLayer(LayerMask::nameToLayer("Coin"));
        coin->transform().setParent(&parent->transform(), false);
        coin->transform().setLocalPosition({0, 0.5f, 4});
        coin->addComponent<SphereCollider>().setIsTrigger(true);
        coin->addComponent<ContactLog>(&log);
    }
    // Counts exact matches of a whole entry, such as "hero exit coin", so the direction of the
    // callback matters.
    size_t count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

// Suspends until the end of the frame, after the contact pass has run, and then asks for the
// destruction. The pointer is kept across the wait, so the target must still exist when the
// routine resumes.
Routine destroyAtEndOfFrame(GameObject* target) {
    co_await waitForEndOfFrame();
    target->destroy();
}

// Delays the destruction of its target by way of a routine. The routine begins in start, so a
// component added between two steps acts within the next one.
struct DestroyAtEndOfFrame : Component {
    GameObject* target;
    explicit DestroyAtEndOfFrame(GameObject* t) : target(t) {}
    void start() override { startRoutine(destroyAtEndOfFrame(target)); }
};

} // namespace

TEST(Layers, NamesMapToTheProjectLayersAndMasks) {
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("Platform"), 9); // the obstacle clearer's raw layer 9
    for (const char* name : {"Player", "Platform", "PlatformJump", "Floor", "Wall", "Obstacle",
                             "MovingObstacle", "Coin", "CoinMagnet", "MegaCoin", "AI"}) {
        int layer = LayerMask::nameToLayer(name);
        ASSERT_GE(layer, 8) << name;
        EXPECT_EQ(LayerMask::layerToName(layer), name);
        // A mask holds one bit per layer; Platform, layer 9, gives 1 << 9 = 512.
        EXPECT_EQ(LayerMask::getMask({name}), 1 << layer);
    }
    // An unknown name gives -1, which cannot be used as a shift count. The mask below must
    // therefore leave such a name out and still keep the names on both sides of it.
    EXPECT_EQ(LayerMask::nameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::getMask("Platform", "NoSuchLayer", "Floor"),
              (1 << LayerMask::nameToLayer("Platform")) | (1 << LayerMask::nameToLayer("Floor")));
}

TEST(TriggerContacts, DeepChainMovingTowardStillHeroEntersStaysAndExits) {
    Runtime rt;
    Track t(12); // coin starts 16 units ahead, passes the hero at 10 units a second
    // After one step the coin is still about 15 units away, so silence here shows that distance
    // matters.
    rt.step(0.1);
    EXPECT_TRUE(t.log.empty());
    int steps = 0;
    while (t.log.empty() && steps++ < 40) rt.step(0.1);
    // One meeting gives two entries, one from each side, with the hero's first.
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0], "hero enter coin");
    EXPECT_EQ(t.log[1], "coin enter hero");
    // The coin jumps one unit a step, so the first overlapping frame can catch it at different
    // depths. The tolerance allows for a whole step.
    EXPECT_NEAR(t.coin->transform().position().z, 0.5f, 1.01f);
    t.log.clear();
    // Half a step moves the coin by 0.5, little enough to keep the shapes overlapping, so both
    // sides hear stay and not exit.
    rt.step(0.05);
    EXPECT_EQ(t.log, (std::vector<std::string>{"hero stay coin", "coin stay hero"}));
    // Ten more units carry the coin well past the hero. Counting the entries, rather than
    // comparing the log, allows further stays before the exit but no second enter.
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    EXPECT_EQ(t.count("hero exit coin"), 1u);
    EXPECT_EQ(t.count("coin exit hero"), 1u);
    EXPECT_EQ(t.count("hero enter coin"), 0u);
    EXPECT_EQ(rt.module<PhysicsWorld>().contactCount(), 0u);
}

TEST(TriggerContacts, SolidPairsAndCollidersOfOneBodyMakeNoContact) {
    Runtime rt;
    std::vector<std::string> log;
    auto& a = GameObject::create("a");
    // The colliders of this test all sit at the origin and overlap, so a pair missing from the log
    // was left out by rule and not by distance.
    a.addComponent<BoxCollider>();
    a.addComponent<ContactLog>(&log);
    auto& b = GameObject::create("b");
    b.addComponent<BoxCollider>();
    b.addComponent<ContactLog>(&log);
    // A trigger child of a body (the hero's magnet) does not touch the body's own collider.
    a.addComponent<Rigidbody>();
    auto& magnet = GameObject::create("magnet");
    magnet.transform().setParent(&a.transform(), false);
    magnet.addComponent<SphereCollider>().setIsTrigger(true);
    // The magnet has no logger of its own. Its side of the contact is delivered to the object
    // holding the body, so the entry reads "a enter b" with a's name.
    rt.step(0.1);
    // Only b (solid) and the magnet (trigger) touch: b hears it, and so does the body's object a.
    EXPECT_EQ(log, (std::vector<std::string>{"b enter magnet", "a enter b"}));
}

TEST(TriggerContacts, ExitWhenOneSideIsDisabledDeactivatedOrDestroyed) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DestroyAfterContactPass };
    for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject,
                      Leave::DestroyAfterContactPass}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Declared before the runtime, so it is destroyed after it and the logger's pointer stays
        // valid through teardown.
        std::vector<std::string> log;
        Runtime rt;
        auto& hero = GameObject::create("hero");
        hero.addComponent<BoxCollider>();
        hero.addComponent<ContactLog>(&log);
        auto& gem = GameObject::create("gem");
        auto& trigger = gem.addComponent<BoxCollider>();
        trigger.setIsTrigger(true);
        rt.step(0.1);
        // The gem carries no logger, so a contact shows up as the hero's entry alone.
        ASSERT_EQ(log, (std::vector<std::string>{"hero enter gem"}));
        log.clear();
        switch (how) {
        case Leave::DisableCollider:
            trigger.setEnabled(false);
            break;
        case Leave::DeactivateObject:
            gem.setActive(false);
            break;
        case Leave::DestroyObject:
            gem.destroy();
            break;
        // Asked for after this frame's contact pass: the exit comes when the gem is torn down.
        case Leave::DestroyAfterContactPass:
            // The component starts during the next step, whose contact pass still finds the gem in
            // place; the destruction follows in that same step.
            hero.addComponent<DestroyAtEndOfFrame>(&gem);
            break;
        }
        rt.step(0.1);
        // In this case the frame's pass reports stay before the gem goes. In the other three the
        // gem's collider is already out when the pass runs, so there is an exit with no stay
        // before it.
        if (how == Leave::DestroyAfterContactPass)
            EXPECT_EQ(log, (std::vector<std::string>{"hero stay gem", "hero exit gem"}));
        else
            EXPECT_EQ(log, (std::vector<std::string>{"hero exit gem"}));
        log.clear();
        rt.step(0.1);
        // The pair must be forgotten after its exit, with no second exit. The streamed log.front()
        // is evaluated only when the check fails, so it is not called on an empty vector.
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST(Raycast, HitsNearestByLayerMaskAndTriggerFlag) {
    Runtime rt;
    // Builds a box of side 2 centred at the given z, so its near face, where a ray along z lands,
    // is at z - 1.
    auto make = [](const char* name, const char* layer, float z, bool trigger) -> Collider& {
        auto& o = GameObject::create(name);
        o.setLayer(LayerMask::nameToLayer(layer));
        o.transform().setPosition({0, 0, z});
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({2, 2, 2});
        box.setIsTrigger(trigger);
        return box;
    };
    // The near faces lie at 2, 5 and 9, giving each filter below a different nearest hit.
    make("coinTrigger", "Coin", 3, true);
    make("obstacle", "Obstacle", 6, false);
    Collider& floor = make("floor", "Platform", 10, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "coinTrigger");
    EXPECT_FLOAT_EQ(hit.distance, 2);
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Infinity, LayerMask::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.transform()->gameObject().name(), "obstacle");
    ASSERT_TRUE(
        Physics::raycast({0, 0, 0}, {0, 0, 5}, hit, Infinity, LayerMask::getMask("Platform", "Floor")));
    // The direction had length 5, yet the hit point is still on the floor's near face, 10 - 1 = 9.
    // The mask hides the two nearer boxes.
    EXPECT_EQ(hit.collider.get(), &floor);
    EXPECT_FLOAT_EQ(hit.point.z, 9);
    // The floor's face is 9 away, beyond the limit of 8.5.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 8.5f, LayerMask::getMask("Platform")));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));
    // The origin inside a collider does not hit it.
    EXPECT_FALSE(Physics::raycast({0, 0, 10}, {0, 1, 0}, Infinity, LayerMask::getMask("Platform")));
    // Globally switched off, triggers are skipped unless the query asks for them.
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name(), "obstacle");
    // The query's own Collide setting outranks the global switch, so the trigger is the nearest
    // hit again.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Infinity, LayerMask::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.transform()->gameObject().name(), "coinTrigger");
}

TEST(Raycast, FollowsMovedParentsAndSkipsDisabledColliders) {
    Runtime rt;
    auto& platform = GameObject::create("platform");
    auto& child = GameObject::create("floorPiece");
    child.transform().setParent(&platform.transform(), false);
    child.transform().setLocalPosition({0, -1, 0});
    auto& box = child.addComponent<BoxCollider>();
    box.setSize({4, 1, 4});
    RaycastHit hit;
    // The child's centre is at y = -1 and its half height is 0.5, so the top face is at -0.5.
    ASSERT_TRUE(Physics::raycast({0, 1.4f, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-5f);
    platform.transform().setPosition({0, 2, 0}); // the piece moves up with its parent
    // No step comes between the move and the query, so the cast has to use the parent's new
    // position at once: 2 - 1 + 0.5 = 1.5.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
    platform.transform().setLocalScale({1, 4, 1}); // and grows with it: half height 2, centre at y = -2
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, Vector3::down(), hit));
    // The scale stretches the child's offset as well as its box: the centre is 2 - 1 * 4 = -2 and
    // the half height 0.5 * 4 = 2, which puts the top at 0.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    box.setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, Vector3::down()));
}

TEST(Casts, SphereAndBoxCastsFindWhatARayMisses) {
    Runtime rt;
    auto& post = GameObject::create("post");
    post.setLayer(LayerMask::nameToLayer("Obstacle"));
    post.transform().setPosition({1.2f, 0, 10});
    post.addComponent<SphereCollider>().setRadius(0.5f);
    auto& wall = GameObject::create("wall");
    wall.setLayer(LayerMask::nameToLayer("Wall"));
    wall.transform().setPosition({-3, 0, 20});
    wall.addComponent<BoxCollider>().setSize({1, 1, 1});
    auto& capsule = GameObject::create("runner");
    capsule.setLayer(LayerMask::nameToLayer("AI"));
    capsule.transform().setPosition({0, 0, 30});
    auto& cap = capsule.addComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. Its height of 2 includes the round ends, so the cap
    // centres are at 1 - 0.25 = 0.75 either side of the middle.
    cap.setDirection(0); // lying along x: reaches x = +-1
    cap.setRadius(0.25f);
    cap.setHeight(2);

    int obstacles = LayerMask::getMask("Obstacle");
    RaycastHit hit;
    // The ray passes 1.2 from the post's centre, outside its radius of 0.5.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, Infinity, obstacles));
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 20, obstacles));
    EXPECT_EQ(hit.transform()->gameObject().name(), "post");
    // Centres 1.3 apart when touching: 1.2 sideways, so sqrt(1.69 - 1.44) = 0.5 short of z = 10.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // The radii now add up to 0.6 + 0.5 = 1.1, less than the 1.2 sideways gap, so the sphere slips
    // past.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.6f, {0, 0, 1}, hit, 20, obstacles));
    // The same sphere as in the hit would touch at 9.5, past the limit of 9.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 9, obstacles));

    int walls = LayerMask::getMask("Wall");
    // The wall spans x from -3.5 to -2.5. The second argument is half the box's size, so this box
    // reaches -2 and misses, while the next one reaches -2.6 and overlaps by 0.1.
    EXPECT_FALSE(Physics::boxCast({0, 0, 0}, {2, 1, 0}, {0, 0, 1}, hit, Quaternion::identity(), 30, walls));
    ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {2.6f, 1, 0}, {0, 0, 1}, hit, Quaternion::identity(), 30, walls));
    // The box has no depth along z, so it travels right up to the wall's near face, 20 - 0.5.
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // Sideways scan across the lanes.
    ASSERT_TRUE(
        Physics::boxCast({0, 0, 20}, {0, 1, 0.5f}, {-1, 0, 0}, hit, Quaternion::identity(), 10, walls));
    // The box has no width along x, so it goes from 0 to the wall's face at -2.5. The normal
    // points back against the travel.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector3(1, 0, 0));

    int ai = LayerMask::getMask("AI");
    ASSERT_TRUE(Physics::raycast({0.9f, 0, 0}, {0, 0, 1}, hit, Infinity, ai));
    // Into the end cap (a sphere of 0.25 at x = 0.75), 0.15 off its centre.
    EXPECT_NEAR(hit.distance, 30 - std::sqrt(0.25f * 0.25f - 0.15f * 0.15f), 1e-4f);
    ASSERT_TRUE(Physics::raycast({0.2f, 1, 30}, {0, -1, 0}, hit, Infinity, ai));
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f); // onto the body
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The lying capsule ends at x = 1, so 1.3 is past its tip.
    EXPECT_FALSE(Physics::raycast({1.3f, 0, 0}, {0, 0, 1}, Infinity, ai));
    // The hero shrinks its capsule to slide: the same ray over it now misses.
    cap.setDirection(1);
    // Upright, the capsule reaches just its radius of 0.25 along x, so a ray at 0.9 is clear of
    // it.
    EXPECT_FALSE(Physics::raycast({0.9f, 0, 0}, {0, 0, 1}, Infinity, ai));
}

TEST(Casts, HitHandleGoesNullWhenTheColliderIsDestroyed) {
    Runtime rt;
    auto& o = GameObject::create("target");
    o.addComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, -5}, {0, 0, 1}, hit));
    o.destroy();
    // The object is torn down in the course of the step, after which the world must no longer
    // count its collider.
    rt.step(0.1);
    // A stored hit may outlive its collider: the handle then reads as null instead of dangling,
    // and transform(), asked of the same hit, gives null too.
    EXPECT_EQ(hit.collider.get(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_EQ(rt.module<PhysicsWorld>().colliderCount(), 0u);
}
