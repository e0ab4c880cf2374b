/*
 * Posts a signed request, walks the JSON reply into FacebookUserData's static tables and starts a
 * download for each kept entry that names a picture. The walk carries its state from node to node:
 * the last member name, the list being read, and each list's count, which is also the slot being
 * filled. A numeric "points" closes an entry, so the entry's other members have to come before it.
 * Downloads end after the walk, and the counters they raise decide when a list's pictures are
 * reported as loaded.
 */
#include "online/SocialManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Data/DataManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "online/FacebookSDKManager.h"
#include "online/WeeklyChallengeSettings.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"

namespace {

constexpr int RequestTimeoutSeconds = 20;
constexpr int PictureTimeoutSeconds = 15;
constexpr float LookEverySeconds = 3;
// Standings of twenty players and twenty winners take a few kilobytes.
constexpr size_t MaxReplyBytes = 1u << 20;

using F = FacebookUserData;

// Whole numbers from single-precision values, saturated at the target's range.
template <class Int> Int whole(float v) {
    // Infinities and NaN have no whole value, and casting them would be undefined behaviour; they
    // become 0.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // The largest int64_t rounds up to 2^63 as a double, one past the range, so the test is >=: a
    // value equal to that bound must saturate and never reach the cast.
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

} // namespace

std::string SocialManager::StoredPlayerID() {
    // Not the seven-digit general format: 12345678 would go out as "1.234568E+07", another player.
    return std::to_string(whole<int64_t>(engine::Prefs::getFloat(PlayerIDKey, 0)));
}

std::string SocialManager::RequestData() {
    const FacebookSDKManager* facebook = FacebookSDKManager::instance.get();
    nlohmann::ordered_json data;
    data["id"] = StoredPlayerID();
    // Without a Facebook manager the request still goes out, with an empty token.
    data["accessToken"] = facebook ? facebook->GetAccessToken() : std::string();
    data["lang"] = "en";
    return data.dump();
}

engine::Routine SocialManager::GetWeeklyChallengeData() {
    // Lowered before the request goes out, so that a tab polling these flags waits for the new
    // reply instead of opening on the previous one.
    PlayerPicsLoaded_WC = false;
    WinnerPicsLoaded_WC = false;
    isWeeklyChallengeParsingDone = false;
    playerProfilePiCounter_WC = 0;
    winnerProfilePicCounter_WC = 0;
    // Serialized once and used twice, because the signature has to cover exactly the text sent as
    // "data".
    const std::string data = RequestData();
    // The reply is handled by WaitForRequest in a routine of its own; this routine only stays
    // alive until the request is done, looking every 3 seconds.
    const std::shared_ptr<engine::WebRequest> request =
        POSTForWeeklyChallege(WeeklyChallengeSettings::Get().baseUrl + RequestPath,
                              {{"data", data}, {"auth", DataManager::CreateSignature(data)}});
    while (!request->isDone()) co_await engine::waitSeconds(LookEverySeconds);
}

std::shared_ptr<engine::WebRequest> SocialManager::POSTForWeeklyChallege(const std::string& url,
                                                                         const engine::FormFields& fields) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::postForm(url, fields);
    request->setTimeout(RequestTimeoutSeconds);
    startRoutine(WaitForRequest(request));
    return request;
}

// The routine takes its own share of the request, which keeps it alive across the wait. After a
// failure the parsing flag stays false, so the tabs go on waiting.
engine::Routine SocialManager::WaitForRequest(std::shared_ptr<engine::WebRequest> request) {
    co_await request->send();
    if (request->result() != engine::WebResult::Success) {
        engine::Log::warning("WWW Error: " + request->error());
        co_return;
    }
    ParseUserInfo_WC(request->text());
}

void SocialManager::ParseUserInfo_WC(std::string_view reply) {
    // Zero counts are what empties the tables: strings of an earlier reply stay in their slots,
    // but rows are built only up to the counts.
    F::playersCount_WC = 0;
    F::WinnersCount_WC = 0;
    F::isPlayersList_WC = false;
    F::isWinnersList_WC = false;
    entryHasPicture_[0] = entryHasPicture_[1] = false;
    overflowLogged_[0] = overflowLogged_[1] = false;
    key.clear();
    if (reply.size() > MaxReplyBytes) {
        // Like a failed request: the screen keeps waiting.
        engine::Log::warning("SocialManager: the weekly challenge reply is refused: it is larger than " +
                             std::to_string(MaxReplyBytes) + " bytes");
        return;
    }
    std::string error;
    // The ordered type keeps members as they were sent. Sorted by name, "points" would come before
    // "rank", and each rank would land in the following entry's slot.
    const auto root = engine::parseJson<nlohmann::ordered_json>(reply, &error);
    if (root.is_discarded()) {
        engine::Log::warning("SocialManager: the weekly challenge reply is refused: " + error);
        return;
    }
    accessData_WC(root);
    // Raised only after the whole walk, when both counts are final.
    isWeeklyChallengeParsingDone = true;
    // Lists whose entries all came without a picture are complete already.
    if (F::playersCount_WC > 0 && playerProfilePiCounter_WC >= F::playersCount_WC) PlayerPicsLoaded_WC = true;
    // A list without entries gets no flag here; the waiting tab sees the zero count and raises it.
    if (F::WinnersCount_WC > 0 && winnerProfilePicCounter_WC >= F::WinnersCount_WC)
        WinnerPicsLoaded_WC = true;
}

// Depth is bounded by the reader's nesting cap.
void SocialManager::accessData_WC(const nlohmann::ordered_json& node) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            key = it.key();
            accessData_WC(it.value());
        }
    } else if (node.is_array()) {
        for (const auto& element : node) {
            // The name matches while the first entry is reached. After an object has been walked,
            // key holds one of its members' names, so the later entries rely on the flags staying
            // as they were set.
            if (key == "Players") {
                F::isPlayersList_WC = true;
                F::isWinnersList_WC = false;
            } else if (key == "LastWeeksWinner") {
                F::isPlayersList_WC = false;
                F::isWinnersList_WC = true;
            }
            accessData_WC(element);
        }
    } else if (node.is_null()) {
        // A null stores nothing, and a null "points" does not close its entry.
        engine::Log::info("NULL");
    } else {
        value(node);
    }
}

void SocialManager::value(const nlohmann::ordered_json& node) {
    // Tested before the list flags, so the login status is recognised wherever it stands in the
    // reply.
    if (key == "status") {
        if (node.is_boolean()) F::isLoggedin = node.get<bool>();
        return;
    }
    // Exactly one flag is set from the first list onward, and neither is lowered when an array
    // ends. The player's own members below are therefore recognised only ahead of the lists.
    if (F::isPlayersList_WC != F::isWinnersList_WC) {
        entryValue(F::isPlayersList_WC, node);
        return;
    }
    if (key == "id" && node.is_number()) {
        F::PlayerID = node.get<float>();
        // Saved because the next request takes its id from this preference.
        engine::Prefs::setFloat(PlayerIDKey, F::PlayerID);
    } else if (key == "name" && node.is_string()) {
        F::UserName = node.get<std::string>();
    } else if (key == "picture" && node.is_string()) {
        F::UserPic = node.get<std::string>();
    } else if (key == "points" && node.is_number()) {
        F::Playerpoints = node.get<float>();
        // The stored high score only rises here: 1200 points from the reply replace a stored 800,
        // while 500 leave it alone.
        DataManager* data = DataManager::instance.get();
        if (data && F::Playerpoints > static_cast<float>(data->getHighScore()))
            data->setHighScore(whole<int>(F::Playerpoints));
    }
}

void SocialManager::entryValue(bool players, const nlohmann::ordered_json& node) {
    // The winners' week always goes to the winners' tables.
    if ((key == "StartDate" || key == "EndDate") && node.is_string()) {
        if (F::WinnersCount_WC >= F::Slots) return;
        auto& week = key == "StartDate" ? F::winnerStartWeek_WC : F::winnerEndWeek_WC;
        // The count is the slot of the winner still open, so the dates belong before that entry's
        // "points": with two winners closed, they go to slot 2.
        week[static_cast<size_t>(F::WinnersCount_WC)] = node.get<std::string>();
        return;
    }
    int32_t& count = players ? F::playersCount_WC : F::WinnersCount_WC;
    const int list = players ? 0 : 1;
    // Members of surplus entries are dropped here, before a picture can start a download for a
    // slot that does not exist. The warning is given once per list and reply.
    if (count >= F::Slots) {
        if (!overflowLogged_[list]) {
            overflowLogged_[list] = true;
            engine::Log::warning(std::string("SocialManager: the ") + (players ? "players" : "winners") +
                                 " list holds more than 20 entries; the first 20 are kept");
        }
        return;
    }
    const auto slot = static_cast<size_t>(count);
    if (key == "rank" && node.is_number()) {
        (players ? F::playerRank_WC : F::winnerRank_WC)[slot] = whole<int32_t>(node.get<float>());
    } else if (key == "name" && node.is_string()) {
        (players ? F::playerName_WC : F::winnerName_WC)[slot] = node.get<std::string>();
    } else if (key == "picture" && node.is_string()) {
        // One download per entry: an entry never closed must not start one per member.
        if (entryHasPicture_[list]) return;
        const std::string url = node.get<std::string>();
        (players ? F::playersPics_WC : F::winnersPic_WC)[slot] = url;
        entryHasPicture_[list] = true;
        // The slot number is passed by value, so the download keeps its slot while the walk moves
        // count onward.
        startRoutine(players ? LoadPlayerProfilePic_WC(url, count) : LoadWinnerProfilePic_WC(url, count));
    } else if (key == "points" && node.is_number()) {
        (players ? F::playerScore_WC : F::winnerScore_WC)[slot] = whole<int64_t>(node.get<float>());
        // An entry with a picture is counted later, when its download ends, so no entry is counted
        // twice.
        if (!entryHasPicture_[list]) {
            // Without a picture the placeholder stands, and the entry counts as handled.
            (players ? playersProfilePics_WC : winnersProfilePics_WC)[slot] = defaultProfilePic;
            ++(players ? playerProfilePiCounter_WC : winnerProfilePicCounter_WC);
        }
        // The entry is closed: the picture mark is cleared for the next one, and count moves to
        // its slot. After three closed entries count is 3, and the fourth fills slot 3.
        entryHasPicture_[list] = false;
        ++count;
    }
}

engine::Routine SocialManager::LoadPlayerProfilePic_WC(std::string url, int slot) {
    return loadPicture(std::move(url), slot, true);
}

engine::Routine SocialManager::LoadWinnerProfilePic_WC(std::string url, int slot) {
    return loadPicture(std::move(url), slot, false);
}

// The address is taken by value because the routine outlives the caller's string.
engine::Routine SocialManager::loadPicture(std::string url, int slot, bool players) {
    auto& slots = players ? playersProfilePics_WC : winnersProfilePics_WC;
    const auto index = static_cast<size_t>(slot);
    // The placeholder goes in first, so a failed, oversized or undecodable picture leaves it in
    // place.
    slots[index] = defaultProfilePic;
    const std::shared_ptr<engine::WebRequest> request = Util::PictureRequest(url);
    request->setTimeout(PictureTimeoutSeconds);
    co_await request->send();
    const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
    if (request->result() != engine::WebResult::Success) {
        engine::Log::warning("SocialManager: picture " + url + ": " + request->error());
    } else if (request->body().size() > limit) {
        engine::Log::warning("SocialManager: picture " + url + " is larger than " + std::to_string(limit) +
                             " bytes");
    } else if (auto picture = Util::TakeDecodedPicture(request->bodyWorkResult(), false, false)) {
        // The rows show a picture by name.
        picture->setName(url);
        slots[index] = std::move(picture);
    }
    // Failures pass through here too, so a picture that cannot be had does not hold its tab back.
    // The frame's wait also puts the count check after the walk, even if the request finishes at
    // once.
    co_await engine::nextFrame();
    // The picture of an entry that "points" never closed is no row's.
    if (slot < (players ? F::playersCount_WC : F::WinnersCount_WC)) pictureHandled(players);
}

// With three players, one of them without a picture, the walk leaves the counter at 1 and the two
// downloads bring it to 3, which raises the flag.
void SocialManager::pictureHandled(bool players) {
    if (players) {
        if (++playerProfilePiCounter_WC >= F::playersCount_WC) PlayerPicsLoaded_WC = true;
    } else if (++winnerProfilePicCounter_WC >= F::WinnersCount_WC) {
        WinnerPicsLoaded_WC = true;
    }
}
