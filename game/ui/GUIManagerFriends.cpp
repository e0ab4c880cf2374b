// The friend to beat during a run and the friends reply. The target is the closest friend of the
// leaderboard's friends board still ahead of the run's score; once none is left the player races
// the own best. The board can be replaced while the panel slides, so an index is checked against
// the board each time it is read. The reply's tables have fixed slots: what does not fit is
// dropped, logged once per reply.
#include <algorithm>
#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/web/WebRequest.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardManager.h"
#include "services/NewsFeed/NewsFeed.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"
#include "ui/GUIManager.h"

namespace {

constexpr const char* kLog = "GUIManager: ";
// Used both as the tween's length and as the wait after it; if the two differed, the friend would
// be swapped while the panel is still in view.
constexpr float kSlideSeconds = 0.5f;

// The sign is tested before the cast, since -1 as size_t would be a huge index. The pointer leads
// into the board's own list, so it must not be kept across a wait, during which the board may be
// replaced.
const FBUserData* friendAt(int index) {
    const auto& list = LeaderBoardManager::FacebookFriendDataList;
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

void showNumber(engine::ui::Label* label, int value) {
    if (label) label->setText(std::to_string(value));
}

int truncatedInt(const nlohmann::ordered_json& value) {
    // Unsigned comes first because the JSON library also counts unsigned values as integers, and
    // reading a very large one as signed would turn it negative. 3000000000 is capped to
    // 2147483647.
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT_MAX));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), INT_MIN, INT_MAX));
    const double d = value.get<double>();
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined behaviour. Within range the fraction is cut: 12.9 gives 12 and -12.9 gives -12.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// The reply walked depth first, members in written order; the parser already caps the nesting.
struct FriendsWalk {
    GUIManager& gui;
    bool dropped = false;

    // The key is the last member name met and is not restored on the way back up, so the elements
    // of an array are judged by the name in front of that array. Only "points" advances count,
    // while "picture" is stored at the current count. A friend's picture must therefore come
    // before the points to share a slot: picture, points, picture, points fills slots 0 and 1.
    // This is why the reply is parsed as ordered_json, which keeps the written order.
    void walk(const nlohmann::ordered_json& value, std::size_t depth) {
        if (depth > engine::MaxJsonDepth) {
            dropped = true;
            return;
        }
        if (value.is_object()) {
            for (auto member = value.begin(); member != value.end(); ++member) {
                gui.key = member.key();
                walk(member.value(), depth + 1);
            }
        } else if (value.is_array()) {
            for (const auto& element : value) walk(element, depth + 1);
        } else if (value.is_number() && gui.key == "points") {
            if (gui.count >= GUIManager::FriendScoreSlots) {
                dropped = true;
                return;
            }
            gui.friend_score_str[static_cast<size_t>(gui.count)] = truncatedInt(value);
            ++gui.count;
        } else if (value.is_string() && gui.key == "picture") {
            if (gui.count >= GUIManager::FriendScoreSlots) {
                dropped = true;
                return;
            }
            const std::string& url = value.get_ref<const std::string&>();
            gui.friend_image_str[static_cast<size_t>(gui.count)] = url;
            // The address is kept for all ten score slots, but only the first five have room for a
            // texture: at count 7 the address is stored and no download starts.
            if (gui.count >= GUIManager::FriendPictureSlots) {
                dropped = true;
                return;
            }
            gui.startRoutine(gui.LoadFriendsProfilePic(url, gui.count));
        } else if (value.is_boolean() && gui.key == "status") {
            gui.status_Friends = value.get<bool>();
        }
    }
};

} // namespace

// The scan runs from the end and stops at the first score above the player's, so it finds the
// closest friend only if the board is sorted from highest to lowest. With 900, 500, 200 and a run
// score of 300 it skips 200 and returns index 1. A tie counts as passed. When -1 is returned, the
// stored count of beaten friends is left as it was.
int GUIManager::GetNextFriend() {
    const auto& list = LeaderBoardManager::FacebookFriendDataList;
    DataManager* data = DataManager::instance.get();
    if (list.empty() || !data) return -1;
    const int score = data->getScore(false);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (score < list[static_cast<size_t>(i)].score) {
            data->SetBeatTotalFriendsCount(static_cast<int>(list.size()) - i);
            return i;
        }
    }
    return -1;
}

void GUIManager::FriendFrameStep() {
    const GameManager* game = gameManager.get();
    const DataManager* data = DataManager::instance.get();
    if (!game || !game->gameActive || !data) return;
    const int score = data->getScore(false);
    // Up to and including a tie the label shows the points still missing: a target of 500 and a
    // score of 320 show 180.
    if (_score >= score) {
        showNumber(FriendScore.get(), _score - score);
        return;
    }
    // _score changes only halfway through the slide, so until then every frame finds the old
    // target beaten. Without this test each of those frames would choose again and restart the
    // slide.
    if (bFriendPanelAnimationIsOn) return;
    playerindex = GetNextFriend();
    if (playerindex == -1) {
        if (engine::GameObject* panel = Fb_Scores.get()) panel->setActive(false);
    } else {
        startRoutine("FriendPanelAnimation", FriendPanelAnimation());
    }
}

engine::Routine GUIManager::FriendPanelAnimation() {
    bFriendPanelAnimationIsOn = true;
    if (engine::GameObject* panel = FriendPanel.get()) {
        // The rest position moved sideways to 200 beyond the screen's width: 1280 on a screen 1080
        // wide.
        const engine::Vector3 away(static_cast<float>(engine::Screen::width()) + 200, FriendPanelPos.y,
                                   FriendPanelPos.z);
        engine::ui::TweenPosition::begin(*panel, kSlideSeconds, away);
    }
    co_await engine::waitSeconds(kSlideSeconds);
    // Called while the panel is away, so the change of name, picture and score is not seen. It
    // uses the playerindex chosen before the slide.
    GetFriendsData();
    if (engine::GameObject* panel = FriendPanel.get())
        engine::ui::TweenPosition::begin(*panel, kSlideSeconds, FriendPanelPos);
    co_await engine::waitSeconds(kSlideSeconds);
    // The routine clears the flag only here; if it were stopped midway, the flag would stay set
    // and FriendFrameStep would choose no further target.
    bFriendPanelAnimationIsOn = false;
}

// Fills the panel by priority. With a valid session that is the friend at playerindex, then the
// player's own best, and with neither the panel is hidden. Without a session the panel is hidden,
// yet _score still takes the own best, so FriendFrameStep has a target to measure against. Missing
// save data counts as a best of 0.
void GUIManager::GetFriendsData() {
    const DataManager* data = DataManager::instance.get();
    const int best = data ? data->getHighScore() : 0;
    engine::GameObject* panel = Fb_Scores.get();
    const FacebookSDKManager* facebook = FacebookSDKManager::instance.get();
    if (facebook && facebook->IsSessionValid()) {
        const FBUserData* target = friendAt(playerindex);
        // The board was replaced while the panel slid out: the old index means no one.
        if (!target) playerindex = -1;
        if (target) {
            _score = target->score;
            // A later run finds the panel where the last target-less one hid it.
            if (panel) panel->setActive(true);
            showNumber(FriendScore.get(), _score);
            if (engine::ui::Sprite* placeholder = DefaultPic.get())
                placeholder->gameObject().setActive(false);
            engine::ui::Texture* picture = FriendPic.get();
            if (target->profile_pic && picture) {
                // The widget is given its picture by name, so a texture without one first gets a
                // name, made from the friend's id to keep it distinct.
                if (target->profile_pic->name().empty())
                    target->profile_pic->setName("profile_pic_" + target->id);
                picture->setMainTexture(target->profile_pic->name());
            }
            return;
        }
        if (best > 0) {
            _score = best;
            if (panel) panel->setActive(true);
            if (engine::ui::Sprite* placeholder = DefaultPic.get()) placeholder->gameObject().setActive(true);
            showNumber(FriendScore.get(), best);
            const GameManager* game = GameManager::instance.get();
            const engine::Texture* own = game ? game->facebookPic.get() : nullptr;
            if (engine::ui::Texture* picture = FriendPic.get())
                picture->setMainTexture(own ? own->name() : "");
            return;
        }
        if (panel) panel->setActive(false);
        return;
    }
    if (panel) panel->setActive(false);
    if (best > 0) {
        _score = best;
        showNumber(FriendScore.get(), best);
    }
}

void GUIManager::AccessFriendsData(const std::string& jsonString) {
    std::string error;
    const auto reply = engine::parseJson<nlohmann::ordered_json>(jsonString, &error);
    // Reset before the check, so an unreadable reply leaves no entries counted. The tables
    // themselves are not cleared: only slots below count belong to the latest reply.
    count = 0;
    if (reply.is_discarded()) {
        engine::Log::warning(std::string(kLog) + "the friends reply is not readable: " + error);
        return;
    }
    ParseFriendsData(reply);
}

void GUIManager::ParseFriendsData(const nlohmann::ordered_json& obj) {
    FriendsWalk walk{*this};
    walk.walk(obj, 0);
    if (walk.dropped)
        engine::Log::warning(std::string(kLog) + "the friends reply holds more than " +
                             std::to_string(FriendScoreSlots) + " scores or " +
                             std::to_string(FriendPictureSlots) + " pictures; the rest is ignored");
}

engine::Routine GUIManager::LoadFriendsProfilePic(std::string url, int index) {
    if (index < 0 || index >= FriendPictureSlots) co_return;
    const auto slot = static_cast<size_t>(index);
    // Emptied before anything can fail, so a refused or failed download leaves no picture instead
    // of the previous friend's.
    FriendsProfilePics[slot].reset();
    if (!VXPlugins::NewsFeedPlugin::NewsFeed::IsAllowedPictureUrl(url)) {
        engine::Log::info(std::string(kLog) + "refused picture URL, only http and https are fetched");
        co_return;
    }
    auto request = Util::PictureRequest(url);
    const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
    co_await request->send();
    // A request can succeed as a transfer and still bring an error page such as a 404, so the
    // status must also lie in 200 to 299.
    if (request->result() != engine::WebResult::Success || request->responseCode() < 200 ||
        request->responseCode() > 299) {
        engine::Log::info(std::string(kLog) + "friend picture download failed: " + request->error());
    } else if (request->body().size() > limit) {
        engine::Log::info(std::string(kLog) + "the friend picture is larger than " + std::to_string(limit) +
                          " bytes");
    } else if (friend_image_str[slot] != url) {
        // A later reply has put another friend in this slot.
    } else if (auto picture = Util::TakeDecodedPicture(request->bodyWorkResult(), false, false)) {
        picture->setName(url);
        FriendsProfilePics[slot] = std::move(picture);
    }
}
