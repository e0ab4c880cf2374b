/*
 * Hands out click commands on enabling: the claim to its button, NoBackKey to a receiver on the
 * panel's own object.
 */
#include "progression/DiwaliRewardsPanel.h"

#include "engine/GameObject.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

void DiwaliRewardsPanel::onEnable() {
    if (GUIClickEventReceiver* claim = ClaimButton.get()) claim->clickType = ClickType::DiwaliRewardClaim;
    if (GUIClickEventReceiver* own = gameObject().getComponent<GUIClickEventReceiver>())
        own->clickType = ClickType::NoBackKey;
}
