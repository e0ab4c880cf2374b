/*
 * Turns a button press into its command and plays the button sound afterwards. OnClick turns the
 * press away if the blocker flag or the update notice is in force; otherwise it works out the lap
 * percentage, and dispatch() then hands the press to the method for the command's group. That
 * method's bool travels back to OnClick, where false keeps the sound silent. The remaining methods
 * are steps that command methods call, and they reach the screens and the save data through static
 * instance handles that may be empty, so a null test comes before use. The popup steps share
 * GUIManager::PopupObject and GUIManager::ispopupOn.
 */
#include "ui/GUIClickEventReceiver.h"

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/Utils/Debug.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"

namespace {

// Whether `object` is `ancestor` or lies below it.
bool within(const engine::GameObject& object, const engine::GameObject* ancestor) {
    // With no ancestor the answer is false, so a missing notice counts as not containing the
    // button.
    if (!ancestor) return false;
    // The walk begins at the object's own transform, which is why an object counts as lying within
    // itself.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

} // namespace

// Joins the name and the numeric value, as in "NONE(n)", so a log line can be matched to a number
// stored in an interface file.
std::string GUIClickEventReceiver::clickDescription() const {
    return std::string(ClickTypeName(clickType)) + "(" + std::to_string(static_cast<int>(clickType)) + ")";
}

// Takes the remainder within the current lap and cuts the fraction off: a total of 14500 with laps
// of 6000 leaves 2500, which is 41.67 percent and returns 41. A total of exactly 12000 returns 0,
// since a new lap has just begun.
int GUIClickEventReceiver::LapPercentage(int total, int distanceforlap) {
    // Guards the modulo below, because an integer remainder by zero is undefined. A lap length of
    // zero or less reports 0.
    if (distanceforlap <= 0) return 0;
    return static_cast<int>(static_cast<float>(total % distanceforlap) * 100.0f /
                            static_cast<float>(distanceforlap));
}

// Tries the receivers carrying the command in turn until one press succeeds. If none does, the
// caller gets the result of the last one tried, and NotFound if no receiver carries the command.
engine::ui::PressResult GUIClickEventReceiver::Press(ClickType type) {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return engine::ui::PressResult::NotFound;
    engine::ui::PressResult result = engine::ui::PressResult::NotFound;
    for (GUIClickEventReceiver* receiver : rt->findObjectsOfType<GUIClickEventReceiver>()) {
        if (receiver->clickType != type) continue;
        result = engine::ui::press(receiver->gameObject());
        // Several screens can hold a button with the same command, so stopping here keeps one call
        // from running the command twice.
        if (result == engine::ui::PressResult::Pressed) break;
    }
    return result;
}

// The update notice blocks every button but its own, or a player could never close it.
bool GUIClickEventReceiver::refused() const {
    // The flag is tested first and spares no button, not even those inside the update notice.
    if (enableGameBlockerPopup) return true;
    const GUIManager* gui = GUIManager::instance.get();
    const engine::GameObject* notice = gui ? gui->updateFirstLaunchPopUp.get() : nullptr;
    // The notice blocks only while its own active flag is set, and buttons inside it stay usable.
    return notice && notice->activeSelf() && !within(gameObject(), notice);
}

void GUIClickEventReceiver::OnClick() {
    Debug::Log(std::string("OnClick() :: enableGameBlockerPopup : ") +
               (enableGameBlockerPopup ? "True" : "False"));
    if (refused()) {
        AndroidUtil::ShowToast("Can't go back", ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
        return;
    }
    const GUIManager* gui = GUIManager::instance.get();
    DataManager* data = DataManager::instance.get();
    // Without save data the total is 0, so the percentage becomes "0" whatever the lap length.
    const int total = data ? data->GetTotalDistanceCovered() + data->getScore(false) : 0;
    // Stored before dispatch() so that the command about to run can already read this press's
    // value. Without the screens' manager a lap counts as 6000.
    lapPercentage = std::to_string(LapPercentage(total, gui ? gui->distanceforlap : 6000));
    if (dispatch()) AudioManager::PlayEffect(SoundEffects::ButtonPress);
}

// The switch has no default: a group without a case falls through to the final return and only
// gets the button sound.
bool GUIClickEventReceiver::dispatch() {
    switch (GroupOf(clickType)) {
    case ClickTypeGroup::RunAndNavigation:
        return runAndNavigation();
    case ClickTypeGroup::MissionsAndRewards:
        return missionsAndRewards();
    case ClickTypeGroup::StoreAndWardrobe:
        return storeAndWardrobe();
    case ClickTypeGroup::SocialAdsAndLegal:
        return socialAdsAndLegal();
    case ClickTypeGroup::SoundOnly:
        break;
    }
    // The button sound is the whole of these values' command.
    return true;
}

// Unlike popupClose(), this ignores ispopupOn and works without a GUIManager by switching the
// object off directly. The flag is cleared even when the slot is empty.
void GUIClickEventReceiver::DisablePopUp() {
    engine::GameObject* popup = GUIManager::PopupObject.get();
    Debug::Log("DisablePopUp() :: GUIManager.PopupObject = " + (popup ? popup->name() : std::string("null")));
    if (popup) {
        if (GUIManager* gui = GUIManager::instance.get())
            gui->activateObject(popup, false);
        else
            popup->setActive(false);
    }
    GUIManager::ispopupOn = false;
}

void GUIClickEventReceiver::ShowToastmsg(const std::string& message) {
    AndroidUtil::ShowToast(message, ToastDuration::LENGTH_LONG, ToastPosition::CENTER_BOTTOM);
}

engine::Routine GUIClickEventReceiver::Disable() {
    co_await engine::waitSeconds(2);
    gameObject().setActive(false);
}

engine::Routine GUIClickEventReceiver::ApplicationKill() {
    co_await engine::waitSeconds(0.5f);
}

// ---- the steps the families share ---------------------------------------------------------------

void GUIClickEventReceiver::menuEvent(const std::string& event, const std::string& subEvent) {
    // The analytics call takes fifteen strings by position, so a value put in the wrong slot still
    // compiles. Only the first two are filled here.
    VXAnalyticsManager::SendEvent_LittleDuravek(event, subEvent, "", "", "", "", "", "", "", "", "", "", "",
                                                "", "");
}

// Without save data the level, score, revive count and picked-up word length are sent as empty
// strings, which keeps them distinct from a real 0. The games total is static and is sent either
// way.
void GUIClickEventReceiver::runEvent(const std::string& event, const std::string& param3,
                                     const std::string& param4, const std::string& param7) {
    DataManager* data = DataManager::instance.get();
    const auto text = [](int v) { return std::to_string(v); };
    VXAnalyticsManager::SendEvent_LittleDuravek(
        event, data ? text(data->GetProgressionLevel() + 1) : "", data ? text(data->getScore(false)) : "",
        data ? text(data->GetReviveCount()) : "", param3, param4,
        data ? text(static_cast<int>(data->GetActiveDailyChallengePickedUpWord().size())) : "",
        text(GameManager::TotalGamesPlayed), param7, "", "", "", "", "", "");
}

void GUIClickEventReceiver::offlineMessage() {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->ShowFullyUpgradePopup(true);
    const PopupTexts* texts = PopupTexts::instance.get();
    if (engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get())
        desc->setText(texts ? texts->Store_Offline() : std::string());
}

// Does nothing unless a popup is marked as open. The mark is cleared even if the popup object has
// gone, so later checks of ispopupOn are not held up by it.
void GUIClickEventReceiver::popupClose() {
    if (!GUIManager::ispopupOn) return;
    if (engine::GameObject* popup = GUIManager::PopupObject.get()) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->activateObject(popup, false);
    }
    GUIManager::ispopupOn = false;
}

void GUIClickEventReceiver::buttonBackSound() {
    AudioManager::PlayEffect(SoundEffects::ButtonBack);
}

void GUIClickEventReceiver::notBuiltYet() {
    engine::Log::info("GUIClickEventReceiver: " + gameObject().name() + " pressed, command " +
                      clickDescription() + " comes with its screens");
}
