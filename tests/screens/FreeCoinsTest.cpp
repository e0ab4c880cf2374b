// The menu's free-reward offer: the weighted draw (a character-token offer only while a character is
// locked, the first eligible offer when every weight is 0, none when nothing is eligible), the end of
// a character's offer when it is unlocked, the video's grant through the reward popup, the free
// power-up popup's buttons and banner, and the store's like button once liked.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "platform/BannerSdk.h"
#include "platform/Services.h"
#include "progression/FreeCoinsMenuManager.h"
#include "progression/FreePowerUpPopUp.h"
#include "progression/RewardPopup.h"
#include "screens/DispatcherFixture.h"
#include "support/AnalyticsBridge.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

using namespace dispatchertest;
using Kind = PowerUpDataManager::eRewardType;

// Gives a nested brace list its type, so that offers can be written inline as arguments to Pick.
std::vector<FreeCoinsMenuReward> offers(std::initializer_list<FreeCoinsMenuReward> list) {
    return list;
}

// The weights lie end to end over the draw: 0 to 59 is coins, 60 to 89 premium currency and 90 to
// 99 the character token.
const std::vector<FreeCoinsMenuReward> Sixty30Ten =
    offers({{Kind::COINS, 100, 60}, {Kind::PREMIUM_CURRENCY, 2, 30}, {Kind::CAP, 5, 10}});

// Pick is handed the random number, so the edges of each weight can be tested exactly. The number
// must be below EligibleWeight for the same list and flag.
TEST(FreeCoinsDraw, TheWeightsPickAnOfferAndACharacterTokenOfferOnlyWhileOneIsLocked) {
    // Without the CAP offer the total is 60 + 30 = 90, with it 100.
    EXPECT_EQ(FreeCoinsMenuManager::EligibleWeight(Sixty30Ten, false), 90);
    EXPECT_EQ(FreeCoinsMenuManager::EligibleWeight(Sixty30Ten, true), 100);
    const struct {
        bool capEligible;
        int r;
        size_t drawn;
    } cases[] = {{false, 0, 0}, {false, 59, 0}, {false, 60, 1}, {false, 89, 1},
                 {true, 89, 1}, {true, 90, 2},  {true, 95, 2},  {true, 99, 2}};
    // At r = 59 the draw is still inside the first weight; at 60 that weight is used up and the
    // second offer is taken. 89 is the last number of the second and 90 the first of the CAP
    // offer.
    for (const auto& c : cases)
        EXPECT_EQ(FreeCoinsMenuManager::Pick(Sixty30Ten, c.capEligible, c.r), c.drawn)
            << c.capEligible << " r=" << c.r;
}

// The result is an index into the full list and not into the eligible offers alone. So when the
// first entry is passed over, the second comes back as 1.
TEST(FreeCoinsDraw, WithNoWeightTheFirstEligibleOfferComesBackAndWithNoneEligibleNothing) {
    // The CAP offer stands first on purpose: falling back to index 0 without looking at
    // eligibility would give it away when no character is locked.
    const auto zero = offers({{Kind::CAP, 5, 0}, {Kind::COINS, 100, 0}});
    EXPECT_EQ(FreeCoinsMenuManager::Pick(zero, true, 0), 0u);
    EXPECT_EQ(FreeCoinsMenuManager::Pick(zero, false, 0), 1u) << "not the CAP offer nobody can use";
    EXPECT_EQ(FreeCoinsMenuManager::Pick({}, true, 0), std::nullopt);
    EXPECT_EQ(FreeCoinsMenuManager::Pick(offers({{Kind::CAP, 5, 10}}), false, 0), std::nullopt);
    // A kind the menu does not offer is never drawn, whatever its weight.
    EXPECT_EQ(FreeCoinsMenuManager::Pick(offers({{Kind::SHIELD, 1, 50}, {Kind::COINS, 100, 50}}), true, 10),
              1u);
}

// Adds the localization and the offer manager to the running game. The character an offer is for
// passes to the reward popup through a static, which is cleared before and after each test.
class FreeCoinsOffer : public DispatcherInRun {
protected:
    FreeCoinsOffer() {
        GameObject::create("Localization").addComponent<LocalizationXML>();
        manager = &GameObject::create("FreeCoinsMenuManager").addComponent<FreeCoinsMenuManager>();
        step(1);
        RewardPopup::CapType = CharacterType::NONE;
    }
    ~FreeCoinsOffer() override { RewardPopup::CapType = CharacterType::NONE; }
    // Sets the lock of the character types 0 to 4, so those not named become unlocked and an empty
    // set unlocks all five. comingSoon is cleared so that the entries differ only in their lock.
    void lockOnly(std::set<CharacterType> locked) {
        for (int i = 0; i < 5; ++i) {
            const auto type = static_cast<CharacterType>(i);
            Character* entry = CharacterManager::instance->GetCharacterData(type);
            ASSERT_NE(entry, nullptr);
            entry->bIsUnlocked(!locked.count(type));
            entry->comingSoon = false;
        }
    }
    FreeCoinsMenuManager* manager = nullptr;
};

// Checks the shipped offers first, then swaps in the known weights and draws 200 times with no
// character locked and 200 times with one.
TEST_F(FreeCoinsOffer, TheShippedOffersAreReadAndDrawnByWeight) {
    ASSERT_FALSE(manager->FreeCoinsData.FreeCoinsMenuDataList.empty()) << "the build ships offers";
    for (const auto& offer : manager->FreeCoinsData.FreeCoinsMenuDataList) {
        EXPECT_TRUE(FreeCoinsMenuData::Offered(offer.Reward));
        EXPECT_GT(offer.Quantity, 0);
    }
    // Nothing has been drawn yet, so no offer may be on show.
    EXPECT_FALSE(manager->CurrentReward);

    manager->FreeCoinsData.FreeCoinsMenuDataList = Sixty30Ten;
    lockOnly({});
    for (int i = 0; i < 200; ++i) {
        const auto drawn = manager->GetNextReward();
        ASSERT_TRUE(drawn);
        EXPECT_NE(drawn->Reward, Kind::CAP);
        // A draw without a token offer must leave no character set.
        EXPECT_EQ(manager->CurrentCap, CharacterType::NONE);
    }
    // With one character locked, each token offer must name that one.
    lockOnly({CharacterType::CHARACTER_3});
    int caps = 0;
    for (int i = 0; i < 200; ++i) {
        const auto drawn = manager->GetNextReward();
        ASSERT_TRUE(drawn);
        if (drawn->Reward != Kind::CAP) {
            EXPECT_EQ(manager->CurrentCap, CharacterType::NONE);
            continue;
        }
        ++caps;
        EXPECT_EQ(manager->CurrentCap, CharacterType::CHARACTER_3);
    }
    // The token offer has 10 of 100 parts, so the chance that 200 draws by weight miss it is 0.9
    // to the power 200, less than one in a billion.
    EXPECT_GT(caps, 0);
}

// An offer ends only when it is a token offer and its own character is unlocked. Another character
// or another kind of offer leaves it standing.
TEST_F(FreeCoinsOffer, UnlockingTheOffersCharacterEndsTheOffer) {
    manager->CurrentReward = FreeCoinsMenuReward{Kind::CAP, 5, 10};
    manager->CurrentCap = CharacterType::CHARACTER_2;
    manager->EmptyCapOfferFor(CharacterType::CHARACTER_3);
    EXPECT_TRUE(manager->CurrentReward);
    manager->EmptyCapOfferFor(CharacterType::CHARACTER_2);
    EXPECT_FALSE(manager->CurrentReward);
    manager->CurrentReward = FreeCoinsMenuReward{Kind::COINS, 100, 10};
    manager->EmptyCapOfferFor(CharacterType::CHARACTER_2);
    EXPECT_TRUE(manager->CurrentReward) << "a coins offer stays";
}

// Puts each offer on show by hand and reports a paid video. Coins and premium currency go straight
// to the totals, the token offer goes through the popup, and a kind the menu does not offer grants
// nothing.
TEST_F(FreeCoinsOffer, TheVideoGrantsTheOfferOnShowThroughTheRewardPopup) {
    lockOnly({CharacterType::CHARACTER_4});
    const struct {
        FreeCoinsMenuReward offer;
        CharacterType cap;
        bool popup;
        int coins, tokens;
    } cases[] = {
        {{Kind::COINS, 250, 1}, CharacterType::NONE, true, 250, 0},
        {{Kind::PREMIUM_CURRENCY, 3, 1}, CharacterType::NONE, true, 0, 3},
        {{Kind::CAP, 2, 1}, CharacterType::CHARACTER_4, true, 0, 0},
        {{Kind::SHIELD, 1, 1}, CharacterType::NONE, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.offer.Reward));
        // Hidden before each case, or a popup left from the case before would show in the SHIELD
        // row, which expects none.
        gui->HideRewardPopup();
        manager->CurrentReward = c.offer;
        manager->CurrentCap = c.cap;
        const int allowance = game->Free_Coins_count();
        const int coins = data->GetTotalCoins(), tokens = data->GetReviveCount();
        game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_COINS, true);
        // Each paid video takes one from the allowance, even in the SHIELD row, where no popup
        // follows.
        EXPECT_EQ(game->Free_Coins_count(), allowance - 1);
        EXPECT_EQ(shown("RewardPopup"), c.popup);
        EXPECT_EQ(data->GetTotalCoins() - coins, c.coins);
        EXPECT_EQ(data->GetReviveCount() - tokens, c.tokens);
        if (c.popup) {
            EXPECT_EQ(at("RewardPopup")->getComponent<RewardPopup>()->CurrentReward, c.offer.Reward);
        }
        // A token grant changes neither total; what it hands over is the character, which the
        // popup takes from CapType.
        if (c.offer.Reward == Kind::CAP) {
            EXPECT_EQ(RewardPopup::CapType, CharacterType::CHARACTER_4);
        }
    }
    // A failed video grants nothing and leaves the offer.
    gui->HideRewardPopup();
    const int allowance = game->Free_Coins_count();
    game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_COINS, false);
    EXPECT_EQ(game->Free_Coins_count(), allowance);
    EXPECT_FALSE(shown("RewardPopup"));
    // The offer of the last row is still in place, so the player can try again after the failure.
    EXPECT_TRUE(manager->CurrentReward);
}

// Opens the popup once with ads and once without. The buttons must have the same commands both
// times; only the banner differs.
TEST_F(FreeCoinsOffer, TheFreePowerUpPopupWiresItsButtonsAndShowsTheBannerUnlessAdsAreRemoved) {
    platform::BannerSdk& banners = platform::Services::current().banners();
    const std::string view = VXAdmobManager::AdUnitFor(FreePowerUpPopUp::BannerPlacement);
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed);
        data->SetAdRemoval(removed ? 1 : 0);
        // The commands and the banner are read only after the popup has been activated and
        // stepped.
        gui->activateObject(gui->FreePowerUpPopUp.get(), true);
        step(2);
        const auto* popup = at("FreePowerUpPopUp")->getComponent<FreePowerUpPopUp>();
        EXPECT_EQ(popup->Shield_btn->clickType, ClickType::OnClickShieldBtn);
        EXPECT_EQ(popup->Speedboost_btn->clickType, ClickType::OnClickSpeedboost_btn);
        EXPECT_EQ(popup->Magnet_btn->clickType, ClickType::OnClickMagnet_btn);
        EXPECT_EQ(popup->Continue_btn->clickType, ClickType::FreePowerUpAdShow);
        EXPECT_EQ(popup->Cancel_btn->clickType, ClickType::FreePowerUpContinue);
        EXPECT_EQ(game->BannerAdPlacement == FreePowerUpPopUp::BannerPlacement, !removed);
        EXPECT_EQ(banners.isBannerVisible(view), !removed);
        gui->activateObject(gui->FreePowerUpPopUp.get(), false);
        step(1);
        // Hiding the popup must take its banner down. The placement is then cleared by hand so
        // that the second round starts without it.
        EXPECT_FALSE(banners.isBannerVisible(view));
        game->BannerAdPlacement.clear();
    }
    data->SetAdRemoval(0);
}

// The banner-loaded report belongs to the game, whichever screen asked for the banner.
TEST_F(FreeCoinsOffer, ALoadedBannerIsReportedAsAFloaterOfTheScreensPlacement) {
    testsupport::AnalyticsBridge bridge;
    auto& analytics = platform::Services::current().desktopAnalytics();
    // The count is compared with its value before the popup opens, so earlier reports do not
    // matter and exactly one new report is required.
    const size_t before = analytics.count("Watch_Ad");
    // A banner is shown only while ads are not removed, and without a banner there would be
    // nothing to report.
    data->SetAdRemoval(0);
    gui->activateObject(gui->FreePowerUpPopUp.get(), true);
    step(3);
    ASSERT_EQ(analytics.count("Watch_Ad"), before + 1);
    const auto* watched = analytics.last("Watch_Ad");
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(watched->params["AdType"], "Floater");
    EXPECT_EQ(watched->params["PlacementName"], FreePowerUpPopUp::BannerPlacement);
    gui->activateObject(gui->FreePowerUpPopUp.get(), false);
    step(1);
    game->BannerAdPlacement.clear();
}

// The liked state is read from the saved value when the coins page opens, so each half of the test
// saves a value and opens the page again.
TEST_F(FreeCoinsOffer, TheLikeButtonShowsAsDoneOnceLiked) {
    engine::GameObject* like = gui->facebookLikeUsButton.get();
    ASSERT_NE(like, nullptr);
    engine::GameObject* page = at("Store/CoinPacks");
    // The coins page is one tab of the store: opening it enables its free-coins part.
    const auto open = [&] {
        gui->activateObject(gui->storePanel.get(), true);
        // Turned off and on again so that the page is enabled anew and reads the saved value. The
        // store panel goes on first, because a page counts as active in the hierarchy only while
        // its parents are active.
        gui->activateObject(page, false);
        gui->activateObject(page, true);
        ASSERT_TRUE(page->activeInHierarchy());
    };
    engine::Prefs::setInt("IsFacebookLiked", 0);
    open();
    EXPECT_EQ(like->getComponent<engine::ui::Sprite>()->spriteName(), "button_facebook");
    EXPECT_TRUE(at("Store/CoinPacks/Scroll/Offers/Like/Reward")->activeSelf());
    engine::Prefs::setInt("IsFacebookLiked", 1);
    open();
    EXPECT_EQ(like->getComponent<engine::ui::Sprite>()->spriteName(), "button_facebook_disable");
    // Once liked, the button loses its reward tag as well as its usual sprite.
    EXPECT_FALSE(at("Store/CoinPacks/Scroll/Offers/Like/Reward")->activeSelf());
}

} // namespace
