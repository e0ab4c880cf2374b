// The screen manager's popup slot, toasts, click blocker, small panel operations and the in-run
// daily word panel.
#include <algorithm>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "progression/CharacterTokenNotification.h"
#include "progression/DailyChallengePanel.h"
#include "progression/RewardPopup.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/MainMenuPopUp.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

// Switches the object itself instead of going through activateObject(). A handle that resolves to
// null is skipped, so callers need no check of their own.
void setOne(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

// Gives null for a parent without children, which callers must test before they use the row.
engine::GameObject* firstChild(engine::GameObject& parent) {
    const auto& children = parent.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}

// An index past the last cell gives null. A label on the cell itself wins over one deeper down,
// and a cell with neither also gives null, so each caller has to check the result.
engine::ui::Label* letterLabel(engine::GameObject& row, size_t index) {
    const auto& children = row.transform().children();
    if (index >= children.size()) return nullptr;
    engine::GameObject& cell = children[index]->gameObject();
    if (auto* label = cell.getComponent<engine::ui::Label>()) return label;
    return cell.getComponentInChildren<engine::ui::Label>();
}

} // namespace

// ---- the popup slot -------------------------------------------------------------------------------

void GUIManager::showPopup(const engine::Handle<engine::GameObject>& popup) {
    // The slot is two values that change together: PopupObject names the popup shown last and
    // ispopupOn says whether one is up. Publishing comes after both are set.
    activateObject(popup.get(), true);
    PopupObject = popup;
    ispopupOn = true;
    publishState();
}

// Closing leaves PopupObject pointing at the popup that was just switched off, so ispopupOn is
// what tells whether the slot is in use. The flag is shared: switching off one popup clears it
// whichever popup the slot names.
void GUIManager::switchPopup(const engine::Handle<engine::GameObject>& popup, bool activate) {
    activateObject(popup.get(), activate);
    if (activate) PopupObject = popup;
    ispopupOn = activate;
    publishState();
}

void GUIManager::ShowFullyUpgradePopup(bool activate) {
    switchPopup(FullyupgradePopup, activate);
}
void GUIManager::ShowErrorPopUp() {
    showPopup(ErrorPopUp);
}
void GUIManager::ShowRevivePopUp() {
    showPopup(RevivePopup);
}
void GUIManager::ShowBuyMoreCoinsPopup() {
    showPopup(BuyMoreCoinsPopup);
}
void GUIManager::ShowBuyMoreCurrencyPopup() {
    showPopup(BuyMoreCurrencyPopUp);
}

// Has the effect of switchPopup() with false: the flag drops and is published, while PopupObject
// keeps its last value.
void GUIManager::HideBuyMoreCoinsPopup() {
    activateObject(BuyMoreCoinsPopup.get(), false);
    ispopupOn = false;
    publishState();
}

void GUIManager::HideBuyMoreCurrencyPopup() {
    activateObject(BuyMoreCurrencyPopUp.get(), false);
    ispopupOn = false;
    publishState();
}

void GUIManager::ShareErrorPopUp(bool active) {
    switchPopup(SharePopUp, active);
}
void GUIManager::BadgeShareErrorPopUp(bool active) {
    switchPopup(BadgeSharePopUp, active);
}

void GUIManager::ShowMainMenuPopUp() {
    showPopup(MainMenuPopUp);
    // The leading :: picks the component class, because inside this method the plain name means
    // the member handle. A popup without that component still opens, with its texts left as they
    // are.
    if (engine::GameObject* popup = MainMenuPopUp.get())
        if (auto* texts = popup->getComponent<::MainMenuPopUp>()) texts->SetProgressionLostText();
}

void GUIManager::ShowQuitPopup() {
    showPopup(QuitPopUp);
}

// The result panel goes off for both values of activate, so closing the rating popup does not
// bring it back.
void GUIManager::ShowRateusPopup(bool activate) {
    activateObject(endGamePanel.get(), false);
    switchPopup(RateusPanel, activate);
}

// The input field is looked up on the object that carries the message label. If the game, the
// label or the field is missing, the popup is still switched, but the feedback status is not set.
void GUIManager::FeedBaack_TextPopup(bool activate) {
    switchPopup(Feedback_popup_Text, activate);
    const GameManager* game = GameManager::instance.get();
    engine::ui::Label* message = game ? game->FeedbackMesssage.get() : nullptr;
    auto* field = message ? message->gameObject().getComponent<engine::ui::InputField>() : nullptr;
    if (!field) return;
    const PopupTexts* texts = PopupTexts::instance.get();
    // The prompt stands only until the last call here: the field ends up selected and empty.
    // Without PopupTexts the prompt is an empty string.
    field->setValue(texts ? texts->EnterHere() : std::string());
    if (DataManager* data = DataManager::instance.get()) data->SetFeedbackStatus(true);
    field->select();
    field->setValue(std::string());
}

void GUIManager::FeedBaack_ConformationPopup(bool activate) {
    switchPopup(Feedback_popup_Conformation, activate);
}
void GUIManager::ShowMysterBoxTimerPopup(bool activate) {
    switchPopup(mysterBoxTimerPopup, activate);
}
void GUIManager::ShowLevelUpPopup(bool activate) {
    switchPopup(LevelUpPopup, activate);
}

// Opens the popup and claims the slot before looking for the RewardPopup component, since
// ShowReward() runs on a popup that is already up. If the component is missing, the popup stays
// open and the type and quantity go no further than the log entry.
void GUIManager::ShowRewardPopup(PowerUpDataManager::eRewardType type, int Qty) {
    setOne(RewardPopupObj, true);
    PopupObject = RewardPopupObj;
    ispopupOn = true;
    publishState();
    engine::GameObject* popup = RewardPopupObj.get();
    RewardPopup* reward = popup ? popup->getComponent<RewardPopup>() : nullptr;
    if (!reward) {
        engine::Log::error("GUIManager: the reward popup has no RewardPopup; nothing granted");
        return;
    }
    reward->ShowReward(type, Qty);
}

// Mirrors the opening in ShowRewardPopup(), also by way of setOne(). PopupObject is left as it
// was.
void GUIManager::HideRewardPopup() {
    setOne(RewardPopupObj, false);
    ispopupOn = false;
    publishState();
}

void GUIManager::ShowCodePopup(bool activate) {
    switchPopup(CodePopup, activate);
}

void GUIManager::ShowFreePowerUpPopUp(bool activate) {
    overlay(true);
    // The pause comes before the popup goes up. Without a GameManager the popup is still switched.
    if (GameManager* game = GameManager::instance.get()) game->pauseGame(true, false, false);
    switchPopup(FreePowerUpPopUp, activate);
}

void GUIManager::ShowFreeFackbookReward(bool activate) {
    switchPopup(FreeFaceBookRewardPopUp, activate);
}
void GUIManager::ShowFackLoginGift(bool activate) {
    switchPopup(FaceBookLoginGiftPopUp, activate);
}
void GUIManager::ShowFacebookAchievemetns(bool activate) {
    switchPopup(FacebookAchiev, activate);
}

// Stays outside the popup slot: neither PopupObject nor ispopupOn changes, so code that asks the
// slot does not see this popup.
void GUIManager::CustomizationPopup(bool activate) {
    activateObject(CustomizationPopupGO.get(), activate);
}

// ---- toasts, the box reward panel and the blocker --------------------------------------------------

void GUIManager::showToast(const engine::Handle<engine::GameObject>& toast, float seconds) {
    // Toasts leave PopupObject and ispopupOn alone, so one can appear over an open popup without
    // taking its place.
    activateObject(toast.get(), true);
    // Each show has its own hide; none is cut short, so the first one's delay wins.
    startRoutine("HideToast", HideToast(toast, seconds));
}

// The handle is taken by value because the routine goes on after its caller has returned, when a
// reference might dangle. It is resolved again after the wait. Two 2-second toasts on the same
// panel, shown at 0 s and 1 s, make the panel go off at 2 s, and the second hide at 3 s finds it
// already off.
engine::Routine GUIManager::HideToast(engine::Handle<engine::GameObject> toast, float seconds) {
    co_await engine::waitRealSeconds(seconds);
    activateObject(toast.get(), false);
}

void GUIManager::ShowMissionNotification() {
    showToast(missionNotificationPanel, 5);
}
void GUIManager::ShowDailyChallengeNotification() {
    showToast(DailyChallengeNotificationPanel, 2);
}

void GUIManager::ShowCharacterTokenNotification(CharacterType type) {
    // The type goes into a static field before the panel is activated, so it is in place by the
    // time the panel comes on.
    CharacterTokenNotification::CollectedCharToken = type;
    showToast(CharacterTokenNotificationPanel, 2);
}

// The flag is raised before the panel appears and dropped by HideMysteryBoxRewardPanel() after it
// has gone, so it covers the whole time the panel is up. The tilt depth goes to 100 here and back
// to 0 there; keep the two methods paired.
void GUIManager::ShowMysteryBoxRewardPanel() {
    IsmysteryboxRewardPanelOpen = true;
    overlay(true);
    if (UIManager* ui = UIManager::Instance()) ui->SetBlackTiltDepth(100);
    activateObject(MysterBoxRewardPanel.get(), true);
}

void GUIManager::HideMysteryBoxRewardPanel() {
    if (UIManager* ui = UIManager::Instance()) ui->SetBlackTiltDepth(0);
    activateObject(MysterBoxRewardPanel.get(), false);
    IsmysteryboxRewardPanelOpen = false;
}

// The static flag and the blocker object have to move together. With no blocker object set, the
// flag still changes.
void GUIManager::EnableBlockerPopup(bool enabled) {
    GUIClickEventReceiver::enableGameBlockerPopup = enabled;
    setOne(blockerPopup, enabled);
}

void GUIManager::HideUpdateFirstLaunchPopUp() {
    activateObject(updateFirstLaunchPopUp.get(), false);
}

// Searches direct children only, and the name must be exactly "Close". Each match that has a
// Button gets the handler. The handler captures this, so the manager has to outlive the button or
// the handler must be replaced first.
void GUIManager::bindUpdatePopupClose() {
    engine::GameObject* notice = updateFirstLaunchPopUp.get();
    if (!notice) return;
    for (const auto& child : notice->transform().children())
        if (child->gameObject().name() == "Close")
            if (auto* button = child->gameObject().getComponent<engine::ui::Button>())
                button->setHandler("HideUpdateFirstLaunchPopUp", [this] { HideUpdateFirstLaunchPopUp(); });
}

// ---- small panel operations -----------------------------------------------------------------------

void GUIManager::TogglePauseMenu(bool toggle) {
    // The left in-run panel and the pause panel are always given opposite states, so one call
    // switches between them.
    setOne(inGameLeftPanel, !toggle);
    setOne(pausePanel, toggle);
}

// Goes through the registered instance rather than this object, and does nothing when there is
// none.
void GUIManager::ShowRevive() {
    if (GUIManager* gui = instance.get()) gui->ToggleRevivePanel(true);
}

// Only opening starts the StartGame() routine and asks for the floating ad; closing just hides the
// panel. To bring the menu back without those effects, use ActivateMainMenuPanel() or
// ActiavteMainMenuPanel(true).
void GUIManager::ToggleMainMenuPanel(bool flag) {
    activateObject(mainMenuPanel.get(), flag);
    if (!flag) return;
    startRoutine("StartGame", StartGame());
    floatingAd("float-2594");
}

void GUIManager::ActiavteMainMenuPanel(bool flag) {
    activateObject(mainMenuPanel.get(), flag);
}
void GUIManager::ActivateMainMenuPanel() {
    activateObject(mainMenuPanel.get(), true);
}

// The state is set first but published last, once the settings, the overlay and the menu are off
// and the stats panel is on.
void GUIManager::ShowProfile() {
    guiState = GUIState::Stats;
    setOne(settingsPanel, false);
    overlay(false);
    activateObject(statsPanel.get(), true);
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), false);
    publishState();
}

// Hands the Settings state to showGUI() instead of setting guiState here, then asks for the same
// floating ad as the main menu.
void GUIManager::HideStats() {
    activateObject(statsPanel.get(), false);
    showGUI(GUIState::Settings);
    floatingAd("float-2594");
}

void GUIManager::hideSettings() {
    setOne(settingsPanel, false);
}

void GUIManager::showAboutPanel() {
    activateObject(settingsPanel.get(), false);
    activateObject(AboutUsPanel.get(), true);
}

void GUIManager::showCreditsPanel() {
    activateObject(settingsPanel.get(), false);
    activateObject(CreditsPanel.get(), true);
}

void GUIManager::hideCharacterSelection() {
    setOne(CharacterSelectionPanel, false);
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(mainMenuPanel.get(), true);
}

void GUIManager::hideDailyChallenge() {
    setOne(DailyChallengePanelObj, false);
}
void GUIManager::hideRateUsPanel() {
    setOne(RateusPanel, false);
}
void GUIManager::hideMainMenuLeftPanel() {
    activateObject(mainMenuLeftPanel.get(), false);
}

void GUIManager::hideUpgradesScreen() {
    activateObject(mainMenuPanel.get(), true);
    activateObject(upgradesPanel.get(), false);
}

void GUIManager::HideMissions() {
    activateObject(missionsPanel.get(), false);
    activateObject(mainMenuPanel.get(), true);
}

// The argument is passed straight on: true shows the panel and false hides it.
void GUIManager::HideMissionCompletePanel(bool activate) {
    activateObject(missionCompletedPanel.get(), activate);
}
void GUIManager::HideLevelUpPanel() {
    activateObject(levelUpPanel.get(), false);
}
void GUIManager::HideDiwaliRewardPanel() {
    activateObject(DiwaliRewardPanel.get(), false);
}

void GUIManager::StartCoroutineForInternetCheck() {
    startRoutine("InternetCheck", InternetCheck());
}

// Reads no network state: it shows the loading panel, waits one second and hides it. The wait is
// on world time, so a pause stretches it.
engine::Routine GUIManager::InternetCheck() {
    ShowLoadingPanel(true);
    co_await engine::waitSeconds(1);
    ShowLoadingPanel(false);
}

// ---- the daily word panel -------------------------------------------------------------------------

void GUIManager::HandleDailyChallengePanel(bool activate) {
    // The left menu panel goes off whether the word panel is opening or closing.
    activateObject(mainMenuLeftPanel.get(), false);
    activateObject(DailyChallengePanelGO.get(), activate);
    const GameManager* game = GameManager::instance.get();
    // The label is written only when the next challenge is what the player waits for; otherwise it
    // keeps the text it had.
    if (game && game->NextDailyChallenge)
        if (engine::ui::Label* status = DailyTextStatustText.get()) status->setText("Next Challenge in");
    // The word the track lays is the one shown, whatever language the texts are in.
    const std::string word = game ? game->GetDailyChallengeWord() : std::string();
    // A missing manager gives an empty string. An empty word leaves every box hidden, and empty
    // picks leave every letter in the plain tint.
    const DataManager* data = DataManager::instance.get();
    const std::string picked = data ? data->GetActiveDailyChallengePickedUpWord() : std::string();
    UpdateDailyChallengeText(DailyChallengePanelGrid.get(), word, picked);
    // Same slot rule as switchPopup(), written out here because the letters are filled in between.
    // On closing, PopupObject keeps this panel.
    if (activate) PopupObject = DailyChallengePanelGO;
    ispopupOn = activate;
    publishState();
}

// Redraws the row from scratch on each call, so it can be repeated at will. The expected tree is
// grid, then its first child as the row, then one cell per letter with a label on or below it. All
// cells go off, one per letter comes back in the plain tint, the picked letters are lit, and the
// layout is redone at the end.
void GUIManager::UpdateDailyChallengeText(engine::ui::Grid* goGrid, const std::string& completeWord,
                                          const std::string& pickedUpWord, float cellWidth) {
    if (!goGrid) {
        engine::Log::error("GUIManager: the daily word grid is not set");
        return;
    }
    engine::GameObject* row = firstChild(goGrid->gameObject());
    if (!row) {
        engine::Log::error("GUIManager: the daily word grid has no letter row");
        return;
    }
    // The daily screen's colours; its defaults when the screen is missing.
    const DailyChallengePanel* screen = nullptr;
    if (engine::GameObject* daily = DailyChallengePanelObj.get())
        screen = daily->getComponent<DailyChallengePanel>();
    const engine::Color tint = screen ? screen->m_TintColor : DailyChallengePanel::TintColor;
    const engine::Color lit = screen ? screen->m_LetterColor : DailyChallengePanel::LetterColor;

    // Two words are in play. completeWord decides how many boxes show and what the picks are
    // matched against; the letters drawn come from the game's own word. Where that word is
    // shorter, completeWord fills in: with "SUN" from the game and "SUNNY" passed in, the boxes
    // read S, U, N, N, Y.
    const GameManager* game = GameManager::instance.get();
    const std::string word = game ? game->GetDailyChallengeWord() : completeWord;
    const size_t boxes = row->transform().children().size();
    // Too long a word is logged and then cut, not refused: ten letters on eight boxes show the
    // first eight. The count is in bytes and each box takes one char, so the word must use
    // single-byte letters.
    if (completeWord.size() > boxes)
        engine::Log::error("GUIManager: the daily word has " + std::to_string(completeWord.size()) +
                           " letters and the panel " + std::to_string(boxes) + " boxes");
    // Clears the cells a longer, earlier word may have left on; the loop below only switches cells
    // on.
    for (const auto& cell : row->transform().children()) cell->gameObject().setActive(false);
    const size_t shown = std::min(completeWord.size(), boxes);
    for (size_t i = 0; i < shown; ++i) {
        row->transform().children()[i]->gameObject().setActive(true);
        if (engine::ui::Label* label = letterLabel(*row, i)) {
            label->setText(std::string(1, i < word.size() ? word[i] : completeWord[i]));
            // Each visible label goes back to the plain look first, since a reused cell may still
            // carry the lit colour and gradient of an earlier draw.
            label->setColor(tint);
            label->setEffect(engine::ui::LabelEffect::Outline);
            label->setApplyGradient(false);
        }
    }
    // A letter that occurs twice lights once per pick, left to right: the places the picks filled.
    std::vector<bool> filled(shown, false);
    // For "LEVEL" with the picks "ELL", E lights box 1, the first L lights box 0, and the second L
    // finds box 0 filled and lights box 4. A pick that matches no free box changes nothing. The
    // comparison is exact, so case matters.
    for (const char p : pickedUpWord)
        for (size_t j = 0; j < shown; ++j) {
            engine::ui::Label* label = letterLabel(*row, j);
            // A box without a label is passed over and not marked filled, so the pick can still
            // light a later box with the same letter.
            if (!label || completeWord[j] != p || filled[j]) continue;
            filled[j] = true;
            label->setColor(lit);
            label->setApplyGradient(true);
            // Without this break a single pick would light every box holding its letter.
            break;
        }
    // Layout comes last, after the cells have been switched and the new width set. The inner row
    // is placed before the grid that holds it.
    if (auto* rowGrid = row->getComponent<engine::ui::Grid>()) {
        rowGrid->setEnabled(true);
        rowGrid->setCellWidth(cellWidth);
        rowGrid->reposition();
    }
    goGrid->reposition();
}

void GUIManager::UpdateDailyLetterStrip(engine::ui::Grid* goGrid, const std::string& completeWord,
                                        const std::string& pickedUpWord, float cellWidth) {
    // Puts the strip back into its collecting state: the completion text off and the calendar icon
    // on. DailyChallengeComplete() later sets both the other way round.
    if (engine::ui::Label* complete = DailyChallengeComplete_text.get())
        complete->gameObject().setActive(false);
    UpdateDailyChallengeText(goGrid, completeWord, pickedUpWord, cellWidth);
    setOne(DailyChallenge_CalenderIcon, true);
    // Completion goes by length alone: five picks for a five-letter word start the closing
    // routine. The empty test is needed because an empty word with no picks would otherwise pass
    // as 0 >= 0.
    if (!completeWord.empty() && pickedUpWord.size() >= completeWord.size())
        waitforDailyChallengeCompletePanel();
}

void GUIManager::waitforDailyChallengeCompletePanel() {
    startRoutine("waitforDailyChallengeCompletePanel", DailyChallengeComplete());
}

// Its wait is on world time, so a pause holds the panel back.
engine::Routine GUIManager::DailyChallengeComplete() {
    // The analytics event goes out at once, while everything visible happens three seconds later.
    // The handles are resolved after the wait, so an object that has gone by then is skipped.
    FirebaseAnalyticsManager::SendAnalyticsEvent_DailyChallenge();
    co_await engine::waitSeconds(3);
    ShowDailyChallengeNotification();
    if (engine::ui::Label* complete = DailyChallengeComplete_text.get())
        complete->gameObject().setActive(true);
    if (engine::ui::Sprite* reward = DailyChallengeCurrentReward_Tex.get())
        reward->setSpriteName(CurrentDayReward());
    setOne(DailyChallenge_CalenderIcon, false);
    // Clears the letters on the track generator's own grid, which has the same first-child row
    // that UpdateDailyChallengeText() expects. Only the cells go off, so a later redraw can switch
    // them on again.
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    engine::ui::Grid* letters = generator ? generator->DailyChallengeGrid.get() : nullptr;
    engine::GameObject* row = letters ? firstChild(letters->gameObject()) : nullptr;
    if (row)
        for (const auto& child : row->transform().children()) child->gameObject().setActive(false);
}

// Returns the sprite name for the reward picture. A day count of 0 or less, or no DataManager,
// gives "safe"; 1 to 3 give "bag"; 4 and up give "safeBox_silver".
std::string GUIManager::CurrentDayReward() {
    DataManager* data = DataManager::instance.get();
    const int days = data ? data->GetTotalDaysForDailyChallenge() : 0;
    if (days <= 0) return "safe";
    if (days <= 3) return "bag";
    return "safeBox_silver";
}
