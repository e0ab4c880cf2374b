// The main menu over the main scene: its buttons' click types, the box screen's source, the free-coins
// teaser across showings and reward popups, the daily challenge's reminders, the unseen-rewards badge,
// the hide step's popup close, the label sets, the first-run layout, the starter pack and the
// developer inputs.
#include <gtest/gtest.h>

#include <string>

#include "ads/VXAdSupportManager.h"
#include "core/Notifications/LocalPushNotification.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "progression/FreeCoinsMenuManager.h"
#include "progression/LevelUpManager.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/RewardPopup.h"
#include "screens/DispatcherFixture.h"
#include "services/VXPluginsManager.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Panel/MainMenuPanel.h"

namespace {

using namespace dispatchertest;
using Kind = PowerUpDataManager::eRewardType;

// The tests share one pattern: put values in the managers or the save data, let the menu be shown
// anew with reopen(), then read the scene through shown(), text() and clickOf(). Most of what is
// checked is therefore work the menu does when it is shown, not when it is built. The menu comes
// from the scene that the base fixture loads; the managers it consults are added here.
class MainMenuTest : public DispatcherInRun {
protected:
    // The managers are created before the step, so they are in place for the first frame.
    // CurrentReward is emptied after it, so that an offer drawn during that frame cannot stand in
    // for the one a test sets up.
    MainMenuTest() {
        engine::GameObject::create("Localization").addComponent<LocalizationXML>();
        // The service layer's host: the notifications go through it.
        VXPluginsManager::Initialize();
        engine::GameObject::create("MissionManager").addComponent<MissionManager>();
        engine::GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
        offers = &engine::GameObject::create("FreeCoinsMenuManager").addComponent<FreeCoinsMenuManager>();
        step();
        offers->CurrentReward.reset();
        menu = at("MainMenu")->getComponent<MainMenuPanel>();
    }
    // Both are static and outlive the fixture. Without this, an angle typed in one test, or a
    // close handler set by this test's menu, would still be there for the next.
    ~MainMenuTest() override {
        MainMenuPanel::Angle = 45;
        RewardPopup::OnRewardPopupClose = nullptr;
    }
    // The menu hidden by a screen of its own and shown again: one new showing.
    void reopen() {
        // Asking for the menu while it is already up does not count as a showing, so another
        // screen has to come between. The step after each request lets a frame pass before the
        // next request or check.
        gui->showGUI(GUIState::Settings);
        step();
        gui->showGUI(GUIState::MainMenu);
        step();
    }
    static platform::DesktopNotificationService& notes() {
        return platform::Services::current().desktopNotifications();
    }
    // Counts the cancel calls logged for exactly this id. The log keeps growing through a test, so
    // callers take the count first and compare the difference, as in before + 1.
    static size_t cancels(int id) {
        size_t n = 0;
        for (const auto& entry : notes().calls().entries())
            if (entry.operation == "cancel" && entry.args == std::vector<std::string>{std::to_string(id)})
                ++n;
        return n;
    }
    // The path must lead to an object with a Label, since the pointer is used without a check.
    std::string text(const std::string& path) const {
        return at(path)->getComponent<engine::ui::Label>()->text();
    }
    ClickType clickOf(const std::string& path) const {
        return at(path)->getComponent<GUIClickEventReceiver>()->clickType;
    }

    // The next draw can only be this offer.
    void onlyOffer(Kind kind, int quantity) {
        // A list of one leaves the draw no choice. Only the list is replaced: an offer already
        // held in CurrentReward stays, which the tests use to tell a kept offer from a newly drawn
        // one.
        offers->FreeCoinsData.FreeCoinsMenuDataList = {FreeCoinsMenuReward{kind, quantity, 1}};
    }

    // Both pointers are borrowed: the objects belong to the scene.
    MainMenuPanel* menu = nullptr;
    FreeCoinsMenuManager* offers = nullptr;
};

// The first nine rows start at NONE and must get their command from the showing. The last three
// already hold a command from the scene and must come through the showing unchanged.
TEST_F(MainMenuTest, EachShowingWiresTheButtonsAndKeepsTheSceneValuesOfTheOthers) {
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* path;
        ClickType scene;
        ClickType shown;
    } cases[] = {
        {"MainMenu", ClickType::NONE, ClickType::QuitMenuPopUp},
        {"MainMenu/Characters", ClickType::NONE, ClickType::CharacterSelection},
        {"MainMenu/Settings", ClickType::NONE, ClickType::Settings},
        {"MainMenu/FreeCoins", ClickType::NONE, ClickType::FreeCoins},
        {"MainMenu/Store", ClickType::NONE, ClickType::Store},
        {"MainMenu/Profile", ClickType::NONE, ClickType::OnClickSpecialPowerUpPanel},
        {"MainMenu/Play", ClickType::NONE, ClickType::PlaceholderTutorial},
        {"MainMenu/DailyChallenge", ClickType::NONE, ClickType::DailyChallengeClick},
        {"MainMenu/Missions", ClickType::NONE, ClickType::OnClickMission},
        {"MainMenu/GPGS", ClickType::GPGSPanelOpen, ClickType::GPGSPanelOpen},
        {"MainMenu/Leaderboards", ClickType::Leaderboards, ClickType::Leaderboards},
        {"MainMenu/FreeBox", ClickType::OnClickTimerMysteryBox, ClickType::OnClickTimerMysteryBox},
    };
    gui->showGUI(GUIState::Settings);
    step();
    // The values are written while the menu is hidden, so the showing that follows is the one that
    // has to replace or keep them.
    for (const auto& c : cases) at(c.path)->getComponent<GUIClickEventReceiver>()->clickType = c.scene;
    // No step follows: the click types must be set by the time showGUI returns, so that a press in
    // the very same frame finds them.
    gui->showGUI(GUIState::MainMenu);
    for (const auto& c : cases) EXPECT_EQ(clickOf(c.path), c.shown) << c.path;
    // These two commands are pinned by number as well as by name, so a change to the enum that
    // shifts them fails here.
    EXPECT_EQ(static_cast<int>(ClickType::GPGSPanelOpen), 111);
    EXPECT_EQ(static_cast<int>(ClickType::Leaderboards), 30);
}

TEST_F(MainMenuTest, TheBoxSourceIsResetOncePerShowing) {
    // The source is static and is not tied to a panel, so a value left by an earlier box would
    // last until something resets it. DAILYTIMER stands for such a leftover.
    MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::DAILYTIMER;
    reopen();
    EXPECT_EQ(MysteryBoxTimer::m_mysteryboxSource, MysteryBoxTimer::MysteryBoxSource::NONE);
    // Asked for the menu while it is up: not a new showing.
    MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT;
    gui->showGUI(GUIState::MainMenu);
    EXPECT_EQ(MysteryBoxTimer::m_mysteryboxSource, MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT);
}

TEST_F(MainMenuTest, TheOfferStaysAcrossShowingsUntilARewardPopupCloses) {
    // With no allowance left the button is hidden and nothing is drawn, so the test needs some to
    // begin with.
    game->Free_Coins_count(3);
    onlyOffer(Kind::COINS, 150);
    // The fixture left CurrentReward empty, so this showing draws, and the list offers only the
    // 150 coins.
    reopen();
    EXPECT_TRUE(shown("MainMenu/FreeCoins/RwdCoins"));
    EXPECT_EQ(text("MainMenu/FreeCoins/RwdCoins/Quantity"), "150");
    // A new showing keeps the offer on show rather than drawing another.
    onlyOffer(Kind::PREMIUM_CURRENCY, 2);
    reopen();
    EXPECT_TRUE(shown("MainMenu/FreeCoins/RwdCoins"));

    // A granted offer's popup closes: the box button is back and the next offer is drawn.
    at("MainMenu/FreeBox")->setActive(false);
    gui->ShowRewardPopup(Kind::COINS, 150);
    step();
    // Closing the popup runs OnRewardPopupClose, which the menu set when it was shown. By now the
    // list holds only the premium currency offer, so the new draw moves the teaser from the coins
    // holder to RwdReviveTokens with a quantity of 2.
    at("RewardPopup")->getComponent<RewardPopup>()->OnTapToCont();
    EXPECT_TRUE(shown("MainMenu/FreeBox"));
    EXPECT_FALSE(shown("MainMenu/FreeCoins/RwdCoins"));
    EXPECT_TRUE(shown("MainMenu/FreeCoins/RwdReviveTokens"));
    EXPECT_EQ(text("MainMenu/FreeCoins/RwdReviveTokens/Quantity"), "2");

    // Hidden, the menu no longer hears the popup.
    gui->showGUI(GUIState::Settings);
    step();
    EXPECT_FALSE(RewardPopup::OnRewardPopupClose);
}

// The offers are put straight into CurrentReward, so no draw takes part. SHIELD has no holder of
// its own: all three must be hidden, including the RwdCap that the row before it showed.
TEST_F(MainMenuTest, TheTeaserShowsTheHolderOfTheOfferKindOrNone) {
    game->Free_Coins_count(1);
    const struct {
        FreeCoinsMenuReward offer;
        const char* holder;
    } cases[] = {
        {{Kind::COINS, 100, 1}, "RwdCoins"},
        {{Kind::PREMIUM_CURRENCY, 3, 1}, "RwdReviveTokens"},
        {{Kind::CAP, 5, 1}, "RwdCap"},
        {{Kind::SHIELD, 1, 1}, nullptr},
    };
    offers->CurrentCap = CharacterType::NONE;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.offer.Reward));
        offers->CurrentReward = c.offer;
        reopen();
        // All three holders are checked for each offer, so one left on from the previous row is
        // caught. The null test comes first because a std::string cannot be built from a null
        // pointer.
        for (const char* holder : {"RwdCoins", "RwdReviveTokens", "RwdCap"})
            EXPECT_EQ(shown(std::string("MainMenu/FreeCoins/") + holder),
                      c.holder && std::string(c.holder) == holder)
                << holder;
    }
    // The last row of the loop was SHIELD, so the cap holder is hidden by now. Its label still
    // reads 5 from the row before: the holder is switched off, not cleared.
    EXPECT_EQ(text("MainMenu/FreeCoins/RwdCap/Quantity"), "5");
    offers->CurrentReward = FreeCoinsMenuReward{Kind::CAP, 5, 1};
    // The icon follows CurrentCap and not the offer. Character 2 gives Solvani3Token, as the token
    // names count from one.
    offers->CurrentCap = static_cast<CharacterType>(2);
    reopen();
    EXPECT_EQ(at("MainMenu/FreeCoins/RwdCap/Icon")->getComponent<engine::ui::Sprite>()->spriteName(),
              "Solvani3Token");

    // No allowance left: the button is hidden and nothing is drawn.
    game->Free_Coins_count(0);
    // Emptied so that a draw would show: if the menu drew in spite of the missing allowance,
    // CurrentReward would hold the 100 coins afterwards.
    offers->CurrentReward.reset();
    onlyOffer(Kind::COINS, 100);
    reopen();
    EXPECT_FALSE(shown("MainMenu/FreeCoins"));
    EXPECT_FALSE(offers->CurrentReward);
}

TEST_F(MainMenuTest, TheFreeCoinsVideoHidesTheBoxAndTheLastOneHidesItsButton) {
    // Two videos let both outcomes be seen: the first takes the count from 2 to 1 and the button
    // stays, the second takes it to 0 and the button goes.
    game->Free_Coins_count(2);
    onlyOffer(Kind::COINS, 100);
    reopen();
    ASSERT_TRUE(shown("MainMenu/FreeBox"));
    game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_COINS, true);
    EXPECT_FALSE(shown("MainMenu/FreeBox")) << "the granted offer's popup stands in the box's place";
    EXPECT_TRUE(shown("MainMenu/FreeCoins")) << "one video is left today";
    // The first reward's popup is put away before the second video is granted, so the second grant
    // does not start under an open popup.
    gui->HideRewardPopup();
    game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_COINS, true);
    EXPECT_EQ(game->Free_Coins_count(), 0);
    EXPECT_FALSE(shown("MainMenu/FreeCoins"));
}

TEST_F(MainMenuTest, CapSpritesByCharacter) {
    const std::pair<int, const char*> cases[] = {{0, "Solvani1Token"},
                                                 {1, "Solvani2Token"},
                                                 {2, "Solvani3Token"},
                                                 {3, "Solvani4Token"},
                                                 {4, "Solvani1Token"}};
    // Characters 0 to 3 give the token numbered one higher, and 4 gives the first token again.
    for (const auto& [type, sprite] : cases) EXPECT_EQ(MainMenuPanel::GetCapSpriteName(type), sprite) << type;
    // -1 is the character whose token comes next: the only one still locked.
    for (int t = 1; t < static_cast<int>(CharacterType::MAX); ++t)
        if (t != 2) CharacterManager::instance->SetCharacterUnlocked(static_cast<CharacterType>(t));
    // The loop above unlocks the characters from 1 up except 2, so 2 is the locked one that -1
    // resolves to, and its token is number 3.
    EXPECT_EQ(MainMenuPanel::GetCapSpriteName(-1), "Solvani3Token");
}

// RIVER has five letters. RIVE leaves one and gets the reminder; RIV leaves two, RIVER none and
// the empty word all five, and none of these three does.
TEST_F(MainMenuTest, TheOneLetterReminderIsPlannedOnlyWithOneLetterLeft) {
    data->SetActiveDailyChallengeWord_En("RIVER");
    const std::pair<const char*, bool> cases[] = {
        {"RIVE", true}, {"RIV", false}, {"RIVER", false}, {"", false}};
    for (const auto& [picked, planned] : cases) {
        SCOPED_TRACE(picked);
        data->SetActiveDailyChallengePickedUpWord(picked);
        const size_t before = cancels(1002);
        reopen();
        // The old reminder is cancelled once per showing, whether or not a new one is planned.
        // That is why the note planned for RIVE is gone when the next row picks up RIV.
        EXPECT_EQ(cancels(1002), before + 1);
        const platform::LocalNotification* note = notes().find(1002);
        // An assertion rather than an expectation, because the note is read further down and must
        // not be null there.
        ASSERT_EQ(note != nullptr, planned);
        if (!note) continue;
        // The setting is in seconds and the service takes milliseconds, hence the factor of 1000.
        EXPECT_EQ(note->delayMillis, LocalPushNotification::Instance()->DailyChallenge_1WordPnsTime * 1000);
        // The content carries the message and the developer data together, so each is searched for
        // inside it instead of being compared with the whole.
        EXPECT_NE(note->content.find("Just 1 more letter to complete your Daily Challenge. Hurry!"),
                  std::string::npos);
        EXPECT_NE(note->content.find("Data For Developer Message"), std::string::npos);
    }
}

TEST_F(MainMenuTest, TheLevelUpReminderIsCancelledWhenNoMissionHasTheStars) {
    MissionManager* missions = MissionManager::instance.get();
    ASSERT_NE(missions, nullptr);
    const int required = LevelUpManager::instance->GetNumberOfStarsRequiredforCurrenLevel();
    ASSERT_GT(required, 0);
    // One star short on all missions is the closest case that must still cancel. Two showings in a
    // row then give two cancels, so the check is made anew each time and not just once.
    for (const auto& mission : *missions->activeMissions) mission->numOfStars = required - 1;
    size_t before = cancels(1004);
    reopen();
    reopen();
    EXPECT_EQ(cancels(1004), before + 2);

    (*missions->activeMissions)[2]->numOfStars = required;
    before = cancels(1004);
    reopen();
    EXPECT_EQ(cancels(1004), before);
}

TEST_F(MainMenuTest, TheUnseenBadgeIsOpaqueOnlyWithACount) {
    auto* badge = at("MainMenu/Unseen")->getComponent<engine::ui::Sprite>();
    // The closing 0 comes after a 7, so the badge must also turn transparent again and not merely
    // start out that way.
    for (const int count : {0, 1, 7, 0}) {
        data->m_unseenRewards(count);
        reopen();
        step();
        EXPECT_EQ(text("MainMenu/Unseen/Count"), std::to_string(count));
        // Exact values are compared because the badge is either fully opaque or fully transparent;
        // 1 and 7 look the same.
        EXPECT_EQ(badge->alpha(), count != 0 ? 1.0f : 0.0f) << count;
    }
}

TEST_F(MainMenuTest, HidingTheMenuClosesAnOpenPopup) {
    gui->ShowMainMenuPopUp();
    ASSERT_TRUE(GUIManager::ispopupOn);
    // Taken while the popup is open, so the checks below look at that same object whatever
    // PopupObject holds once it has been closed.
    engine::GameObject* popup = GUIManager::PopupObject.get();
    ASSERT_NE(popup, nullptr);
    // Settings does not open over a popup; a run does.
    gui->showGUI(GUIState::InGame);
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_FALSE(popup->activeSelf());
    // The children are checked by their own flags: one left active would appear again as soon as
    // the popup object was next switched on.
    for (const auto* child : popup->transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());
}

TEST_F(MainMenuTest, TheDeveloperInputsAreOffWheneverTheMenuOpens) {
    for (const char* path : {"MainMenu/DateCheat", "MainMenu/TimerCheat", "MainMenu/MissionCheat"}) {
        engine::GameObject* field = at(path);
        // The label, the input and the collider are switched on one by one, since the menu has to
        // switch off all three. Without this the test could pass on values that were already off
        // in the scene.
        field->getComponent<engine::ui::Label>()->setEnabled(true);
        field->getComponent<engine::ui::InputField>()->setEnabled(true);
        field->getComponent<engine::BoxCollider>()->setEnabled(true);
    }
    reopen();
    for (const char* path : {"MainMenu/DateCheat", "MainMenu/TimerCheat", "MainMenu/MissionCheat"}) {
        engine::GameObject* field = at(path);
        EXPECT_FALSE(field->getComponent<engine::ui::Label>()->enabled()) << path;
        EXPECT_FALSE(field->getComponent<engine::ui::InputField>()->enabled()) << path;
        EXPECT_FALSE(field->getComponent<engine::BoxCollider>()->enabled()) << path;
    }
}

TEST_F(MainMenuTest, LabelSetsOfTheTwoLanguages) {
    const struct {
        const char* button;
        const char* english;
        int w, h;
        const char* second;
        int w2, h2;
    } cases[] = {
        {"Characters", "label_characters", 208, 43, "label_characters 1", 208, 80},
        {"Settings", "label_Settings", 154, 43, "label_Settings 1", 350, 80},
        {"FreeCoins", "label_Free", 87, 39, "label_Free 1", 208, 80},
        {"Profile", "label_profile", 59, 38, "label_profile 1", 220, 80},
        {"Store", "label_Shop", 91, 45, "label_Shop 1", 220, 80},
    };
    auto sprite = [this](const char* button) {
        return at(std::string("MainMenu/") + button + "/Label")->getComponent<engine::ui::Sprite>();
    };
    // The second set goes first and the English one after it, so the English call has to undo a
    // real change. The Settings label goes to 350 by 80 and must come back to 154 by 43, not just
    // get its sprite name back.
    menu->ChangeMenuLabels_Hindi();
    for (const auto& c : cases) {
        EXPECT_EQ(sprite(c.button)->spriteName(), c.second) << c.button;
        EXPECT_EQ(sprite(c.button)->width(), c.w2) << c.button;
        EXPECT_EQ(sprite(c.button)->height(), c.h2) << c.button;
    }
    menu->ChangeMenuLabels_English();
    for (const auto& c : cases) {
        EXPECT_EQ(sprite(c.button)->spriteName(), c.english) << c.button;
        EXPECT_EQ(sprite(c.button)->width(), c.w) << c.button;
        EXPECT_EQ(sprite(c.button)->height(), c.h) << c.button;
    }
}

TEST_F(MainMenuTest, TheFirstRunLayoutLeavesOnlyPlay) {
    data->setTutorialState(true);
    // The routine is started by hand, so it runs apart from the menu's own showing. It yields for
    // a frame before it hides anything, which the check on Store before the step relies on.
    menu->startRoutine("DisableButtonsForFTUE", menu->DisableButtonsForFTUE());
    EXPECT_TRUE(shown("MainMenu/Store")) << "waits a frame";
    step();
    for (const auto* child : at("MainMenu")->transform().children())
        EXPECT_EQ(child->gameObject().activeSelf(), child->gameObject().name() == "Play")
            << child->gameObject().name();

    // With the tutorial off the same routine must bring back all the children it hid above. It
    // works in both directions, so a menu that was cut down once does not stay that way.
    data->setTutorialState(false);
    menu->startRoutine("DisableButtonsForFTUE", menu->DisableButtonsForFTUE());
    step();
    for (const auto* child : at("MainMenu")->transform().children())
        EXPECT_TRUE(child->gameObject().activeSelf()) << child->gameObject().name();
}

TEST_F(MainMenuTest, TheStarterPackWaitsForThePriceList) {
    auto* animator = at("MainMenu/StarterPack")->getComponent<engine::Animator>();
    game->isPricingToolInitialized = false;
    const int before = game->starterPackDisplayCount;
    menu->startRoutine("DisplayStarterPack", menu->DisplayStarterPack());
    // Five frames without a price list: the routine keeps waiting and must neither count a display
    // nor start the animation.
    step(5);
    EXPECT_EQ(game->starterPackDisplayCount, before);
    EXPECT_FALSE(animator->getTrigger("Entry"));
    game->isPricingToolInitialized = true;
    // The routine looks at the flag again on each frame, so one step after it is set the pack is
    // counted once and its entry begins.
    step();
    EXPECT_EQ(game->starterPackDisplayCount, before + 1);
    // The animator may already have used up the trigger within that step, in which case only its
    // state shows that the entry took place.
    EXPECT_TRUE(animator->getTrigger("Entry") || animator->currentStateName() == "Shown");

    menu->HideStarterPack();
    // Hiding clears a pending Entry as well as setting Exit; otherwise an entry not yet taken
    // could bring the pack back. No step runs in between, so the triggers are read before the
    // animator can use them.
    EXPECT_FALSE(animator->getTrigger("Entry"));
    EXPECT_TRUE(animator->getTrigger("Exit"));
}

TEST_F(MainMenuTest, TheMoreGamesButtonWaitsForTheCrossPromotionList) {
    // The shipped list has no downloaded pictures headless: the button stays hidden.
    reopen();
    EXPECT_FALSE(shown("MainMenu/MoreGames"));
    EXPECT_EQ(VXMoreGames::VXMoreGameManger::Instance()->m_ObjUICamera.get(), gui->UICamera.get());
    // The comparison above would also hold for two null cameras, so this rules that case out.
    EXPECT_NE(gui->UICamera.get(), nullptr);
}

#if RUNNER_DEV_TOOLS
TEST_F(MainMenuTest, DeveloperInputsTakeWholeNumbersOnly) {
    engine::ui::InputField& input = *at("MainMenu/DateCheat")->getComponent<engine::ui::InputField>();
    // The rows build on each other: 30 is taken, then 3x and the empty text leave it at 30 rather
    // than turning it into 3 or 0, and -12 shows that a sign is accepted. The input is emptied
    // after each of them, taken or not.
    const std::pair<const char*, int> angles[] = {{"30", 30}, {"3x", 30}, {"", 30}, {"-12", -12}};
    for (const auto& [typed, angle] : angles) {
        input.setValue(typed);
        menu->MySubmitAngle(input);
        EXPECT_EQ(MainMenuPanel::Angle, angle) << typed;
        EXPECT_EQ(input.value(), "");
    }

    input.setValue("12");
    // submit() goes through the handler wired to the input, unlike the direct call above, so the
    // wiring is tested too.
    input.submit();
    EXPECT_EQ(engine::Prefs::getInt("TodayDayCount", 0), 12);

    auto& timer = *at("MainMenu/TimerCheat")->getComponent<engine::ui::InputField>();
    timer.setValue("4");
    timer.submit();
    EXPECT_EQ(game->DataChange, 4);
    timer.setValue("four");
    // Text that is no number leaves the 4 from before in place; it does not count as zero.
    timer.submit();
    EXPECT_EQ(game->DataChange, 4);

    // The mission cheat starts over from the typed level: every saved key goes.
    auto& mission = *at("MainMenu/MissionCheat")->getComponent<engine::ui::InputField>();
    mission.setValue("level");
    mission.submit();
    // A refused text must not wipe anything, so the day count saved above is still there.
    EXPECT_TRUE(engine::Prefs::hasKey("TodayDayCount"));
    // A key the game does not use itself, to show that the wipe covers the whole store and not a
    // list of known keys.
    engine::Prefs::setString("SomeKey", "kept?");
    mission.setValue("3");
    mission.submit();
    EXPECT_EQ(MissionManager::instance->CheatLevelNo, 3);
    EXPECT_FALSE(engine::Prefs::hasKey("SomeKey"));
    EXPECT_FALSE(engine::Prefs::hasKey("TodayDayCount"));
}
#endif

} // namespace
