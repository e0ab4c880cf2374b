// The events of the screens' buttons: taps, the tutorial's start, a restart, the legal and store
// tabs, the licence, skips, level-ups, the spin wheel, upgrades and the boxes.
#include <array>
#include <cmath>
#include <string>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

// A name's position must equal its enumerator's number: Play is 3 and so takes the fourth entry. A
// new tap needs its name at the matching place and a larger array size. A list shorter than the
// size would leave null pointers at the end, which memberName cannot turn into text.
constexpr std::array<const char*, 14> HomeTapNames = {
    "None",     "Me",          "Home",       "Play", "Shop",       "Settings",  "DailyChallenge",
    "Missions", "Leaderboard", "Spin_Wheel", "GPGS", "WatchVideo", "MoreGames", "Gift_Box"};
constexpr std::array<const char*, 4> LegalStageNames = {"EULA", "Disclaimer", "TermsConditions",
                                                        "PrivacyPolicy"};
constexpr std::array<const char*, 3> ShopStageNames = {"Store", "Boosters", "Upgrades"};

// An enumeration's member name; a value outside it names nothing.
template <size_t N, class E> std::string memberName(const std::array<const char*, N>& names, E value) {
    // The cast lets one comparison guard both ends. A negative value becomes a huge index and
    // fails the test just as 14 does against the fourteen tap names, so the table is never read
    // out of range.
    const auto index = static_cast<size_t>(value);
    return index < N ? names[index] : "";
}

// The ordered object keeps insertion order, so events built on this helper carry the level and run
// number first and their own parameters after them.
nlohmann::ordered_json levelAndRun() {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = FirebaseAnalyticsManager::LevelNum();
    parameters["RunNumber"] = FirebaseAnalyticsManager::RunNumber();
    return parameters;
}

} // namespace

void FirebaseAnalyticsManager::SendAnalyticEvent_HomeTap(A_HomeTap tap) {
    // A tap outside the enumeration gives an empty name here and is sent as "None". The legal and
    // shop events below have no such fallback and send the empty text.
    const std::string name = memberName(HomeTapNames, tap);
    SendAnalyticEvent("Home", "HomeTap", name.empty() ? std::string("None") : name);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_begin() {
    SendAnalyticEvent("tutorial_begin");
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Start() {
    // Before a world exists the generator is null, and the event still goes out with a distance of
    // 0.
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    nlohmann::ordered_json parameters = levelAndRun();
    parameters["CharSelection"] = CharSelection();
    parameters["RunDistance"] = generator ? generator->CurrentMovingDistance : 0.0f;
    parameters["RevivesUsed"] = RevivesUsed();
    SendAnalyticEvent("Run_Start", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticEvent_LegalStage(A_LegalStage stage) {
    SendAnalyticEvent("Agreement", "AgreementTap", memberName(LegalStageNames, stage));
}

void FirebaseAnalyticsManager::SendAnalyticEvent_ShopStage(A_ShopStages stage) {
    SendAnalyticEvent("Shop", "ShopTap", memberName(ShopStageNames, stage));
}

void FirebaseAnalyticsManager::SendAnalyticEvent_UserConsent_Accept() {
    SendAnalyticEvent("UserConsent_Accept");
}

// The age is cut toward zero and sent as text: 17.9 becomes "17". NaN and infinities become "0".
void FirebaseAnalyticsManager::SendAnalyticEvent_User_Age(float age, bool isMinor) {
    // A damaged stored age must not reach an undefined conversion.
    const float truncated = std::isfinite(age) ? std::trunc(age) : 0.0f;
    // Converting a float that long long cannot hold is undefined, so the cast runs only within
    // ±1e15, well inside that type's range. A finite 1e20 is therefore reported as 0.
    const long long whole = truncated >= -1e15f && truncated <= 1e15f ? static_cast<long long>(truncated) : 0;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["Age"] = std::to_string(whole);
    parameters["is_minor"] = isMinor ? "True" : "False";
    SendAnalyticEvent("User_Age", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_MissionSkip(int missionIndex,
                                                              const std::string& accessedPanel) {
    // Built by hand rather than with levelAndRun, because here the run number comes last, after
    // the mission and the panel.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = LevelNum();
    parameters["MissionNum"] = missionIndex;
    parameters["PanelAccess"] = accessedPanel;
    parameters["RunNumber"] = RunNumber();
    SendAnalyticEvent("Mission_Skip", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_LevelUp() {
    // The level is an int, so the template overload takes it and it is sent as a number, not text.
    // It is read at this moment: with a stored progression of 4 the event says 5, so calling
    // before the progression is raised reports the earlier level.
    SendAnalyticEvent("level_Up", "level", LevelNum());
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_Spinwheel(const std::string& rewardType,
                                                            const std::string& action) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["LevelNum"] = LevelNum();
    parameters["SpinRewardType"] = rewardType;
    parameters["SpinwheelRewardAction"] = action;
    SendAnalyticEvent("Spinwheel", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_select_content(const std::string& contentType,
                                                                 const std::string& itemId) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["content_type"] = contentType;
    parameters["item_id"] = itemId;
    SendAnalyticEvent("select_content", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_PowerupUpgrade(const std::string& itemName, int level,
                                                                 const std::string& status) {
    // The shared pair goes in first; the upgrade level then stays a number, unlike the reward
    // count of "SBOpen", which is sent as text.
    nlohmann::ordered_json parameters = levelAndRun();
    parameters["ItemName"] = itemName;
    parameters["Upgrade_Level"] = level;
    parameters["Status"] = status;
    SendAnalyticEvent("PowerupUpgrade", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_FreePowerUp(const std::string& userTap,
                                                              const std::string& itemName) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["UserTap"] = userTap;
    parameters["ItemName"] = itemName;
    SendAnalyticEvent("FreePowerUp", parameters);
}

void FirebaseAnalyticsManager::SendAnalyticsEvent_SBOpen(const std::string& source,
                                                         const std::string& rewardType, int rewardCount) {
    nlohmann::ordered_json parameters = levelAndRun();
    parameters["AccessedPanel"] = source;
    parameters["MBRewardType"] = rewardType;
    // The count is turned into text, so 3 arrives as "3"; receivers that expect a number must
    // convert it.
    parameters["MBRewardCount"] = std::to_string(rewardCount);
    SendAnalyticEvent("SBOpen", parameters);
}
