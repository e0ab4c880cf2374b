#pragma once
// The leaderboard server's client, on the run flow controller's object: submits the best score not
// yet sent, fetches the friends board and the global board with the daily or weekly one, and
// downloads each row's picture. A board is complete when all its pictures have been tried; only then
// does it reach the screen. The three fetching flags are the only guard against overlapping fetches.
// Replies are read strictly: an entry lacking a member read here makes the whole reply unreadable.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "online/FBUserData.h"
#include "online/LeaderBoardType.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
class WebRequest;
}
namespace platform {
struct SocialResult;
}
class GameManager;
class LeaderBoardPanel;

class LeaderBoardManager : public engine::Component {
public:
    static constexpr int MAX_NAME_LENGTH = 13;
    static constexpr int UP_RANK = 2;
    static constexpr const char* SUBMIT_SCORE_API = "/vxgamesapi/submitScoreVX";
    static constexpr const char* GET_FRIENDS_LEADERBOARDS_API = "/vxgamesapi/getLeaderboardFriendsVX";
    static constexpr const char* GET_LEADERBOARDS_API = "/vxgamesapi/getLeaderboardVX";
    static constexpr const char* GET_LEADERBOARDS_API_MINORS = "/vxgamesapi/getLeaderboardVXMinors";
    static constexpr const char* FRIENDS_TOAST = "Invalid response from server. Cannot fetch FB friends.";

    static inline engine::Handle<LeaderBoardManager> instance;
    // The finished friends board, read by the result screen and the next-friend display.
    static inline std::vector<FBUserData> FacebookFriendDataList;

    engine::Handle<LeaderBoardPanel> leaderBoardPanel;
    engine::Handle<GameManager> gameManager;

    bool GlobalListFetched = false;
    bool fetchingGlobalList = false;
    bool fetchingWeeklyList = false;
    bool fetchingFriendList = false;
    int fetchCount = 10;
    std::vector<FBUserData> globalUserDataList;
    std::vector<FBUserData> weeklyUserDataList;
    std::vector<FBUserData> userDataList;
    std::string m_friendlist;
    std::shared_ptr<engine::WebRequest> friendsResponse;
    std::shared_ptr<engine::WebRequest> globalResponse;

    void awake() override;
    void onDestroy() override;

    // The leaderboard server's address for an endpoint path, from the project configuration.
    static std::string EndpointUrl(const char* path);
    // "PIC_URL" with the id in place.
    static std::string PictureUrl(const std::string& userId);

    // The request bodies, as sent (the submit's before encryption).
    std::string SubmitScoreJson() const;
    std::string FriendsRequestJson() const;
    std::string GlobalRequestJson() const;

    engine::Routine SetFacebookData(std::function<void()> OnSuccess);
    engine::Routine GetFacebookFriendsData();
    void HandleGraphrequest(const platform::SocialResult* result);
    engine::Routine GetFBFriendsScoreData();
    engine::Routine GetFacebookData();

    // False (nothing changed) when the reply lacks a member read here.
    bool ParseResponse_JSON(const nlohmann::json& reply, LeaderBoardType type);
    void ProcessFriendsData(const std::vector<FBUserData>& rows);
    void InsertUser(std::vector<FBUserData>& list) const;
    static std::vector<FBUserData> SortByRank(std::vector<FBUserData> list);
    engine::Routine ProfilePic_Download(FBUserData row, std::string url, LeaderBoardType type,
                                        int leaderBoardObjectCount);
    void ResetFetching();

    // The rows of a board's array (entries with null details skipped); nothing when an entry lacks a
    // member read here or has one of the wrong kind.
    static std::optional<std::vector<FBUserData>> ReadBoard(const nlohmann::json& entries);

private:
    const std::string& UserId() const;
    void ShowFriendsToast();
    void OfferFacebookReward();
    // A row's picture is in (or failed): appends it and completes the board at its count.
    void AddFinishedRow(FBUserData row, LeaderBoardType type, int count);
    std::vector<FBUserData>& ListFor(LeaderBoardType type);
    void StartPicture(const FBUserData& row, LeaderBoardType type, int count);

    std::optional<unsigned long long> graphToken_;
    // The friends chain has already been re-run once for a name the server did not have.
    bool nameRerun_ = false;
};
