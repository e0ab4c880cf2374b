// When the save data reaches the disk: a phone kills a background game without a destroy step, so
// what a kill keeps is what was committed at pause, focus loss, the end of a run or a purchase.
#include "SaveDataTestSupport.h"
#include "engine/GameObject.h"

using engine::Prefs;
using savedatatest::SaveDataTest;

// Checks which events carry changed save values from the live store to the disk. The tests change
// values through DataManager, trigger an event such as a purchase followed by a frame, a pause, a
// focus loss, a game over or a scene change, and then look at the result. Prefs shows the live
// values and OnDisk the committed ones; Kill followed by Launch shows what a restarted game reads
// back. The constructor has already launched the main scene, so a Launch inside a test is a
// restart.
class CommitPoints : public SaveDataTest {
protected:
    CommitPoints() { Launch(); }
};

TEST_F(CommitPoints, APurchaseReachesTheDiskInTheFrameItHappens) {
    DataManager& d = dm();
    d.adjustTotalCoins(1000);
    Step();
    EXPECT_NE(OnDisk().getString("Coins"), "1000") << "a reward alone waits for the next commit";

    // A booster bought for coins, as the store does it: coins, coins spent, stock.
    d.adjustTotalCoins(-300);
    d.SpentCoinOnShopping(300);
    d.UpdateHeadStartCount(1);
    // The purchase only raises a request. The write happens in the next Step, which also clears
    // the request, so coins, spent coins and stock go out together.
    EXPECT_TRUE(d.IsCommitRequested());
    Step();
    EXPECT_FALSE(d.IsCommitRequested());
    Kill();

    Launch();
    // 1000 - 300 = 700: the reward that was still waiting went to the disk with the purchase.
    EXPECT_EQ(dm().GetTotalCoins(), 700);
    EXPECT_EQ(dm().GetTotalSpentCoins(), 300);
    EXPECT_EQ(dm().GetHeadStartCount(), 1);
}

TEST_F(CommitPoints, EveryKindOfPurchaseCommits) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        void (*buy)(DataManager&);
        int (*read)(DataManager&);
        int expected;
    };
    // Expected values build on an empty save: 5 revives - 2 = 3, and 0 - 40 = -40 coins, since the
    // balance is not held at zero. A character cost of -1 means owned.
    const Case cases[] = {
        {"tokens spent", [](DataManager& d) { d.UpdateReviveCount(-2); },
         [](DataManager& d) { return d.GetReviveCount(); }, 3},
        {"an upgrade", [](DataManager& d) { d.upgradePowerUp(PowerUpTypes::CoinMagnet); },
         [](DataManager& d) { return d.getPowerUpLevel(PowerUpTypes::CoinMagnet); }, 1},
        {"a character", [](DataManager& d) { d.purchaseCharacter(3); },
         [](DataManager& d) { return d.getCharacterCost(3); }, -1},
        {"coins spent", [](DataManager& d) { d.adjustTotalCoins(-40); },
         [](DataManager& d) { return d.GetTotalCoins(); }, -40},
        {"ad removal", [](DataManager& d) { d.SetAdRemoval(1); },
         [](DataManager& d) { return d.getAdRemoval(); }, 1},
        {"the starter pack", [](DataManager& d) { d.StarterPackPurchased(true); },
         [](DataManager& d) { return d.StarterPackPurchased() ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        Launch();
        // A frame passes before the purchase, so a commit still requested by the launch cannot be
        // the one that saves it.
        Step();
        c.buy(dm());
        Step();
        Kill();
        Launch();
        EXPECT_EQ(c.read(dm()), c.expected) << c.what;
        Prefs::deleteAll();
        // deleteAll empties the live store only; the Commit takes the deletion to the disk, so the
        // next case starts from defaults.
        dm().Commit();
    }
}

TEST_F(CommitPoints, SettersAloneNeverCommit) {
    DataManager& d = dm();
    // A first start may already have saved a counter at 0 (a mission's activation zeroes its own).
    const int jumpsBefore = OnDisk().getInt("JumpCount", -1);
    d.setMusicState(false);
    d.SetJumpCount(12);
    d.addToCoins(30);
    d.SetCumulativeDistanceMovedForMission(5);
    Step(5);
    const engine::PrefsStore disk = OnDisk();
    // An empty save has no music entry, so its absence proves the point, while JumpCount has to be
    // compared with its earlier value.
    EXPECT_FALSE(disk.hasKey("music"));
    EXPECT_EQ(disk.getInt("JumpCount", -1), jumpsBefore);
}

TEST_F(CommitPoints, PauseAndFocusLossCommit) {
    dm().setMusicState(false);
    rt->setApplicationPause(true);
    // The fallback is 1, so reading 0 proves that the entry was written, and without a Step in
    // between.
    EXPECT_EQ(OnDisk().getInt("music", 1), 0);
    rt->setApplicationPause(false);

    const int jumpsBefore = OnDisk().getInt("JumpCount", -1);
    dm().SetJumpCount(7);
    rt->setApplicationFocus(true);
    EXPECT_EQ(OnDisk().getInt("JumpCount", -1), jumpsBefore) << "regaining focus is no commit point";
    rt->setApplicationFocus(false);
    EXPECT_EQ(OnDisk().getInt("JumpCount"), 7);
}

TEST_F(CommitPoints, FieldsOthersChangeDirectlyAreWrittenThrough) {
    DataManager& d = dm();
    d.SetAdRemoval(1);
    // These fields are changed with += and ++, without a setter. The change has to show in Prefs
    // at once, before any commit.
    d.JumpCount_OneRun += 3;
    ++d.TotalJetpackCollectedForMission;
    d.TotalSkippedMission += 2;
    d.SetNextFriendsScore(4200);
    EXPECT_EQ(Prefs::getInt("AdRemoval"), 1);
    EXPECT_EQ(Prefs::getInt("JumpCount_OneRun"), 3);
    rt->setApplicationFocus(false);
    Kill();

    Launch();
    EXPECT_EQ(dm().getAdRemoval(), 1);
    EXPECT_EQ(dm().GetJumpCount_OneRun(), 3);
    EXPECT_EQ(dm().GetTotalJetpackCollectedForMission(), 1);
    EXPECT_EQ(dm().GetTotalSkippedMission(), 2);
    EXPECT_EQ(dm().GetNextFriendsScore(), 4200);
}

TEST_F(CommitPoints, TheEndOfARunCommitsEverythingTheRunBanked) {
    DataManager& d = dm();
    d.addToCoins(55);
    d.addToScore(120);
    d.timeSurvived = 31.7f;
    d.gameOver();
    // Bookkeeping that follows the bank in the same frame goes along.
    d.SetPlayCount(d.getPlayCount() + 1);
    Step();
    Kill();

    Launch();
    EXPECT_EQ(dm().GetTotalCoins(), 55);
    EXPECT_EQ(dm().getHighScore(), 120);
    // 31.7 seconds are banked as 31; the fraction is dropped, not rounded.
    EXPECT_EQ(dm().GetTotalTimePlayerSurvived(), 31);
    EXPECT_EQ(dm().getPlayCount(), 1);
}

TEST_F(CommitPoints, DestroyingTheStoreCommits) {
    dm().SetLeftCoins(9);
    // Loading another scene takes the DataManager of the main scene down, which is the destroy
    // step under test.
    rt->loadScene("Splash");
    Step(3);
    EXPECT_EQ(OnDisk().getInt("Coins_Left"), 9);
}

TEST_F(CommitPoints, AStoreDestroyedBeforeItsStartWritesNothingOverTheSave) {
    dm().SetAdRemoval(1);
    dm().SetNextFriendsScore(900);
    dm().Commit();
    rt.reset();

    engine::RuntimeSettings settings;
    settings.saveFolder = folder.string();
    rt = std::make_unique<engine::Runtime>(settings);
    // No frame runs between adding the component and dropping the runtime, so it never starts. If
    // it wrote its unloaded fields when destroyed, the 1 and 900 saved above would be lost.
    engine::GameObject::create("DataManager").addComponent<DataManager>();
    rt.reset();

    Launch();
    EXPECT_EQ(dm().getAdRemoval(), 1);
    EXPECT_EQ(dm().GetNextFriendsScore(), 900);
}
