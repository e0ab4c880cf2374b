// The hero's weapons on the shipped hero: the projectile's delay, reload, pause and pool, what its
// shots and the throwables do to obstacles, the hero's attack, and the controls file's check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeroTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/Player/ProjectileManager.h"
#include "runner/Player/WeaponHandler.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "world/InfiniteObjects/ObstacleObject.h"

using engine::Vector3;

namespace {

class WeaponsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = herotest::Hero::Shipped();
        h->startRun();
        h->settle();
        // The road stands still: the obstacles placed here stay where they are put.
        h->hero->slowDownSpeed = 0;
        h->hero->slowDownWorld = true;
        weapon = &h->hero->gameObject().addComponent<ProjectileManager>();
        // Reload, delay and offset are set here, and the waits in the tests are worked out from
        // them: a shot leaves 0.5 s after its request, and the next request counts after 1 s.
        // Changing either value means redoing those waits.
        weapon->reloadTime = 1;
        weapon->fireDelay = 0.5f;
        weapon->spawnPositionOffset = {0, 1, 1};
        // The projectile is looked for only after the weapon has had a frame; a missing one stops
        // every test here rather than inside its first shot.
        h->frames(1);
        ASSERT_TRUE(weapon->projectilePrefab) << "the shipped projectile";
    }

    // Frames of 1/60 s until the game clock has moved on by `seconds`.
    void wait(float seconds) { h->frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Counts the active projectiles, since the pool also keeps those waiting to be used again. An
    // empty slot is skipped.
    int inFlight() const {
        int n = 0;
        for (const auto& p : weapon->pool)
            if (p && p->isActive()) ++n;
        return n;
    }

    // An obstacle standing in the hero's lane, `ahead` units in front of it.
    ObstacleObject& obstacle(float ahead, bool destructible, const char* layer = "Obstacle") {
        engine::GameObject& o = engine::GameObject::create(destructible ? "Crate" : "Wall");
        o.setLayer(engine::LayerMask::nameToLayer(layer));
        // Measured from where the hero is at the time of the call, and one unit up. The box is 2
        // high, so it reaches from the hero's own height to 2 above it, and shots leaving 1 up
        // meet its middle.
        o.transform().setPosition(h->position() + Vector3(0, 1, ahead));
        ObstacleObject& obstacle = o.addComponent<ObstacleObject>();
        obstacle.isDestructible = destructible;
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setIsTrigger(true);
        // With a depth of 1 the near face is half a unit closer than the distance asked for.
        box.setSize({2, 2, 1});
        return obstacle;
    }

    // Owns the hero for the length of one test; the weapon below is a component on that hero's
    // object and must not be used after it.
    std::unique_ptr<herotest::Hero> h;
    ProjectileManager* weapon = nullptr;
};

} // namespace

TEST_F(WeaponsTest, AShotLeavesAfterItsDelayAndTheNextWaitsForTheReload) {
    EXPECT_TRUE(weapon->canFire()) << "the first request after the start is accepted";
    weapon->fire();
    // The time of the accepted request, from which the reload is counted. A refused request must
    // leave it alone, and comparing it is how the refusal is seen before any shot has flown.
    const float firstRequest = weapon->fireTime;
    wait(0.4f);
    EXPECT_EQ(inFlight(), 0) << "still within the fire delay";
    weapon->fire();
    EXPECT_EQ(weapon->fireTime, firstRequest) << "refused within the reload time";
    // Now 0.6 s after the first request and past the delay. Exactly one shot is out, so the
    // refused request has not queued a second one.
    wait(0.2f);
    ASSERT_EQ(inFlight(), 1);
    const ProjectileObject& shot = *weapon->pool[0].get();
    EXPECT_EQ(shot.transform().parent(), nullptr) << "a shot flies free of the hero";
    const float z = shot.transform().position().z;
    wait(0.2f);
    // Checked against 0.15 s of flight although 0.2 s have passed, which leaves room for frame
    // rounding.
    EXPECT_GT(shot.transform().position().z, z + shot.speed * 0.15f) << "along the hero's heading";

    // Past its distance it comes back to the hero.
    wait(shot.destroyDistance / shot.speed + 0.1f);
    // The shot is not destroyed at the end of its way. It goes inactive and becomes a child of the
    // hero again, ready for the next request.
    EXPECT_EQ(inFlight(), 0);
    EXPECT_EQ(shot.transform().parent(), &h->hero->transform());
}

TEST_F(WeaponsTest, APauseDuringTheDelayKeepsWhatIsLeftOfIt) {
    weapon->fire();
    // Uses up 0.2 s of the 0.5 s delay. The pause that follows lasts 60 frames, a full second, so
    // a delay that ran on behind it would have fired.
    wait(0.2f);
    h->game->pauseGame(true, false, false);
    h->frames(60);
    EXPECT_EQ(inFlight(), 0) << "no shot behind a pause";
    h->game->pauseGame(false, false, false);
    wait(0.25f);
    EXPECT_EQ(inFlight(), 0) << "0.3 s of the delay were left";
    // Together with the 0.25 s before it this makes 0.35 s since the pause ended, just past the
    // 0.3 s that were left.
    wait(0.1f);
    EXPECT_EQ(inFlight(), 1);
}

TEST_F(WeaponsTest, ThePoolGrowsOnlyWhenTheNextSlotIsStillInFlight) {
    weapon->fire();
    wait(0.6f);
    ASSERT_EQ(weapon->pool.size(), 1u);
    const ProjectileObject* first = weapon->pool[0].get();
    // Brings the time since the first request to 1.1 s, past the reload, while the first shot is
    // still on its way. Both are needed for the pool to grow.
    wait(0.5f);
    weapon->fire();
    wait(0.6f);
    ASSERT_EQ(weapon->pool.size(), 2u) << "the first shot was still flying";
    // The new projectile is inserted at the slot that was due and pushes the busy one back, so the
    // first shot is now at index 1. Code that remembers a projectile by its index would pick up
    // the wrong one.
    EXPECT_EQ(weapon->pool[1].get(), first) << "the new one went in at the slot";
    EXPECT_EQ(inFlight(), 2);

    // Long enough for both shots to return. The third request then finds a free slot, and the size
    // stays at two.
    wait(2);
    EXPECT_EQ(inFlight(), 0);
    weapon->fire();
    wait(0.6f);
    EXPECT_EQ(weapon->pool.size(), 2u) << "a projectile back in the pool is reused";
}

TEST_F(WeaponsTest, AShotBreaksTheDestructibleObstacleItHitsAndStopsAtAnyOther) {
    // "stops" means that no shot is in flight afterwards, and "attacked" that the target no longer
    // collides with the hero. The wall separates the two: it ends the shot but stays an obstacle.
    // The last two rows are destructible and still let the shot through, because of the layer or
    // of the tutorial component.
    const struct {
        const char* what;
        bool destructible;
        const char* layer;
        bool tutorial;
        bool stops, attacked;
    } table[] = {{"a crate", true, "Obstacle", false, true, true},
                 {"a wall", false, "Obstacle", false, true, false},
                 {"the hero's layer", true, "Player", false, false, false},
                 {"a tutorial trigger", true, "Default", true, false, false}};
    for (const auto& row : table) {
        ObstacleObject& target = obstacle(8, row.destructible, row.layer);
        if (row.tutorial) target.gameObject().addComponent<TutorialTrigger>();
        h->frames(70); // past the reload
        weapon->fire();
        // The delay of 0.5 s, the flight over 8 units at 45 a second, about 0.18 s, and 0.1 s of
        // slack.
        wait(0.5f + 8.0f / 45 + 0.1f);
        EXPECT_EQ(inFlight() == 0, row.stops) << row.what;
        EXPECT_EQ(!target.collidesWithPlayer(), row.attacked) << row.what;
        target.gameObject().destroy();
        // Together with the 70 frames at the top of the loop this gives a shot that went through
        // its target time to come back to the pool, so it is not counted in the next row.
        wait(1.5f);
    }
}

TEST_F(WeaponsTest, TheHerosAttackFiresOrStrikesAhead) {
    h->hero->attackType = AttackType::Projectile;
    // The hero fires through this reference, so it is set before the attack; the rest of the test
    // does without it.
    h->hero->projectileManager = weapon;
    h->hero->attack();
    wait(0.6f);
    EXPECT_EQ(inFlight(), 1) << "a projectile hero fires";

    h->hero->attackType = AttackType::Fixed;
    // The strike reaches obstacles between these two distances: 1.5 is too close, while 6 is well
    // within.
    h->hero->closeAttackDistance = 2;
    h->hero->farAttackDistance = 12;
    ObstacleObject& near = obstacle(1.5f, true);
    h->frames(1);
    h->hero->attack();
    EXPECT_TRUE(near.collidesWithPlayer()) << "within the close distance the strike misses";
    // Removed before the next obstacle is placed, so every strike has a single candidate ahead.
    near.gameObject().destroy();
    ObstacleObject& wall = obstacle(6, false);
    h->frames(1);
    h->hero->attack();
    EXPECT_TRUE(wall.collidesWithPlayer()) << "a wall does not break";
    wall.gameObject().destroy();
    // At the same distance as the wall, so the different outcome comes from it being destructible.
    ObstacleObject& crate = obstacle(6, true);
    h->frames(1);
    h->hero->attack();
    EXPECT_FALSE(crate.collidesWithPlayer());
}

TEST_F(WeaponsTest, AThrowableComesBackAtADestructibleObstacleAndFliesOnPastOthers) {
    // Creates the weapon handler from the controls file. The handler is looked up after one frame,
    // with its pool of three already filled.
    ControlTemplates::BuildScene(h->game);
    h->frames(1);
    WeaponHandler* handler = WeaponHandler::instance.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->_PoolObjects.size(), 3u);
    // Both obstacles stand in the same lane, the wall in front, so one throw has to pass the first
    // to reach the second.
    obstacle(4, false);
    obstacle(9, true);
    handler->ThrowObject();
    ThrowableObject& thrown = *handler->_PoolObjects[0].get();
    const float thrust = thrown.thrust;
    // Time for 5 units of flight, which is beyond the wall at 4 and short of the crate at 9. The
    // next wait adds 6 units, and 11 is beyond the crate.
    wait(5.0f / thrust);
    EXPECT_EQ(thrown.WeaponState(), ThrowableObject::eWeaponState::Active) << "past the wall";
    wait(6.0f / thrust);
    EXPECT_EQ(thrown.WeaponState(), ThrowableObject::eWeaponState::StandBy) << "back at the crate";
    EXPECT_FALSE(thrown.gameObject().activeSelf());
    // Back at its resting place as well as inactive, so the next throw does not start from where
    // this one ended.
    EXPECT_EQ(thrown.transform().localPosition(), Vector3::zero());
}

TEST(ControlTemplatesFile, TheShippedFileHoldsAndBrokenOnesAreRefused) {
    engine::Runtime rt(herotest::Hero::shippedData(1));
    const auto shipped = ControlTemplates::Current();
    EXPECT_TRUE(shipped->input && shipped->weapons && shipped->throwable && shipped->projectile);

    // These four parts form a small valid file. The bad files below are put together from them by
    // dropping, replacing or adding a part.
    const std::string input =
        R"("input": {"name": "I", "components": [{"kind": "InputController", "swipeToChangeSlots": true,
            "accelerometerRightSlotValue": 0.25, "accelerometerSensitivity": 0.1}]})";
    const std::string weapons =
        R"("weapons": {"name": "W", "components": [{"kind": "WeaponHandler", "_NoOfThrowableObjects": 3}]})";
    const std::string throwable =
        R"("throwable": {"name": "T", "active": false, "components": [{"kind": "ThrowableObject", "thrust": 30},
            {"kind": "SphereCollider", "isTrigger": true, "radius": 0.3}]})";
    const std::string projectile =
        R"("projectile": {"name": "P", "components": [{"kind": "ProjectileObject", "speed": 40,
            "destroyDistance": 60}, {"kind": "SphereCollider", "isTrigger": true, "radius": 0.3}]})";
    const auto file = [](std::initializer_list<std::string> parts) {
        std::string text = "{";
        // The text starts as a single brace, so a length above 1 means that a part is already in
        // and a comma is due.
        for (const std::string& p : parts) text += (text.size() > 1 ? "," : "") + p;
        return text + "}";
    };
    // Accepted first, to show that the parts shared by the rows below are not what gets those rows
    // refused.
    EXPECT_TRUE(ControlTemplates::FromText(file({input, weapons, throwable, projectile}), "good"));

    // Missing values count as faults too: the empty pool simply leaves out its number of objects.
    // The tilt row has a steering value of 0.1 below its sensitivity of 0.25, where the good file
    // has 0.25 above 0.1. The flag row shows that 1 is not taken for true.
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"no throwable", file({input, weapons, projectile})},
        {"an empty pool",
         file({input, R"("weapons": {"name": "W", "components": [{"kind": "WeaponHandler"}]})", throwable,
               projectile})},
        {"a throwable that waits active",
         file({input, weapons,
               R"("throwable": {"name": "T", "components": [{"kind": "ThrowableObject", "thrust": 30},
                   {"kind": "SphereCollider", "radius": 0.3}]})",
               projectile})},
        {"a throwable without a collider",
         file(
             {input, weapons,
              R"("throwable": {"name": "T", "active": false, "components": [{"kind": "ThrowableObject", "thrust": 3}]})",
              projectile})},
        {"a standing projectile",
         file({input, weapons, throwable,
               R"("projectile": {"name": "P", "components": [{"kind": "ProjectileObject", "speed": 0,
                   "destroyDistance": 60}, {"kind": "SphereCollider", "radius": 0.3}]})"})},
        {"a tilt that can never steer",
         file({R"("input": {"name": "I", "components": [{"kind": "InputController",
                   "accelerometerRightSlotValue": 0.1, "accelerometerSensitivity": 0.25}]})",
               weapons, throwable, projectile})},
        {"a flag written as a number",
         file({R"("input": {"name": "I", "components": [{"kind": "InputController", "swipeToChangeSlots": 1,
                   "accelerometerRightSlotValue": 0.25, "accelerometerSensitivity": 0.1}]})",
               weapons, throwable, projectile})},
        {"an unknown key", file({input, weapons, throwable, projectile, R"("sword": {})"})},
        {"not JSON", "{\"input\": "},
    };
    for (const auto& row : bad) EXPECT_FALSE(ControlTemplates::FromText(row.text, row.what)) << row.what;
}
