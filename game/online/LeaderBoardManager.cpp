/*
 * Runs the leaderboard exchanges as coroutines that post JSON, check the reply and pass its rows
 * on to picture downloads. The friends chain goes from GetFacebookFriendsData through
 * HandleGraphrequest and SetFacebookData to GetFBFriendsScoreData; GetFacebookData fetches the
 * other boards by itself. Both paths meet in ParseResponse_JSON, which sends each chosen row
 * through StartPicture to AddFinishedRow. That method collects rows until the expected count is
 * reached, then sorts the board, clears its fetching flag and updates the panel. The count handed
 * along must equal the number of rows started, or the board closes early or not at all.
 */
#include "online/LeaderBoardManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "ads/AgeGate/AgeGateManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/web/WebRequest.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardPanel.h"
#include "online/LeaderBoardSettings.h"
#include "services/NewsFeed/NewsFeed.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"
#include "store/StorePanel.h"
#include "ui/GUIManager.h"

namespace {

constexpr const char* kLog = "LeaderBoardManager: ";

bool isMinor() {
    return AgeGate::AgeGateManager::IsMinor();
}

// A transfer that failed, or a status outside 2xx.
bool failed(const engine::WebRequest& request) {
    return request.result() != engine::WebResult::Success || request.responseCode() < 200 ||
           request.responseCode() > 299;
}

// Accepts an integer, or a string that is wholly an integer, within the range of int. 12 and "12"
// both give 12; 12.0, "12 ", "+12" and "" give nothing.
std::optional<int> wholeNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned. They are compared as such,
            // because a value beyond the signed 64-bit range would not survive being read as
            // signed.
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
            return static_cast<int>(n);
        }
        const auto n = value.get<std::int64_t>();
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The end check refuses trailing text: for "7a" the conversion succeeds with 7 but stops
        // before the end.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

// Brings both forms of an id to one text, so that 42 and "42" compare equal with the user id.
// Fractions, null and other kinds give nothing.
std::optional<std::string> idText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    return std::nullopt;
}

std::string beforeFirst(const std::string& text, char c) {
    const auto at = text.find(c);
    return at == std::string::npos ? text : text.substr(0, at);
}

// The first `count` characters (code points, so a name is never cut inside one).
std::string firstCharacters(const std::string& text, int count) {
    size_t i = 0;
    for (int seen = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so just the lead bytes are
        // counted. The loop stops at the lead byte of the first character too many: "éab" with a
        // count of 2 stops at byte 3 and keeps "éa".
        if ((byte & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, i);
}

// Gives null for a value that is not an object as well as for an absent key, so lookups can be
// chained through a reply of unknown shape. The pointer refers into the given object and must not
// outlive it.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

void LeaderBoardManager::awake() {
    instance = this;
    gameManager = gameObject().getComponent<GameManager>();
}

void LeaderBoardManager::onDestroy() {
    if (graphToken_) FacebookSDKManager::OnGraphApiSucceded.Remove(*graphToken_);
    graphToken_.reset();
    // A transfer still running is aborted because its result would have no owner left.
    for (auto* request : {&friendsResponse, &globalResponse})
        if (*request && !(*request)->isDone()) (*request)->abort();
    // Cleared only while it still refers to this object, so a newer instance that has registered
    // itself is kept.
    if (instance == this) instance.reset();
}

std::string LeaderBoardManager::EndpointUrl(const char* path) {
    const ProjectManager* project = ProjectManager::GetInstance();
    std::string base = project ? project->leaderboardUrl : std::string();
    // The configured address may end in '/', and every path starts with one.
    while (base.ends_with('/')) base.pop_back();
    return base + path;
}

std::string LeaderBoardManager::PictureUrl(const std::string& userId) {
    return LeaderBoardSettings::Get().graphHost + "/" + userId + "/picture?type=square";
}

const std::string& LeaderBoardManager::UserId() const {
    // The function returns a reference, so the fallback needs static storage. Otherwise the
    // reference is to the game manager's own string and follows later changes to it.
    static const std::string none;
    const GameManager* game = gameManager.get();
    return game ? game->m_userID : none;
}

std::string LeaderBoardManager::SubmitScoreJson() const {
    const GameManager* game = gameManager.get();
    const DataManager* data = DataManager::instance.get();
    nlohmann::ordered_json body;
    body["id"] = UserId();
    body["gameId"] = LeaderBoardSettings::Get().gameId;
    // The score is sent as text. It is "0" when there is no data manager or when an earlier submit
    // has reset the value; the friends chain posts even then, since the submit also carries the
    // player's name.
    body["point"] = std::to_string(data ? data->GetUnsubmittedHighScore() : 0);
    body["userDetail"] = {{"name", game ? game->m_username : std::string()}, {"pic", ""}, {"lan", "en"}};
    return body.dump();
}

std::string LeaderBoardManager::FriendsRequestJson() const {
    nlohmann::ordered_json body;
    body["id"] = UserId();
    body["gameId"] = LeaderBoardSettings::Get().gameId;
    body["friendList"] = m_friendlist;
    body["count"] = fetchCount;
    body["lbType"] = {"global"};
    return body.dump();
}

std::string LeaderBoardManager::GlobalRequestJson() const {
    const GameManager* game = gameManager.get();
    nlohmann::ordered_json body;
    body["id"] = UserId();
    body["gameId"] = LeaderBoardSettings::Get().gameId;
    body["count"] = fetchCount;
    // The second board named here must agree with the key GetFacebookData looks for in the reply;
    // both depend on DailyLeaderBoard being non-zero.
    body["lbType"] = {"global", game && game->DailyLeaderBoard != 0 ? "daily" : "weekly"};
    if (isMinor()) {
        const DataManager* data = DataManager::instance.get();
        // The server takes a single-precision value: a whole score past 2^24 comes out rounded.
        const float score = static_cast<float>(data ? data->getHighScore() : 0);
        // For example, a high score of 16777217 is sent as 16777216.
        body["userScore"] = static_cast<std::int64_t>(score);
    }
    return body.dump();
}

engine::Routine LeaderBoardManager::SetFacebookData(std::function<void()> OnSuccess) {
    const std::optional<std::string> encrypted = CryptoUtil::EncryptData(SubmitScoreJson());
    // Ending here also skips OnSuccess, so a friends chain waiting on this submit goes no further.
    if (!encrypted || encrypted->empty()) {
        engine::Log::warning(std::string(kLog) + "the score could not be encrypted; not submitted");
        co_return;
    }
    auto request = engine::WebRequest::post(EndpointUrl(SUBMIT_SCORE_API), *encrypted, "application/json");
    // Nobody waits on a score post in game time.
    request->setPacesGameTime(false);
    co_await request->send();
    if (failed(*request)) {
        engine::Log::info(std::string(kLog) + "score submit failed: " + request->error() +
                          "; the score stays for the next attempt");
        co_return;
    }
    // Reached only after a 2xx answer. The unsubmitted score is reset on this path alone, which is
    // what keeps it available after a failure.
    if (OnSuccess) OnSuccess();
    if (DataManager* data = DataManager::instance.get()) data->SetUnsubmittedHighScore(0);
}

engine::Routine LeaderBoardManager::GetFacebookFriendsData() {
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    if (!facebook) {
        engine::Log::info(std::string(kLog) + "no social network layer; friends not fetched");
        co_return;
    }
    // One subscription: a second start before the answer must not run the chain twice.
    if (!graphToken_) {
        // The callback holds a handle instead of a bare pointer, so an answer that arrives after
        // this object is gone finds null and does nothing.
        engine::Handle<LeaderBoardManager> self(this);
        graphToken_ =
            FacebookSDKManager::OnGraphApiSucceded.Add([self](const platform::SocialResult* result) {
                if (LeaderBoardManager* manager = self.get()) manager->HandleGraphrequest(result);
            });
    }
    // Sent after subscribing, so that even an immediate answer finds its handler in place.
    facebook->GraphAPI("/me/friends", FacebookSDKManager::HttpMethod::GET, std::nullopt);
    // Waits one frame, not for the answer; the chain continues in HandleGraphrequest.
    co_await engine::nextFrame();
}

void LeaderBoardManager::HandleGraphrequest(const platform::SocialResult* result) {
    // Unsubscribes before anything can return early. The handler thus takes one answer per
    // request, and a later start can subscribe again even after an unreadable reply.
    if (graphToken_) FacebookSDKManager::OnGraphApiSucceded.Remove(*graphToken_);
    graphToken_.reset();
    // A null result becomes a null JSON value, for which member finds nothing, so it ends in the
    // same check as a malformed reply.
    const nlohmann::json reply = result ? engine::parseJson(result->rawResult) : nlohmann::json();
    const nlohmann::json* friends = member(reply, "data");
    if (!friends || !friends->is_array()) {
        engine::Log::warning(std::string(kLog) + "the friends list is unreadable; friends not fetched");
        return;
    }
    std::string joined;
    for (const nlohmann::json& entry : *friends) {
        const nlohmann::json* id = member(entry, "id");
        const std::optional<std::string> text = id ? idText(*id) : std::nullopt;
        if (!text) {
            engine::Log::warning(std::string(kLog) + "a friend without an id; friends not fetched");
            return;
        }
        // Ids are joined with commas: 12 and 34 give "12,34". An empty friends array gives an
        // empty text and the chain still goes on, as the player's own row can be shown alone.
        joined += (joined.empty() ? "" : ",") + *text;
    }
    // Stored after the whole list has been read, so a bad entry leaves the previous list
    // untouched.
    m_friendlist = joined;
    engine::Handle<LeaderBoardManager> self(this);
    // The friends board is requested from the submit's success callback, so a failed submit ends
    // the chain without a friends fetch.
    startRoutine(SetFacebookData([self] {
        if (LeaderBoardManager* manager = self.get()) manager->startRoutine(manager->GetFBFriendsScoreData());
    }));
}

std::optional<std::vector<FBUserData>> LeaderBoardManager::ReadBoard(const nlohmann::json& entries) {
    if (!entries.is_array()) return std::nullopt;
    std::vector<FBUserData> rows;
    rows.reserve(entries.size());
    for (const nlohmann::json& entry : entries) {
        const nlohmann::json* id = member(entry, "id");
        const nlohmann::json* point = member(entry, "point");
        const nlohmann::json* rank = member(entry, "rank");
        const nlohmann::json* detail = member(entry, "userDetail");
        if (!id || !point || !rank || !detail) return std::nullopt;
        const std::optional<std::string> idValue = idText(*id);
        const std::optional<int> score = wholeNumber(*point);
        const std::optional<int> rankValue = wholeNumber(*rank);
        if (!idValue || !score || !rankValue) return std::nullopt;
        // The id, point and rank are checked before this skip, so an entry with null details still
        // makes the reply unreadable when one of those is wrong. The result can therefore hold
        // fewer rows than the array has entries.
        if (detail->is_null()) continue;
        const nlohmann::json* name = member(*detail, "name");
        const nlohmann::json* pic = member(*detail, "pic");
        if (!name || !pic || !(name->is_string() || name->is_null()) || !pic->is_string())
            return std::nullopt;
        FBUserData row;
        row.id = *idValue;
        // Just the first word of a name is kept: "Ann Lee" becomes "Ann". A null name is accepted
        // and becomes empty.
        row.name = name->is_null() ? std::string() : beforeFirst(name->get<std::string>(), ' ');
        row.score = *score;
        row.rank = *rankValue;
        row.picUrl = pic->get<std::string>();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Closes a failed friends fetch. Clearing the fetching flag lets the next one start, and clearing
// nameRerun_ gives that one its own chance to repeat the chain for a missing name.
void LeaderBoardManager::ShowFriendsToast() {
    fetchingFriendList = false;
    nameRerun_ = false;
    engine::Log::info(std::string(kLog) + FRIENDS_TOAST);
    if (GameManager* game = gameManager.get()) game->ShowToastmsg(FRIENDS_TOAST);
}

void LeaderBoardManager::OfferFacebookReward() {
    if (!StorePanel::instance || StorePanel::IsFBClaimed()) return;
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowFaceBookRewards();
}

engine::Routine LeaderBoardManager::GetFBFriendsScoreData() {
    if (fetchingFriendList) co_return;
    fetchingFriendList = true;
    auto request = engine::WebRequest::post(EndpointUrl(GET_FRIENDS_LEADERBOARDS_API), FriendsRequestJson(),
                                            "application/json");
    request->setPacesGameTime(false);
    // The member gives ResetFetching and onDestroy something to abort, while the local pointer
    // keeps the request alive across the wait.
    friendsResponse = request;
    co_await request->send();
    // The member is cleared only if it still holds this request, since another fetch may have put
    // its own there during the wait.
    if (friendsResponse == request) friendsResponse.reset();
    // The flag is left alone after an abort: ResetFetching clears it itself, and by now it may
    // belong to a newer fetch.
    if (request->wasAborted()) co_return;
    if (failed(*request)) {
        engine::Log::info(std::string(kLog) + "friends fetch failed: " + request->error());
        ShowFriendsToast();
        co_return;
    }
    nlohmann::json reply = engine::parseJson(request->text());
    const nlohmann::json* status = member(reply, "status");
    const nlohmann::json* result = member(reply, "result");
    const nlohmann::json* global = result ? member(*result, "global") : nullptr;
    // ReadBoard is called here purely as a check; its rows are discarded. The code below indexes
    // id, userDetail and name directly, which needs these members to exist because [] on a const
    // JSON object does not create or report a missing key.
    if (!status || !status->is_string() || status->get<std::string>() != "ok" || !result ||
        !result->is_object() || result->empty() || !global || !ReadBoard(*global)) {
        ShowFriendsToast();
        co_return;
    }

    nlohmann::json& entries = reply["result"]["global"];
    auto own = std::find_if(entries.begin(), entries.end(),
                            [this](const nlohmann::json& entry) { return idText(entry["id"]) == UserId(); });
    bool nameMissing = false;
    if (own != entries.end()) {
        const nlohmann::json& detail = (*own)["userDetail"];
        // The null test has to come first, since null details cannot be indexed by name.
        nameMissing =
            detail.is_null() || !detail["name"].is_string() || detail["name"].get<std::string>().empty();
    }
    if (nameMissing && !nameRerun_) {
        // The server learns the name from the submit that opens the chain; one more round is enough.
        nameRerun_ = true;
        // Cleared before the chain restarts, because the chain ends in this same routine, which
        // returns at once while the flag is set.
        fetchingFriendList = false;
        FacebookSDKManager* facebook = FacebookSDKManager::Instance();
        if (facebook && facebook->IsSessionValid()) startRoutine(GetFacebookFriendsData());
    } else {
        if (nameMissing) {
            engine::Log::info(std::string(kLog) +
                              "the server still lacks the player's name; shown without it");
            // With the entry gone, ProcessFriendsData does not find the player and has InsertUser
            // append a row built from local data, with score 0 and rank -1.
            entries.erase(own);
        }
        nameRerun_ = false;
        ParseResponse_JSON(reply, LeaderBoardType::Friends);
    }
    OfferFacebookReward();
}

engine::Routine LeaderBoardManager::GetFacebookData() {
    // The two flags are set together but cleared separately, as each board completes, so a new
    // fetch has to wait for both.
    if (fetchingGlobalList || fetchingWeeklyList) co_return;
    GameManager* game = gameManager.get();
    // Must precede GlobalRequestJson, which takes the id from UserId. ParseResponse_JSON later
    // compares the same value with the row names to find a minor's row.
    if (isMinor() && game) game->m_userID = "Me";
    fetchingGlobalList = fetchingWeeklyList = true;
    // Read once before the wait, so a change of the setting during the transfer cannot make the
    // code look for a board it did not request.
    const bool daily = game && game->DailyLeaderBoard != 0;
    const char* path = isMinor() ? GET_LEADERBOARDS_API_MINORS : GET_LEADERBOARDS_API;
    auto request = engine::WebRequest::post(EndpointUrl(path), GlobalRequestJson(), "application/json");
    request->setPacesGameTime(false);
    globalResponse = request;
    co_await request->send();
    if (globalResponse == request) globalResponse.reset();
    if (request->wasAborted()) co_return;
    const nlohmann::json reply = failed(*request) ? nlohmann::json() : engine::parseJson(request->text());
    const nlohmann::json* result = member(reply, "result");
    const nlohmann::json* global = result ? member(*result, "global") : nullptr;
    const nlohmann::json* timed = result ? member(*result, daily ? "daily" : "weekly") : nullptr;
    // Both boards are checked before either is parsed. One bad board therefore rejects the whole
    // reply and clears both flags, instead of leaving one set with no rows to complete it.
    if (!global || !timed || !ReadBoard(*global) || !ReadBoard(*timed)) {
        engine::Log::info(std::string(kLog) + "global fetch failed" +
                          (failed(*request) ? ": " + request->error() : std::string(": unreadable reply")));
        fetchingGlobalList = fetchingWeeklyList = false;
        co_return;
    }
    GlobalListFetched = true;
    ParseResponse_JSON(reply, LeaderBoardType::Global);
    ParseResponse_JSON(reply, daily ? LeaderBoardType::Daily : LeaderBoardType::Weekly);
}

// Daily and weekly share one list, since a fetch brings just one of the two. The list returned is
// also the one AddFinishedRow counts, so clearing and filling have to go through this method
// alike.
std::vector<FBUserData>& LeaderBoardManager::ListFor(LeaderBoardType type) {
    switch (type) {
    case LeaderBoardType::Daily:
    case LeaderBoardType::Weekly:
        return weeklyUserDataList;
    case LeaderBoardType::Global:
        return globalUserDataList;
    case LeaderBoardType::Friends:
        break;
    }
    return FacebookFriendDataList;
}

bool LeaderBoardManager::ParseResponse_JSON(const nlohmann::json& reply, LeaderBoardType type) {
    // The friends board also arrives under "global", the one board FriendsRequestJson asks for;
    // the type alone tells the two apart.
    const char* key = type == LeaderBoardType::Daily    ? "daily"
                      : type == LeaderBoardType::Weekly ? "weekly"
                                                        : "global";
    const nlohmann::json* result = member(reply, "result");
    const nlohmann::json* entries = result ? member(*result, key) : nullptr;
    std::optional<std::vector<FBUserData>> read = entries ? ReadBoard(*entries) : std::nullopt;
    if (!read) {
        engine::Log::warning(std::string(kLog) + "the " + key + " board is unreadable");
        return false;
    }
    // Cleared after the reply has been read whole, so an unreadable one leaves the old rows in
    // place. The list must start empty because AddFinishedRow compares its size with the count.
    ListFor(type).clear();
    LeaderBoardPanel* panel = leaderBoardPanel.get();
    // An empty board is drawn at once, which removes the old rows from the screen while the
    // player's own row, added below, is still on its way.
    if (entries->empty() && panel && (type != LeaderBoardType::Friends || panel->isShown()))
        panel->UpdateLeaderBoard(type);
    if (type == LeaderBoardType::Friends) {
        ProcessFriendsData(*read);
        return true;
    }
    std::vector<FBUserData> rows = std::move(*read);
    const bool minor = isMinor();
    const std::string& me = UserId();
    const bool present = std::any_of(rows.begin(), rows.end(), [&](const FBUserData& row) {
        return minor ? row.name == me : row.id == me;
    });
    if (!present) {
        // The row ranked last makes way for the player, so the board keeps its size: ranks 1 to 10
        // without the player become 1 to 9 plus the player's row. An empty board simply gains that
        // row.
        rows = SortByRank(std::move(rows));
        if (!rows.empty()) rows.pop_back();
        InsertUser(rows);
    }
    const int count = static_cast<int>(rows.size());
    for (const FBUserData& row : rows) StartPicture(row, type, count);
    return true;
}

void LeaderBoardManager::ProcessFriendsData(const std::vector<FBUserData>& rows) {
    userDataList = rows;
    std::stable_sort(userDataList.begin(), userDataList.end(),
                     [](const FBUserData& a, const FBUserData& b) { return a.rank < b.rank; });
    // Server ranks become places among the friends: 4, 9 and 30 turn into 1, 2 and 3. Rows with
    // equal ranks keep the order of the reply.
    for (size_t i = 0; i < userDataList.size(); ++i) userDataList[i].rank = static_cast<int>(i) + 1;
    const std::string& me = UserId();
    auto own = std::find_if(userDataList.begin(), userDataList.end(),
                            [&me](const FBUserData& row) { return row.id == me; });
    if (own == userDataList.end()) {
        // The row is appended after the renumbering, so it keeps rank -1. Appending can move the
        // vector's storage, which is why own is set again from the end.
        InsertUser(userDataList);
        own = userDataList.end() - 1;
    }
    const int rowCount = static_cast<int>(userDataList.size());
    const int p = static_cast<int>(own - userDataList.begin());
    const int n = std::min(fetchCount, rowCount);
    std::vector<int> chosen;
    // A player within the first n rows gets the plain top n. Otherwise the board is the top n - 5
    // and five consecutive rows around the player, up to UP_RANK of them below. With n = 10, 20
    // rows and p = 14, e is 16, so indices 0 to 4 and 12 to 16 are shown; with p = 19, e stays 19
    // and the second block is 15 to 19. The blocks cannot overlap, as e is at least n. The total
    // equals n only while fetchCount is at least 5.
    if (p < n) {
        for (int i = 0; i < n; ++i) chosen.push_back(i);
    } else {
        for (int i = 0; i < n - 5; ++i) chosen.push_back(i);
        const int e = p + std::min(rowCount - 1 - p, UP_RANK);
        for (int i = e - 4; i <= e; ++i) chosen.push_back(i);
    }
    for (int i : chosen) StartPicture(userDataList[static_cast<size_t>(i)], LeaderBoardType::Friends, n);
}

void LeaderBoardManager::InsertUser(std::vector<FBUserData>& list) const {
    const GameManager* game = gameManager.get();
    FBUserData row;
    row.id = UserId();
    row.picUrl = PictureUrl(row.id);
    row.score = 0;
    // The first word is taken before the length limit: "Maximiliana-Rose Smith" gives
    // "Maximiliana-R", 13 characters.
    row.name = firstCharacters(beforeFirst(game ? game->m_username : std::string(), ' '), MAX_NAME_LENGTH);
    // -1 marks a row without a server rank; SortByRank relies on it to put the row last.
    row.rank = -1;
    list.push_back(std::move(row));
}

std::vector<FBUserData> LeaderBoardManager::SortByRank(std::vector<FBUserData> list) {
    const auto byRank = [](const FBUserData& a, const FBUserData& b) { return a.rank < b.rank; };
    const auto unranked =
        std::find_if(list.begin(), list.end(), [](const FBUserData& row) { return row.rank == -1; });
    if (unranked == list.end()) {
        std::stable_sort(list.begin(), list.end(), byRank);
        return list;
    }
    // Sorted by number, -1 would come first, so the unranked row is taken out, the rest is sorted,
    // and the row goes back at the end: 3, -1, 1 becomes 1, 3, -1. Just the first such row is
    // treated this way.
    FBUserData last = std::move(*unranked);
    list.erase(unranked);
    std::stable_sort(list.begin(), list.end(), byRank);
    list.push_back(std::move(last));
    return list;
}

void LeaderBoardManager::StartPicture(const FBUserData& row, LeaderBoardType type, int count) {
    // A minor's own row stays away from the social network: the template's picture is shown.
    if (isMinor() && (row.id == UserId() || row.IsMinor())) {
        // The row skips the download but still has to be counted, or the board would stay one
        // short.
        AddFinishedRow(row, type, count);
        return;
    }
    startRoutine(ProfilePic_Download(row, row.picUrl, type, count));
}

// Row and URL are taken by value because the coroutine is still running after the caller's list
// may have changed or gone. A refused address, a failed transfer or an oversized picture is logged
// and the row goes on without a new picture, since the board waits for its full count.
engine::Routine LeaderBoardManager::ProfilePic_Download(FBUserData row, std::string url, LeaderBoardType type,
                                                        int leaderBoardObjectCount) {
    if (!VXPlugins::NewsFeedPlugin::NewsFeed::IsAllowedPictureUrl(url)) {
        engine::Log::info(std::string(kLog) + "refused picture URL, only http and https are fetched");
    } else {
        auto request = Util::PictureRequest(url);
        const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
        co_await request->send();
        if (failed(*request)) {
            engine::Log::info(std::string(kLog) + "picture download failed: " + request->error());
        } else if (request->body().size() > limit) {
            engine::Log::info(std::string(kLog) + "the picture is larger than " + std::to_string(limit) +
                              " bytes");
        } else {
            row.profile_pic = Util::TakeDecodedPicture(request->bodyWorkResult(), false, false);
        }
    }
    AddFinishedRow(std::move(row), type, leaderBoardObjectCount);
}

void LeaderBoardManager::AddFinishedRow(FBUserData row, LeaderBoardType type, int count) {
    std::vector<FBUserData>& list = ListFor(type);
    list.push_back(std::move(row));
    // Only the call that brings the list to its count goes on; the earlier ones just leave their
    // row.
    if (static_cast<int>(list.size()) != count) return;
    // Downloads finish in any order, so the rows are sorted again here.
    list = SortByRank(std::move(list));
    LeaderBoardPanel* panel = leaderBoardPanel.get();
    if (type == LeaderBoardType::Friends) {
        fetchingFriendList = false;
        // The closest friend ahead: the lowest score at or above the best, whatever order the
        // pictures came in.
        if (DataManager* data = DataManager::instance.get()) {
            // With a best of 500 and friends at 450, 700 and 520, the next score is 520; a friend
            // at exactly 500 would be chosen instead. When nobody is at or above the best, the
            // stored value is left as it was.
            const int best = data->getHighScore();
            std::optional<int> next;
            for (const FBUserData& friendRow : list)
                if (friendRow.id != UserId() && friendRow.score >= best && (!next || friendRow.score < *next))
                    next = friendRow.score;
            if (next) data->SetNextFriendsScore(*next);
        }
        // A hidden panel is not updated for friends, but the finished list stays available in
        // FacebookFriendDataList.
        if (panel && panel->isShown()) panel->UpdateLeaderBoard(type);
        return;
    }
    if (type == LeaderBoardType::Global)
        fetchingGlobalList = false;
    else
        fetchingWeeklyList = false;
    if (panel) panel->UpdateLeaderBoard(type);
}

void LeaderBoardManager::ResetFetching() {
    fetchingGlobalList = fetchingWeeklyList = fetchingFriendList = false;
    for (auto* request : {&friendsResponse, &globalResponse}) {
        if (*request && !(*request)->isDone()) (*request)->abort();
        request->reset();
    }
    // This also ends picture downloads still under way; their rows would otherwise land in a later
    // board's list and upset its count.
    stopAllRoutines();
}
