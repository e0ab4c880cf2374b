// The interface's kinds of the Facebook popups, the in-run Facebook panel and the settings screen.
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "online/FBTopRunPanel.h"
#include "online/FaceBookLogingGift.h"
#include "online/FacebookEventListener.h"
#include "online/FacebookPopUp.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/InterfaceLayout.h"
#include "ui/SettingsEventReceiver.h"
#include "ui/TemplateRefs.h"

using ui::refs::componentRef;

namespace {

// Registers the component kinds that the interface data may use for the Facebook popups, the
// in-run panel and the settings screen. DefineFacebookKinds defines each kind and ties string keys
// to member pointers, while the two templates hold the bindings that more than one class needs.
// twoButtons takes its builder by value, so it can be handed the temporary that define returns.
template <class C> void twoButtons(engine::ComponentKindBuilder<C> kind) {
    componentRef(kind, "Yes_btn", &C::Yes_btn);
    componentRef(kind, "No_btn", &C::No_btn);
}

template <class C> void rewardAmounts(engine::ComponentKindBuilder<C>& kind) {
    using L = engine::ui::Label;
    // C and L are spelled out because these members belong to FacebookRewardAmounts: deducing C
    // would give two different classes, whereas a fixed C lets the pointer convert to a member of
    // the derived class. A kind passed here must therefore derive from FacebookRewardAmounts.
    componentRef<C, L>(kind, "CoinsCurrentCoins", &FacebookRewardAmounts::CoinsCurrentCoins);
    componentRef<C, L>(kind, "Revive_btn_CurrentPremiumCoins",
                       &FacebookRewardAmounts::Revive_btn_CurrentPremiumCoins);
    componentRef<C, L>(kind, "ScoreBooster_freeTokensLabel",
                       &FacebookRewardAmounts::ScoreBooster_freeTokensLabel);
}

} // namespace

void InterfaceLayout::DefineFacebookKinds(engine::ComponentKinds& kinds) {
    twoButtons(kinds.define<FacebookPopUp>("FacebookPopUp"));
    twoButtons(kinds.define<ErrorBadgeSharePopUp>("ErrorBadgeSharePopUp"));
    twoButtons(kinds.define<ErrorPopUpShare>("ErrorPopUpShare"));
    auto gift = kinds.define<FaceBookLogingGift>("FaceBookLogingGift");
    componentRef(gift, "Cancel_btn", &FaceBookLogingGift::Cancel_btn);
    componentRef(gift, "Close_btn", &FaceBookLogingGift::Close_btn);
    rewardAmounts(gift);
    auto reward = kinds.define<FreeFaceBookRewardy>("FreeFaceBookRewardy");
    rewardAmounts(reward);
    // This kind and the next get no keys here; they are defined by name alone.
    kinds.define<FBTopRunPanel>("FBTopRunPanel");
    kinds.define<FacebookEventListener>("FacebookEventListener");
    auto settings = kinds.define<SettingsEventReceiver>("SettingsEventReceiver");
    componentRef(settings, "fb_Label", &SettingsEventReceiver::fb_Label);
    settings.field("loggedIn", &SettingsEventReceiver::loggedIn)
        .field("loggedOut", &SettingsEventReceiver::loggedOut);
}
