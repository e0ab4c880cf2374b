/*
 * Whenever one of the three prompts is enabled, it writes click types into its buttons: the first
 * gets the prompt's own command, the second gets DisablePopup, and an unset button is skipped.
 */
#include "online/FacebookPopUp.h"

#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

void setCommands(const engine::Handle<GUIClickEventReceiver>& yes, ClickType yesType,
                 const engine::Handle<GUIClickEventReceiver>& no) {
    if (GUIClickEventReceiver* button = yes.get()) button->clickType = yesType;
    if (GUIClickEventReceiver* button = no.get()) button->clickType = ClickType::DisablePopup;
}

} // namespace

void FacebookPopUp::onEnable() {
    setCommands(Yes_btn, ClickType::ShowLeaderboard, No_btn);
}

void ErrorBadgeSharePopUp::onEnable() {
    setCommands(Yes_btn, ClickType::badgeShare, No_btn);
}

void ErrorPopUpShare::onEnable() {
    setCommands(Yes_btn, ClickType::facebook, No_btn);
}
