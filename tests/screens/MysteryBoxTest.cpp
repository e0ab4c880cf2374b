// The box screen over the main scene: the tier and amount rolls, the opening's timeline, milestone
// add-on drops, the festival gift, the doubling and the way back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ads/VXAdSupportManager.h"
#include "core/Data/DataHandler.h"
#include "core/Utils/Globals.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "screens/DispatcherFixture.h"
#include "support/AdsOnline.h"
#include "support/AnalyticsBridge.h"
#include "support/VideoOutcomes.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

using namespace dispatchertest;
using testsupport::VideoOutcome;
using Kind = PowerUpDataManager::eRewardType;
using Tier = MysteryBoxData::MysteryBoxReward;
using Variant = LittleSolvaniManager::Character;

// Builds a tier holding a single reward. The amount can come from either the range or the fixed
// value, depending on the kind, so both can be passed.
Tier tier(int share, Kind kind, int min, int max, int value = 0) {
    Tier t;
    t.m_Probability = share;
    t.m_MysteryBoxRewardData.push_back({kind, {min, max}, value});
    return t;
}

// One box table of a single reward, and the warrior always drawn with one add-on needing `copies`.
std::shared_ptr<DataHandler> smallOdds(Kind kind, int amount, AddOnsType addOn, int copies) {
    auto odds = std::make_shared<DataHandler>();
    MysteryBoxData boxes;
    boxes.m_MysteryBoxType = MysteryBoxData::eMysteryBoxType::MYSTERY_BOX;
    // The amount is given three times, as both ends of the range and as the fixed value, so a box
    // pays exactly that much whichever of them its kind reads. Coins come in tens, so a coin
    // amount has to be a multiple of ten to arrive unchanged.
    boxes.m_MysteryBoxReward = {tier(100, kind, amount, amount, amount)};
    odds->m_MysteryBoxData = {boxes};
    ProbabilityData rows;
    // Three rows, for none, one or two variants already unlocked. Each puts the full 100 on the
    // first column, which leaves the variant draw no choice.
    for (int unlocked = 0; unlocked < 3; ++unlocked) rows.m_probability.push_back({{{100}, {0}, {0}}});
    odds->m_ProbabilityData = {rows};
    MileStoneRewards warrior;
    warrior.m_Character = Variant::SOLVANI_WARRIOR;
    // The first stage takes the whole share with its one add-on, and the second has no share and
    // no add-ons. Once that add-on is owned the draw has nothing left to give.
    warrior.m_AdonsDataList = {{100, {{addOn, copies}}}, {0, {}}};
    odds->m_MileStoneReward = {warrior};
    return odds;
}

// Fixture for the opened box screen. A test sets its odds and milestone count first, then calls
// open(), which fills in the pointer that the tap and label helpers go through.
class MysteryBoxTest : public DispatcherInRun {
protected:
    // Videos are offered through the mediation, which runs the ad network once a country is known.
    testsupport::AdsOnline adsOnline;
    MysteryBoxTest() {
        engine::GameObject::create("Localization").addComponent<LocalizationXML>();
        // The sources are static members that outlive a test's scene, so a value left by an
        // earlier test would change where this one's last tap leads.
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
        MysteryBox::m_transitionfrom = GUIState::None;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::NONE;
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        auto& ads = platform::Services::current().desktopAds();
        ads.setRewardedFill(true);
        // The ad service can already be running when a test begins, so it is initialised just when
        // needed.
        if (!ads.isInitialized()) ads.init("app-key");
        // A fixed seed makes the rolls the same on each run.
        engine::Random::initState(7);
        data->numOfMilestonePowerUpCollected = 0;
        data->SetNumOfMysteryBoxCollected(0);
        step(2);
    }
    ~MysteryBoxTest() override {
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
        MysteryBox::m_transitionfrom = GUIState::None;
    }
    // Opens the screen with that many saved boxes. The count and the state to return to are set
    // before the panel is shown, and a frame passes before the component is looked up. Milestone
    // boxes are counted separately and stay as the caller left them.
    MysteryBox& open(int boxes, GUIState from = GUIState::MainMenu) {
        data->SetNumOfMysteryBoxCollected(boxes);
        MysteryBox::m_transitionfrom = from;
        gui->ShowMysteryBoxPanel();
        step();
        box = at("MysteryBox")->getComponent<MysteryBox>();
        EXPECT_EQ(MysteryBox::instance.get(), box);
        return *box;
    }
    // A tap and the whole opening with its reward.
    void tapAndWait() {
        box->MysteryBox_Rewards();
        // Thirty frames of 0.1 s make 3 s. The opening lasts 2.5 s and the roll follows 0.2 s
        // later, so at 2.7 s the reward is already given and the next tap is accepted.
        step(30);
    }
    std::string name() const { return box->poweruplabel->text(); }
    std::string countLine() const { return box->m_AdonRequireLabel->text(); }
    // Items are found by their position among the children of Rewards, so reordering those
    // children in the interface changes what the indices in these tests mean. Just the item's own
    // flag is read, not whether its parents are showing.
    bool itemShown(int index) const {
        return at("MysteryBox/Rewards")
            ->transform()
            .children()[static_cast<size_t>(index)]
            ->gameObject()
            .activeSelf();
    }
    // The tint on the item's material tells an add-on still being collected from an owned one,
    // which is plain white.
    engine::Color itemColour(int index) const {
        auto& item =
            at("MysteryBox/Rewards")->transform().children()[static_cast<size_t>(index)]->gameObject();
        return item.getComponent<engine::MeshRenderer>()->material().color();
    }

    // Null until open() has run. The scene owns the component.
    MysteryBox* box = nullptr;
};

TEST(MysteryBoxRoll, TiersTakeTheirSharesInOrder) {
    // The shares add up to the limits 70, 90 and 100, and a roll belongs to the first tier whose
    // limit lies above it.
    const std::vector<Tier> tiers = {tier(70, Kind::COINS, 0, 0), tier(20, Kind::SHIELD, 0, 0),
                                     tier(10, Kind::SPEEDBOOST, 0, 0)};
    // Both sides of each limit: 69 is still below 70 and opens the first tier, while 70 is not and
    // moves on to the second, which ends at 89.
    const struct { int r, tier; } cases[] = {{0, 0}, {69, 0}, {70, 1}, {89, 1}, {90, 2}, {99, 2}};
    for (const auto& c : cases) EXPECT_EQ(MysteryBox::PickTier(tiers, c.r), c.tier) << c.r;
    // Shares short of 100: a roll no tier takes opens the first.
    EXPECT_EQ(MysteryBox::PickTier({tier(50, Kind::COINS, 0, 0), tier(30, Kind::SHIELD, 0, 0)}, 95), 0);
    // With no tiers there is no first one to fall back on, so the index is -1 and a caller has to
    // check it before using it.
    EXPECT_EQ(MysteryBox::PickTier({}, 10), -1);
}

TEST(MysteryBoxRoll, AmountsCoverTheirRangesAndNothingElse) {
    engine::Runtime rt;
    engine::Random::initState(3);
    // Coins are rounded down to tens, so the range 95 to 250 starts at 90 and still includes 250.
    // Feathers use their range as it is, both ends included. A shield ignores its range of 5 to 9
    // and pays the fixed value 2.
    const struct {
        Tier::MysteryBoxRewardData reward;
        std::set<int> amounts;
    } cases[] = {
        {{Kind::COINS, {95, 250}, 0},
         {90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250}},
        {{Kind::PREMIUM_CURRENCY, {1, 3}, 0}, {1, 2, 3}},
        {{Kind::SHIELD, {5, 9}, 2}, {2}},
    };
    // Comparing whole sets catches an amount outside the range as well as one that never comes up.
    // Two thousand draws are plenty for the longest list, which has 17 amounts.
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(MysteryBox::RollAmount(c.reward));
        EXPECT_EQ(seen, c.amounts) << static_cast<int>(c.reward.m_RewardType);
    }
}

TEST_F(MysteryBoxTest, ATapOpensTheChestRollsAfterTheOpeningAndTheLastTapLeaves) {
    data->m_datahandler = smallOdds(Kind::COINS, 500, AddOnsType::CROWN, 1);
    open(1, GUIState::EndGame);
    // Taken before the tap, so the later comparisons measure what the box alone paid.
    const int coins = data->GetTotalCoins();
    EXPECT_EQ(box->label->text(), Globals::GetText("Tap To Open"));
    box->MysteryBox_Rewards();
    // This flag is false while an opening runs and true when the screen accepts a tap.
    EXPECT_FALSE(box->rescue);
    EXPECT_TRUE(box->animator->getTrigger("Open"));
    step(14);
    EXPECT_TRUE(shown("MysteryBox/Chest")) << "1.4 s";
    // A tap in mid-opening, with the flag still false. If it counted, a second opening would start
    // and the single payment checked below would not hold.
    box->MysteryBox_Rewards();
    step(1);
    EXPECT_FALSE(shown("MysteryBox/Chest")) << "1.5 s";
    EXPECT_TRUE(shown("MysteryBox/Effects"));
    // Ten more frames bring the time since the first tap from 1.5 s to 2.5 s, where the opening
    // ends but nothing has been rolled yet.
    step(10);
    EXPECT_TRUE(box->rescue) << "2.5 s";
    EXPECT_EQ(data->GetTotalCoins(), coins) << "the roll follows 0.2 s later";
    step(2);
    EXPECT_EQ(data->GetTotalCoins(), coins + 500) << "one box, the tap during the opening ignored";
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 0);
    EXPECT_EQ(name(), "500 " + Globals::GetText("Coins"));
    EXPECT_EQ(box->label->text(), Globals::GetText("Tap To Continue"));
    EXPECT_EQ(box->m_remainingMysteryboxcount->text(), "0");
    EXPECT_TRUE(itemShown(0));

    // No boxes remain, so the same call that opened the chest now leaves the screen for the state
    // given to open().
    box->MysteryBox_Rewards();
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
    // Leaving clears both sources, so the next visit does not inherit this one's way back.
    EXPECT_EQ(MysteryBox::m_transitionfrom, GUIState::None);
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::NONE);
}

TEST_F(MysteryBoxTest, TheBoxCopyNamesFourKindsItsOwnWay) {
    const struct {
        Kind kind;
        const char* key;
        int item;
    } cases[] = {{Kind::SHIELD, "Shield", 1},        {Kind::SPEEDBOOST, "SpeedBoost", 2},
                 {Kind::COIN_MAGNET, "Magnet", 4},   {Kind::COIN_DOUBLER, "Coin Doubler", 5},
                 {Kind::HEADSTART, "SPEED MODE", 3}, {Kind::PREMIUM_CURRENCY, "FEATHERS", 8}};
    // No box is needed, because the rewards are handed over directly without an opening or a roll.
    open(0);
    for (const auto& c : cases) {
        box->GivePowerUpReward(c.kind, 2);
        // Makes sure the key has a text at all. Otherwise the next comparison could hold between
        // two empty words.
        EXPECT_FALSE(Globals::GetText(c.key).empty()) << c.key;
        EXPECT_EQ(name(), "2 " + Globals::GetText(c.key));
        EXPECT_TRUE(itemShown(c.item)) << c.key;
    }
    // A kind without a row of its own leaves the label alone, so the text of the last case above
    // has to survive the call.
    const std::string before = name();
    box->GivePowerUpReward(Kind::CAP, 2);
    EXPECT_EQ(name(), before) << "no token row in the box's copy";
}

TEST_F(MysteryBoxTest, MilestoneBoxesComeFirstThenTheSavedBoxThenTheWayBack) {
    data->m_datahandler = smallOdds(Kind::SHIELD, 1, AddOnsType::CROWN, 3);
    // Two milestone boxes and one saved box make three openings, and the fourth tap leaves. The
    // add-on needs three copies, so the two milestone boxes cannot complete it.
    data->numOfMilestonePowerUpCollected = 2;
    open(1, GUIState::EndGame);
    const int shields = data->GetShieldCount();

    tapAndWait();
    EXPECT_EQ(countLine(), "1/3 Owned");
    EXPECT_EQ(name(), Globals::GetText("S1_Crown"));
    // The sum comes to 9, the same item whose colour is read on the next line.
    EXPECT_TRUE(itemShown(7 * 1 + 1 + 1));
    EXPECT_NE(itemColour(9), (engine::Color{1, 1, 1, 1})) << "greyed until owned";
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 1) << "a milestone box leaves the saved count";

    tapAndWait();
    EXPECT_EQ(countLine(), "2/3 Owned");
    EXPECT_EQ(data->numOfMilestonePowerUpCollected, 0);

    // The milestone count is at zero, so this tap opens the saved box, and the shield shows that
    // its reward came from the box table and not from the add-ons.
    tapAndWait();
    EXPECT_EQ(data->GetShieldCount(), shields + 1);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 0);
    // The unfinished collection is written to the preferences with its two copies, so progress
    // towards the third is kept outside the screen.
    EXPECT_EQ(engine::Prefs::getString("CharacterAdonsCollectionList").find("\"count\":2") !=
                  std::string::npos,
              true);

    box->MysteryBox_Rewards();
    EXPECT_EQ(gui->guiState, GUIState::EndGame);
}

TEST_F(MysteryBoxTest, AnAddOnNeedingThreeCopiesIsOwnedAtTheThirdAndThenNeverDrawn) {
    data->m_datahandler = smallOdds(Kind::SHIELD, 1, AddOnsType::CROWN, 3);
    // Three boxes for the three copies and a fourth to open once nothing is left to draw.
    data->numOfMilestonePowerUpCollected = 4;
    open(0);
    const std::string warrior(LittleSolvaniManager::Name(Variant::SOLVANI_WARRIOR));
    // A copy is counted without granting the add-on: after the first and second the line reads 1/3
    // and 2/3, and the character still does not have it.
    for (int copy = 1; copy <= 2; ++copy) {
        tapAndWait();
        EXPECT_EQ(countLine(), std::to_string(copy) + "/3 Owned");
        EXPECT_FALSE(data->HasCharacterAdons(warrior, AddOnsType::CROWN));
    }
    tapAndWait();
    EXPECT_EQ(countLine(), "Unlocked");
    EXPECT_EQ(itemColour(9), (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(data->HasCharacterAdons(warrior, AddOnsType::CROWN));

    // The stage's only add-on is owned: the next milestone box pays 300 coins.
    const int coins = data->GetTotalCoins();
    // The box table in these odds holds shields, so the coins can only be the substitute for a
    // missing add-on.
    tapAndWait();
    EXPECT_EQ(data->GetTotalCoins(), coins + 300);
    EXPECT_EQ(name(), "300 " + Globals::GetText("Coins"));
}

TEST_F(MysteryBoxTest, AllVariantsUnlockedPayThreeHundredCoins) {
    // Each variant's state is stored under its name followed by "state". With all three past the
    // first stage there is no variant left to draw for, and the milestone box pays coins instead.
    for (Variant v : {Variant::SOLVANI_WARRIOR, Variant::SOLVANI_MIGHTY, Variant::SOLVANI_SUPREME})
        engine::Prefs::setString(std::string(LittleSolvaniManager::Name(v)) + "state", "STAGE2");
    data->numOfMilestonePowerUpCollected = 1;
    open(0);
    const int coins = data->GetTotalCoins();
    tapAndWait();
    EXPECT_EQ(data->GetTotalCoins(), coins + 300);
}

TEST_F(MysteryBoxTest, EmptyOddsGiveNothingButSpendTheBox) {
    // Tables with no rows at all. The opening still has to run to its end, or the screen would
    // never take another tap.
    data->m_datahandler = std::make_shared<DataHandler>();
    data->numOfMilestonePowerUpCollected = 1;
    open(1, GUIState::Store);
    const int coins = data->GetTotalCoins();
    // The first opening uses up the milestone box and the second the saved one, each without
    // paying. The tap after them leaves for the store as usual.
    tapAndWait();
    EXPECT_EQ(data->numOfMilestonePowerUpCollected, 0);
    tapAndWait();
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 0);
    EXPECT_EQ(data->GetTotalCoins(), coins);
    box->MysteryBox_Rewards();
    EXPECT_EQ(gui->guiState, GUIState::Store);
}

TEST_F(MysteryBoxTest, TheWayBackDependsOnWhereTheScreenWasReachedFrom) {
    // Where an ordinary box and the festival gift lead from each state. They differ in two rows:
    // from the pause menu and from the special power-up, the gift goes to the end screen.
    const struct {
        GUIState from, afterBox, afterGift;
    } cases[] = {
        {GUIState::Store, GUIState::Store, GUIState::Store},
        {GUIState::Pause, GUIState::Store, GUIState::EndGame},
        {GUIState::MissionComplete, GUIState::MissionComplete, GUIState::MissionComplete},
        {GUIState::DailyChallenge, GUIState::DailyChallenge, GUIState::DailyChallenge},
        {GUIState::SpecialPowerUp, GUIState::SpecialPowerUp, GUIState::EndGame},
        {GUIState::MainMenu, GUIState::MainMenu, GUIState::MainMenu},
        {GUIState::TimerMysteryBox, GUIState::MainMenu, GUIState::MainMenu},
        {GUIState::DiwaliRewardPanel, GUIState::MainMenu, GUIState::MainMenu},
        {GUIState::None, GUIState::EndGame, GUIState::EndGame},
        {GUIState::Settings, GUIState::EndGame, GUIState::EndGame},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the check for the pause menu cannot pass on a value set
        // earlier.
        GUIManager::bStoreFromEndGameScreen = false;
        MysteryBox::ReturnFrom(c.from, false);
        EXPECT_EQ(gui->guiState, c.afterBox) << static_cast<int>(c.from);
        if (c.from == GUIState::Pause) {
            EXPECT_TRUE(GUIManager::bStoreFromEndGameScreen);
        }
        // Going back to the store also selects its tab of one-time items, not just the store
        // screen.
        if (c.from == GUIState::Store) {
            EXPECT_EQ(StorePanel::instance->m_estore, StorePanel::eStore::ONE_TIME_USE);
        }
        // The second argument marks the festival gift, which has its own way back.
        MysteryBox::ReturnFrom(c.from, true);
        EXPECT_EQ(gui->guiState, c.afterGift) << static_cast<int>(c.from);
    }
    GUIManager::bStoreFromEndGameScreen = false;
}

TEST_F(MysteryBoxTest, TheFestivalGiftGivesItsFiveRewardsAndSpendsOnlyTheBoxItsClaimAdded) {
    MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT;
    // Four boxes saved earlier and one added by claiming the gift. The whole gift may use up just
    // that one.
    open(4 + 1, GUIState::DiwaliRewardPanel);
    // Set after opening, as the number of rewards the gift still has to hand out. An ordinary
    // visit has 1 here, and leaving puts that back.
    box->_NoOfRewardsToGive = 5;
    const int boosters = data->GetScoreBoosterCount(), coins = data->GetTotalCoins(),
              magnets = data->GetMagnetCount(), starts = data->GetHeadStartCount(),
              tokens = data->GetReviveCount();
    for (int reward = 0; reward < 5; ++reward) {
        // The gift has its own tap handler, but its opening fits in the same 3 s. Five taps give
        // ten of each item and 10000 coins.
        box->SuperMysteryBox_Rewards();
        step(30);
    }
    EXPECT_EQ(data->GetScoreBoosterCount(), boosters + 10);
    EXPECT_EQ(data->GetTotalCoins(), coins + 10000);
    EXPECT_EQ(data->GetMagnetCount(), magnets + 10);
    EXPECT_EQ(data->GetHeadStartCount(), starts + 10);
    EXPECT_EQ(data->GetReviveCount(), tokens + 10);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), 4) << "the four saved before the claim stay";
    EXPECT_EQ(box->m_rewardsCount, 5);

    // The sixth tap finds the five rewards given and leaves. The festival panel is not returned
    // to; the main menu is shown instead.
    box->SuperMysteryBox_Rewards();
    EXPECT_EQ(gui->guiState, GUIState::MainMenu);
    EXPECT_EQ(box->_NoOfRewardsToGive, 1);
}

TEST_F(MysteryBoxTest, HidingTheScreenMidOpeningLeavesItReadyForTheNextTap) {
    data->m_datahandler = smallOdds(Kind::SHIELD, 1, AddOnsType::CROWN, 1);
    // Two boxes, so one is left to open even if the interrupted opening has used up its own.
    open(2);
    box->MysteryBox_Rewards();
    // Half a second in, well before the chest disappears at 1.5 s and before anything has been
    // rolled.
    step(5);
    at("MysteryBox")->setActive(false);
    step();
    gui->ShowMysteryBoxPanel();
    step();
    // Hiding has to make the screen ready again. If the flag stayed false, later taps would be
    // ignored as though the opening were still running.
    EXPECT_TRUE(box->rescue);
    const int shields = data->GetShieldCount();
    tapAndWait();
    // Exactly one more: if the interrupted opening carried on and paid as well, there would be
    // two.
    EXPECT_EQ(data->GetShieldCount(), shields + 1);
}

TEST_F(MysteryBoxTest, ThePaidVideoDoublesTheLastRollOnceMore) {
    data->m_datahandler = smallOdds(Kind::COINS, 500, AddOnsType::CROWN, 1);
    open(1);
    tapAndWait();
    ASSERT_TRUE(shown("MysteryBox/DoubleIt")) << "online, a video and an allowance";
    const int coins = data->GetTotalCoins();
    const int allowance = game->Safe_Box_Reward_Double_count();

    // The result is delivered directly, with no video played. An unpaid one changes neither the
    // coins nor the offer, so the player can try again.
    game->OnIronSourceVideoGratified(VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE, false);
    EXPECT_EQ(data->GetTotalCoins(), coins) << "skipped or failed";
    EXPECT_TRUE(shown("MysteryBox/DoubleIt"));

    // The paid result adds the rolled 500 a second time, and the label shows the sum of both,
    // 1000. One allowance is spent and the button goes, so the same roll cannot be doubled twice.
    game->OnIronSourceVideoGratified(VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE, true);
    EXPECT_EQ(data->GetTotalCoins(), coins + 500);
    EXPECT_EQ(name(), "1000 " + Globals::GetText("Coins"));
    EXPECT_EQ(game->Safe_Box_Reward_Double_count(), allowance - 1);
    EXPECT_FALSE(shown("MysteryBox/DoubleIt"));
}

TEST_F(MysteryBoxTest, TheDoubleItButtonPlaysItsVideoAndOnlyAPaidOneDoubles) {
    data->m_datahandler = smallOdds(Kind::COINS, 500, AddOnsType::CROWN, 1);
    testsupport::AnalyticsBridge bridge;
    auto& analytics = platform::Services::current().desktopAnalytics();
    auto& ads = platform::Services::current().desktopAds();
    for (const auto& c : testsupport::VideoCases()) {
        SCOPED_TRACE(c.what);
        const bool paid = c.outcome == VideoOutcome::Paid;
        // The outcome is scripted before the box opens, so it is in place when the button asks for
        // the video.
        testsupport::ScriptVideo(c.outcome);
        open(1);
        tapAndWait();
        ASSERT_TRUE(shown("MysteryBox/DoubleIt"));
        const int coins = data->GetTotalCoins();
        const int allowance = game->Safe_Box_Reward_Double_count();
        // The services keep their records from one case to the next, so the checks compare against
        // the counts taken here and not against fixed totals.
        const size_t opened = analytics.count("SBOpen");
        const size_t watched = analytics.count("Watch_Ad");
        const size_t shows = ads.calls().count("showRewardedVideo");
        engine::LogCapture logs;
        ASSERT_EQ(engine::ui::press(*at("MysteryBox/DoubleIt")), engine::ui::PressResult::Pressed);
        // The video and its result take a few frames after the press.
        step(3);
        EXPECT_EQ(ads.calls().count("showRewardedVideo"), shows + 1);
        EXPECT_EQ(analytics.count("Watch_Ad"), watched + 1);
        EXPECT_EQ(analytics.last("Watch_Ad")->params["PlacementName"], "Safe_Box_Reward_Double");
        EXPECT_EQ(data->GetTotalCoins(), coins + (paid ? 500 : 0));
        EXPECT_EQ(game->Safe_Box_Reward_Double_count(), allowance - (paid ? 1 : 0));
        EXPECT_EQ(shown("MysteryBox/DoubleIt"), !paid) << "a refused video leaves the button as it was";
        EXPECT_EQ(logs.contains("SAFE BOX REWARD DOUBLED"), paid);
        EXPECT_EQ(analytics.count("SBOpen"), opened + (paid ? 1 : 0)) << "a doubling sends the event again";
        if (paid) {
            EXPECT_EQ(name(), "1000 " + Globals::GetText("Coins"));
        }
        // The panel is closed so that the next case opens it afresh, with a new box and a new
        // offer.
        gui->HideMysteryBoxPanel();
        step();
    }
}

TEST_F(MysteryBoxTest, TheBoxOpenEventNamesTheSourceTheRewardAndItsAmount) {
    const struct {
        GUIState state, former;
        Kind kind;
        const char *source, *reward;
    } cases[] = {
        {GUIState::Store, GUIState::None, Kind::COINS, "Store", "Coin"},
        {GUIState::TimerMysteryBox, GUIState::MainMenu, Kind::COIN_MAGNET, "Home", "Magnet"},
    };
    testsupport::AnalyticsBridge bridge;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        data->m_datahandler = smallOdds(c.kind, 500, AddOnsType::CROWN, 1);
        open(1);
        // Set after opening and before the tap, because the event is sent during the opening and
        // takes its source from these two states. A timer box reached from the main menu is
        // reported as "Home".
        gui->guiState = c.state;
        gui->formerState = c.former;
        tapAndWait();
        const auto* event = platform::Services::current().desktopAnalytics().last("SBOpen");
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->params["AccessedPanel"], c.source);
        EXPECT_EQ(event->params["MBRewardType"], c.reward);
        EXPECT_EQ(event->params["MBRewardCount"], "500");
    }
}

TEST_F(MysteryBoxTest, TheDoubleItOfferNeedsTheNetworkAVideoAndAnAllowance) {
    data->m_datahandler = smallOdds(Kind::COINS, 10, AddOnsType::CROWN, 1);
    // The first row meets all three conditions, and each later row drops exactly one, so a hidden
    // button can be put down to that condition.
    const struct {
        bool online, fill;
        int allowance;
        bool shown;
    } cases[] = {
        {true, true, 1, true}, {false, true, 1, false}, {true, false, 1, false}, {true, true, 0, false}};
    for (const auto& c : cases) {
        engine::Application::setInternetReachability(c.online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        platform::Services::current().desktopAds().setRewardedFill(c.fill);
        // The changed connection and video supply get two frames to be noticed before the box
        // opens.
        step(2);
        // Set in each case, so the allowance does not depend on what went before.
        game->Safe_Box_Reward_Double_count(c.allowance);
        open(1);
        tapAndWait();
        EXPECT_EQ(shown("MysteryBox/DoubleIt"), c.shown) << c.online << c.fill << c.allowance;
    }
}

} // namespace
