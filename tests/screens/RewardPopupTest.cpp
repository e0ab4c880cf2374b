// The reward popup over the main scene: the grant of each kind, the item half a second later, the
// double-it offer a second after that, the doubling and closing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Utils/Globals.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "progression/RewardPopup.h"
#include "runner/Characters/Character.h"
#include "screens/DispatcherFixture.h"
#include "support/AdsOnline.h"
#include "support/AnalyticsBridge.h"
#include "support/VideoOutcomes.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

using namespace dispatchertest;
using Kind = PowerUpDataManager::eRewardType;

// Runs the popup inside the dispatcher's main scene with a network, a ready video and localized
// texts. CapType and the close callback are static, so they are cleared on both sides of each
// test.
class RewardPopupTest : public DispatcherInRun {
protected:
    // Videos are offered through the mediation, which runs the ad network once a country is known.
    testsupport::AdsOnline adsOnline;
    RewardPopupTest() {
        // The popup's labels and the expected texts both come from Globals::GetText, so a
        // localization component is put in the scene before any reward is shown.
        engine::GameObject::create("Localization").addComponent<LocalizationXML>();
        popup = at("RewardPopup")->getComponent<RewardPopup>();
        RewardPopup::CapType = CharacterType::NONE;
        RewardPopup::OnRewardPopupClose = nullptr;
        online(true);
        fill(true);
    }
    ~RewardPopupTest() override {
        RewardPopup::CapType = CharacterType::NONE;
        RewardPopup::OnRewardPopupClose = nullptr;
    }
    static void online(bool on) {
        engine::Application::setInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalArea
                                                        : engine::NetworkReachability::NotReachable);
    }
    // Changes whether the network has a rewarded video. The network is started on first use alone,
    // so later calls just flip the fill, and the two steps let the change reach the code that asks
    // for availability.
    void fill(bool on) {
        auto& ads = platform::Services::current().desktopAds();
        ads.setRewardedFill(on);
        if (!ads.isInitialized()) ads.init("app-key");
        step(2);
    }
    std::string label() const { return popup->powerUpLabel->text(); }
    std::string desc() const { return popup->powerUpDescLabel->text(); }
    bool doubleIt() const { return shown("RewardPopup/DoubleIt"); }
    // The index of the one reward item shown, -1 for none, -2 for several.
    int itemShown() const {
        int found = -1;
        const auto& items = at("RewardPopup/Rewards")->transform().children();
        // The first active item sets the index, and any further one turns the result into -2,
        // which then sticks. With items 0 and 3 active the result goes from -1 to 0 to -2, so
        // overlapping items can't pass as a single one.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->gameObject().activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
    Character& character(CharacterType type) {
        Character* entry = CharacterManager::instance->GetCharacterData(type);
        EXPECT_NE(entry, nullptr);
        return *entry;
    }

    RewardPopup* popup = nullptr;
};

TEST_F(RewardPopupTest, CoinsAreGrantedAtOnceTheItemFollowsAtHalfASecondAndTheOfferASecondLater) {
    const int before = data->GetTotalCoins();
    gui->ShowRewardPopup(Kind::COINS, 250);
    // Checked before any step: the balance moves in the call itself, not with the animation.
    // Closing the popup early therefore can't lose the reward.
    EXPECT_EQ(data->GetTotalCoins(), before + 250);
    EXPECT_EQ(label(), "250 " + Globals::GetText("Coins"));
    EXPECT_EQ(desc(), Globals::GetText("Reward_desc_coins"));
    EXPECT_TRUE(shown("RewardPopup"));
    // A step is a tenth of a second. The checks sit one step on each side of both delays, at 0.4
    // and 0.5 seconds for the item and at 1.4 and 1.5 seconds for the offer.
    step(4);
    EXPECT_EQ(itemShown(), -1) << "0.4 s";
    step(1);
    EXPECT_EQ(itemShown(), 0) << "0.5 s";
    step(9);
    EXPECT_FALSE(doubleIt()) << "1.4 s";
    step(1);
    EXPECT_TRUE(doubleIt()) << "1.5 s";

    // The doubling pays the same 250 once more, giving 500 over the starting balance, and the
    // label shows the combined amount instead of the second payment.
    popup->OnDoubleItVideoResult(true, true);
    EXPECT_EQ(data->GetTotalCoins(), before + 500);
    EXPECT_EQ(label(), "500 " + Globals::GetText("Coins"));
    EXPECT_EQ(desc(), Globals::GetText("Reward_desc_coins"));
    EXPECT_EQ(itemShown(), 0);
    EXPECT_FALSE(doubleIt()) << "one doubling per reward";
}

TEST_F(RewardPopupTest, EachKindMovesItsOwnBalanceAndShowsItsOwnItem) {
    // Every row reads the balance its kind should raise, so a grant sent to the wrong counter
    // fails here. The icon is the position of the item among the children of the popup's rewards
    // object.
    const struct {
        Kind kind;
        std::function<int(DataManager&)> balance;
        const char* labelKey;
        int icon;
    } cases[] = {
        {Kind::COINS, [](DataManager& d) { return d.GetTotalCoins(); }, "Coins", 0},
        {Kind::PREMIUM_CURRENCY, [](DataManager& d) { return d.GetReviveCount(); }, "FEATHERS", 1},
        {Kind::HEADSTART, [](DataManager& d) { return d.GetHeadStartCount(); }, "SPEED MODE", 2},
        {Kind::MEGAHEADSTART, [](DataManager& d) { return d.GetMegaHeadStartCount(); }, "SUPER SPEED MODE",
         3},
        {Kind::SCORE_BOOSTER, [](DataManager& d) { return d.GetScoreBoosterCount(); }, "SCOREBOOSTER", 4},
        {Kind::SHIELD, [](DataManager& d) { return d.GetShieldCount(); }, "SHIELD", 5},
        {Kind::SPEEDBOOST, [](DataManager& d) { return d.GetSpeedBoostCount(); }, "SPEED BOOST", 6},
        {Kind::COIN_MAGNET, [](DataManager& d) { return d.GetMagnetCount(); }, "COIN MAGNET", 7},
        {Kind::COIN_DOUBLER, [](DataManager& d) { return d.GetCoinDoublerCount(); }, "DOUBLE COIN", 8},
        // Outside the kinds with a row: shown and granted as coins.
        {Kind::NONE, [](DataManager& d) { return d.GetTotalCoins(); }, "Coins", 0},
        {Kind::MAX, [](DataManager& d) { return d.GetTotalCoins(); }, "Coins", 0},
    };
    for (const auto& c : cases) {
        const int before = c.balance(*data);
        gui->ShowRewardPopup(c.kind, 3);
        EXPECT_EQ(c.balance(*data), before + 3) << static_cast<int>(c.kind);
        // A key without a text would make both sides of the label comparison fall back to the same
        // thing, so the text is first required to exist.
        EXPECT_FALSE(Globals::GetText(c.labelKey).empty()) << c.labelKey;
        EXPECT_EQ(label(), "3 " + Globals::GetText(c.labelKey)) << static_cast<int>(c.kind);
        step(5);
        EXPECT_EQ(itemShown(), c.icon) << static_cast<int>(c.kind);
        // Closing hides the item again, so the next kind starts with none active and its own item
        // can be checked alone.
        popup->OnTapToCont();
    }
}

TEST_F(RewardPopupTest, TheEndMarkerIsPaidAsCoinsButItsDoublingGrantsNothing) {
    gui->ShowRewardPopup(Kind::MAX, 40);
    const int after = data->GetTotalCoins();
    const std::string shownLabel = label();
    // The result is handed over directly, without waiting for the button, since the rule under
    // test is what the doubling does with this kind: balance and label both stay as the first
    // payment left them.
    popup->OnDoubleItVideoResult(true, true);
    EXPECT_EQ(data->GetTotalCoins(), after);
    EXPECT_EQ(label(), shownLabel);
}

TEST_F(RewardPopupTest, OnlyAReleasedAndSuccessfulVideoDoubles) {
    const struct {
        bool release, success;
        int extra;
    } cases[] = {{true, true, 100}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    // The two flags are tried in all four combinations, and just the pair of true values pays.
    // Each pass shows a new reward, so a doubling in one pass doesn't use up the offer of the
    // next.
    for (const auto& c : cases) {
        gui->ShowRewardPopup(Kind::COINS, 100);
        step(15);
        ASSERT_TRUE(doubleIt());
        const int before = data->GetTotalCoins();
        popup->OnDoubleItVideoResult(c.release, c.success);
        EXPECT_EQ(data->GetTotalCoins(), before + c.extra) << c.release << c.success;
        EXPECT_EQ(doubleIt(), c.extra == 0) << "a refused video leaves the button as it was";
        popup->OnTapToCont();
    }
}

TEST_F(RewardPopupTest, TheDoubleItButtonPlaysTheDoublerVideoAndOnlyAPaidOneDoubles) {
    // Carries the analytics events to the desktop service, where Watch_Ad is looked up below. It
    // has to exist before the first video is played.
    testsupport::AnalyticsBridge bridge;
    auto& analytics = platform::Services::current().desktopAnalytics();
    auto& ads = platform::Services::current().desktopAds();
    for (const auto& c : testsupport::VideoCases()) {
        SCOPED_TRACE(c.what);
        const bool paid = c.outcome == testsupport::VideoOutcome::Paid;
        // The outcome is scripted before the popup opens, so the video started by the press ends
        // the way this case describes.
        testsupport::ScriptVideo(c.outcome);
        gui->ShowRewardPopup(Kind::COINS, 100);
        step(15);
        ASSERT_TRUE(doubleIt());
        const int before = data->GetTotalCoins();
        const size_t shows = ads.calls().count("showRewardedVideo");
        // Goes through the real button instead of calling the handler, so the wiring of the click,
        // the placement used and the result's way back are tested together.
        ASSERT_EQ(engine::ui::press(*at("RewardPopup/DoubleIt")), engine::ui::PressResult::Pressed);
        step(3);
        EXPECT_EQ(ads.calls().count("showRewardedVideo"), shows + 1);
        const auto* watched = analytics.last("Watch_Ad");
        ASSERT_NE(watched, nullptr);
        EXPECT_EQ(watched->params["PlacementName"], "Free_Coins_Doubler");
        // Only the paid outcome adds the second 100 and takes the button away. After any other
        // outcome the offer is still there, so the player can try again.
        EXPECT_EQ(data->GetTotalCoins(), before + (paid ? 100 : 0));
        EXPECT_EQ(doubleIt(), !paid);
        if (paid) {
            EXPECT_EQ(label(), "200 " + Globals::GetText("Coins"));
        }
        popup->OnTapToCont();
    }
}

TEST_F(RewardPopupTest, TheOfferNeedsTheNetworkAndAVideo) {
    const struct {
        bool online, fill, shown;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    // Both conditions are set before the reward is shown, and the wait covers the full 1.5
    // seconds. A missing button therefore means a refused offer and not one that has yet to
    // appear.
    for (const auto& c : cases) {
        online(c.online);
        fill(c.fill);
        gui->ShowRewardPopup(Kind::SHIELD, 1);
        step(15);
        EXPECT_EQ(doubleIt(), c.shown) << c.online << c.fill;
        popup->OnTapToCont();
    }
}

TEST_F(RewardPopupTest, WithoutAVideoThePressOpensTheNoVideoMessage) {
    gui->ShowRewardPopup(Kind::COINS, 10);
    // The video disappears after the popup has opened, so the press itself must find out that
    // there is none. It opens the message and leaves the balance untouched.
    fill(false);
    const int before = data->GetTotalCoins();
    popup->WatchDoubleItAd();
    EXPECT_TRUE(GUIManager::instance->FullyupgradePopup->activeSelf());
    EXPECT_EQ(gui->FullyupgradePopupDescLabel->text(), Globals::GetText("NoVideoAvail"));
    EXPECT_EQ(data->GetTotalCoins(), before);
}

TEST_F(RewardPopupTest, TokenRewardsNameTheCharacterAndCountWhatIsLeft) {
    Character& hero = character(CharacterType::CHARACTER_2);
    // The test collects 2 tokens and doubles them to 4, and the character must still be locked at
    // that point for the remaining count and the offer to make sense.
    ASSERT_GT(hero.ReqCharToken, 4);
    hero.CollectedTokens(0);
    auto texture = std::make_shared<engine::Texture>("token", 4, 4);
    // The texture list is indexed from zero by character, so CHARACTER_2 finds its texture at 1,
    // the same index that is used for its name. The other slots stay null to reveal a wrong index.
    game->characterTokenTextures.assign(5, nullptr);
    game->characterTokenTextures[1] = texture;
    RewardPopup::CapType = CharacterType::CHARACTER_2;
    const std::string name = CharacterManager::GetCharacterName(1);

    gui->ShowRewardPopup(Kind::CAP, 2);
    EXPECT_EQ(hero.CollectedTokens(), 2);
    EXPECT_EQ(label(), "2 " + name + " TOKEN");
    EXPECT_EQ(desc(),
              "COLLECT " + std::to_string(hero.ReqCharToken - 2) + " MORE TO UNLOCK " + name + " CHARACTER");
    EXPECT_EQ(popup->CapRenderer->material().getTexture("_MainTex"), texture);
    step(15);
    EXPECT_EQ(itemShown(), 9);
    EXPECT_TRUE(doubleIt()) << "locked, online, a video";

    popup->OnDoubleItVideoResult(true, true);
    EXPECT_EQ(hero.CollectedTokens(), 4);
    EXPECT_EQ(label(), "4 " + name + " TOKEN");
    EXPECT_EQ(desc(),
              "COLLECT " + std::to_string(hero.ReqCharToken - 4) + " MORE TO UNLOCK " + name + " CHARACTER");

    // The grant that completes the set.
    gui->ShowRewardPopup(Kind::CAP, hero.ReqCharToken);
    // The hero already holds 4 tokens, so a grant of the full requirement goes past the threshold.
    // The description then reports the unlock instead of a remaining count.
    EXPECT_TRUE(CharacterManager::instance->IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_EQ(desc(), "CHARACTER UNLOCKED");
    step(15);
    EXPECT_FALSE(doubleIt()) << "the character is unlocked already";
}

TEST_F(RewardPopupTest, ATokenRewardWithoutACharacterGrantsNothing) {
    // Neither value names a real character. The reward must not fall back to coins, shows no label
    // or texture, and offers no doubling; a doubling result that arrives anyway changes nothing on
    // the label.
    const CharacterType types[] = {CharacterType::NONE, CharacterType::MAX};
    for (CharacterType type : types) {
        RewardPopup::CapType = type;
        const int coins = data->GetTotalCoins();
        gui->ShowRewardPopup(Kind::CAP, 3);
        EXPECT_EQ(data->GetTotalCoins(), coins);
        EXPECT_EQ(label(), "");
        EXPECT_EQ(popup->CapRenderer->material().getTexture("_MainTex"), nullptr);
        step(15);
        EXPECT_FALSE(doubleIt());
        popup->OnDoubleItVideoResult(true, true);
        EXPECT_EQ(label(), "");
        popup->OnTapToCont();
    }
}

TEST_F(RewardPopupTest, ClosingHidesThePopupAndItsItemsThenCallsTheSubscriber) {
    gui->ShowRewardPopup(Kind::COINS, 5);
    step(5);
    ASSERT_EQ(itemShown(), 0);
    popup->OnTapToCont();
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_EQ(itemShown(), -1);
    EXPECT_FALSE(GUIManager::ispopupOn);

    int closed = 0;
    // The static callback holds a reference to a local variable. The fixture's destructor clears
    // it after the test body, so no later popup can call it.
    RewardPopup::OnRewardPopupClose = [&closed] { ++closed; };
    gui->ShowRewardPopup(Kind::COINS, 5);
    EXPECT_TRUE(shown("RewardPopup")) << "shown again after a close";
    // The first close called the handler directly, while this one presses the button, which shows
    // that both routes hide the popup and that the subscriber is called a single time.
    ASSERT_EQ(engine::ui::press(at("RewardPopup/TapToContinue")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shown("RewardPopup"));
}

} // namespace
