// GameManager's live-ops share: the server-tunable variables with their saved and built-in
// defaults, the two launch counters, the daily allowances of the rewarded videos (refilled on the
// first launch of a new day of the tamper-resistant clock), the interstitial spacing, and the grants
// of the rewarded videos.
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/DateTimeBinary.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "progression/DailyChallengeReward.h"
#include "progression/FreeCoinsMenuManager.h"
#include "progression/FreePowerUpPopUp.h"
#include "progression/FreeSpinPanel.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/PopUpMysteryBoxTimer.h"
#include "progression/RewardPopup.h"
#include "runner/LittleSolvaniManager.h"
#include "services/PluginsManager.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/EndGamePanel.h"
#include "ui/Panel/MainMenuPanel.h"
#include "ui/Panel/ScoreAnimation.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

bool networkReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A remote text only when the variable is there and not empty.
std::optional<std::string> remoteText(const std::string& key) {
    std::optional<std::string> text = PluginsManager::GetVariableValue(key);
    if (text && text->empty()) return std::nullopt;
    return text;
}

// The whole text has to be a number: "12" gives 12, while "12a" and an empty text give nothing and
// leave the default to the caller.
std::optional<int> parseInt(const std::string& text) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The range test matters where long has 64 bits: 3000000000 parses without an error there but
    // does not fit an int.
    if (end == text.c_str() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Accepts the text only when strtof uses all of it: "2.5" gives 2.5, "2.5s" gives nothing.
std::optional<float> parseFloat(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// Ties a rewarded video's saved cap and saved remaining count to the member that holds the cap in
// memory. Refills go through this table, so a video without a row here is never refilled.
struct Allowance {
    const char* cap;
    // Must be spelled exactly like the accessor generated by RUNNER_ALLOWANCE, which uses its own
    // name as the saved key.
    const char* count;
    int GameManager::*capField;
};

// In the order the caps are read.
constexpr std::array<Allowance, 8> Allowances{{
    {"Retry_cap", "Retry_count", &GameManager::Retry_cap},
    {"Coin_multiplier_cap", "Coin_multiplier_count", &GameManager::Coin_multiplier_cap},
    {"Boost_cap", "Boost_count", &GameManager::Boost_cap},
    {"Free_Coins_cap", "Free_Coins_count", &GameManager::Free_Coins_cap},
    {"Daily_Challenge_Reward_Double_cap", "Daily_Challenge_Reward_Double_count",
     &GameManager::Daily_Challenge_Reward_Double_cap},
    {"Safe_Box_Reward_Double_cap", "Safe_Box_Reward_Double_count", &GameManager::Safe_Box_Reward_Double_cap},
    {"Free_Tokens_Store_cap", "Free_Tokens_Store_count", &GameManager::Free_Tokens_Store_cap},
    {"Speed_Up_MysteryBox_cap", "Speed_Up_MysteryBox_count", &GameManager::Speed_Up_MysteryBox_cap},
}};

// Gives null for a key that is no cap of the table. The result points into a constant array, so it
// stays valid for the whole run.
const Allowance* allowanceOfCap(const std::string& key) {
    for (const Allowance& a : Allowances)
        if (key == a.cap) return &a;
    return nullptr;
}

platform::TamperResistantClock& deviceClock() {
    return platform::Services::current().clock();
}

// Levels are kept from 0 and reported from 1, so a saved level of 4 is sent as "5". Without a data
// manager the text is "1".
std::string levelText(DataManager* data) {
    return std::to_string((data ? data->GetProgressionLevel() : 0) + 1);
}

// The analytics call takes its values by position, so the empty texts keep the later ones in their
// places.
void watchAdEvent(DataManager* data, const std::string& placement, const std::string& param3 = {},
                  const std::string& param10 = {}, const std::string& currencyName = {},
                  const std::string& currencyValue = {}, const std::string& balance = {}) {
    VXAnalyticsManager::SendEvent_LittleDuravek("Watch_Ad", levelText(data), "Rewarded_Video_Ads", placement,
                                                param3, "", "", "", "", "", "", param10, currencyName,
                                                currencyValue, balance);
}

} // namespace

// ---- variables ------------------------------------------------------------------------------------

void GameManager::ReadLiveOpsVariables() {
    using engine::Prefs;
    // First pass: the last saved value of each variable, or the built-in default when none was
    // saved. These become the defaults of the second pass.
    FreePowerUpFrequency = Prefs::getInt("FreePowerupCount", 3);
    MissionSkipBasePrice = Prefs::getInt("MissionSkipBasePrice", 1500);
    MissionSkipDifference = Prefs::getInt("MissionSkipDifference", 100);
    mysteryboxSpeedUpTime = Prefs::getInt("MysteryBoxSpeedUpTime", 3600);
    freeCoins = Prefs::getInt("Free_Coins", 250);
    freeTokens = Prefs::getInt("Free_Tokens", 2);
    temp_costumeChangeAllowed = Prefs::getInt("CostumeChangeAllowed", 0);
    temp_Retry = Prefs::getInt("Retry_cap", 10);
    temp_Coin_multiplier = Prefs::getInt("Coin_multiplier_cap", 10);
    temp_Boost = Prefs::getInt("Boost_cap", 10);
    temp_Free_Coins = Prefs::getInt("Free_Coins_cap", 10);
    temp_Daily_Challenge_Reward_Double = Prefs::getInt("Daily_Challenge_Reward_Double_cap", 10);
    temp_Safe_Box_Reward_Double = Prefs::getInt("Safe_Box_Reward_Double_cap", 10);
    temp_Free_Tokens_Store = Prefs::getInt("Free_Tokens_Store_cap", 10);
    temp_Speed_Up_MysteryBox = Prefs::getInt("Speed_Up_MysteryBox_cap", 10);
    temp_DailyLeaderBoard = Prefs::getInt("DailyLeaderBoard", 0);
    temp_ReviveTimer = Prefs::getInt("ReviveTimer", 3);

    // Second pass: a remote value wins over the saved one. If the server once sent 5 for
    // Retry_cap, an offline launch reads 5 into temp_Retry and Retry_cap becomes 5 again, not the
    // built-in 10.
    FreePowerUpFrequency = GetValueFromGameVariables("FreePowerupCount", FreePowerUpFrequency);
    costumeChangeAllowed = GetValueFromGameVariables("CostumeChangeAllowed", temp_costumeChangeAllowed);
    MissionSkipBasePrice = GetValueFromGameVariables("MissionSkipBasePrice", MissionSkipBasePrice);
    MissionSkipDifference = GetValueFromGameVariables("MissionSkipDifference", MissionSkipDifference);
    mysteryboxSpeedUpTime = GetValueFromGameVariables("MysteryBoxSpeedUpTime", mysteryboxSpeedUpTime);
    freeCoins = GetValueFromGameVariables("Free_Coins", freeCoins);
    freeTokens = GetValueFromGameVariables("Free_Tokens", freeTokens);
    // Has no saved fallback: offline or without a remote value it is 0, whatever an earlier launch
    // received.
    FBLoingLaunchSession = GetValueFromGameVariables("FBLoingLaunchSession", 0);
    DailyLeaderBoard = GetValueFromGameVariables("DailyLeaderBoard", temp_DailyLeaderBoard);
    ReviveTimer = GetValueFromGameVariables("ReviveTimer", temp_ReviveTimer);
    Retry_cap = GetValueFromGameVariables("Retry_cap", temp_Retry);
    Coin_multiplier_cap = GetValueFromGameVariables("Coin_multiplier_cap", temp_Coin_multiplier);
    Boost_cap = GetValueFromGameVariables("Boost_cap", temp_Boost);
    Free_Coins_cap = GetValueFromGameVariables("Free_Coins_cap", temp_Free_Coins);
    Daily_Challenge_Reward_Double_cap =
        GetValueFromGameVariables("Daily_Challenge_Reward_Double_cap", temp_Daily_Challenge_Reward_Double);
    Safe_Box_Reward_Double_cap =
        GetValueFromGameVariables("Safe_Box_Reward_Double_cap", temp_Safe_Box_Reward_Double);
    Free_Tokens_Store_cap = GetValueFromGameVariables("Free_Tokens_Store_cap", temp_Free_Tokens_Store);
    Speed_Up_MysteryBox_cap = GetValueFromGameVariables("Speed_Up_MysteryBox_cap", temp_Speed_Up_MysteryBox);

    const ShareSettings share = ShareSettings::Get();
    FShareLink(GetStringFromGameVariables("FShareLink", share.shareLink));
    FShareImage(GetStringFromGameVariables("FShareImage", share.shareImage));

    startRoutine("LoadPriceOnline", LoadPriceOnline());

    IncrementLaunchCount();
    IncrementLaunchCountSessions();
    // Has to follow the cap reads above, because a daily refill copies the cap members into the
    // saved counts. Run earlier, it would hand out the caps from before this read.
    CapsControl();
    KelmVariableInit();
}

int GameManager::GetValueFromGameVariables(const std::string& key, int defaultvalue) {
    // Offline nothing is written, so neither the saved value nor a remaining allowance changes.
    if (!networkReachable()) return defaultvalue;
    int value = defaultvalue;
    if (const std::optional<std::string> text = remoteText(key)) {
        if (const std::optional<int> parsed = parseInt(*text))
            value = *parsed;
        else
            engine::Log::warning("GameManager: the game variable " + key + " is not a whole number; " +
                                 std::to_string(defaultvalue) + " stands");
    }
    // A cap changed on the server refills its allowance at once.
    if (key.find("cap") != std::string::npos && value != engine::Prefs::getInt(key, 0))
        if (const Allowance* allowance = allowanceOfCap(key)) {
            // The earlier cap reads as 0 when it was never saved, so a first online launch with
            // the default of 10 fills the count with 10. If the server later lowers the cap to 5
            // while 8 videos are left, the count becomes 5.
            engine::Prefs::setInt(allowance->count, value);
            engine::Log::info("Switching Key : " + key);
        }
    // Saved only after the comparison above, which needs the earlier cap. The default is saved as
    // well when the server sends nothing usable.
    engine::Prefs::setInt(key, value);
    return value;
}

// The remote text comes first, then the saved one, then the built-in one. Unlike the number
// version it saves nothing itself: the caller passes the result to a setter that does.
std::string GameManager::GetStringFromGameVariables(const std::string& key, const std::string& defaultvalue) {
    std::string fallback = defaultvalue;
    const std::string saved = engine::Prefs::getString(key, "");
    if (!saved.empty()) fallback = saved;
    if (!networkReachable()) return fallback;
    // An empty remote text would blank a link that works; it never wins.
    return remoteText(key).value_or(fallback);
}

// ---- allowances -----------------------------------------------------------------------------------

#define RUNNER_ALLOWANCE(name)                                                                               \
    int GameManager::name() const {                                                                          \
        return engine::Prefs::getInt(#name, 0);                                                              \
    }                                                                                                        \
    void GameManager::name(int count) {                                                                      \
        engine::Prefs::setInt(#name, count);                                                                 \
    }

// Each use defines a getter and a setter that share one name, and that name is also the saved key.
// A count never saved reads as 0, and the setter stores what it is given without limiting it.
RUNNER_ALLOWANCE(Retry_count)
RUNNER_ALLOWANCE(Coin_multiplier_count)
RUNNER_ALLOWANCE(Boost_count)
RUNNER_ALLOWANCE(Free_Coins_count)
RUNNER_ALLOWANCE(Daily_Challenge_Reward_Double_count)
RUNNER_ALLOWANCE(Safe_Box_Reward_Double_count)
RUNNER_ALLOWANCE(Free_Tokens_Store_count)
RUNNER_ALLOWANCE(Speed_Up_MysteryBox_count)

#undef RUNNER_ALLOWANCE

// ---- launch counters and the daily reset ----------------------------------------------------------

void GameManager::IncrementLaunchCount() {
    DataManager* data = DataManager::instance.get();
    // The presence of the key, not its value, tells a returning player from a new one.
    if (engine::Prefs::hasKey("LaunchCount")) {
        engine::Prefs::setInt("LaunchCount", engine::Prefs::getInt("LaunchCount", 0) + 1);
        // The popup is tried only while it is not marked as shown. When the screens are not there
        // yet the attempt returns false, and the controller is flagged that the popup is still
        // due.
        if (data && !data->OnUpdateFirstLaunchPopUpShown() && !ShowUpdateFirstLaunchPopUp())
            if (GameManager* game = instance.get()) game->updatePopupDue_ = true;
    } else {
        // A new player never sees the update popup.
        if (data) data->OnUpdateFirstLaunchPopUpShown(true);
        engine::Prefs::setInt("LaunchCount", 1);
    }
}

// Returns true only when the popup was really raised, which the caller relies on to decide whether
// it is still due.
bool GameManager::ShowUpdateFirstLaunchPopUp() {
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* notice = gui ? gui->updateFirstLaunchPopUp.get() : nullptr;
    DataManager* data = DataManager::instance.get();
    if (!notice || !data) return false;
    notice->setActive(true);
    // Marked only once it is up, or a launch without screens would spend it unseen.
    data->OnUpdateFirstLaunchPopUpShown(true);
    return true;
}

void GameManager::IncrementLaunchCountSessions() {
    const bool existed = engine::Prefs::hasKey("LaunchCountSessions");
    const int n = existed ? engine::Prefs::getInt("LaunchCountSessions", 0) + 1 : 1;
    engine::Prefs::setInt("LaunchCountSessions", n);
    // The launch that creates the key saves 1 but leaves the member alone. The second launch saves
    // 2 and sets the member to 2. ShowFackLoginGift depends on this difference.
    if (existed) LaunchCountSessions = n;
}

void GameManager::CapsControl() {
    const int64_t now = deviceClock().nowTicks();
    // With no usable saved stamp this call fills the allowances itself and returns the current
    // time, so the day check below finds the same day and does not fill them twice.
    lastPlayedStamp = ReadTimestamp("LastPlayedStamp", now);
    // Days are compared, not hours passed: a launch at 23:50 and another at 00:10 fall on
    // different days and refill the allowances.
    if (DateTimeBinary::Day(lastPlayedStamp) != DateTimeBinary::Day(now)) {
        lastPlayedStamp = now;
        WriteTimestamp("LastPlayedStamp", now);
        // The count is overwritten, not added to: with a cap of 10 and 4 videos left over, the new
        // day starts at 10 and not at 14.
        for (const Allowance& a : Allowances) engine::Prefs::setInt(a.count, this->*a.capField);
    }
}

// More than a read: when the stamp is missing, zero or unreadable, it refills every allowance,
// saves the given time under the key and returns it.
int64_t GameManager::ReadTimestamp(const std::string& key, int64_t defaultTicks) {
    const std::string text = engine::Prefs::getString(key, "0");
    char* end = nullptr;
    errno = 0;
    const long long binary = std::strtoll(text.c_str(), &end, 10);
    // Trailing characters and overflow count as unreadable too, so a damaged stamp starts again
    // instead of being decoded into a wrong day.
    const bool parsed = end != text.c_str() && *end == '\0' && errno == 0;
    if (!parsed) engine::Log::warning("GameManager: the saved " + key + " does not read; it starts again");
    // A missing key reads as "0", so zero means that no stamp was ever saved. It takes the path
    // below without the warning.
    if (parsed && binary != 0) return DateTimeBinary::DecodeTicks(binary, deviceClock().utcOffsetSeconds());
    for (const Allowance& a : Allowances) engine::Prefs::setInt(a.count, this->*a.capField);
    WriteTimestamp(key, defaultTicks);
    return defaultTicks;
}

// The counterpart of ReadTimestamp: the encoding here and the decoding there both use the clock's
// UTC offset, so the two have to change together.
void GameManager::WriteTimestamp(const std::string& key, int64_t localTicks) {
    engine::Prefs::setString(
        key, std::to_string(DateTimeBinary::EncodeLocal(localTicks, deviceClock().utcOffsetSeconds())));
}

// ---- interstitial spacing -------------------------------------------------------------------------

void GameManager::KelmVariableInit() {
    const bool online = networkReachable();
    // Being offline, a missing variable and an unreadable one all end at 3 seconds, and only the
    // unreadable one is logged.
    auto spacing = [online](const char* key) {
        if (!online) return 3.0f;
        const std::optional<std::string> text = remoteText(key);
        if (!text) return 3.0f;
        if (const std::optional<float> value = parseFloat(*text)) return *value;
        engine::Log::warning(std::string("GameManager: the interstitial spacing ") + key +
                             " is not a number; 3 s stand");
        return 3.0f;
    };
    // The list is replaced whole with zero as the last show time, so calling this again also
    // forgets when each placement was last shown.
    m_KelmAdFrequencyList = {
        {ePlacement::Main_Menu, spacing("Main_Menu"), 0},
        {ePlacement::Store, spacing("Store"), 0},
        {ePlacement::Exit, spacing("Exit"), 0},
        {ePlacement::Result_Screen, spacing("Result_Screen"), 0},
    };
}

// Only answers whether an interstitial may show now. It does not record a showing, so the last
// show time has to be updated elsewhere.
bool GameManager::ShowKelmAdsOnFrequency(const std::string& placement) {
    // The call that finds the list empty fills it but still answers no; the next call is judged by
    // the spacing.
    if (m_KelmAdFrequencyList.empty()) {
        KelmVariableInit();
        return false;
    }
    static const std::array<std::pair<const char*, ePlacement>, 5> names{
        {{"NONE", ePlacement::NONE},
         {"Store", ePlacement::Store},
         {"Main_Menu", ePlacement::Main_Menu},
         {"Result_Screen", ePlacement::Result_Screen},
         {"Exit", ePlacement::Exit}}};
    const ePlacement* kind = nullptr;
    // The loop variable has to be a reference: kind keeps pointing into the static table after the
    // loop, while the address of a copy would be dead by then.
    for (const auto& [name, value] : names)
        if (placement == name) kind = &value;
    if (!kind) {
        engine::Log::warning("GameManager: no interstitial placement named " + placement);
        return false;
    }
    for (const KelmAdFrequency& entry : m_KelmAdFrequencyList) {
        if (entry.m_Placement != *kind) continue;
        // Zero means not shown yet, so the first request passes without waiting out the spacing.
        if (entry.LastInterstitialTime == 0) return true;
        // The spacing must be exceeded, not just reached: with a last showing at 100 s and a
        // spacing of 3, a request at 103 s is refused and one at 103.1 s passes.
        return engine::Time::time() - entry.LastInterstitialTime > entry.Adfrequency;
    }
    // Reached by "NONE", which is a known name but has no entry in the list.
    engine::Log::warning("GameManager: no interstitial spacing for " + placement);
    return false;
}

bool GameManager::isAdShownCheckForGameLaunchCount() {
    int n = 0;
    if (const std::optional<std::string> text = remoteText("AdsOnConsecutiveLaunch")) {
        n = parseInt(*text).value_or(0);
        GameLaunchCount = engine::Prefs::getInt("LaunchCount", 0);
    }
    // The comparison is strict: with a remote value of 3 the third launch still gives false and
    // the fourth gives true. Without the variable, n stays 0 and the launch count is whatever the
    // member already held.
    isAdShowLaunchSession = n < GameLaunchCount;
    return isAdShowLaunchSession;
}

// ---- rewarded-video rewards -----------------------------------------------------------------------

namespace {
// A count-up finished its last count and switched itself off: off, on and started again.
template <class CountUp> CountUp* reenable(const engine::Handle<engine::ui::Label>& label) {
    // The label may be gone or may carry no such component; the result is then null and the caller
    // skips its start.
    engine::ui::Label* l = label.get();
    CountUp* count = l ? l->gameObject().getComponent<CountUp>() : nullptr;
    if (!count) return nullptr;
    count->setEnabled(false);
    count->setEnabled(true);
    return count;
}

void restartResultCountUps(GUIManager& gui) {
    if (auto* coins = reenable<CoinsRollingAnimation>(gui.endGameCoins)) coins->StartAnimation();
    if (auto* tokens = reenable<GemsRollingAnimation>(gui.endGamePremiumCoins)) tokens->StartAnimation();
    reenable<ScoreAnimation>(gui.endGameScore);
    if (EndGamePanel* result = EndGamePanel::instance.get()) {
        result->CoinUpdate();
        result->TokenUpdate();
    }
}
} // namespace

void GameManager::OnIronSourceVideoGratified(const std::string& placement, bool success) {
    // Audio and the showing flag are restored before the outcome is looked at, because a failed
    // video has ended just as much as a watched one.
    VXAdSupportManager::ResumeAudio();
    ShowRewardedVideoAd = false;
    if (!success) {
        // A failed or skipped revive video must not leave the offer's countdown waiting on it.
        if (placement == "Retry") m_watchingRetryVideo = false;
        return;
    }
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    GUIManager* gui = guiManager ? guiManager.get() : GUIManager::instance.get();

    if (placement == "Coin_multiplier") {
        Coin_multiplier_count(Coin_multiplier_count() - 1);
        // The event's amount is what the video added, not the run's doubled total.
        const int added = data ? data->levelCoins : 0;
        if (data) {
            // The order matters: the run's coins go to the total before they are doubled. With 120
            // coins in the run, the total grows by 120, the run shows 240 and the event reports
            // 120.
            data->adjustTotalCoins(data->levelCoins);
            data->levelCoins *= 2;
            data->UpdateReviveCount(data->levelPremiumCoins);
            data->setLevelPremiumCoins(data->levelPremiumCoins);
            if (gui) {
                if (engine::ui::Label* coins = gui->endGameCoins.get())
                    coins->setText(std::to_string(data->levelCoins));
                if (engine::ui::Label* tokens = gui->endGamePremiumCoins.get())
                    tokens->setText(std::to_string(data->levelPremiumCoins));
            }
        }
        if (gui) restartResultCountUps(*gui);
        ++EndGamePanel::FreeCoinCount;
        watchAdEvent(data, placement, "", "Source", "1", std::to_string(added),
                     std::to_string(data ? data->GetTotalCoins() : 0));
        // Hiding the button keeps the result screen from offering the doubling again for the same
        // run.
        if (EndGamePanel* result = EndGamePanel::instance.get())
            if (GUIClickEventReceiver* button = result->DoubleCoin.get())
                button->gameObject().setActive(false);
    } else if (placement == "Boost") {
        Boost_count(Boost_count() - 1);
        DisablePopup();
        pauseGame(false, true, true);
        // Read now, because ActivateFreePowerUp sets the choice back to NONE when it finishes.
        const int chosen = static_cast<int>(FreePowerUpPopUp::m_PowerUp);
        ShowToastmsg(GetFreePowerUpName(chosen) + " ACTIVATED");
        startRoutine("ActivateFreePowerUp", ActivateFreePowerUp());
        VXAnalyticsManager::SendEvent_LittleDuravek("Watch_Video_Freepowerup", GetFreePowerUpName(chosen), "",
                                                    "", "", "", "", "", "", "", "", "", "", "", "");
        watchAdEvent(data, placement, GetFreePowerUpName(chosen));
    } else if (placement == "Retry") {
        // Cleared before the offer is checked, so RetryVideoHoldsCountdown stops holding the
        // countdown even when the video came too late.
        m_watchingRetryVideo = false;
        // A video that ends after the offer closed (its countdown ran out, or the run was left) must
        // not bring a finished run back.
        if (!IsReviveOfferOpen()) {
            engine::Log::warning(
                "GameManager: the revive video ended after the offer closed; nothing granted");
            return;
        }
        // Taken only after the offer is known to be open, so a late video costs the player no
        // allowance.
        Retry_count(Retry_count() - 1);
        if (gui)
            if (engine::GameObject* panel = gui->revivePanel.get())
                InfiniteRunnerStarterPackUtility::ActiveRecursively(&panel->transform(), false);
        ActivateRevive(true);
        ++LittleSolvaniManager::Revive_Count;
        watchAdEvent(data, placement);
    } else if (placement == "Safe_Box_Reward_Double") {
        Safe_Box_Reward_Double_count(Safe_Box_Reward_Double_count() - 1);
        if (MysteryBox* box = MysteryBox::instance.get()) box->DoubleIt();
        ShowToastmsg("SAFE BOX REWARD DOUBLED");
    } else if (placement == VXAdSupportManager::FREE_TOKENS_STORE) {
        GrantStoreVideoTokens();
    } else if (placement == "Speed_Up_MysteryBox") {
        Speed_Up_MysteryBox_count(Speed_Up_MysteryBox_count() - 1);
        // The count is read again after the decrement: going from 1 to 0 hides the button at once.
        if (Speed_Up_MysteryBox_count() <= 0)
            if (PopUpMysteryBoxTimer* popup = PopUpMysteryBoxTimer::instance.get()) popup->HideVideoButton();
        ShowToastmsg("TIMER REDUCED BY  " + GetTimerText(mysteryboxSpeedUpTime));
        SpeedUpMysteryBox(mysteryboxSpeedUpTime);
    } else if (placement == "Free_Spin") {
        if (FreeSpinPanel* spin = FreeSpinPanel::instance.get()) spin->OnAdFinish();
    } else if (placement == "Daily_Challenge_Reward_Double") {
        Daily_Challenge_Reward_Double_count(Daily_Challenge_Reward_Double_count() - 1);
        if (DailyChallengeReward* reward = DailyChallengeReward::instance.get()) reward->DoubleReward();
    } else if (placement == "Free_Coins") {
        Free_Coins_count(Free_Coins_count() - 1);
        if (Free_Coins_count() <= 0)
            if (MainMenuPanel* menu = MainMenuPanel::instance.get())
                if (GUIClickEventReceiver* button = menu->FreeCoins.get())
                    button->gameObject().setActive(false);
        GiveFreeCoinsReward();
    } else {
        engine::Log::warning("#### UNKNOWN PLACEMENT");
    }
}

void GameManager::GiveFreeCoinsReward() {
    using Kind = PowerUpDataManager::eRewardType;
    // Done before the offer is checked, so the box is hidden even when nothing can be granted.
    if (MainMenuPanel* menu = MainMenuPanel::instance.get())
        if (engine::GameObject* box = menu->MystryBox.get()) box->setActive(false);
    const FreeCoinsMenuManager* offers = FreeCoinsMenuManager::instance.get();
    GUIManager* gui = guiManager ? guiManager.get() : GUIManager::instance.get();
    if (!offers || !offers->CurrentReward || !gui) {
        engine::Log::warning("GameManager: no free-coins offer on show; nothing granted");
        return;
    }
    const FreeCoinsMenuReward& offer = *offers->CurrentReward;
    switch (offer.Reward) {
    case Kind::COINS:
        gui->ShowRewardPopup(Kind::COINS, offer.Quantity);
        watchAdEvent(dataManager ? dataManager.get() : DataManager::instance.get(),
                     VXAdSupportManager::FREE_COINS);
        break;
    case Kind::PREMIUM_CURRENCY:
        gui->ShowRewardPopup(Kind::PREMIUM_CURRENCY, offer.Quantity);
        break;
    case Kind::CAP:
        // Set before the popup opens, so the kind of cap is already in place when it shows.
        RewardPopup::CapType = offers->CurrentCap;
        gui->ShowRewardPopup(Kind::CAP, offer.Quantity);
        break;
    default:
        break;
    }
}

// Tells whether the revive countdown has to wait for the video. It also changes state: it times
// how long the app has been in focus without an answer, and moves the offer's start time forward.
bool GameManager::RetryVideoHoldsCountdown() {
    if (!m_watchingRetryVideo) {
        // -1 means that no focus time is being measured.
        retryVideoFocusSince = -1;
        return false;
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (!engine::Application::isFocused()) {
        // While the video covers the app the measuring is reset, so only unbroken time in focus
        // counts towards the limit.
        retryVideoFocusSince = -1;
    } else if (retryVideoFocusSince < 0) {
        retryVideoFocusSince = now;
    } else if (now - retryVideoFocusSince > RetryVideoAnswerLimit) {
        engine::Log::warning("GameManager: the revive video gave no answer; the countdown runs on");
        // Giving up clears the flag, so the next call returns at once and the countdown is not
        // held again for this video.
        m_watchingRetryVideo = false;
        retryVideoFocusSince = -1;
        return false;
    }
    // The time the video takes is not the offer's; asked more than once a frame, it moves on once.
    if (engine::Time::frameCount() != retryVideoHeldFrame_) {
        retryVideoHeldFrame_ = engine::Time::frameCount();
        // The start moves with the clock, so the offer's used time stands still: a frame of 0.02 s
        // moves a start of 10.00 to 10.02.
        reviveShownTime += engine::Time::deltaTime();
    }
    return true;
}

engine::Routine GameManager::ActivateFreePowerUp() {
    // Starts as the resume countdown ends. Game time stands still behind the pause, so the wait is in
    // real time, and a pause met then holds the power-up back until the run goes on.
    co_await engine::waitRealSeconds(3);
    auto paused = waitingOnPause();
    co_await engine::waitWhile(paused);
    // Read after both waits, so what counts is the choice at this moment, not the one when the
    // routine was started.
    switch (FreePowerUpPopUp::m_PowerUp) {
    case FreePowerUpPopUp::CurrentPowerUp::SHIELD:
        activatePowerUp(PowerUpTypes::Invincibility, true);
        break;
    case FreePowerUpPopUp::CurrentPowerUp::SPEEDBOOST:
        activatePowerUp(PowerUpTypes::SpeedIncrease, true);
        break;
    case FreePowerUpPopUp::CurrentPowerUp::MAGNET:
        activatePowerUp(PowerUpTypes::CoinMagnet, true);
        break;
    case FreePowerUpPopUp::CurrentPowerUp::NONE:
        break;
    }
    FreePowerUpPopUp::m_PowerUp = FreePowerUpPopUp::CurrentPowerUp::NONE;
}

// Callers pass the chosen power-up cast to int, so these numbers have to stay in step with the
// enum's values. Any other number gives an empty name.
std::string GameManager::GetFreePowerUpName(int powerUp) {
    switch (powerUp) {
    case 1:
        return "BODY ARMOUR";
    case 2:
        return "POWER BOOTS";
    case 3:
        return "COIN MAGNET";
    default:
        return "";
    }
}

void GameManager::SpeedUpMysteryBox(int seconds) {
    MysteryBoxTimer::SpeedUpMysteryBox(seconds);
}

std::string GameManager::GetTimerText(int seconds) {
    // Whole minutes only, with the rest dropped: 3600 gives "60 mins ", 90 gives "1 mins " and
    // anything below 60 gives "0 mins ".
    return std::to_string(seconds / 60) + " mins ";
}
