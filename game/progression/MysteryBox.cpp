/*
 * Runs the reward-box screen, from the tap on the chest to the way back. A tap starts an opening
 * routine that plays the chest animation, shows the labels and then calls startRewardAppearance,
 * which either hands out the next entry of a fixed gift list or rolls the odds held by
 * DataManager. The roll ends in GivePowerUpReward for coins and power-ups, or in GiveAdonReward
 * for a piece of a variant's add-on; both set the labels and switch on one child of Rewards. Two
 * flags hold back taps during an opening: rescue for ordinary boxes and m_showSuperMysteryBox for
 * gifts. showScreen puts the screen back to its closed state on start, enable and disable.
 */
#include "progression/MysteryBox.h"

#include <algorithm>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataHandler.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/DebugUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/RewardGrant.h"
#include "services/Utils/Util.h"
#include "store/CharacterEquip.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"
#include "ui/HUDPanel.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

using Variant = LittleSolvaniManager::Character;
using Kind = PowerUpDataManager::eRewardType;

namespace {

// Must stay an index that no reward uses. The highest one in use is the last add-on of the third
// variant, 7 * 3 + 7 + 1 = 29.
constexpr int HideAllItems = 30;
// Paid in place of an add-on piece when there is nothing left to draw: the three variants are
// unlocked, or the player has every add-on of the drawn stage.
constexpr int AddOnDropCoins = 300;
const engine::Color OwnedColour{1, 1, 1, 1};
const engine::Color PartColour{223.f / 255, 223.f / 255, 223.f / 255, 210.f / 255};

// Builds 21 keys, the seven parts of S1_ first, then S2_, then S3_. GiveAdonReward computes its
// index from this order, so moving a part or a prefix would put the wrong name on a reward.
std::vector<std::string> addOnKeys() {
    const char* parts[] = {"Crown", "Bracelets", "Bottom piece", "Shoes", "Belt", "Chest plate", "Anklet"};
    std::vector<std::string> keys;
    for (const char* variant : {"S1_", "S2_", "S3_"})
        for (const char* part : parts) keys.push_back(std::string(variant) + part);
    return keys;
}

// Null when no DataManager exists, so callers test the result before use.
DataManager* data() {
    return DataManager::instance.get();
}

// Borrowed pointer: the DataManager keeps ownership. Null covers both a missing manager and a
// manager without odds.
const DataHandler* odds() {
    DataManager* d = data();
    return d ? d->m_datahandler.get() : nullptr;
}

bool sfxOn() {
    DataManager* d = data();
    return d && d->getSFXState();
}

void setMusicVolume(float volume) {
    AudioManager* audio = AudioManager::instance.get();
    if (engine::AudioSource* music = audio ? audio->backgroundAudio.get() : nullptr) music->setVolume(volume);
}

void activate(engine::GameObject* object, bool on) {
    if (object) object->setActive(on);
}

// Built on the first call and then shared by every chest that needs it. It holds nothing but the
// "Open" trigger that the opening routines fire.
std::shared_ptr<const engine::AnimatorController> chestController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->addTrigger("Open");
        return c;
    }();
    return controller;
}

} // namespace

// The gift list is handed out in the order written here, one entry per tap: the first tap gives 10
// SCORE_BOOSTER, the second 10000 COINS. Its length is also the limit that startRewardAppearance
// checks against.
MysteryBox::MysteryBox()
    : adonlocalization(addOnKeys()), RewardDataList{{Kind::SCORE_BOOSTER, 10},
                                                    {Kind::COINS, 10000},
                                                    {Kind::COIN_MAGNET, 10},
                                                    {Kind::HEADSTART, 10},
                                                    {Kind::PREMIUM_CURRENCY, 10}} {}

void MysteryBox::awake() {}

void MysteryBox::wire() {
    // The handler captures this, so it must not be called once this object is gone.
    if (engine::ui::Button* button = Video_btn.get()) button->setHandler("WatchAd", [this] { WatchAd(); });
    // A chest that already knows "Open" keeps its controller. That also makes the repeated call
    // from onEnable leave the animator alone.
    if (engine::Animator* chest = animator.get(); chest && !chest->hasParameter("Open"))
        chest->setController(chestController());
}

void MysteryBox::start() {
    instance = this;
    rescue = true;
    showScreen();
}

void MysteryBox::onEnable() {
    wire();
    // Hiding the screen mid-opening ends the opening's routine before it could set this again.
    rescue = true;
    showScreen();
}

void MysteryBox::onDisable() {
    // Undoes the lowering to 0.1 done by openingSound. Without it the music would stay quiet after
    // the player leaves.
    setMusicVolume(0.3f);
    showScreen();
}

void MysteryBox::setShown(const engine::Handle<engine::ui::Label>& widget, bool on) {
    if (engine::ui::Label* shown = widget.get()) shown->gameObject().setActive(on);
}

// Puts back the closed state: chest scaled, reward items and reward labels hidden, doubling button
// off, gift progress at zero. It changes no saved data, so it can run on both enable and disable.
void MysteryBox::showScreen() {
    // SuperMysteryBox_Rewards looks at box to decide whether there is still a chest to open.
    box = MysteryBoxChest;
    if (engine::GameObject* items = Rewards.get())
        for (const auto& child : items->transform().children()) child->gameObject().setActive(false);
    RewardGrant::Localise(label.get(), "Tap To Open");
    setShown(m_AdonRequireLabel, false);
    if (engine::GameObject* chest = MysteryBoxChest.get()) chest->transform().setLocalScale({400, 400, 400});
    activate(mysterybox_effects.get(), false);
    setShown(poweruplabel, false);
    setShown(powerupDescLabel, false);
    showDoubleIt(false);
    // Needed when the screen was hidden in the middle of a gift opening: TouchControl, which
    // normally sets this, may not have run, and further gift taps would be ignored.
    m_showSuperMysteryBox = true;
    // The next gift starts again at the first entry of RewardDataList. _NoOfRewardsToGive is not
    // touched here.
    m_rewardsCount = 0;
    Activatedeactivatepowerup(HideAllItems, 0, 0);
    showBoxCount();
}

void MysteryBox::showBoxCount() {
    DataManager* d = data();
    if (engine::ui::Label* count = m_remainingMysteryboxcount.get(); count && d)
        count->setText(std::to_string(d->GetNumOfMysteryBoxCollected()));
}

void MysteryBox::showDoubleIt(bool on) {
    if (engine::ui::Button* button = Video_btn.get()) button->gameObject().setActive(on);
}

// With sound effects off the music keeps its volume too. Once lowered, it stays low until
// onDisable raises it.
void MysteryBox::openingSound() {
    if (!sfxOn()) return;
    setMusicVolume(0.1f);
    if (AudioManager* audio = AudioManager::instance.get())
        audio->playSoundEffect(SoundEffects::SafeBox_Opening);
}

// ---- taps -----------------------------------------------------------------------------------------

void MysteryBox::MysteryBox_Rewards() {
    // Handles a tap on an ordinary box. The same tap means "open" while boxes remain and "leave"
    // when none do, so the emptiness test comes first.
    DataManager* d = data();
    if (!d) return;
    // Saved boxes and milestone boxes are counted apart; the screen is left when both have run
    // out.
    if (d->GetNumOfMysteryBoxCollected() <= 0 && d->numOfMilestonePowerUpCollected <= 0) {
        rescue = true;
        const GUIState from = m_transitionfrom;
        ReturnFrom(from, false);
        DebugUtils::Log1("MysteryBox: back from state " + std::to_string(static_cast<int>(from)));
        m_ChestSource = eChestSource::NONE;
        m_transitionfrom = GUIState::None;
        return;
    }
    // An opening is still running. Without this test a second tap would start another one on top
    // of it.
    if (!rescue) return;
    openingSound();
    startRoutine("OpeningSequence", OpeningSequence());
    // Clearing the flag after the start does not undo the routine's own reset, which comes past
    // two waits, 2.5 seconds in.
    rescue = false;
}

void MysteryBox::SuperMysteryBox_Rewards() {
    // Handles a tap on a gift. With _NoOfRewardsToGive at 5, taps one to five give a reward and
    // raise m_rewardsCount to 5; the sixth finds the two equal and leaves. Taps are ignored until
    // TouchControl sets the flag again.
    if (!m_showSuperMysteryBox) return;
    if (m_rewardsCount < _NoOfRewardsToGive) {
        m_showSuperMysteryBox = false;
        // Raised before the reward is given, since startRewardAppearance takes m_rewardsCount - 1
        // as its index into the gift list.
        ++m_rewardsCount;
        openingSound();
        engine::GameObject* chest = box.get();
        if (chest && chest->activeInHierarchy()) {
            startRoutine("GiftOpeningSequence", GiftOpeningSequence());
        } else {
            // The chest is already gone, so there is no animation to wait for: the reward appears
            // at once and taps are held back for 0.7 seconds.
            setShown(label, false);
            setShown(poweruplabel, true);
            setShown(powerupDescLabel, true);
            setShown(label, true);
            startRoutine("TouchControl", TouchControl(0.7f));
            startRewardAppearance();
        }
        return;
    }
    if (m_rewardsCount == _NoOfRewardsToGive) {
        // Back to a single reward, so a larger count set for this gift does not carry over to the
        // next one.
        _NoOfRewardsToGive = 1;
        ReturnFrom(m_transitionfrom, true);
        m_transitionfrom = GUIState::None;
    }
}

// Ordinary opening: 1.5 seconds for the chest animation, one more for the effects, then the labels
// and the reward. rescue is set last, which keeps taps out for the whole sequence.
engine::Routine MysteryBox::OpeningSequence() {
    setShown(label, false);
    if (engine::Animator* chest = animator.get()) chest->setTrigger("Open");
    co_await engine::waitSeconds(1.5f);
    // The pointer is fetched anew instead of being carried across the wait, during which the
    // object could go away.
    if (engine::Animator* chest = animator.get()) chest->gameObject().setActive(false);
    activate(mysterybox_effects.get(), true);
    co_await engine::waitSeconds(1.0f);
    for (const auto* widget : {&poweruplabel, &powerupDescLabel, &label})
        if (engine::ui::Label* shown = widget->get())
            InfiniteRunnerStarterPackUtility::ActiveRecursively(&shown->gameObject().transform(), true);
    startRewardAppearance();
    startRoutine("TouchControl", TouchControl(0));
    rescue = true;
}

// The gift's counterpart of OpeningSequence, with 1.6 seconds for the chest. It leaves rescue
// alone; taps come back through m_showSuperMysteryBox, set by TouchControl.
engine::Routine MysteryBox::GiftOpeningSequence() {
    setShown(label, false);
    if (engine::Animator* chest = animator.get()) chest->setTrigger("Open");
    co_await engine::waitSeconds(1.6f);
    if (engine::Animator* chest = animator.get()) chest->gameObject().setActive(false);
    activate(mysterybox_effects.get(), true);
    co_await engine::waitSeconds(1.0f);
    setShown(poweruplabel, true);
    setShown(powerupDescLabel, true);
    setShown(label, true);
    startRewardAppearance();
    startRoutine("TouchControl", TouchControl(0));
}

// The fork between the two kinds of box. A gift pays out its fixed entry right here, while
// everything else goes through the odds after a short delay.
void MysteryBox::startRewardAppearance() {
    if (MysteryBoxTimer::m_mysteryboxSource == MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT) {
        const int index = m_rewardsCount - 1;
        // Reached when _NoOfRewardsToGive is larger than the gift list, or when no gift tap has
        // been counted yet. Nothing is granted.
        if (index < 0 || index >= static_cast<int>(RewardDataList.size())) {
            engine::Log::error("MysteryBox: no gift reward " + std::to_string(index));
            return;
        }
        const RewardData& reward = RewardDataList[static_cast<size_t>(index)];
        GivePowerUpReward(reward.Reward, reward.value);
        // The claim added one box for the whole gift: the later rewards must not eat saved boxes.
        if (index == 0)
            if (DataManager* d = data()) d->SetNumOfMysteryBoxCollected(d->GetNumOfMysteryBoxCollected() - 1);
        return;
    }
    startRoutine("RewardAppearanceDelay", ProbabilityCalculate());
}

engine::Routine MysteryBox::ProbabilityCalculate() {
    co_await engine::waitSeconds(0.2f);
    CalculateProbabilityAndReward();
}

// Lets gift taps through again after the given time. Both opening routines pass 0, as their own
// waits have already held the taps back.
engine::Routine MysteryBox::TouchControl(float seconds) {
    co_await engine::waitSeconds(seconds);
    m_showSuperMysteryBox = true;
    // Records the first box opened from the daily timer. The test on the old value spares a write
    // on later openings.
    if (engine::Prefs::getInt("FirstTimeGacha", 0) != 1 &&
        MysteryBoxTimer::m_mysteryboxSource == MysteryBoxTimer::MysteryBoxSource::DAILYTIMER)
        engine::Prefs::setInt("FirstTimeGacha", 1);
}

// ---- the roll -------------------------------------------------------------------------------------

int MysteryBox::PickTier(const std::vector<MysteryBoxData::MysteryBoxReward>& tiers, int r) {
    // Walks the running sum of the weights and takes the first tier whose sum exceeds r. Weights
    // 60, 30, 10 with r = 75 give sums 60 and then 90, so index 1 is taken. An empty list gives
    // -1, which the caller must test before indexing.
    if (tiers.empty()) return -1;
    int sum = 0;
    for (size_t i = 0; i < tiers.size(); ++i) {
        sum += tiers[i].m_Probability;
        if (r < sum) return static_cast<int>(i);
    }
    // The weights add up to r or less. With 50 and 30, an r of 85 passes both and falls back to
    // the first tier.
    return 0;
}

int MysteryBox::RollAmount(const MysteryBoxData::MysteryBoxReward::MysteryBoxRewardData& reward) {
    switch (reward.m_RewardType) {
    case Kind::COINS:
        // Coins come in tens. Min 100 and Max 250 draw from 10 to 25 and give 100 to 250; the + 1
        // is there because the upper bound of range is exclusive. Limits that are not multiples of
        // ten are rounded down, so 105 to 118 gives 100 or 110.
        return 10 * engine::Random::range(reward.m_MinMax.Min / 10, reward.m_MinMax.Max / 10 + 1);
    case Kind::PREMIUM_CURRENCY:
        return engine::Random::range(reward.m_MinMax.Min, reward.m_MinMax.Max + 1);
    default:
        return reward.m_Value;
    }
}

// Spends one box and grants what it holds. Milestone boxes go first and leave the saved count
// alone; otherwise a tier is drawn by weight, then a reward within it.
void MysteryBox::CalculateProbabilityAndReward() {
    DataManager* d = data();
    if (!d) return;
    if (d->numOfMilestonePowerUpCollected != 0) {
        CheckCharactersFullyUnlocked();
        // Taken off whatever came out, including when the odds had nothing to give.
        d->numOfMilestonePowerUpCollected -= 1;
        return;
    }
    // Gives 0 to 99, so the tier weights act as percentages when they add up to 100.
    const int r = engine::Random::range(0, 100);
    const MysteryBoxData* table = nullptr;
    if (const DataHandler* handler = odds())
        for (const MysteryBoxData& entry : handler->m_MysteryBoxData)
            if (entry.m_MysteryBoxType == MysteryBoxData::eMysteryBoxType::MYSTERY_BOX) {
                table = &entry;
                break;
            }
    // A missing table and a table without tiers both end as -1 and share the error branch below.
    const int tier = table ? PickTier(table->m_MysteryBoxReward, r) : -1;
    const auto* rewards =
        tier >= 0 ? &table->m_MysteryBoxReward[static_cast<size_t>(tier)].m_MysteryBoxRewardData : nullptr;
    if (!rewards || rewards->empty()) {
        // Spent all the same: a box that can never open would keep the player on this screen.
        engine::Log::error("MysteryBox: the odds hold no reward to draw; the box gives nothing");
        d->SetNumOfMysteryBoxCollected(d->GetNumOfMysteryBoxCollected() - 1);
        showBoxCount();
        return;
    }
    // Inside the tier each reward is equally likely; weights matter between tiers alone.
    const auto& reward =
        (*rewards)[static_cast<size_t>(engine::Random::range(0, static_cast<int>(rewards->size())))];
    // Kept in members because DoubleIt grants the same reward again later, when the ad has been
    // watched.
    powerupreward = reward.m_RewardType;
    rewardValue = RollAmount(reward);
    GameManager* game = GameManager::instance.get();
    // Doubling is offered when the network is up, a video is ready and the game still has
    // doublings left. Without a GameManager the button stays hidden.
    showDoubleIt(Util::IsNetworkAvailable() &&
                 VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE) && game &&
                 game->Safe_Box_Reward_Double_count() > 0);
    GivePowerUpReward(powerupreward, rewardValue);
    d->SetNumOfMysteryBoxCollected(d->GetNumOfMysteryBoxCollected() - 1);
    showBoxCount();
}

// Turns the state the player came from into the source name used in analytics. States not listed
// give an empty name.
std::string MysteryBox::GetSourceName(GUIState state) {
    switch (state) {
    case GUIState::MainMenu:
        return "Home";
    case GUIState::InGame:
    case GUIState::EndGame:
        return "Run_Result_screen";
    case GUIState::Store:
        return "Store";
    case GUIState::Missions:
    case GUIState::MissionComplete:
        return "Missions";
    case GUIState::DailyChallenge:
        return "Daily_Challenges";
    default:
        return "";
    }
}

// Fixed English names for analytics, not for the screen. The two currencies give an empty string
// here; kindName covers them.
std::string MysteryBox::GetRewardName(Kind kind) {
    switch (kind) {
    case Kind::SHIELD:
        return "BODY ARMOUR";
    case Kind::SPEEDBOOST:
        return "POWER BOOTS";
    case Kind::HEADSTART:
        return "SPEED MODE";
    case Kind::COIN_MAGNET:
        return "COIN MAGNET";
    case Kind::COIN_DOUBLER:
        return "DOUBLE COIN";
    case Kind::SCORE_BOOSTER:
        return "SCORE BOOSTER";
    case Kind::MEGAHEADSTART:
        return "SUPER SPEED MODE";
    default:
        return "";
    }
}

namespace {

const char* kindName(Kind kind) {
    return kind == Kind::COINS ? "COINS" : kind == Kind::PREMIUM_CURRENCY ? "PREMIUM_CURRENCY" : "";
}

} // namespace

// Reports the reward, applies it, writes the labels and shows the matching item. It leaves the box
// counters alone, so callers take the box off themselves and DoubleIt can call it without spending
// another.
void MysteryBox::GivePowerUpReward(Kind kind, int amount) {
    GUIManager* gui = GUIManager::instance.get();
    // While the box screen itself is the current state, the former state tells where the player
    // came from.
    const GUIState state =
        gui ? (gui->guiState == GUIState::TimerMysteryBox ? gui->formerState : gui->guiState)
            : GUIState::None;
    const std::string source = GetSourceName(state);
    FirebaseAnalyticsManager::SendAnalyticsEvent_SBOpen(source, FirebaseAnalyticsManager::GetRewardName(kind),
                                                        amount);
    DataManager* d = data();
    // A kind without a row is not granted and leaves the labels as they were, although the opening
    // event above has already been sent.
    if (!RewardGrant::Row(kind) || !d) return;
    RewardGrant::Apply(*d, kind, amount);
    RewardGrant::LocaliseWithAmount(poweruplabel.get(), RewardGrant::BoxLabelKey(kind), amount);
    RewardGrant::Localise(powerupDescLabel.get(), RewardGrant::Row(kind)->descriptionKey);
    RewardGrant::Localise(label.get(), "Tap To Continue");
    // The children of Rewards must follow the order of eRewardType, shifted by one: the kind with
    // value 1 is child 0.
    Activatedeactivatepowerup(static_cast<int>(kind) - 1, 0, 0);

    // The stored level counts from zero, the reported one from one.
    const std::string level = std::to_string(d->GetProgressionLevel() + 1);
    if (kind == Kind::COINS || kind == Kind::PREMIUM_CURRENCY) {
        const bool coins = kind == Kind::COINS;
        // The arguments are positional. The last one is the balance, read after Apply; for
        // PREMIUM_CURRENCY that balance is the revive count.
        VXAnalyticsManager::SendEvent_LittleDuravek(
            "Safe_Box", level, kindName(kind), coins ? "Coins" : "Premium Currency", source, "SafeBox", "",
            "", "", "", "", "Source", coins ? "1" : "3", std::to_string(amount),
            std::to_string(coins ? d->GetTotalCoins() : d->GetReviveCount()));
    } else {
        VXAnalyticsManager::SendEvent_LittleDuravek("Safe_Box", level, GetRewardName(kind), "PowerUps",
                                                    source, "SafeBox", "", "", "", "", "", "",
                                                    std::to_string(amount), "", "");
    }
}

// Shows one child of Rewards and hides the others. An index outside the children, such as
// HideAllItems, just hides. owned and needed matter for add-on pieces alone.
void MysteryBox::Activatedeactivatepowerup(int index, int owned, int needed) {
    engine::GameObject* items = Rewards.get();
    if (!items) return;
    const auto& children = items->transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (static_cast<int>(i) != index) children[i]->gameObject().setActive(false);
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    engine::Transform& item = *children[static_cast<size_t>(index)];
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&item, true);
    // Add-on items begin at 9, which is 7 * 1 + 1 + 1 for the first part of the first variant.
    // Items below that keep their own colour.
    if (index < 9) return;
    // Full white marks a completed add-on, the greyer and slightly transparent colour one that
    // still lacks pieces. Callers without counts pass 0 and 0, which are equal and so give white.
    if (engine::MeshRenderer* renderer = item.gameObject().getComponentInChildren<engine::MeshRenderer>())
        renderer->material().setColor(owned == needed ? OwnedColour : PartColour);
}

// ---- milestone boxes ------------------------------------------------------------------------------

namespace {

// Progress is read from the preference named after the variant plus "state", which holds the name
// of a CharacterState.
bool fullyUnlocked(Variant variant) {
    return engine::Prefs::getString(std::string(LittleSolvaniManager::Name(variant)) + "state") ==
           CharacterEquip::Name(CharacterEquip::CharacterState::STAGE2);
}

bool atStage1(Variant variant) {
    return engine::Prefs::getString(std::string(LittleSolvaniManager::Name(variant)) + "state") ==
           CharacterEquip::Name(CharacterEquip::CharacterState::STAGE1);
}

} // namespace

// Collects the variants that are not yet at STAGE2. Their order in m_lockedcharacter matters,
// because the next step matches them by position with the columns of the odds.
void MysteryBox::CheckCharactersFullyUnlocked() {
    m_lockedcharacter.clear();
    int unlocked = 0;
    for (Variant variant : {Variant::SOLVANI_WARRIOR, Variant::SOLVANI_MIGHTY, Variant::SOLVANI_SUPREME}) {
        if (fullyUnlocked(variant))
            ++unlocked;
        else
            m_lockedcharacter.push_back(variant);
    }
    if (unlocked == 3) {
        GivePowerUpReward(Kind::COINS, AddOnDropCoins);
        return;
    }
    CalculateRandomCharacterAndAdon();
}

void MysteryBox::CalculateRandomCharacterAndAdon() {
    const DataHandler* handler = odds();
    // The number of unlocked variants picks the row: none uses row 0, one uses row 1, two use row
    // 2. A table too short for that is refused here before it is indexed.
    const size_t unlocked = 3 - m_lockedcharacter.size();
    if (!handler || handler->m_ProbabilityData.empty() ||
        handler->m_ProbabilityData[0].m_probability.size() <= unlocked) {
        engine::Log::error("MysteryBox: the odds hold no variant row for " + std::to_string(unlocked) +
                           " unlocked; the milestone box gives nothing");
        return;
    }
    const auto& row = handler->m_ProbabilityData[0].m_probability[unlocked].m_probability;
    const int r = engine::Random::range(0, 100);
    int sum = 0;
    // Column j belongs to the j-th locked variant. With SOLVANI_WARRIOR unlocked and a row of 60
    // and 40, r = 70 passes 60 and stops at 100, so j = 1 picks SOLVANI_SUPREME.
    for (size_t j = 0; j < m_lockedcharacter.size() && j < row.size(); ++j) {
        sum += row[j].probability;
        if (r < sum) {
            AdOnCalculation(m_lockedcharacter[j]);
            return;
        }
    }
    // Reached when the weights used add up to r or less. Nothing is granted, and the caller still
    // takes the milestone box off.
    engine::Log::info("MysteryBox: the variant roll took no variant");
}

// Draws one add-on piece for the variant: choose the stage, drop what the player already has, pick
// evenly from the rest, then count the piece and save it.
void MysteryBox::AdOnCalculation(Variant variant) {
    DataManager* d = data();
    const DataHandler* handler = odds();
    if (!d || !handler) return;
    const MileStoneRewards* entry = nullptr;
    for (const MileStoneRewards& candidate : handler->m_MileStoneReward)
        if (candidate.m_Character == variant) {
            entry = &candidate;
            break;
        }
    // With no entry this is an empty list, which the stage check below refuses. One arm is a
    // temporary, so stages is a copy kept alive by the reference, not a view of the table.
    const auto& stages = entry ? entry->m_AdonsDataList : std::vector<MileStoneRewards::AdonsData>{};
    size_t stage = 0;
    // A variant at STAGE1 takes its pieces from the second stage without a roll. Others roll by
    // weight and stay at the first stage if the weights fall short.
    if (atStage1(variant)) {
        stage = 1;
    } else {
        const int r = engine::Random::range(0, 100);
        int sum = 0;
        for (size_t i = 0; i < stages.size(); ++i) {
            sum += stages[i].probability;
            if (r < sum) {
                stage = i;
                break;
            }
        }
    }
    if (stage >= stages.size()) {
        engine::Log::error("MysteryBox: the odds hold no add-on stage " + std::to_string(stage + 1) +
                           " for " + std::string(LittleSolvaniManager::Name(variant)) +
                           "; the milestone box gives nothing");
        return;
    }
    const std::string name(LittleSolvaniManager::Name(variant));
    std::vector<MileStoneRewards::UnlockAdonsData> candidates;
    for (const auto& addOn : stages[stage].m_UnlockAdonsDatalist)
        if (!d->HasCharacterAdons(name, addOn.m_adons)) candidates.push_back(addOn);

    // The saved list replaces the one in memory, and no saved list counts as empty. This must come
    // before the search below, or the count would start from stale records.
    d->CharacterAdonsCollectionList =
        DataManager::SavedAdonsCollectionList().value_or(std::vector<DataManager::MileStoneRewards>{});
    if (candidates.empty()) {
        GivePowerUpReward(Kind::COINS, AddOnDropCoins);
        return;
    }
    const auto& drawn =
        candidates[static_cast<size_t>(engine::Random::range(0, static_cast<int>(candidates.size())))];
    const int needed = drawn.count;
    // A first piece has no record yet, so the count starts at one; an existing record overwrites
    // it below.
    int owned = 1;
    auto& list = d->CharacterAdonsCollectionList;
    auto record = std::find_if(list.begin(), list.end(), [&](const DataManager::MileStoneRewards& m) {
        return m.m_Character == variant && m.m_adons == drawn.m_adons;
    });
    if (record != list.end()) {
        owned = ++record->count;
        // The add-on is handed over on the piece that completes it. With 3 needed, the draws show
        // 1/3 and 2/3, and the third saves it.
        if (owned == needed) d->SaveCollectedAdons(name, drawn.m_adons);
    } else {
        list.emplace_back(variant, drawn.m_adons, 1);
        // An add-on made of one piece is complete with its first draw and would otherwise miss the
        // check in the other branch.
        if (needed == 1) d->SaveCollectedAdons(name, drawn.m_adons);
    }
    // Has to follow the change to the list: the next draw reloads the saved one and would lose
    // this piece.
    d->StoreAdonsCollectionList();
    GiveAdonReward(variant, drawn.m_adons, owned, needed);
}

void MysteryBox::GiveAdonReward(Variant variant, AddOnsType addOn, int owned, int needed) {
    const int v = static_cast<int>(variant);
    const int a = static_cast<int>(addOn);
    // Both enums are used as numbers below, so values outside 1 to 3 and 1 to 7 would index past
    // the names.
    if (v < 1 || v > 3 || a < 1 || a > 7) {
        engine::Log::error("MysteryBox: no add-on " + std::to_string(a) + " of variant " + std::to_string(v));
        return;
    }
    // Variant 2 with add-on 4 gives 7 * 1 + 3 = 10, the key "S2_Shoes".
    RewardGrant::Localise(poweruplabel.get(), adonlocalization[static_cast<size_t>(7 * (v - 1) + (a - 1))]);
    RewardGrant::Localise(label.get(), "Tap To Continue");
    if (engine::ui::Label* line = m_AdonRequireLabel.get()) {
        line->gameObject().setActive(true);
        line->setText(owned == needed ? "Unlocked"
                                      : std::to_string(owned) + "/" + std::to_string(needed) + " Owned");
    }
    // The same pair gives item 7 * 2 + 4 + 1 = 19; the whole range runs from 9 to 29.
    Activatedeactivatepowerup(7 * v + a + 1, owned, needed);
}

// The same display for a character numbered 2 to 4, one higher than the variant numbers, hence the
// other offsets. Character 3 with add-on 4 gives key 21 + 4 - 15 = 10 and item 21 + 4 - 6 = 19, as
// variant 2 does above. It shows no piece count.
void MysteryBox::GiveAdonReward(CharacterData::eCharacter character, AddOnsType addOn) {
    const int c = static_cast<int>(character);
    const int a = static_cast<int>(addOn);
    if (c < 2 || c > 4 || a < 1 || a > 7) return;
    RewardGrant::Localise(poweruplabel.get(), adonlocalization[static_cast<size_t>(7 * c + a - 15)]);
    RewardGrant::Localise(label.get(), "Tap To Continue");
    Activatedeactivatepowerup(7 * c + a - 6, 0, 0);
}

// ---- doubling and the small operations ------------------------------------------------------------

void MysteryBox::WatchAd() {
    // Grants nothing itself. The answer goes to the GameManager, and it counts as earned when the
    // ad both releases its reward and reports success.
    FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Rewarded",
                                                          VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE);
    VXAdSupportManager::ShowVideoRewardAd(
        VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE, [](const AdRequestInfo& info) {
            // The controller may be gone by the time a late answer arrives.
            if (GameManager* game = GameManager::instance.get())
                game->OnIronSourceVideoGratified(VXAdSupportManager::SAFE_BOX_REWARD_DOUBLE,
                                                 info.ShouldReleaseReward() && info.IsRequestSuccessfull());
        });
}

void MysteryBox::DoubleIt() {
    // Grants the remembered reward a second time, so the player ends up with twice the amount.
    GivePowerUpReward(powerupreward, rewardValue);
    // GivePowerUpReward has just written the single amount. This replaces it with the total, so a
    // reward of 50 reads 100.
    if (RewardGrant::Row(powerupreward))
        RewardGrant::LocaliseWithAmount(poweruplabel.get(), RewardGrant::BoxLabelKey(powerupreward),
                                        2 * rewardValue);
    if (HUDPanel* hud = panelHUD.get()) hud->Updatelabels();
    // Hidden once used, so the same box is not doubled again from this button.
    showDoubleIt(false);
}

void MysteryBox::CommonRewards() {
    // Gives 300 to 999, the upper bound being exclusive.
    const int amount = engine::Random::range(300, 1000);
    if (DataManager* d = data()) d->addToCoins(amount);
    RewardGrant::LocaliseWithAmount(poweruplabel.get(), "Coins", amount);
    RewardGrant::Localise(label.get(), "Tap To Continue");
    Activatedeactivatepowerup(0, 0, 0);
}

void MysteryBox::EpicRewards() {
    DataManager* d = data();
    // An even choice: 0 to 49 gives a revive, 50 to 99 a head start. Without a DataManager the
    // label and item still change but nothing is added.
    if (engine::Random::range(0, 100) < 50) {
        if (d) d->UpdateReviveCount(1);
        RewardGrant::Localise(poweruplabel.get(), "Revive");
        Activatedeactivatepowerup(1, 0, 0);
    } else {
        if (d) d->UpdateHeadStartCount(1);
        RewardGrant::Localise(poweruplabel.get(), "HeadStart");
        Activatedeactivatepowerup(2, 0, 0);
    }
    RewardGrant::Localise(label.get(), "Tap To Continue");
}

void MysteryBox::RareRewards() {
    DataManager* d = data();
    // Split evenly like EpicRewards, between a mega head start and a score booster, shown as
    // children 3 and 4.
    if (engine::Random::range(0, 100) < 50) {
        if (d) d->UpdateMegaHeadStartCount(1);
        RewardGrant::Localise(poweruplabel.get(), "MegaHeadstart");
        Activatedeactivatepowerup(3, 0, 0);
    } else {
        if (d) d->UpdateScoreBoosterCount(1);
        RewardGrant::Localise(poweruplabel.get(), "ScoreBooster");
        Activatedeactivatepowerup(4, 0, 0);
    }
    RewardGrant::Localise(label.get(), "Tap To Continue");
}

void MysteryBox::MysteryBox_Effects(bool on) {
    activate(mysterybox_effects.get(), on);
}

// ---- the way back ---------------------------------------------------------------------------------

void MysteryBox::ReturnFrom(GUIState from, bool afterGift) {
    // Chooses the screen to go back to. afterGift separates the end of a gift from running out of
    // ordinary boxes, and the two differ for Store, Pause and SpecialPowerUp. Any state without a
    // case goes to EndGame.
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    GUIState to = GUIState::EndGame;
    switch (from) {
    case GUIState::Store:
        // After ordinary boxes the store is reopened on its ONE_TIME_USE page; after a gift its
        // panel is left as it was.
        if (!afterGift)
            if (StorePanel* store = StorePanel::instance.get()) {
                store->m_estore = StorePanel::eStore::ONE_TIME_USE;
                store->ActivatePanel();
            }
        to = GUIState::Store;
        break;
    case GUIState::Pause:
        // Set before the store is shown, and not at all after a gift, which goes to EndGame
        // instead.
        if (!afterGift) GUIManager::bStoreFromEndGameScreen = true;
        to = afterGift ? GUIState::EndGame : GUIState::Store;
        break;
    case GUIState::MissionComplete:
    case GUIState::DailyChallenge:
        to = from;
        break;
    case GUIState::SpecialPowerUp:
        to = afterGift ? GUIState::EndGame : GUIState::SpecialPowerUp;
        break;
    case GUIState::MainMenu:
    case GUIState::TimerMysteryBox:
    case GUIState::DiwaliRewardPanel:
        to = GUIState::MainMenu;
        break;
    default:
        break;
    }
    gui->showGUI(to);
}
