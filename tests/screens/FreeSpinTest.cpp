// The spin screen over the main scene: the way in from the menu's spin button, the free spin and the
// spin earned by a video, the reward's timeline with its count-ups and doubling, character tokens,
// the file switch once every character is unlocked, and the way back.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Utils/Globals.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "progression/FreeSpinBtnStateManager.h"
#include "progression/FreeSpinPanel.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelTimer.h"
#include "runner/Characters/Character.h"
#include "screens/DispatcherFixture.h"
#include "services/Utils/Util.h"
#include "support/AdsOnline.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

using namespace dispatchertest;
using Kind = PowerUpDataManager::eRewardType;

// The clock and the stored spin time count in units of 100 nanoseconds, so 10,000,000 of them make
// one second; NewYear - 3600 * Second is one hour before the time the fixture starts at.
constexpr int64_t Second = 10'000'000;
// 2026-01-01 00:00.
constexpr int64_t NewYear = 639028224000000000;

// Each test calls open() before it touches panel or wheel, and a spin then runs through landOn(),
// pressSpin() and spinToTheEnd(). A step() without arguments moves the engine by 0.1 s, so counts
// of steps stand for times: step(15) is 1.5 s. The clock behind the 12 hours does not move with
// the steps; a test advances it by hand.
class FreeSpinTest : public DispatcherInRun {
protected:
    // A member, so it is in place before the constructor body sets the reachability and starts the
    // ads, and it goes only after the destructor body has run.
    testsupport::AdsOnline adsOnline;
    // The order matters at the end: the clock, the erased spin time and the ads are settled before
    // the main menu is shown, because the menu's spin button picks its label when it is shown and
    // keeps it until the next time.
    FreeSpinTest() {
        engine::GameObject::create("Localization").addComponent<LocalizationXML>();
        // The analytics events reach the phone bridge through the native manager.
        VXAndroidNativeManager::Initilize();
        if (!PopupTexts::instance)
            engine::GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        clock().setUtcOffsetSeconds(0);
        clock().set(NewYear);
        // No recorded spin means that a free one is waiting, which is the state the tests start
        // from.
        engine::Prefs::deleteKey(SpinWheelTimer::PREV_SPIN_TIME);
        online(true);
        fill(true);
        gui->showGUI(GUIState::MainMenu);
        step();
    }
    // The native manager is used through static functions and belongs to no member, so no member's
    // destructor would reset it for the next test.
    ~FreeSpinTest() override { VXAndroidNativeManager::ResetForNewLaunch(); }
    static platform::DesktopTamperResistantClock& clock() {
        return platform::Services::current().desktopClock();
    }
    static void online(bool on) {
        engine::Application::setInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalArea
                                                        : engine::NetworkReachability::NotReachable);
    }
    // The fill is set before the first init, so the ads start with the wanted answer. Later calls
    // only switch the fill. The two steps pass 0.2 s of engine time, which a test that counts
    // frames has to include.
    void fill(bool on) {
        auto& ads = platform::Services::current().desktopAds();
        ads.setRewardedFill(on);
        if (!ads.isInitialized()) ads.init("app-key");
        step(2);
    }
    // Goes through the real menu button instead of calling showGUI, so the way in is tested by
    // each test. It returns nothing because ASSERT_* can only be used in a void function; the
    // results are left in panel and wheel.
    void open() {
        ASSERT_EQ(engine::ui::press(*at("MainMenu/FreeSpin")), engine::ui::PressResult::Pressed);
        step();
        panel = at("FreeSpin")->getComponent<FreeSpinPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(shown("FreeSpin"));
        wheel = panel->m_spinWheelHandler.get();
        ASSERT_NE(wheel, nullptr);
    }
    // The next spin lands on this slot.
    void landOn(int slot) {
        // With one weight of 1 among nine zeros the draw has a single possible result: landOn(3)
        // gives 0, 0, 0, 1, 0 and so on. Call it after open(), and after any unlock that switches
        // the wheel's file, since that switch fills the weights from the slot data again.
        wheel->probabilities.assign(10, 0);
        wheel->probabilities[static_cast<size_t>(slot)] = 1;
    }
    // Asserts only that the button took the press, not that a spin began. A press while the wheel
    // turns is taken and changes nothing, and one without a free spin asks for a video first.
    void pressSpin() {
        ASSERT_EQ(engine::ui::press(*at("FreeSpin/SpinButton")), engine::ui::PressResult::Pressed);
    }
    void pressDoubleIt() {
        ASSERT_EQ(engine::ui::press(*at("FreeSpin/RewardPanel/DoubleIt")), engine::ui::PressResult::Pressed);
    }
    // Up to the frame the wheel stops in.
    void spinToTheEnd() {
        // The limit of 60 steps, 6 s, turns a wheel that never stops into a failure instead of an
        // endless loop. No step follows the stop, so the caller can still check what happens in
        // that very frame.
        for (int i = 0; i < 60 && wheel->bIsSpinning(); ++i) step();
        ASSERT_FALSE(wheel->bIsSpinning());
    }
    void pressCommand(ClickType type) { pressAs(testButton(*root, type), type); }
    std::string text(const char* path) const { return at(path)->getComponent<engine::ui::Label>()->text(); }
    std::string coinsShown() const { return text("FreeSpin/Coins"); }
    std::string tokensShown() const { return text("FreeSpin/Tokens"); }
    std::string rewardLabel() const { return text("FreeSpin/RewardPanel/PowerUpLabel"); }
    bool doubleIt() const { return shown("FreeSpin/RewardPanel/DoubleIt"); }
    // Gives the index of the one active reward item, -1 when none is active and -2 when several
    // are, so two items shown together can't pass for one. Once -2 is reached a further active
    // item keeps it there. Coins show item 0, premium currency item 1 and character tokens item 9.
    int itemShown() const {
        int found = -1;
        const auto& items = at("FreeSpin/RewardPanel/Rewards")->transform().children();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->gameObject().activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
    // The first slot of that kind, or -1 when the wheel has none; the test of the file switch
    // relies on the -1. It reads the panel's current slots, so an index found before a switch may
    // not fit after it.
    int slotOf(Kind kind) const {
        for (size_t i = 0; i < panel->m_SpinWheelData.Data.size(); ++i)
            if (panel->m_SpinWheelData.Data[i].RewardType == kind) return static_cast<int>(i);
        return -1;
    }
    Character& character(CharacterType type) {
        Character* entry = CharacterManager::instance->GetCharacterData(type);
        EXPECT_NE(entry, nullptr);
        return *entry;
    }
    // Starts at 1 and leaves character 0 as it is. That is enough for the wheel: once the kept
    // character is unlocked as well, its token slots disappear.
    void unlockAllBut(CharacterType kept) {
        for (int t = 1; t < static_cast<int>(CharacterType::MAX); ++t)
            if (static_cast<CharacterType>(t) != kept)
                CharacterManager::instance->SetCharacterUnlocked(static_cast<CharacterType>(t));
    }
    // Counts the captured log lines that hold the toast, searching on from one character past each
    // hit. The log runs from the fixture's construction, so the count adds up over a whole test: a
    // second refusal gives 2, not 1. A longer toast that begins with the message counts too.
    size_t toastCount(const std::string& message) const {
        const std::string text = toastLog.text(), line = "Toast: " + message;
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

    // The actions of the "Spinwheel" events sent so far, each with its reward's name.
    static std::vector<std::string> spinwheelEvents() {
        std::vector<std::string> out;
        // The bridge keeps its calls in order; of an analytics call, argument 1 is the event's
        // name and argument 2 its parameters as JSON text. Calls of another shape are skipped,
        // while text that isn't valid JSON throws and fails the test. Doubling a coin reward gives
        // "Double " and the reward's name, closing the panel "Continue " and the name.
        for (const auto& call : platform::Services::current().bridge().calls()) {
            if (call.member != "logFirebaseEvent" || call.args.size() < 3) continue;
            const auto* name = std::get_if<std::string>(&call.args[1]);
            const auto* values = std::get_if<std::string>(&call.args[2]);
            if (!name || !values || *name != "Spinwheel") continue;
            const auto parameters = nlohmann::json::parse(*values);
            out.push_back(parameters.value("SpinwheelRewardAction", "") + " " +
                          parameters.value("SpinRewardType", ""));
        }
        return out;
    }

    engine::LogCapture toastLog;
    FreeSpinPanel* panel = nullptr;
    SpinWheel* wheel = nullptr;
};

TEST_F(FreeSpinTest, TheMenuButtonOpensTheWheelWithItsSlotsAndAWaitingFreeSpin) {
    auto* menuButton = at("MainMenu/FreeSpin")->getComponent<FreeSpinBtnStateManager>();
    // TapToSpinLabel is the one enabled while a free spin waits, FreeLable the one enabled after
    // it has been taken.
    EXPECT_TRUE(menuButton->TapToSpinLabel->enabled());
    EXPECT_FALSE(menuButton->FreeLable->enabled());
    open();
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_EQ(gui->formerState, GUIState::MainMenu);
    ASSERT_EQ(panel->m_SpinWheelData.Data.size(), 10u);
    ASSERT_EQ(panel->placementSprites.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const SlotData& slot = panel->m_SpinWheelData.Data[i];
        EXPECT_EQ(text(("FreeSpin/Wheel/Disc/Slot" + std::to_string(i) + "/Amount").c_str()),
                  "x " + std::to_string(slot.Quantity));
        // A kind's value less one is its index in spriteNames, so the kind with value 1 uses entry
        // 0. CAP is the exception: its picture depends on the character chosen for the wheel.
        const std::string expected = slot.RewardType == Kind::CAP
                                         ? FreeSpinPanel::CapSpriteName(panel->CapType)
                                         : panel->spriteNames[static_cast<size_t>(slot.RewardType) - 1];
        EXPECT_EQ(panel->placementSprites[i]->spriteName(), expected) << i;
    }
    EXPECT_NE(panel->CapType, CharacterType::NONE) << "a locked character's tokens are on the wheel";
    EXPECT_EQ(wheel->probabilities.size(), 10u);
    EXPECT_TRUE(shown("FreeSpin/SpinButton/SpinNow"));
    EXPECT_FALSE(shown("FreeSpin/SpinButton/WatchAd"));
    EXPECT_EQ(text("FreeSpin/ScreenLabel"), "Free Spin");
    EXPECT_EQ(text("FreeSpin/TimerLabel"), "Available");
    EXPECT_EQ(coinsShown(), std::to_string(data->GetTotalCoins()));
}

// Follows one reward along its timeline: the grant in the frame the wheel stops, the count-up in
// tenths of a second, the item, then the offer. The saved balance is right from the first moment;
// only the label runs behind it.
TEST_F(FreeSpinTest, AFreeSpinOfFiveHundredCoinsCountsUpShowsItsItemAndOffersTheDoubling) {
    open();
    const int slot = slotOf(Kind::COINS);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(panel->m_SpinWheelData.Data[static_cast<size_t>(slot)].Quantity, 500);
    landOn(slot);
    const int before = data->GetTotalCoins();
    pressSpin();
    EXPECT_TRUE(wheel->bIsSpinning());
    EXPECT_TRUE(shown("FreeSpin/BackCover"));
    EXPECT_TRUE(shown("FreeSpin/SpinButton/Pressed"));
    step();
    EXPECT_EQ(text("FreeSpin/ScreenLabel"), "Please");
    EXPECT_EQ(text("FreeSpin/TimerLabel"), "Wait");
    // Moves the clock on, so that a second press that wrongly stored its own time would leave
    // something other than NewYear in the prefs.
    clock().advanceSeconds(1);
    pressSpin();
    EXPECT_EQ(engine::Prefs::getString(SpinWheelTimer::PREV_SPIN_TIME), std::to_string(NewYear))
        << "the spin restarted the 12 hours, the press while it turns did nothing";

    spinToTheEnd();
    EXPECT_EQ(data->GetTotalCoins(), before + 500) << "granted at once";
    EXPECT_TRUE(shown("FreeSpin/RewardPanel"));
    EXPECT_FALSE(shown("FreeSpin/BackCover"));
    EXPECT_EQ(rewardLabel(), "500 " + Globals::GetText("Coins"));
    // The first entry is read in the frame of the stop, where the label already shows the first
    // step. Ten more frames make eleven entries: before + 50 up to before + 500, and the last one
    // again because the count has ended.
    std::vector<std::string> counted{coinsShown()};
    for (int i = 0; i < 10; ++i) {
        step();
        counted.push_back(coinsShown());
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(std::to_string(before + 50 * i));
    expected.push_back(expected.back());
    EXPECT_EQ(counted, expected) << "in steps of 50 every 0.1 s";
    // 1.0 s after the stop: the item has shown at 0.5 s, the offer waits for 1.5 s.
    EXPECT_EQ(itemShown(), 0);
    EXPECT_FALSE(doubleIt());
    step(5);
    EXPECT_TRUE(doubleIt()) << "1.5 s";

    pressDoubleIt();
    // The steps give the video's result time to arrive; it then pays the same 500 a second time
    // and the reward's label shows the sum.
    step(3);
    EXPECT_EQ(data->GetTotalCoins(), before + 1000);
    EXPECT_EQ(rewardLabel(), "1000 " + Globals::GetText("Coins"));
    EXPECT_FALSE(doubleIt()) << "once per reward";
    step(12);
    EXPECT_EQ(coinsShown(), std::to_string(before + 1000));
    EXPECT_EQ(text("FreeSpin/ScreenLabel"), "Next Spin Available in");
    // Twelve hours less the one second advanced by hand. The many steps since then have not moved
    // this clock.
    EXPECT_EQ(text("FreeSpin/TimerLabel"), "11:59:59");
    EXPECT_EQ(spinwheelEvents(),
              std::vector<std::string>{"Double " + FirebaseAnalyticsManager::GetRewardName(Kind::COINS)});
}

TEST_F(FreeSpinTest, ATokenSpinAndItsDoublingBothCountTheTokensUp) {
    open();
    const int slot = slotOf(Kind::PREMIUM_CURRENCY);
    ASSERT_GE(slot, 0);
    const int amount = panel->m_SpinWheelData.Data[static_cast<size_t>(slot)].Quantity;
    landOn(slot);
    // Balances are changed by a difference, so this makes it exactly 30. The panel is already open
    // and is enabled once more by hand to write the new balance into its label.
    data->UpdateReviveCount(30 - data->GetReviveCount());
    panel->onEnable();
    ASSERT_EQ(tokensShown(), "30");
    pressSpin();
    spinToTheEnd();
    EXPECT_EQ(data->GetReviveCount(), 30 + amount);
    EXPECT_EQ(tokensShown(), std::to_string(30 + 1)) << "counting by one";
    step(15);
    EXPECT_EQ(tokensShown(), std::to_string(30 + amount));
    EXPECT_EQ(itemShown(), 1);
    ASSERT_TRUE(doubleIt());
    // Hands over the video's result directly instead of pressing the button, so no step passes and
    // the first value of the new count can be checked at once.
    panel->OnDoubleItVideoResult(true, true);
    EXPECT_EQ(data->GetReviveCount(), 30 + 2 * amount);
    EXPECT_EQ(tokensShown(), std::to_string(30 + amount + 1)) << "the doubling counts up again";
    step(15);
    EXPECT_EQ(tokensShown(), std::to_string(30 + 2 * amount));
}

// Each list starts with the value CoinUpdate() writes at once, followed by five frames. From 200
// to 100 the change of 100 is split into ten steps of 10, so the list ends at 140 on the way; the
// smaller changes go by one and repeat the balance once they reach it.
TEST_F(FreeSpinTest, ACountUpNeverShowsABalanceBelowTheShownOneOnTheWayDown) {
    open();
    const struct {
        int shown, balance;
        std::vector<std::string> steps;
    } cases[] = {
        {105, 100, {"104", "103", "102", "101", "100", "100"}},
        {100, 103, {"101", "102", "103", "103", "103", "103"}},
        {200, 100, {"190", "180", "170", "160", "150", "140"}},
    };
    for (const auto& c : cases) {
        data->adjustTotalCoins(c.balance - data->GetTotalCoins());
        panel->currentCoins->setText(std::to_string(c.shown));
        std::vector<std::string> seen;
        panel->CoinUpdate();
        seen.push_back(coinsShown());
        for (int i = 0; i < 5; ++i) {
            step();
            seen.push_back(coinsShown());
        }
        EXPECT_EQ(seen, c.steps) << c.shown << " to " << c.balance;
        // Lets the count finish before the next case writes its own number into the label: from
        // 140 four steps are left, and twelve frames cover them.
        step(12);
    }
}

TEST_F(FreeSpinTest, ACharacterTokenSpinThatUnlocksItsCharacterOffersNoDoubling) {
    open();
    const int slot = slotOf(Kind::CAP);
    ASSERT_GE(slot, 0);
    const CharacterType who = panel->CapType;
    ASSERT_NE(who, CharacterType::NONE);
    Character& hero = character(who);
    const int amount = panel->m_SpinWheelData.Data[static_cast<size_t>(slot)].Quantity;
    // Leaves the character short by exactly the slot's amount, so this one spin completes it.
    hero.CollectedTokens(hero.ReqCharToken - amount);
    auto texture = std::make_shared<engine::Texture>("token", 4, 4);
    // The textures are looked up by character. The other entries stay null, so a picture taken for
    // a wrong character can't match.
    game->characterTokenTextures.assign(5, nullptr);
    game->characterTokenTextures[static_cast<size_t>(who)] = texture;
    landOn(slot);
    pressSpin();
    spinToTheEnd();
    EXPECT_TRUE(CharacterManager::instance->IsCharacterUnlocked(who));
    EXPECT_EQ(panel->CapType, CharacterType::NONE) << "the unlock cleared the wheel's choice";
    EXPECT_EQ(panel->CapRenderer->material().getTexture("_MainTex"), texture) << "the character granted";
    EXPECT_EQ(text("FreeSpin/RewardPanel/PowerUpDescLabel"), "CHARACTER UNLOCKED");
    step(15);
    EXPECT_EQ(itemShown(), 9);
    EXPECT_FALSE(doubleIt()) << "online with a video, but the character is unlocked";
    const int tokens = hero.CollectedTokens();
    // Called directly because the button is hidden. By now CapType is NONE, so the panel must have
    // kept the granted character apart from the wheel's choice for these tokens to arrive.
    panel->GiveDoubleItReward();
    EXPECT_EQ(hero.CollectedTokens(), tokens + amount) << "a doubling goes to the character granted";
}

TEST_F(FreeSpinTest, ATokenSpinDoublesForALockedCharacterAndGrantsNothingWithoutOne) {
    open();
    const int slot = slotOf(Kind::CAP);
    const CharacterType who = panel->CapType;
    Character& hero = character(who);
    // Starting from none keeps the character locked after the grant, which is what lets the
    // doubling be offered.
    hero.CollectedTokens(0);
    const int amount = panel->m_SpinWheelData.Data[static_cast<size_t>(slot)].Quantity;
    landOn(slot);
    pressSpin();
    spinToTheEnd();
    EXPECT_EQ(hero.CollectedTokens(), amount);
    step(15);
    ASSERT_TRUE(doubleIt());
    panel->OnDoubleItVideoResult(true, true);
    EXPECT_EQ(hero.CollectedTokens(), 2 * amount);
    pressCommand(ClickType::OnClickSpinPanelReward);
    EXPECT_FALSE(shown("FreeSpin/RewardPanel"));
    EXPECT_EQ(itemShown(), -1);

    engine::LogCapture log;
    // Without a character the release must leave the tokens alone, show no text and log the value
    // -1. The 15 steps reach the moment at which the offer would otherwise appear.
    panel->CapType = CharacterType::NONE;
    panel->ReleaseReward(Kind::CAP, 3);
    EXPECT_EQ(hero.CollectedTokens(), 2 * amount);
    EXPECT_EQ(rewardLabel(), "");
    EXPECT_TRUE(log.contains("a token reward without a character (-1)")) << log.text();
    step(15);
    EXPECT_FALSE(doubleIt());
}

TEST_F(FreeSpinTest, OnceEveryCharacterIsUnlockedTheWheelOffersNoTokens) {
    open();
    ASSERT_GE(slotOf(Kind::CAP), 0);
    const CharacterType kept = panel->CapType;
    unlockAllBut(kept);
    ASSERT_GE(slotOf(Kind::CAP), 0) << "one is still locked";
    // The switch happens inside this call, without a step: slots, sprites and weights are all
    // replaced together. With no CAP slot left, the plain lookup by kind holds for all ten
    // sprites.
    CharacterManager::instance->SetCharacterUnlocked(kept);
    EXPECT_EQ(slotOf(Kind::CAP), -1) << "the plain file is read";
    EXPECT_EQ(panel->CapType, CharacterType::NONE);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(panel->placementSprites[i]->spriteName(),
                  panel->spriteNames[static_cast<size_t>(panel->m_SpinWheelData.Data[i].RewardType) - 1]);
    EXPECT_EQ(wheel->probabilities[0], panel->m_SpinWheelData.Data[0].Probablity);
}

TEST_F(FreeSpinTest, WithoutAFreeSpinTheButtonOffersAVideoThatEarnsOneSpin) {
    engine::Prefs::setString(SpinWheelTimer::PREV_SPIN_TIME, std::to_string(NewYear - 3600 * Second));
    // The timer is a shared instance with its own LastSpinTime. Clearing that and asking for the
    // remaining time makes the value just written to the prefs count; one hour of the twelve is
    // gone, hence 11:00:00.
    SpinWheelTimer::Instance().LastSpinTime.clear();
    SpinWheelTimer::Instance().RemainingTime();
    open();
    EXPECT_TRUE(shown("FreeSpin/SpinButton/WatchAd"));
    EXPECT_FALSE(shown("FreeSpin/SpinButton/SpinNow"));
    step();
    EXPECT_EQ(text("FreeSpin/TimerLabel"), "11:00:00");

    const struct {
        bool online, fill;
        std::string message;
    } refusals[] = {{false, true, PopupTexts::instance->Store_Offline()},
                    {true, false, Globals::GetText("NoVideoAvail")}};
    for (const auto& c : refusals) {
        online(c.online);
        fill(c.fill);
        pressSpin();
        step(3);
        EXPECT_FALSE(wheel->bIsSpinning());
        EXPECT_FALSE(panel->spinAdReward);
        EXPECT_TRUE(gui->FullyupgradePopup->activeSelf());
        EXPECT_EQ(gui->FullyupgradePopupDescLabel->text(), c.message);
        // Closes the popup, so that the next case can't pass on the one left open by this case.
        gui->ShowFullyUpgradePopup(false);
    }

    online(true);
    fill(true);
    // This press only plays the video, which sets spinAdReward and turns the button to SpinNow.
    // The next press uses that spin up, and as the 12 hours are still running the button offers a
    // video again.
    pressSpin();
    EXPECT_FALSE(wheel->bIsSpinning()) << "the video first";
    step(3);
    EXPECT_TRUE(panel->spinAdReward);
    EXPECT_TRUE(shown("FreeSpin/SpinButton/SpinNow"));
    EXPECT_EQ(text("FreeSpin/ScreenLabel"), "Free Spin");
    pressSpin();
    EXPECT_TRUE(wheel->bIsSpinning());
    spinToTheEnd();
    EXPECT_FALSE(panel->spinAdReward) << "one spin per video";
    EXPECT_TRUE(shown("FreeSpin/SpinButton/WatchAd"));
}

TEST_F(FreeSpinTest, TheDoubleItButtonFollowsTheFillOfThePlacementItPlays) {
    open();
    landOn(slotOf(Kind::COINS));
    pressSpin();
    spinToTheEnd();
    // The spin doubling's daily allowance is spent; the box doubling's is not.
    const std::string placement = VXAdSupportManager::DOUBLE_FREE_SPIN_REWARD;
    // The count is only worth something with its date: today's time in milliseconds marks the 3 as
    // used today. The two checks below make sure that the placements now differ, so a button
    // asking the wrong one would show.
    VXPlayerPref::SetString(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_DATE) + placement,
                            std::to_string(Util::GetMilliSeconds(AdMonetizationManager::LocalNow())));
    VXPlayerPref::SetInt(std::string(VXAdPlacement::KEY_FREQUENCY_COUNT_FOR_DAYS) + placement, 3);
    ASSERT_TRUE(VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE));
    ASSERT_FALSE(VXAdSupportManager::IsVideoAvailable(placement));
    step(15);
    EXPECT_FALSE(doubleIt());
    const int coins = data->GetTotalCoins();
    // The button is hidden, so the call is made directly; it has to refuse with the popup and
    // leave the coins as they were.
    panel->WatchDoubleItAd();
    step(3);
    EXPECT_EQ(data->GetTotalCoins(), coins);
    EXPECT_EQ(gui->FullyupgradePopupDescLabel->text(), Globals::GetText("NoVideoAvail"));
}

TEST_F(FreeSpinTest, TheWayBackIsRefusedWhileTheWheelTurnsOrTheRewardShows) {
    open();
    landOn(0);
    pressSpin();
    step();
    const std::string refusal = "You can not go back at this stage";
    // The toast is counted over the whole test: 1 after the refusal during the turn, 2 after the
    // one over the reward, and still 2 when the way back is finally open.
    pressCommand(ClickType::BackFromFreeSpin);
    EXPECT_TRUE(shown("FreeSpin"));
    EXPECT_EQ(toastCount(refusal), 1u);
    spinToTheEnd();
    pressCommand(ClickType::BackFromFreeSpin);
    EXPECT_TRUE(shown("FreeSpin"));
    EXPECT_EQ(toastCount(refusal), 2u);

    pressCommand(ClickType::OnClickSpinPanelReward);
    EXPECT_FALSE(shown("FreeSpin/RewardPanel"));
    EXPECT_EQ(spinwheelEvents(),
              std::vector<std::string>{"Continue " + FirebaseAnalyticsManager::GetRewardName(
                                                         panel->m_SpinWheelData.Data[0].RewardType)});
    pressCommand(ClickType::BackFromFreeSpin);
    EXPECT_FALSE(shown("FreeSpin"));
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_EQ(toastCount(refusal), 2u);
    auto* menuButton = at("MainMenu/FreeSpin")->getComponent<FreeSpinBtnStateManager>();
    EXPECT_TRUE(menuButton->FreeLable->enabled()) << "the spin was taken";
    EXPECT_FALSE(menuButton->TapToSpinLabel->enabled());

    // The hours end while the menu is on screen: it keeps its state until it is shown again.
    clock().advanceSeconds(12 * 3600);
    step();
    EXPECT_FALSE(menuButton->TapToSpinLabel->enabled());
    // Leaving for another screen and coming back shows the menu anew, and only then does the
    // button look at the timer again.
    gui->showGUI(GUIState::Settings);
    step();
    gui->showGUI(GUIState::MainMenu);
    step();
    EXPECT_TRUE(menuButton->TapToSpinLabel->enabled());
    EXPECT_FALSE(menuButton->FreeLable->enabled());
}

} // namespace
