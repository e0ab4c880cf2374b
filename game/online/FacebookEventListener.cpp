/*
 * Subscribes to six of the social layer's static events on enable and removes those subscriptions
 * on disable. In between, an announced result reaches one handler, which answers with a toast, the
 * message popup or, after a weekly challenge login, that challenge's screen. A successful app
 * request also pays coins, and the coin labels are then rewritten from the new balance. The game,
 * GUI and save singletons are looked up at the moment of use and tested, so a handler can run
 * while one is absent.
 */
#include "online/FacebookEventListener.h"

#include <string>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "services/Utils/VXFormat.h"
#include "store/FacebookRewardGrant.h"
#include "store/StoreData.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/SettingsEventReceiver.h"

namespace {

void toast(const std::string& text) {
    if (GameManager* game = GameManager::instance.get())
        game->ShowToastmsg(text);
    else
        engine::Log::info("Toast: " + text);
}

// The message popup with its description localised to the id; the label keeps the localised text.
engine::ui::Label* messagePopup(const char* textId) {
    // Returns null when there is no GUI or its description label is unset, so callers must test
    // before using the label.
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return nullptr;
    gui->ShowFullyUpgradePopup(true);
    engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get();
    // The error branch covers a missing label and a label without a localiser; in the second case
    // the label is still returned with its old text.
    if (Fix3dTextCS* localiser = desc ? desc->gameObject().getComponent<Fix3dTextCS>() : nullptr)
        localiser->TextFixer(textId);
    else
        engine::Log::error("FacebookEventListener: the message popup has no localised description");
    return desc;
}

} // namespace

void FacebookEventListener::onEnable() {
    using FB = FacebookSDKManager;
    const auto add = [this](FB::ResultEvent& event,
                            void (FacebookEventListener::*handler)(const FacebookResult*)) {
        // The subscription holds a handle, not a bare pointer, so an event that fires after this
        // component is destroyed calls nothing.
        engine::Handle<FacebookEventListener> self = this;
        // A token is stored beside the event that issued it, because onDisable must remove it from
        // that same event.
        tokens_.emplace_back(&event, event.Add([self, handler](const FacebookResult* result) {
            if (FacebookEventListener* listener = self.get()) (listener->*handler)(result);
        }));
    };
    add(FB::OnLoginSucceded, &FacebookEventListener::LoginSuccess);
    add(FB::OnLoginFailed, &FacebookEventListener::LoginFailed);
    add(FB::OnFeedShareSucceded, &FacebookEventListener::ShareSuccess);
    add(FB::OnFeedShareFailed, &FacebookEventListener::ShareFailed);
    add(FB::OnAppRequestSucceded, &FacebookEventListener::InviteSuccess);
    add(FB::OnAppRequestFailed, &FacebookEventListener::InviteFailed);
}

void FacebookEventListener::onDisable() {
    for (auto& [event, token] : tokens_) event->Remove(token);
    // Without the clear, the next disable would try to remove these spent tokens again.
    tokens_.clear();
}

void FacebookEventListener::LoginSuccess(const FacebookResult*) {
    // A login started from the weekly challenge ends here: the profile is not fetched and no toast
    // appears.
    if (GUIManager* gui = GUIManager::instance.get(); gui && gui->isFromWeeklyChallenge) {
        gui->ShowWeeklyChallengeScreen();
        return;
    }
    if (GameManager* game = GameManager::instance.get()) game->GetFacebookProfile();
    // While the login reward is unclaimed, this handler shows no toast.
    if (FacebookRewardGrant::IsClaimed()) toast("Logged into facebook");
}

void FacebookEventListener::LoginFailed(const FacebookResult*) {
    toast("Login Failed");
    if (SettingsEventReceiver* settings = SettingsEventReceiver::OfSettingsScreen())
        settings->ShowFacebookState(false);
}

void FacebookEventListener::ShareSuccess(const FacebookResult*) {
    toast("Facebook Share Successful");
}

void FacebookEventListener::ShareFailed(const FacebookResult*) {
    toast("Facebook Share Failed");
}

void FacebookEventListener::InviteSuccess(const FacebookResult* result) {
    // Results without an object, or without a "to" entry, leave before the payout.
    if (!result || !result->data.is_object()) return;
    const auto to = result->data.find("to");
    if (to == result->data.end()) return;
    // The platform names the recipients as comma-separated text or as a list of ids.
    size_t recipients = 0;
    // The count goes only into the log. Text such as "11,22,33" has two commas and counts as 3
    // recipients.
    if (to->is_string()) {
        const std::string& ids = to->get_ref<const std::string&>();
        recipients = 1;
        for (char c : ids)
            if (c == ',') ++recipients;
    } else if (to->is_array()) {
        recipients = to->size();
    }
    engine::Log::debug("FacebookEventListener: app request to " + std::to_string(recipients) + " friends");

    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("FacebookEventListener: no save data; the invitation reward is not paid");
        return;
    }
    // Read before the payout, so the analytics event carries the balance without the reward.
    const int before = data->GetTotalCoins();
    VXAnalyticsManager::SendEvent_LittleDuravek("Invite_Friends", "Leaderboards", "", "", "", "", "", "", "",
                                                "", "", "Source", "1", std::to_string(InviteRewardCoins),
                                                std::to_string(before));
    data->adjustTotalCoins(InviteRewardCoins);

    // The localised text serves as the format and the amount fills it. If formatting fails, the
    // label keeps the unformatted text.
    if (engine::ui::Label* desc = messagePopup("CoinsAdded")) {
        const std::string args[] = {std::to_string(InviteRewardCoins)};
        std::string error;
        if (const auto text = VXFormat::Format(desc->text(), args, &error))
            desc->setText(*text);
        else
            engine::Log::warning("FacebookEventListener: CoinsAdded: " + error);
    }
    // Read again after the payout, so both labels show the balance the save data now reports.
    const std::string balance = std::to_string(data->GetTotalCoins());
    if (const GUIManager* gui = GUIManager::instance.get())
        if (engine::ui::Label* total = gui->endGameTotalCoins.get()) total->setText(balance);
    if (const StoreData* store = StoreData::instance.get())
        if (engine::ui::Label* coins = store->currentCoins.get()) coins->setText(balance);
}

void FacebookEventListener::InviteFailed(const FacebookResult*) {
    messagePopup("FacebookInviteFailed");
}
