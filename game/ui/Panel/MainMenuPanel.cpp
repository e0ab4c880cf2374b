/*
 * Drives the main menu through its enable and disable hooks. Enabling installs the reward popup's
 * callback, sets the buttons' click types and refreshes what depends on saved progress; disabling
 * drops that callback and closes an open popup. The free-coins teaser shares its current offer
 * with the FreeCoinsMenuManager, so the offer outlives a single showing. Work that must wait for a
 * later frame or for pricing data runs in routines. Scene handles and manager instances are
 * checked before use, so a missing one skips its step.
 */
#include "ui/Panel/MainMenuPanel.h"

#include <charconv>
#include <vector>

#include "core/Data/DataManager.h"
#include "core/Data/SaveDataPrefs.h"
#include "core/GameManager.h"
#include "core/Notifications/LocalPushNotification.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "progression/FreeCoinsMenuManager.h"
#include "progression/LevelUpManager.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/RewardPopup.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/InputController.h"
#include "services/Utils/Debug.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"

using VXMoreGames::VXMoreGameManger;

namespace {

void setClickType(const engine::Handle<GUIClickEventReceiver>& receiver, ClickType type) {
    if (GUIClickEventReceiver* r = receiver.get()) r->clickType = type;
}

void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

void setText(const engine::Handle<engine::ui::Label>& label, int value) {
    if (engine::ui::Label* l = label.get()) l->setText(std::to_string(value));
}

// Children first, so each object's own disable runs before its parent's.
void deactivateTree(engine::GameObject& object) {
    for (engine::Transform* child : object.transform().children()) deactivateTree(child->gameObject());
    object.setActive(false);
}

// One row of a language table. The button is a pointer to member, not a handle, so a table can be
// static and is resolved against whichever menu is passed in.
struct MenuLabel {
    engine::Handle<GUIClickEventReceiver> MainMenuPanel::*button;
    const char* sprite;
    int width, height;
};

// The array reference fixes the table at five rows; a row added to one language needs this size
// changed too. The label image has to be the button's first child, otherwise the row is skipped.
void putLabels(MainMenuPanel& menu, const MenuLabel (&labels)[5]) {
    for (const MenuLabel& entry : labels) {
        GUIClickEventReceiver* button = (menu.*entry.button).get();
        if (!button || button->gameObject().transform().children().empty()) continue;
        auto* sprite = button->gameObject()
                           .transform()
                           .children()
                           .front()
                           ->gameObject()
                           .getComponent<engine::ui::Sprite>();
        if (!sprite) continue;
        sprite->setSpriteName(entry.sprite);
        sprite->setSize(entry.width, entry.height);
    }
}

#if RUNNER_DEV_TOOLS
// The whole number the input holds; a text that is not one is logged and gives nothing.
std::optional<int> wholeNumber(const std::string& text, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12" and "-5" pass, while "12a" stops before the end, "+5"
    // and " 5" do not parse, and 3000000000 is out of range for a 32-bit int.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        Debug::Log(std::string("MainMenuPanel.") + what + "()->>not a whole number, ignored: " + text);
        return std::nullopt;
    }
    return value;
}
#endif

} // namespace

void MainMenuPanel::awake() {
    instance = this;
#if RUNNER_DEV_TOOLS
    // Pairs each input's label with its handler, so that one loop can do the wiring. Done in awake
    // rather than onEnable, because repeated showings would add the same listener again.
    const std::pair<engine::Handle<engine::ui::Label>*, void (MainMenuPanel::*)(engine::ui::InputField&)>
        inputs[] = {
            {&Date_Label, &MainMenuPanel::OnsubmitDate},
            {&Timer_Label, &MainMenuPanel::OnSubmitTimerId},
            {&MissionCheat_Label, &MainMenuPanel::OnSubmitMissionNumber},
        };
    for (const auto& [label, operation] : inputs) {
        engine::ui::Label* l = label->get();
        auto* input = l ? l->gameObject().getComponent<engine::ui::InputField>() : nullptr;
        if (!input) continue;
        // The listener captures handles instead of pointers; if the menu or the input is gone when
        // a text is submitted, it does nothing.
        input->onSubmit().add([self = engine::Handle<MainMenuPanel>(this),
                               input = engine::Handle<engine::ui::InputField>(input),
                               operation](const std::string&) {
            if (self && input) (self.get()->*operation)(*input.get());
        });
    }
#endif
}

void MainMenuPanel::onEnable() {
    // The callback is a single static slot: setting it replaces the previous one, and onDisable
    // empties it so that a popup closed elsewhere does not refresh a hidden menu.
    RewardPopup::OnRewardPopupClose = [self = engine::Handle<MainMenuPanel>(this)] {
        if (MainMenuPanel* menu = self.get()) menu->OnRewardPopupClose();
    };
    MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
    if (auto* own = gameObject().getComponent<GUIClickEventReceiver>())
        own->clickType = ClickType::QuitMenuPopUp;
    setClickType(Character_Selection, ClickType::CharacterSelection);
    setClickType(SettingsButton, ClickType::Settings);
    setClickType(FreeCoins, ClickType::FreeCoins);
    setClickType(StoreButton, ClickType::Store);
    setClickType(Profile, ClickType::OnClickSpecialPowerUpPanel);
    setClickType(Play, ClickType::PlaceholderTutorial);
    setClickType(DailyChallenge, ClickType::DailyChallengeClick);
    setClickType(Missions, ClickType::OnClickMission);
    startRoutine("UpdateUnseerewards", UpdateUnseerewards());
    SetDailyChallengePushNotification();
    // The developer inputs start switched off at each showing; something else has to enable them.
    EnableCheatForMissionAndDailyChallenge(Date_Label.get(), false);
    EnableCheatForMissionAndDailyChallenge(Timer_Label.get(), false);
    EnableCheatForMissionAndDailyChallenge(MissionCheat_Label.get(), false);
    const GameManager* game = GameManager::instance.get();
    // Without a GameManager the count is taken as used up, so the button is hidden and no offer is
    // drawn.
    const bool freeCoinsLeft = game && game->Free_Coins_count() > 0;
    if (GUIClickEventReceiver* button = FreeCoins.get()) button->gameObject().setActive(freeCoinsLeft);
    if (freeCoinsLeft) UpdateFreeCoins();
    VXMoreGameManger* moreGames = VXMoreGameManger::Instance();
    // Leaves the method early, so a step that does not need the cross-promotion manager belongs
    // above this line.
    if (!moreGames) return;
    // The camera is handed over before ShowMoreGamesOnLaunch can run below.
    if (const GUIManager* gui = GUIManager::instance.get()) moreGames->m_ObjUICamera = gui->UICamera;
    ChangeMoreGameTexture();
    if (moreGames->bIsMoreGameInitilized()) moreGames->ShowMoreGamesOnLaunch();
}

// A popup still open is closed together with the menu, and the flag is cleared even when the popup
// object no longer exists, so it cannot stay set with nothing on show.
void MainMenuPanel::onDisable() {
    RewardPopup::OnRewardPopupClose = nullptr;
    if (!GUIManager::ispopupOn) return;
    if (engine::GameObject* popup = GUIManager::PopupObject.get()) deactivateTree(*popup);
    GUIManager::ispopupOn = false;
}

void MainMenuPanel::onDestroy() {
    // Another menu's awake may already have taken over the instance; only the current holder
    // clears it.
    if (instance == this) instance.reset();
}

// Hides the three reward groups first and then shows at most one. With no manager, no offer or
// another reward type, all three stay hidden. A COINS offer of quantity 50, for example, shows the
// coin group with the text "50".
void MainMenuPanel::UpdateFreeCoins() {
    setActive(FreeCoins_RwdCoins, false);
    setActive(FreeCoins_RwdReviveTokens, false);
    setActive(FreeCoins_RwdCap, false);
    FreeCoinsMenuManager* offers = FreeCoinsMenuManager::instance.get();
    if (!offers) return;
    // One offer stays on show until a reward popup closes.
    if (!offers->CurrentReward) offers->CurrentReward = offers->GetNextReward();
    // GetNextReward can come back empty, so the offer is tested again before it is dereferenced.
    if (!offers->CurrentReward) return;
    const FreeCoinsMenuReward& offer = *offers->CurrentReward;
    using Kind = PowerUpDataManager::eRewardType;
    switch (offer.Reward) {
    case Kind::CAP:
        setActive(FreeCoins_RwdCap, true);
        setText(FreeCoins_CapLabel, offer.Quantity);
        if (engine::ui::Sprite* token = characterToken.get())
            token->setSpriteName(GetCapSpriteName(static_cast<int>(offers->CurrentCap)));
        break;
    case Kind::PREMIUM_CURRENCY:
        setActive(FreeCoins_RwdReviveTokens, true);
        setText(FreeCoins_ReviveTokenLabel, offer.Quantity);
        break;
    case Kind::COINS:
        setActive(FreeCoins_RwdCoins, true);
        setText(FreeCoins_CoinsLabel, offer.Quantity);
        break;
    default:
        break;
    }
}

// Types 1 to 3 map to the sprites numbered 2 to 4; 0 and anything else fall back to the first. -1
// asks the CharacterManager for the next character, and without a manager it also ends at the
// first sprite.
std::string MainMenuPanel::GetCapSpriteName(int characterType) {
    if (characterType == -1)
        if (CharacterManager* characters = CharacterManager::instance.get())
            characterType = characters->GetNextCharacterToken();
    switch (characterType) {
    case 1:
        return "Solvani2Token";
    case 2:
        return "Solvani3Token";
    case 3:
        return "Solvani4Token";
    default:
        return "Solvani1Token";
    }
}

void MainMenuPanel::OnRewardPopupClose() {
    // The old offer has to be cleared before UpdateFreeCoins, which draws a new one only when none
    // is held.
    if (FreeCoinsMenuManager* offers = FreeCoinsMenuManager::instance.get()) offers->CurrentReward.reset();
    setActive(MystryBox, true);
    UpdateFreeCoins();
}

// Cancels the one-letter reminder and schedules it again only if it still applies, so a word
// finished since the last showing leaves no stale reminder behind.
void MainMenuPanel::SetDailyChallengePushNotification() {
    LocalPushNotification* push = LocalPushNotification::Instance();
    if (!push) return;
    push->CancelNotification(LocalPushNotification::ID_ONE_LETTER_LEFT);
    if (const DataManager* data = DataManager::instance.get()) {
        const std::string word = data->GetActiveDailyChallengeWord_En();
        const std::string picked = data->GetActiveDailyChallengePickedUpWord();
        // True only when exactly one letter is missing: a five-letter word needs four picked up.
        // An empty word never matches, as the right side is at least 1.
        if (SaveDataPrefs::Utf16Length(word) == SaveDataPrefs::Utf16Length(picked) + 1)
            push->ScheduleLocalNoti_Message(
                LocalPushNotification::ONE_LETTER_LEFT_MESSAGE, "Data For Developer Message",
                LocalPushNotification::ID_ONE_LETTER_LEFT, push->DailyChallenge_1WordPnsTime * 1000);
    }
    const MissionManager* missions = MissionManager::instance.get();
    const LevelUpManager* levels = LevelUpManager::instance.get();
    // The second reminder survives only if some active mission has at least the required stars.
    // With none, or with a manager missing, control reaches the cancel at the end. The return
    // inside the loop leaves the whole method, so later additions must not go below it.
    if (missions && missions->activeMissions && levels) {
        const int required = levels->GetNumberOfStarsRequiredforCurrenLevel();
        for (const auto& mission : *missions->activeMissions)
            if (mission && mission->numOfStars >= required) return;
    }
    push->CancelNotification(LocalPushNotification::ID_MENU_CANCELLED);
}

// The button stays hidden until the manager is initialised, and the preview image is requested
// only then.
void MainMenuPanel::ChangeMoreGameTexture() {
    engine::ui::RawImage* button = MoreGamesButton.get();
    if (!button) return;
    VXMoreGameManger* moreGames = VXMoreGameManger::Instance();
    const bool ready = moreGames && moreGames->bIsMoreGameInitilized();
    button->gameObject().setActive(ready);
    if (ready) button->setTexture(moreGames->GetMoreGamePreviewImage());
}

void MainMenuPanel::ShowStarterPack() {
    if (engine::Animator* animator = starterPack.get()) {
        // Clears the opposite trigger first, so that an exit still pending from an earlier call
        // cannot play after the entry. HideStarterPack mirrors this.
        animator->resetTrigger("Exit");
        animator->setTrigger("Entry");
    }
}

void MainMenuPanel::HideStarterPack() {
    if (engine::Animator* animator = starterPack.get()) {
        animator->resetTrigger("Entry");
        animator->setTrigger("Exit");
    }
}

void MainMenuPanel::ChangeMenuLabels_English() {
    static const MenuLabel labels[5] = {
        {&MainMenuPanel::Character_Selection, "label_characters", 208, 43},
        {&MainMenuPanel::SettingsButton, "label_Settings", 154, 43},
        {&MainMenuPanel::FreeCoins, "label_Free", 87, 39},
        {&MainMenuPanel::Profile, "label_profile", 59, 38},
        {&MainMenuPanel::StoreButton, "label_Shop", 91, 45},
    };
    putLabels(*this, labels);
}

void MainMenuPanel::ChangeMenuLabels_Hindi() {
    // Covers the same five buttons as the English table, so switching language replaces each
    // sprite and size the other one set.
    static const MenuLabel labels[5] = {
        {&MainMenuPanel::Character_Selection, "label_characters 1", 208, 80},
        {&MainMenuPanel::SettingsButton, "label_Settings 1", 350, 80},
        {&MainMenuPanel::FreeCoins, "label_Free 1", 208, 80},
        {&MainMenuPanel::Profile, "label_profile 1", 220, 80},
        {&MainMenuPanel::StoreButton, "label_Shop 1", 220, 80},
    };
    putLabels(*this, labels);
}

// Switches the label, its input field and its collider together, so a hidden input takes neither
// text nor touches. The last two are optional.
void MainMenuPanel::EnableCheatForMissionAndDailyChallenge(engine::ui::Label* label, bool flag) {
    if (!label) return;
    label->setEnabled(flag);
    if (auto* input = label->gameObject().getComponent<engine::ui::InputField>()) input->setEnabled(flag);
    if (auto* box = label->gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(flag);
}

engine::Routine MainMenuPanel::UpdateUnseerewards() {
    // Managers and label are looked up after the wait, so they are current when used.
    co_await engine::nextFrame();
    const DataManager* data = DataManager::instance.get();
    engine::ui::Label* label = unseendrewardlabel.get();
    if (!data || !label) co_return;
    const int unseen = data->m_unseenRewards();
    label->setText(std::to_string(unseen));
    // The badge is the sprite on the label's parent. It is hidden through alpha 0 instead of
    // deactivation, which would take the label with it.
    if (engine::Transform* parent = label->gameObject().transform().parent())
        if (auto* badge = parent->gameObject().getComponent<engine::ui::Sprite>())
            badge->setColor(engine::Color{1, 1, 1, unseen != 0 ? 1.0f : 0.0f});
}

namespace {
// A missing GameManager counts as no answer, so DisplayStarterPack keeps waiting for one.
bool pricingAnswered() {
    const GameManager* game = GameManager::instance.get();
    return game && game->isPricingToolInitialized;
}
} // namespace

engine::Routine MainMenuPanel::DisplayStarterPack() {
    co_await engine::waitUntil(pricingAnswered);
    if (GameManager* game = GameManager::instance.get()) ++game->starterPackDisplayCount;
    ShowStarterPack();
}

// Waits a frame, then shows only Play during the tutorial state, or activates every direct child
// otherwise. Missing data counts as not being in the tutorial.
engine::Routine MainMenuPanel::DisableButtonsForFTUE() {
    co_await engine::nextFrame();
    const DataManager* data = DataManager::instance.get();
    const bool firstRun = data && data->getTutorialState();
    // The children are copied before any is switched, because enable and disable hooks run by
    // setActive could change the list while it is being walked.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : gameObject().transform().children())
        children.push_back(&child->gameObject());
    for (engine::GameObject* child : children) child->setActive(!firstRun);
    // Runs after the loop, which may just have switched Play off with the rest.
    if (firstRun)
        if (GUIClickEventReceiver* play = Play.get()) play->gameObject().setActive(true);
}

engine::Routine MainMenuPanel::CheckForAdCapping() {
    engine::Handle<GUIClickEventReceiver> button = FreeCoins;
    std::function<bool()> shown = [button] { return button && button->gameObject().activeInHierarchy(); };
    co_await engine::waitUntil(shown);
}

#if RUNNER_DEV_TOOLS
// Angle is static, so the value outlasts this menu. The field is emptied even when the text was
// rejected, as in the two swipe inputs below.
void MainMenuPanel::MySubmitAngle(engine::ui::InputField& input) {
    const std::string text = input.value();
    Debug::Log("I typed MySubmitAngle: " + text);
    if (const auto value = wholeNumber(text, "MySubmitAngle")) Angle = *value;
    input.setValue("");
}

void MainMenuPanel::MySubmitSwipeDistnaceX(engine::ui::InputField& input) {
    const std::string text = input.value();
    Debug::Log("I typed MySubmitSwipeDistnaceX: " + text);
    // Changes only the x part of the live controller's swipe distance; y has its own input.
    // Without a controller the number is dropped.
    if (const auto value = wholeNumber(text, "MySubmitSwipeDistnaceX"))
        if (InputController* controller = InputController::instance.get())
            controller->swipeDistance.x = static_cast<float>(*value);
    input.setValue("");
}

void MainMenuPanel::MySubmitSwipeDistnaceY(engine::ui::InputField& input) {
    const std::string text = input.value();
    Debug::Log("I typed MySubmitSwipeDistnaceY: " + text);
    if (const auto value = wholeNumber(text, "MySubmitSwipeDistnaceY"))
        if (InputController* controller = InputController::instance.get())
            controller->swipeDistance.y = static_cast<float>(*value);
    input.setValue("");
}

void MainMenuPanel::OnsubmitDate(engine::ui::InputField& input) {
    const std::string text = input.value();
    Debug::Log(text);
    // Goes straight into the preferences, replacing the stored day count.
    if (const auto value = wholeNumber(text, "OnsubmitDate")) engine::Prefs::setInt("TodayDayCount", *value);
}

void MainMenuPanel::OnSubmitTimerId(engine::ui::InputField& input) {
    if (const auto value = wholeNumber(input.value(), "OnSubmitTimerId"))
        if (GameManager* game = GameManager::instance.get()) game->DataChange = *value;
}

void MainMenuPanel::OnSubmitMissionNumber(engine::ui::InputField& input) {
    const auto value = wholeNumber(input.value(), "OnSubmitMissionNumber");
    // Leaves before anything is erased, so a mistyped number costs no saved data.
    if (!value) return;
    // Wipes every stored preference, not just the mission entries. The order matters: the wipe
    // comes first, then the level is set, and only then are the mission data and the manager
    // initialised again, so neither starts from the old preferences.
    engine::Prefs::deleteAll();
    MissionManager* missions = MissionManager::instance.get();
    if (missions) missions->CheatLevelNo = *value;
    if (DataManager* data = DataManager::instance.get()) data->InitMissionsData();
    if (missions) missions->Init();
}
#endif
