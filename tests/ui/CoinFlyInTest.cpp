// The coin fly-in: picked-up coins fly to the counter and are credited on landing, at the run's end,
// or at once while the camera is still in its menu pose.
#include <memory>

#include <gtest/gtest.h>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/UIRoot.h"
#include "runner/Player/CameraController.h"
#include "ui/CoinGUICollection.h"
#include "ui/InterfaceLayout.h"

namespace {

// At the fixture's speed of 1000 units per second, one frame moves a coin about 16.7 units.
constexpr double Frame = 1.0 / 60;

// Builds the data, game, camera and interface objects by hand instead of loading the shipped
// layout. The raw pointers refer to components and objects created in SetUp and are not deleted
// here.
class CoinFlyIn : public ::testing::Test {
protected:
    // Created with the fixture, so the runtime already exists when SetUp makes its first object.
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    engine::ui::UIRoot* root = nullptr;
    CoinGUICollection* flyIn = nullptr;
    engine::GameObject* counter = nullptr;

    void SetUp() override {
        engine::GameObject& dataObject = engine::GameObject::create("DataManager");
        data = &dataObject.addComponent<DataManager>();
        data->m_datahandler = DataTables::LoadDataHandler();
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        engine::GameObject& rig = engine::GameObject::create("Main Camera");
        camera = &rig.addComponent<CameraController>();
        camera->inGamePosition = {0, 2.65f, -5};
        camera->inGameRotation = {15, 0, 0};

        engine::GameObject& ui = engine::GameObject::create("UI Root");
        root = &ui.addComponent<engine::ui::UIRoot>();
        counter = &engine::GameObject::create("Counter");
        counter->transform().setParent(&ui.transform(), false);
        counter->transform().setPosition({-300, 560, 0});
        engine::GameObject& holder = engine::GameObject::create("CoinFlyIn");
        holder.transform().setParent(&ui.transform(), false);
        // The batch stays open until SetUp returns, so the fields below are assigned within its
        // scope. Keep new fly-in settings inside it too.
        engine::Runtime::WakeBatch batch(*rt);
        flyIn = &holder.addComponent<CoinGUICollection>();
        flyIn->collectionPoint = counter;
        flyIn->startPoint = {0, -100, 0};
        flyIn->collectionSpeed = 1000;
    }

    // ASSERT_TRUE leaves this helper alone on failure, and the calling test carries on. The angles
    // given to euler must stay equal to inGameRotation from SetUp, or the pose check fails.
    void inRunPose() {
        camera->targetPosition = camera->inGamePosition;
        camera->targetRotation = engine::Quaternion::euler(15, 0, 0);
        ASSERT_TRUE(camera->isInGameTransform());
    }
    // The first frame runs before the pose is set, so whatever that frame writes to the camera's
    // targets is overwritten by the run pose.
    void startRun() {
        rt->step(Frame);
        inRunPose();
        game->gameActive = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step(Frame);
    }
    // Landed coins stay in the holder as inactive children for reuse, so the number of children is
    // not the number of coins in flight.
    int flyingObjects() const {
        int n = 0;
        for (engine::Transform* child : flyIn->transform().children())
            if (child->gameObject().activeSelf()) ++n;
        return n;
    }
};

TEST_F(CoinFlyIn, APickupInTheMenuPoseIsCreditedAtOnce) {
    rt->step(Frame);
    ASSERT_FALSE(camera->isInGameTransform());
    flyIn->coinCollected(3);
    EXPECT_EQ(data->getLevelCoins(), 3);
    EXPECT_EQ(flyIn->getAnimatingCoins(), 0);
    // The coins are credited inside coinCollected itself: no frame runs between that call and
    // these checks.
    EXPECT_TRUE(flyIn->transform().children().empty()) << "no flying coin is made";
}

// The counter is 740 units from the start point: 0.74 s at 1000 units per second.
TEST_F(CoinFlyIn, ACoinIsCreditedWhenItLandsOnTheCounter) {
    startRun();
    flyIn->coinCollected(2);
    ASSERT_EQ(flyIn->getAnimatingCoins(), 1);
    EXPECT_EQ(root->state("coinsInFlight"), "1") << "the screen dump shows the coins in flight";
    // Half a second covers 500 units. The path is 300 units across and 660 up, about 725 in all,
    // so the coin is still on its way. The 20 further frames bring the total to about 833 units,
    // past the counter.
    frames(30);
    EXPECT_EQ(data->getLevelCoins(), 0) << "still flying";
    frames(20);
    EXPECT_EQ(data->getLevelCoins(), 2);
    EXPECT_EQ(flyIn->getAnimatingCoins(), 0);
    EXPECT_EQ(flyingObjects(), 0);
    EXPECT_EQ(root->state("coinsInFlight"), "") << "the header loses the line when none fly";
}

// Two frames move each coin about 33 units, so none can land by itself. The 15 is 1+2+3+4+5, which
// shows that each coin keeps its own value until gameOver credits it.
TEST_F(CoinFlyIn, TheRunsEndLandsEveryCoinInFlight) {
    startRun();
    for (int value : {1, 2, 3, 4, 5}) flyIn->coinCollected(value);
    frames(2);
    ASSERT_EQ(flyIn->getAnimatingCoins(), 5);
    // Credits the coins within the call; no frame follows before the totals are read.
    flyIn->gameOver();
    EXPECT_EQ(data->getLevelCoins(), 15);
    EXPECT_EQ(flyIn->getAnimatingCoins(), 0);
    EXPECT_EQ(flyingObjects(), 0);
}

TEST_F(CoinFlyIn, UnderTheMagnetCoinsFlyToTheCoinPoint) {
    startRun();
    game->isCoinMagnetActivated = true;
    flyIn->coinCollected(1);
    frames(1);
    ASSERT_EQ(flyIn->transform().children().size(), 1u);
    const engine::Vector3 at = flyIn->transform().children()[0]->position();
    // One frame from (0, -100) toward the origin, not toward the counter.
    EXPECT_NEAR(at.x, 0, 1e-3);
    // One frame gives -100 + 16.7, about -83.3.
    EXPECT_NEAR(at.y, -100 + 1000 * Frame, 1e-2);
    // The origin is 100 units away and seven frames cover about 117, so the coin has landed. The
    // counter would still be far out of reach, which rules it out as the target.
    frames(6);
    EXPECT_EQ(data->getLevelCoins(), 1) << "landed at the world origin";
}

// The slot that comes up next is still flying: a new coin goes in before it, so the ring reuses the
// older coin first once both have landed.
TEST_F(CoinFlyIn, ACoinIsInsertedBeforeASlotStillFlying) {
    startRun();
    flyIn->coinCollected(1);
    // Kept as an object pointer, because the check at the end is about which pooled coin is reused
    // and not about how many exist.
    engine::GameObject* first = &flyIn->transform().children()[0]->gameObject();
    flyIn->coinCollected(1);
    ASSERT_EQ(flyIn->transform().children().size(), 2u) << "the pool grew";
    // Lands both coins, so the third pickup finds a free slot and the pool need not grow again.
    flyIn->gameOver();
    flyIn->coinCollected(1);
    EXPECT_EQ(flyIn->transform().children().size(), 2u) << "a landed coin is reused";
    EXPECT_TRUE(first->activeSelf()) << "the older coin's slot came up next";
    // With the first coin active again, a count of one means the second is still waiting in the
    // pool.
    EXPECT_EQ(flyingObjects(), 1);
}

TEST_F(CoinFlyIn, CoinsFreezeUnderAPause) {
    startRun();
    flyIn->coinCollected(1);
    frames(5);
    const engine::Vector3 before = flyIn->transform().children()[0]->position();
    // The pause reaches the fly-in through this event; the test changes no other game state.
    game->onPauseGame.Invoke(true);
    // Two seconds is longer than the whole flight of about 0.73 s, so a coin that ignored the
    // pause would have landed and been credited.
    frames(120);
    EXPECT_EQ(flyIn->transform().children()[0]->position(), before);
    EXPECT_EQ(data->getLevelCoins(), 0);
    game->onPauseGame.Invoke(false);
    // Five frames covered about 83 units, leaving some 640. Sixty frames allow 1000, enough to
    // land after the pause.
    frames(60);
    EXPECT_EQ(data->getLevelCoins(), 1);
}

// The shipped interface carries the fly-in on the in-run display, aimed at the coin counter.
TEST(CoinFlyInScene, TheInterfaceCarriesItOnTheInRunDisplay) {
    engine::Runtime rt;
    engine::GameObject* ui = InterfaceLayout::Load();
    ASSERT_NE(ui, nullptr);
    engine::Transform* holder = ui->transform().find("InGameLeft/CoinFlyIn");
    ASSERT_NE(holder, nullptr);
    const CoinGUICollection* flyIn = holder->gameObject().getComponent<CoinGUICollection>();
    ASSERT_NE(flyIn, nullptr);
    // The fixture above never assigns guiCoin, so this checks that the shipped layout does.
    ASSERT_NE(flyIn->guiCoin, nullptr);
    EXPECT_GT(flyIn->collectionSpeed, 0);
    ASSERT_TRUE(flyIn->collectionPoint);
    EXPECT_EQ(flyIn->collectionPoint.get(), &ui->transform().find("InGameLeft/InGameCoins")->gameObject());
    // If the two points were equal, the path would have no length and there would be no flight to
    // see.
    EXPECT_NE(flyIn->startPoint, flyIn->collectionPoint->transform().position());
}

} // namespace
