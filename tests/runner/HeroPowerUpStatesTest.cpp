// The hero's side of power-ups and the finishing attack, on the shipped character.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "runner/Boss/AIBrain.h"
#include "runner/HeroTestSupport.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "ui/GUIManager.h"

namespace {

// Checks how the hero switches his wings, mount, collider, attack state and special models, mostly
// by calling one method and reading the result before any frame runs. The fixture gives the game a
// bare boss and an inactive cloud object before the run starts, since flights and the finishing
// attack act on them through the game manager. Tests that depend on time, such as the attack clip,
// a rewind or a fall, step frames through the shared hero. The runtime inside h owns the scene, so
// the raw boss and cloud pointers are good only as long as h is.
struct HeroStates : ::testing::Test {
    void SetUp() override {
        h = herotest::Hero::Shipped();
        boss = &engine::GameObject::create("Boss").addComponent<AIBrain>();
        h->game->enemy = boss;
        clouds = &engine::GameObject::create("Clouds");
        // Starts hidden so that the flight's switching it on can be seen.
        clouds->setActive(false);
        h->game->m_FlyClouds = clouds;
        h->startRun();
        h->settle();
    }
    std::unique_ptr<herotest::Hero> h;
    AIBrain* boss = nullptr;
    engine::GameObject* clouds = nullptr;
};

} // namespace

TEST_F(HeroStates, FlightsLiftAndLand) {
    PlayerController& hero = *h->hero;
    ASSERT_TRUE(hero._WingsObj);
    hero.ActivateSolvaniWings(true);
    EXPECT_TRUE(hero.ActivateWings);
    EXPECT_TRUE(hero._WingsObj->activeSelf());
    EXPECT_TRUE(clouds->activeSelf());
    // Wings hold the hero up by taking gravity away, and landing has to put back the negative of
    // jumpDownwardForce, or he would go on floating.
    EXPECT_FLOAT_EQ(hero.gravity, 0);
    hero.ActivateSolvaniWings(false);
    EXPECT_FALSE(hero.ActivateWings);
    EXPECT_FALSE(clouds->activeSelf());
    EXPECT_FLOAT_EQ(hero.gravity, -hero.jumpDownwardForce);

    // The festival flight rides its mount with the hero's mesh hidden.
    engine::GameObject& mount = engine::GameObject::create("Mount");
    h->game->solvaniFlightMode = &mount;
    hero.ActivateSolvaniFlightMode(true);
    EXPECT_TRUE(hero.ActivateWings);
    EXPECT_TRUE(mount.activeSelf());
    EXPECT_FALSE(hero.internalMeshObject->activeSelf());
    hero.ActivateSolvaniFlightMode(false);
    EXPECT_FALSE(mount.activeSelf());
    EXPECT_TRUE(hero.internalMeshObject->activeSelf());
}

TEST_F(HeroStates, HeadStartColliderAndBack) {
    engine::CapsuleCollider& capsule = *h->hero->capsuleCollider;
    h->hero->UpdateColliderWhenPowerupActivated();
    // The capsule is turned from axis 1 to axis 2 and lengthened from 1.3 to 2.5 for the flight.
    // The reset must undo both, as either one left over would change what the running hero hits.
    EXPECT_EQ(capsule.direction(), 2);
    EXPECT_FLOAT_EQ(capsule.height(), 2.5f);
    h->hero->ResetColliderWhenPowerupDeactivated();
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_FLOAT_EQ(capsule.height(), 1.3f);
}

// slow (4), attack (16), normal again; the boss comes close and is thrown away.
TEST_F(HeroStates, FinishingAttackEvents) {
    PlayerController& hero = *h->hero;
    hero.SlowDownWorld();
    EXPECT_TRUE(hero.slowDownWorld);
    hero.StartAttack();
    EXPECT_TRUE(hero.rurarAttackMode);
    EXPECT_FALSE(hero.slowDownWorld);
    EXPECT_EQ(boss->activeState(), AIStates::PreRurarHit);
    // Set by hand so that ExecuteAttack can be seen to give the controls back.
    h->game->bDisableControlsAfterCollision = true;
    hero.ExecuteAttack();
    EXPECT_FALSE(hero.rurarAttackMode);
    EXPECT_EQ(boss->activeState(), AIStates::FlyAway);
    EXPECT_FALSE(h->game->bDisableControlsAfterCollision);
    // Slowed again because StartAttack already ended the first slow-down; this shows that
    // AttackEnd lifts one by itself.
    hero.SlowDownWorld();
    hero.AttackEnd();
    EXPECT_FALSE(hero.slowDownWorld);
}

// The shipped attack clip drives the same steps through the hero's animator: the boss is thrown away
// and the world runs at full speed again.
TEST_F(HeroStates, TheAttackClipPlaysTheFinishingAttack) {
    PlayerController& hero = *h->hero;
    h->game->playerController = &hero;
    h->game->PlayRurarFightSequence();
    EXPECT_TRUE(hero.slowDownWorld);
    bool thrown = false;
    for (int i = 0; i < 60 * 4; ++i) {
        h->frames(1);
        // Latched over the 4 s, because the boss can leave FlyAway again before the loop ends.
        thrown = thrown || boss->activeState() == AIStates::FlyAway;
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(hero.slowDownWorld);
    EXPECT_FALSE(hero.rurarAttackMode);
}

// The tutorial rewinds the hero behind the stretch of the speed list it last read; he runs on.
TEST_F(HeroStates, SpeedAfterARewind) {
    PlayerController& hero = *h->hero;
    hero.totalMoveDistance = 520;
    // Two frames at 520 make the hero read the later stretch first. Going back to 480 then tests
    // that the lookup can also move backwards and still finds a speed.
    h->frames(2);
    ASSERT_GT(hero.forwardSpeed, 0);
    hero.totalMoveDistance = 480;
    h->frames(2);
    EXPECT_GT(hero.forwardSpeed, 0);
}

TEST_F(HeroStates, GameOverKeepsAFallingHeroEnabled) {
    h->powerUps->activePowerUp = PowerUpTypes::CoinMagnet;
    h->hero->activatePowerUp(PowerUpTypes::CoinMagnet, true);
    h->hero->gameOver(GameOverType::Wall, {}, false);
    EXPECT_FALSE(h->game->isCoinMagnetActivated);
    EXPECT_FALSE(h->hero->enabled()) << "on the ground";

    // The first game over disabled him on the ground, so he is switched on again to try the same
    // call in the air.
    h->hero->setEnabled(true);
    h->hero->jump(false);
    h->frames(3);
    ASSERT_TRUE(h->hero->inAir());
    h->hero->gameOver(GameOverType::Wall, {}, false);
    // He has to stay enabled to go on being moved down to the road. With jumpSpeed at 0 he falls
    // from where he is instead of rising further.
    EXPECT_TRUE(h->hero->enabled());
    EXPECT_FLOAT_EQ(h->hero->jumpSpeed, 0);
}

TEST_F(HeroStates, SpecialModelsShowTheSelectedReference) {
    {
        // The inner scope closes the batch after specialPowerUpData has been assigned, so the
        // manager has its data by then.
        engine::Runtime::WakeBatch batch(*h->rt);
        engine::GameObject::create("SpecialPowerUpManager")
            .addComponent<SpecialPowerUpManager>()
            .specialPowerUpData = std::make_shared<SpecialPowerUpData>();
    }
    engine::GameObject& first = engine::GameObject::create("Rocket0");
    engine::GameObject& second = engine::GameObject::create("Rocket1");
    engine::GameObject& vfx = engine::GameObject::create("Trail1");
    first.setActive(false);
    second.setActive(false);
    vfx.setActive(false);
    // The first entry has no effect object, so the list also covers a model without one. The index
    // chosen in the manager picks the entry here, which makes the order of this list matter.
    h->hero->headStartRefs = {{"a", SpecialPowerUpTypes::HeadStart, &first, {}},
                              {"b", SpecialPowerUpTypes::HeadStart, &second, &vfx}};
    SpecialPowerUpManager::instance->activeHeadStart(1);
    h->hero->ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart, true, true);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_TRUE(vfx.activeSelf());
    h->hero->ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart, false, false);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_FALSE(vfx.activeSelf());
    // A selection past the hero's list shows nothing rather than reading past it.
    SpecialPowerUpManager::instance->activeHeadStart(7);
    h->hero->ActivateSpecialPowerUp(SpecialPowerUpTypes::HeadStart, true, false);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
}
