/*
 * Runs the spin-wheel screen: it loads the slots, spins on a free turn or a watched video, pays
 * the slot the wheel stops on and can pay it again for a second video. Spin leads to
 * InitializeSpin, the wheel answers through SpinWheel::OnSpinOver, and ReleaseReward grants at
 * once, then shows the item and the double button through delayed calls. CurrentReward,
 * CurrentRewardValue and capGranted_ carry the grant to the doubling step, while CapType names the
 * character whose tokens the wheel offers.
 */
#include "progression/FreeSpinPanel.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Mediation/AdRequestInfo.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/RewardGrant.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelTimer.h"
#include "runner/Characters/Character.h"
#include "runner/Characters/CharacterManager.h"
#include "services/Utils/Util.h"
#include "ui/GUIManager.h"
#include "ui/Localization/PopupTexts.h"

using Kind = PowerUpDataManager::eRewardType;

namespace {

DataManager* data() {
    return DataManager::instance.get();
}

CharacterManager* roster() {
    return CharacterManager::instance.get();
}

// Without a DataManager sound counts as off.
bool sfxOn() {
    const DataManager* d = data();
    return d && d->getSFXState();
}

bool musicOn() {
    const DataManager* d = data();
    return d && d->getMusicState();
}

engine::AudioSource* music() {
    AudioManager* audio = AudioManager::instance.get();
    return audio ? audio->backgroundAudio.get() : nullptr;
}

void playSound(SoundEffects effect) {
    if (!sfxOn()) return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->playSoundEffect(effect);
}

void activate(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}

// With localise set, text is a key such as "NoVideoAvail"; otherwise it is shown as it stands.
void messagePopup(const std::string& text, bool localise) {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    gui->ShowFullyUpgradePopup(true);
    if (localise)
        RewardGrant::Localise(gui->FullyupgradePopupDescLabel.get(), text);
    else if (engine::ui::Label* desc = gui->FullyupgradePopupDescLabel.get())
        desc->setText(text);
}

// The label's whole number; the target itself when it holds none, so the count-up just shows it.
int64_t shownNumber(const engine::ui::Label& label, int64_t fallback) {
    const std::string& text = label.text();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would be
    // mistaken for one of its own.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The number must run to the end of the text: "1200" reads as 1200, while "x 5", an empty
    // label or a value beyond 64 bits gives the fallback.
    if (end == text.c_str() || *end != '\0' || errno != 0) return fallback;
    return value;
}

// Counts the label to the target in tenths of the way, one by one when the gap is under ten either
// way, so no number below the shown one appears on the way up and none above it on the way down.
engine::Routine countTo(engine::Handle<engine::ui::Label> label, int target) {
    engine::ui::Label* l = label.get();
    if (!l) co_return;
    int64_t shown = shownNumber(*l, target);
    const int64_t gap = int64_t{target} - shown;
    // From 100 to 1255 the gap is 1155 and the step 115: ten steps reach 1250 and the eleventh is
    // cut to 1255. From 100 to 107 the step is 1.
    const int64_t step = gap > 9 || gap < -9 ? gap / 10 : (gap >= 0 ? 1 : -1);
    while (step > 0 ? shown < target : shown > target) {
        shown = step > 0 ? std::min<int64_t>(shown + step, target) : std::max<int64_t>(shown + step, target);
        // Looked up again on each round, because the label may be destroyed while the routine
        // waits.
        l = label.get();
        if (!l) co_return;
        l->setText(std::to_string(shown));
        co_await engine::waitSeconds(0.1f);
    }
}

} // namespace

// Any type other than characters 2 to 4, NONE included, gets the first token picture.
const char* FreeSpinPanel::CapSpriteName(CharacterType type) {
    switch (type) {
    case CharacterType::CHARACTER_2:
        return "Solvani2Token";
    case CharacterType::CHARACTER_3:
        return "Solvani3Token";
    case CharacterType::CHARACTER_4:
        return "Solvani4Token";
    default:
        return "Solvani1Token";
    }
}

// ---- set-up ---------------------------------------------------------------------------------------

void FreeSpinPanel::awake() {
    instance = this;
    // Read here rather than at the start step, which comes after the screen's first showing.
    initialize();
}

void FreeSpinPanel::onDestroy() {
    if (instance == this) instance.reset();
    // The event is static and outlives the panel, and the listener captures this, so it must go
    // before the panel does. The flag prevents a second removal when onDisable has already done
    // it.
    if (subscribed_) SpinWheel::OnSpinOver.Remove(spinOverToken_);
    subscribed_ = false;
}

void FreeSpinPanel::wire() {
    if (engine::ui::Button* button = spinButton.get()) button->setHandler("Spin", [this] { Spin(); });
    if (engine::ui::Button* button = doubleItButton.get())
        button->setHandler("WatchDoubleItAd", [this] { WatchDoubleItAd(); });
}

void FreeSpinPanel::start() {
    currentState = SpinPanelStates::unSpined;
    UpdateSpinBtnState();
}

void FreeSpinPanel::onEnable() {
    wire();
    // A second listener would pay each spin twice.
    if (!subscribed_) {
        spinOverToken_ = SpinWheel::OnSpinOver.Add([this](int slot) { OnSpinOver(slot); });
        subscribed_ = true;
    }
    UpdatePlacements();
    UpdateQuantities();
    activate(backButtonCover, false);
    UpdateSpinBtnState();
    // The balances start from what the player holds; the count-ups run from there.
    if (DataManager* d = data()) {
        setText(currentCoins, std::to_string(d->GetTotalCoins()));
        setText(currentPremiumCoins, std::to_string(d->GetReviveCount()));
    }
}

void FreeSpinPanel::onDisable() {
    if (subscribed_) SpinWheel::OnSpinOver.Remove(spinOverToken_);
    subscribed_ = false;
}

void FreeSpinPanel::initialize() {
    ReadConfigFile();
    if (SpinWheel* wheel = m_spinWheelHandler.get()) {
        // Emptied first so that a repeated call does not append. Entry i must belong to slot i of
        // the data, because OnSpinOver uses the wheel's slot number as an index into it.
        wheel->probabilities.clear();
        for (const SlotData& slot : m_SpinWheelData.Data) wheel->probabilities.push_back(slot.Probablity);
    }
    UpdatePlacements();
    UpdateQuantities();
}

void FreeSpinPanel::ReadConfigFile() {
    CharacterManager* characters = roster();
    // A read that yields nothing leaves the slots already held in place. Without a roster,
    // characters count as not all unlocked.
    if (auto wheel = SpinWheelData::ReadFile(characters && characters->IsAllCharacterUnlocked()))
        m_SpinWheelData = std::move(*wheel);
}

void FreeSpinPanel::UpdatePlacements() {
    if (placementSprites.empty() || m_SpinWheelData.Data.empty()) return;
    // Pictures and slots pair up by index, and the shorter list sets the limit.
    const size_t n = std::min(placementSprites.size(), m_SpinWheelData.Data.size());
    for (size_t i = 0; i < n; ++i) {
        engine::ui::Sprite* sprite = placementSprites[i].get();
        if (!sprite) continue;
        const Kind kind = m_SpinWheelData.Data[i].RewardType;
        if (kind == Kind::CAP) {
            // Chosen once and then kept, so the picture on the wheel and the tokens granted belong
            // to the same character until CapType is cleared.
            if (CapType == CharacterType::NONE)
                if (CharacterManager* characters = roster())
                    CapType = static_cast<CharacterType>(characters->GetNextCharacterToken());
            sprite->setSpriteName(CapSpriteName(CapType));
            continue;
        }
        // Kinds count from 1 and names from 0, so kind 3 takes spriteNames[2]. A kind of 0 becomes
        // -1, which turns into a huge size_t and fails the bound test below.
        const auto index = static_cast<size_t>(static_cast<int>(kind) - 1);
        if (index < spriteNames.size()) sprite->setSpriteName(spriteNames[index]);
    }
}

void FreeSpinPanel::UpdateQuantities() {
    if (placementSprites.empty() || m_SpinWheelData.Data.empty()) return;
    const size_t n = std::min(quantityLabels.size(), m_SpinWheelData.Data.size());
    for (size_t i = 0; i < n; ++i)
        setText(quantityLabels[i], "x " + std::to_string(m_SpinWheelData.Data[i].Quantity));
}

void FreeSpinPanel::UpdateSpinBtnState() {
    // Either the timer or a watched video can supply the spin. Call this with the wheel at rest:
    // it also restores the unpressed look, which lets Spin accept a tap again.
    const bool spinWaits = SpinWheelTimer::Instance().bIsFreeSpinAvail || spinAdReward;
    activate(spinNow, spinWaits);
    activate(watchAd, !spinWaits);
    activate(pressedButton, false);
    activate(unPressedButton, true);
}

void FreeSpinPanel::update() {
    SpinWheelTimer& timer = SpinWheelTimer::Instance();
    switch (currentState) {
    case SpinPanelStates::spinning:
        setText(screenLabel, "Please");
        setText(timerLabel, "Wait");
        break;
    case SpinPanelStates::unSpined:
        if (timer.bIsFreeSpinAvail) {
            setText(screenLabel, "Free Spin");
            setText(timerLabel, "Available");
        } else {
            setText(screenLabel, "Next Spin Available in");
            // Asking for the time also refreshes the timer's flag, so the call is made even when
            // an earned spin replaces the text just below.
            setText(timerLabel, timer.RemainingTime());
            if (spinAdReward) {
                setText(screenLabel, "Free Spin");
                setText(timerLabel, "Available");
            }
        }
        break;
    case SpinPanelStates::rewarded:
        break;
    }
    // The pictures ride on the turning disc but stay upright.
    const SpinWheel* wheel = m_spinWheelHandler.get();
    // The pictures need turning back only while wheel->spin is set; at most the first ten are
    // handled.
    if (!wheel || !wheel->spin) return;
    for (size_t i = 0; i < placementSprites.size() && i < 10; ++i)
        if (engine::ui::Sprite* sprite = placementSprites[i].get())
            sprite->gameObject().transform().setRotation(engine::Quaternion::identity());
}

// ---- spinning ---------------------------------------------------------------------------------------

void FreeSpinPanel::Spin() {
    // The pressed picture doubles as the busy mark: InitializeSpin shows it and OnSpinOver hides
    // it, so taps in between are ignored.
    if (const engine::GameObject* pressed = pressedButton.get(); pressed && pressed->activeInHierarchy())
        return;
    playSound(SoundEffects::SpinButtonSound);
    if (SpinWheelTimer::Instance().bIsFreeSpinAvail || spinAdReward)
        InitializeSpin();
    else
        WatchAdToSpin();
}

void FreeSpinPanel::WatchAdToSpin() {
    // Tested before the video so that an offline player reads the offline text rather than
    // "NoVideoAvail".
    if (!Util::IsNetworkAvailable()) {
        const PopupTexts* texts = PopupTexts::instance.get();
        messagePopup(texts ? texts->Store_Offline() : std::string(), false);
        return;
    }
    if (!VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::FREE_SPIN)) {
        messagePopup("NoVideoAvail", true);
        return;
    }
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", VXAdSupportManager::FREE_SPIN);
    // The callback captures nothing of this panel. It looks up the game manager when the answer
    // arrives, so the panel may be gone by then, and it reports success only when both flags hold.
    VXAdSupportManager::ShowVideoRewardAd(VXAdSupportManager::FREE_SPIN, [](const AdRequestInfo& info) {
        if (GameManager* game = GameManager::instance.get())
            game->OnIronSourceVideoGratified(VXAdSupportManager::FREE_SPIN,
                                             info.ShouldReleaseReward() && info.IsRequestSuccessfull());
    });
}

void FreeSpinPanel::OnAdFinish() {
    // Held until OnSpinOver clears it; disabling the panel in between does not lose the earned
    // spin.
    spinAdReward = true;
    UpdateSpinBtnState();
}

void FreeSpinPanel::InitializeSpin() {
    currentState = SpinPanelStates::spinning;
    // Leaving in mid-spin would run onDisable, which removes the spin-over listener, and the slot
    // would go unpaid. The cover stays until OnSpinOver.
    activate(backButtonCover, true);
    activate(pressedButton, true);
    activate(unPressedButton, false);
    SpinWheelTimer::Instance().SetSpinTime();
    if (SpinWheel* wheel = m_spinWheelHandler.get()) wheel->Spin();
    // The music is lowered under the wheel's sound; OnSpinOver fades it back in.
    if (musicOn())
        if (engine::AudioSource* source = music()) source->setVolume(0.05f);
    playSound(SoundEffects::SpinWheelSound);
}

void FreeSpinPanel::OnSpinOver(int slot) {
    currentState = SpinPanelStates::unSpined;
    activate(pressedButton, false);
    activate(unPressedButton, true);
    activate(rewardPanel, true);
    // A slot outside the data pays nothing, but the steps after it still run, so the back button
    // and the spin button come back.
    if (slot >= 0 && slot < static_cast<int>(m_SpinWheelData.Data.size())) {
        const SlotData& won = m_SpinWheelData.Data[static_cast<size_t>(slot)];
        ReleaseReward(won.RewardType, won.Quantity);
    } else {
        engine::Log::error("FreeSpinPanel: the wheel stopped on slot " + std::to_string(slot) +
                           ", which it does not have; nothing granted");
    }
    activate(backButtonCover, false);
    // Must come before UpdateSpinBtnState, which reads it; otherwise the button would go on
    // offering the spin just used.
    spinAdReward = false;
    UpdateSpinBtnState();
    if (musicOn())
        if (AudioManager* audio = AudioManager::instance.get()) audio->StartFadeIn(music(), 0.3f, 2);
}

// ---- the reward -------------------------------------------------------------------------------------

void FreeSpinPanel::showDoubleIt(bool on) {
    if (engine::ui::Button* button = doubleItButton.get()) button->gameObject().setActive(on);
}

// The result tells callers whether tokens were granted; they write the token texts only on true.
bool FreeSpinPanel::grantTokens(CharacterType type, int count) {
    CharacterManager* characters = roster();
    if (!characters || type == CharacterType::NONE || !characters->GetCharacterData(type)) {
        engine::Log::error("FreeSpinPanel: a token reward without a character (" +
                           std::to_string(static_cast<int>(type)) + "); nothing granted");
        return false;
    }
    characters->SetCharCollectedTokens(type, count);
    return true;
}

void FreeSpinPanel::setCapTexts(CharacterType type, int amount) {
    CharacterManager* characters = roster();
    const Character* character = characters ? characters->GetCharacterData(type) : nullptr;
    const std::string name = CharacterManager::GetCharacterName(static_cast<int>(type));
    setText(powerUpLabel, std::to_string(amount) + " " + name + " TOKEN");
    // Call after the grant, since the count is read from the character: 50 required and 20
    // collected gives "COLLECT 30 MORE", and zero or less reads as unlocked.
    const int left = character ? character->ReqCharToken - character->CollectedTokens() : 0;
    setText(powerUpDescLabel,
            left > 0 ? "COLLECT " + std::to_string(left) + " MORE TO UNLOCK " + name + " CHARACTER"
                     : "CHARACTER UNLOCKED");
}

void FreeSpinPanel::ReleaseReward(Kind kind, int amount) {
    showDoubleIt(false);
    // Kept so that GiveDoubleItReward can pay the same kind and amount again.
    CurrentReward = kind;
    CurrentRewardValue = amount;
    capGranted_ = CharacterType::NONE;
    // A delayed call left over from an earlier reward would act on this one too soon.
    cancelInvoke("ShowRewardItem");
    cancelInvoke("UpdateDoubleItBtnStatus");

    if (kind == Kind::CAP) {
        // Tokens take their item index here; the other kinds take it from their grant row.
        rewardIndex = 9;
        // Kept before the grant: unlocking the character clears CapType.
        const CharacterType who = CapType;
        if (grantTokens(who, amount)) {
            capGranted_ = who;
            setCapTexts(who, amount);
            GameManager* game = GameManager::instance.get();
            const auto index = static_cast<size_t>(who);
            engine::MeshRenderer* renderer = CapRenderer.get();
            if (game && renderer && index < game->characterTokenTextures.size())
                renderer->material().setTexture("_MainTex", game->characterTokenTextures[index]);
        } else {
            setText(powerUpLabel, "");
            setText(powerUpDescLabel, "");
        }
    } else {
        const RewardGrantRow& row =
            RewardGrant::GrantAndDescribe(data(), kind, amount, powerUpLabel.get(), powerUpDescLabel.get());
        // The grant is made by now, so the count runs from the number on the label to the new
        // balance.
        if (row.kind == Kind::COINS) CoinUpdate();
        if (row.kind == Kind::PREMIUM_CURRENCY) TokenUpdate();
        rewardIndex = row.iconIndex;
    }
    // The item appears half a second after the grant and the double button is considered a second
    // later, 1.5 seconds in all. The payment waits for neither.
    invoke(
        "ShowRewardItem", [this] { ShowRewardItem(); }, 0.5f);
}

void FreeSpinPanel::ShowRewardItem() {
    RewardGrant::ShowOnlyItem(rewards.get(), totalRewardCount, rewardIndex);
    invoke(
        "UpdateDoubleItBtnStatus", [this] { UpdateDoubleItBtnStatus(); }, 1.0f);
}

void FreeSpinPanel::UpdateDoubleItBtnStatus() {
    // The fill asked for is that of the placement the button plays.
    bool show = Util::IsNetworkAvailable() &&
                VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::DOUBLE_FREE_SPIN_REWARD);
    // Tokens are doubled only if the first grant succeeded and did not leave the character
    // unlocked.
    if (CurrentReward == Kind::CAP) {
        CharacterManager* characters = roster();
        show = show && capGranted_ != CharacterType::NONE && characters &&
               !characters->IsCharacterUnlocked(capGranted_);
    }
    showDoubleIt(show);
}

void FreeSpinPanel::WatchDoubleItAd() {
    const char* placement = VXAdSupportManager::DOUBLE_FREE_SPIN_REWARD;
    // Asked again because the video may have become unavailable since the button was shown.
    if (!VXAdSupportManager::IsVideoAvailable(placement)) {
        messagePopup("NoVideoAvail", true);
        return;
    }
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded", placement);
    // The answer may come after the screen is gone.
    engine::Handle<FreeSpinPanel> self = this;
    VXAdSupportManager::ShowVideoRewardAd(placement, [self](const AdRequestInfo& info) {
        if (FreeSpinPanel* panel = self.get())
            panel->OnDoubleItVideoResult(info.ShouldReleaseReward(), info.IsRequestSuccessfull());
    });
}

void FreeSpinPanel::OnDoubleItVideoResult(bool shouldReleaseReward, bool isRequestSuccessfull) {
    if (shouldReleaseReward && isRequestSuccessfull) GiveDoubleItReward();
}

void FreeSpinPanel::GiveDoubleItReward() {
    FirebaseAnalyticsManager::SendAnalyticsEvent_Spinwheel(
        FirebaseAnalyticsManager::GetRewardName(CurrentReward), "Double");
    // The button is not considered again until the next ReleaseReward, so hiding it here limits a
    // reward to one doubling.
    showDoubleIt(false);
    // Kinds with a row are paid through RewardGrant. Tokens go to capGranted_ rather than CapType,
    // which may have been cleared since the first grant.
    if (const RewardGrantRow* row = RewardGrant::Row(CurrentReward)) {
        // The first payment is already made, so the amount is added once more while the label
        // shows the sum: for 500 coins, another 500 are paid and 1000 is displayed.
        if (DataManager* d = data()) RewardGrant::Apply(*d, CurrentReward, CurrentRewardValue);
        RewardGrant::LocaliseWithAmount(powerUpLabel.get(), row->labelKey, 2 * CurrentRewardValue);
        if (CurrentReward == Kind::COINS) CoinUpdate();
        if (CurrentReward == Kind::PREMIUM_CURRENCY) TokenUpdate();
    } else if (CurrentReward == Kind::CAP && capGranted_ != CharacterType::NONE &&
               grantTokens(capGranted_, CurrentRewardValue)) {
        setCapTexts(capGranted_, 2 * CurrentRewardValue);
    }
}

void FreeSpinPanel::DisableRewardPanel() {
    // Cleared before UpdatePlacements so that it asks the roster again; the tokens just paid may
    // have completed this character.
    CapType = CharacterType::NONE;
    UpdatePlacements();
    activate(rewardPanel, false);
    if (engine::GameObject* parent = rewards.get()) {
        // Limited by the real number of children as well as by totalRewardCount, which is a
        // separate setting.
        const auto& items = parent->transform().children();
        for (int i = 0; i < totalRewardCount && i < static_cast<int>(items.size()); ++i)
            items[static_cast<size_t>(i)]->gameObject().setActive(false);
    }
}

// ---- balances and the small operations ----------------------------------------------------------------

void FreeSpinPanel::CoinUpdate() {
    // A count still running would go on writing its old target to the same label.
    stopRoutine("CoinUpdateAnimation");
    startRoutine("CoinUpdateAnimation", CoinUpdateAnimation());
}

void FreeSpinPanel::TokenUpdate() {
    stopRoutine("TokenUpdateAnimation");
    startRoutine("TokenUpdateAnimation", TokenUpdateAnimation());
}

engine::Routine FreeSpinPanel::CoinUpdateAnimation() {
    DataManager* d = data();
    // The balance is read at the call, not as the routine runs, so the target stays fixed for that
    // count. Without a DataManager it is 0.
    return countTo(currentCoins, d ? d->GetTotalCoins() : 0);
}

engine::Routine FreeSpinPanel::TokenUpdateAnimation() {
    DataManager* d = data();
    return countTo(currentPremiumCoins, d ? d->GetReviveCount() : 0);
}

void FreeSpinPanel::CoinsPack(int amount) {
    if (DataManager* d = data()) d->adjustTotalCoins(amount);
    CoinUpdate();
}

void FreeSpinPanel::WaitAndSpin(bool shouldReleaseReward, bool isRequestSuccessfull) {
    engine::Log::info("FreeSpinPanel: video released " + std::to_string(shouldReleaseReward) +
                      ", successful " + std::to_string(isRequestSuccessfull));
    // Unlike Spin, this asks neither the timer nor spinAdReward; the two video flags alone decide.
    if (shouldReleaseReward && isRequestSuccessfull) InitializeSpin();
}

engine::Routine FreeSpinPanel::SpinWithDelay() {
    co_await engine::waitSeconds(spinDelay);
    InitializeSpin();
    activate(rewardPanel, true);
    // The routine ends only after this wait, rewardDisplayDelay seconds after the panel is shown.
    co_await engine::waitSeconds(rewardDisplayDelay);
}
