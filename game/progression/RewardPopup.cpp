/*
 * Pays a reward as soon as it is announced; the timers that follow only show things, so the
 * payment does not depend on them. ShowReward keeps the kind and amount in CurrentReward and
 * CurrentRewardValue, and the doubling path reads that pair again to pay the same amount once
 * more. Kinds with a grant row go through RewardGrant, while CAP goes through the character roster
 * and the static CapType, which must be set before ShowReward is called.
 */
#include "progression/RewardPopup.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "progression/RewardGrant.h"
#include "runner/Characters/Character.h"
#include "runner/Characters/CharacterManager.h"
#include "services/Utils/Util.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"

using Kind = PowerUpDataManager::eRewardType;

namespace {

DataManager* data() {
    return DataManager::instance.get();
}

// Null when there is no roster, when CapType is NONE or when the roster has no such character;
// grantTokens takes each of these as a refusal.
Character* capCharacter() {
    CharacterManager* roster = CharacterManager::instance.get();
    return roster && RewardPopup::CapType != CharacterType::NONE
               ? roster->GetCharacterData(RewardPopup::CapType)
               : nullptr;
}

} // namespace

void RewardPopup::onEnable() {
    if (engine::ui::Button* button = doubleItButton.get())
        button->setHandler("WatchDoubleItAd", [this] { WatchDoubleItAd(); });
    if (engine::ui::Button* button = tapToContinueButton.get())
        button->setHandler("OnTapToCont", [this] { OnTapToCont(); });
}

void RewardPopup::showDoubleIt(bool on) {
    if (engine::ui::Button* button = doubleItButton.get()) button->gameObject().setActive(on);
}

bool RewardPopup::grantTokens(int count) {
    CharacterManager* roster = CharacterManager::instance.get();
    if (!capCharacter() || !roster) {
        engine::Log::error("RewardPopup: a token reward without a character (" +
                           std::to_string(static_cast<int>(CapType)) + "); nothing granted");
        return false;
    }
    roster->SetCharCollectedTokens(CapType, count);
    return true;
}

// Call it after grantTokens, so that the remaining count is read once the new tokens have been
// handed to the roster.
void RewardPopup::setCapTexts(int amount) {
    const Character* character = capCharacter();
    const std::string name = CharacterManager::GetCharacterName(static_cast<int>(CapType));
    if (engine::ui::Label* label = powerUpLabel.get())
        label->setText(std::to_string(amount) + " " + name + " TOKEN");
    if (engine::ui::Label* desc = powerUpDescLabel.get()) {
        // With 10 tokens required and 7 collected the text asks for 3 more; zero or less, or no
        // character at all, gives the unlocked text.
        const int left = character ? character->ReqCharToken - character->CollectedTokens() : 0;
        desc->setText(left > 0 ? "COLLECT " + std::to_string(left) + " MORE TO UNLOCK " + name + " CHARACTER"
                               : "CHARACTER UNLOCKED");
    }
}

void RewardPopup::ShowReward(Kind rewardType, int value) {
    // The button stays hidden until the new reward has passed its own check in
    // UpdateDoubleItBtnStatus.
    showDoubleIt(false);
    CurrentReward = rewardType;
    CurrentRewardValue = value;
    capGranted_ = false;
    // Calls still pending from a previous reward would otherwise show this one's item, or its
    // video button, too early.
    cancelInvoke("ShowRewardItem");
    cancelInvoke("UpdateDoubleItBtnStatus");

    if (rewardType == Kind::CAP) {
        // CAP has no grant row to give an icon index, so its item is fixed here: child 9, the last
        // of the default ten.
        rewardIndex = 9;
        capGranted_ = grantTokens(value);
        if (capGranted_) {
            setCapTexts(value);
            GameManager* game = GameManager::instance.get();
            const auto index = static_cast<size_t>(CapType);
            engine::MeshRenderer* renderer = CapRenderer.get();
            // CapType doubles as the index into the token textures; the bound check keeps the old
            // texture when the list is too short.
            if (game && renderer && index < game->characterTokenTextures.size())
                renderer->material().setTexture("_MainTex", game->characterTokenTextures[index]);
        } else {
            // Nothing was granted, so the labels are emptied rather than left with the previous
            // reward's texts.
            if (engine::ui::Label* label = powerUpLabel.get()) label->setText("");
            if (engine::ui::Label* desc = powerUpDescLabel.get()) desc->setText("");
        }
    } else {
        rewardIndex = RewardGrant::GrantAndDescribe(data(), rewardType, value, powerUpLabel.get(),
                                                    powerUpDescLabel.get())
                          .iconIndex;
    }
    invoke(
        "ShowRewardItem", [this] { ShowRewardItem(); }, 0.5f);
}

void RewardPopup::ShowRewardItem() {
    RewardGrant::ShowOnlyItem(rewards.get(), totalRewardCount, rewardIndex);
    invoke(
        "UpdateDoubleItBtnStatus", [this] { UpdateDoubleItBtnStatus(); }, 1.0f);
}

// Runs once per reward, 1.5 seconds after ShowReward. A CAP reward needs more than a ready video:
// tokens must have been granted and the character must still be locked, since further tokens are
// pointless once it is unlocked.
void RewardPopup::UpdateDoubleItBtnStatus() {
    bool show = Util::IsNetworkAvailable() && VXAdSupportManager::IsVideoAvailable(DOUBLE_FREE_COINS_REWARD);
    if (CurrentReward == Kind::CAP) {
        CharacterManager* roster = CharacterManager::instance.get();
        show = show && capGranted_ && roster && !roster->IsCharacterUnlocked(CapType);
    }
    showDoubleIt(show);
}

void RewardPopup::WatchDoubleItAd() {
    // Asked again at the press, because the video may have gone since the button was shown.
    if (VXAdSupportManager::IsVideoAvailable(DOUBLE_FREE_COINS_REWARD)) {
        FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", DOUBLE_FREE_COINS_REWARD);
        // The popup may be destroyed while the video plays, so the callback holds a handle and
        // tests it instead of capturing this.
        engine::Handle<RewardPopup> self(this);
        VXAdSupportManager::ShowVideoRewardAd(DOUBLE_FREE_COINS_REWARD, [self](const AdRequestInfo& info) {
            if (self) self->OnDoubleItVideoResult(info.ShouldReleaseReward(), info.IsRequestSuccessfull());
        });
        return;
    }
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->ShowFullyUpgradePopup(true);
    RewardGrant::Localise(gui->FullyupgradePopupDescLabel.get(), "NoVideoAvail");
}

void RewardPopup::OnDoubleItVideoResult(bool shouldReleaseReward, bool isRequestSuccessfull) {
    if (shouldReleaseReward && isRequestSuccessfull) GiveDoubleItReward();
}

// Pays the stored amount a second time, not twice over: for 500 coins ShowReward added 500, this
// adds another 500, and the label reads 1000.
void RewardPopup::GiveDoubleItReward() {
    // Hidden before paying, so the same reward cannot be doubled again from the button.
    showDoubleIt(false);
    if (const RewardGrantRow* row = RewardGrant::Row(CurrentReward)) {
        if (DataManager* d = data()) RewardGrant::Apply(*d, CurrentReward, CurrentRewardValue);
        RewardGrant::LocaliseWithAmount(powerUpLabel.get(), row->labelKey, 2 * CurrentRewardValue);
    } else if (CurrentReward == Kind::CAP && grantTokens(CurrentRewardValue)) {
        setCapTexts(2 * CurrentRewardValue);
    }
}

void RewardPopup::OnTapToCont() {
    DisableRewardPanel();
    if (GUIManager* gui = GUIManager::instance.get()) gui->HideRewardPopup();
    // Called last, when the popup is already hidden, so a listener may open something else. The
    // callback is static and stays set for later closings.
    if (OnRewardPopupClose) OnRewardPopupClose();
}

void RewardPopup::OnClick() {
    OnTapToCont();
}

void RewardPopup::DisableRewardPanel() {
    if (engine::GameObject* panel = rewardPanel.get()) panel->setActive(false);
    // Items are hidden along with the panel, otherwise the old one would be visible during the
    // half second before the next ShowRewardItem.
    if (engine::GameObject* parent = rewards.get())
        for (const auto& item : parent->transform().children()) item->gameObject().setActive(false);
}

void RewardPopup::CoinsPack(int value) {
    if (DataManager* d = data()) d->adjustTotalCoins(value);
}
