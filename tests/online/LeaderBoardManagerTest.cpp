// The leaderboard client against a loopback server: the request bodies, the friends window, the
// global parse, failures, the chain's re-run for a missing name, overlapping fetches and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LeaderboardSupport.h"
#include "services/Utils/CryptoUtil.h"

using leaderboardtest::Entry;
using leaderboardtest::FriendsReply;
using leaderboardtest::LeaderboardScene;
using Reply = leaderboardtest::LeaderboardServer::Reply;

namespace {

// Keeps the list's order, so a single comparison checks length, order and ranks together.
std::vector<int> Ranks(const std::vector<FBUserData>& rows) {
    std::vector<int> out;
    for (const FBUserData& row : rows) out.push_back(row.rank);
    return out;
}
std::vector<std::string> Ids(const std::vector<FBUserData>& rows) {
    std::vector<std::string> out;
    for (const FBUserData& row : rows) out.push_back(row.id);
    return out;
}

} // namespace

// Adds nothing to the shared scene, which supplies the board, the score data, the game, the
// loopback server and the captured logs.
class LeaderboardClient : public LeaderboardScene {};

TEST_F(LeaderboardClient, TheFourBodiesAreSentByteForByte) {
    LogIn("Ana Maria");
    const std::string gameId = LeaderBoardSettings::Get().gameId;
    // 16777217 is 2^24 + 1, the first whole number a single-precision float cannot hold. It rounds
    // to 16777216, the userScore expected in the minors' body.
    data->setHighScore(16777217);
    // The submit sends this pending score, not the high score above, hence "point":"4321".
    data->SetUnsubmittedHighScore(4321);
    board->m_friendlist = "201,202";

    board->startRoutine(board->SetFacebookData({}));
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 1; }));
    // The submit's answer must be read before a later reset can drop it.
    ASSERT_TRUE(PumpUntil([this] { return data->GetUnsubmittedHighScore() == 0; }))
        << "a submit that went through clears the score";
    // Each request is started only after the one before has reached the server, so the posts can
    // be compared by position.
    board->startRoutine(board->GetFBFriendsScoreData());
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 2; }));
    // The flag picks the second board of the request: 0 asks for "weekly", 1 for "daily". "global"
    // is asked for in both cases.
    game->DailyLeaderBoard = 0;
    board->startRoutine(board->GetFacebookData());
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 3; }));
    // Without the reset the first fetch could still be under way, and the next GetFacebookData
    // would be ignored.
    board->ResetFetching();
    game->DailyLeaderBoard = 1;
    board->startRoutine(board->GetFacebookData());
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 4; }));
    board->ResetFetching();
    // A minor goes to the minors' endpoint as "Me", with the best score as a single-precision number.
    AgeGate::AgeGateManager::Age(8);
    board->startRoutine(board->GetFacebookData());
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 5; }));

    const auto posts = server.posts();
    // Listed in sending order and compared as text, so member order, spacing and the choice
    // between number and string all count.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"submitScoreVX", R"({"id":"10001","gameId":")" + gameId +
                              R"(","point":"4321","userDetail":{"name":"Ana Maria","pic":"","lan":"en"}})"},
        {"getLeaderboardFriendsVX", R"({"id":"10001","gameId":")" + gameId +
                                        R"(","friendList":"201,202","count":10,"lbType":["global"]})"},
        {"getLeaderboardVX",
         R"({"id":"10001","gameId":")" + gameId + R"(","count":10,"lbType":["global","weekly"]})"},
        {"getLeaderboardVX",
         R"({"id":"10001","gameId":")" + gameId + R"(","count":10,"lbType":["global","daily"]})"},
        {"getLeaderboardVXMinors", R"({"id":"Me","gameId":")" + gameId +
                                       R"(","count":10,"lbType":["global","daily"],"userScore":16777216})"}};
    ASSERT_EQ(posts.size(), expected.size());
    for (size_t i = 0; i < posts.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(posts[i].endpoint, expected[i].first);
        EXPECT_EQ(posts[i].contentType, "application/json");
        // Only the submit is encrypted. The missing brace shows that no plain JSON went out, and
        // decrypting gives back the exact body.
        if (i == 0) {
            EXPECT_EQ(posts[i].body.find('{'), std::string::npos) << "the submit travels encrypted";
            EXPECT_EQ(CryptoUtil::DecryptData(posts[i].body), expected[i].second);
        } else {
            EXPECT_EQ(posts[i].body, expected[i].second);
        }
    }
    // Fetching as a minor replaces the logged-in id 10001 with "Me" in the game's own state as
    // well.
    EXPECT_EQ(game->m_userID, "Me");
}

TEST_F(LeaderboardClient, TheEndOfARunSubmitsThenRunsTheFriendsChainOnlyWithAValidLogin) {
    social().setFriends({{"201", "Bo"}, {"202", "Cy"}});
    data->SetUnsubmittedHighScore(1234);
    game->SubmitScoreAndFetchFriends();
    // Without a login the pending 1234 is neither sent nor lost; it is the score the first submit
    // carries after LogIn.
    Step(5);
    EXPECT_TRUE(server.posts().empty()) << "no login, nothing sent";

    LogIn();
    server.answer("getLeaderboardFriendsVX",
                  {{200, FriendsReply({Entry(PlayerId, "Ana Maria", 1234, 3, Pic("a")),
                                       Entry("201", "Bo", 900, 7, Pic("b"))})}});
    game->SubmitScoreAndFetchFriends();
    // The third post is recorded when the request arrives, before its answer is parsed, so the
    // flag has to drop as well before the list can be read.
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 3 && !board->fetchingFriendList; }));
    const auto posts = server.posts();
    EXPECT_EQ(posts[0].endpoint, "submitScoreVX");
    EXPECT_NE(CryptoUtil::DecryptData(posts[0].body)->find(R"("point":"1234")"), std::string::npos);
    EXPECT_EQ(posts[1].endpoint, "submitScoreVX");
    // The first submit went through and cleared the pending score from 1234 to 0, so the chain's
    // submit has 0 left to send.
    EXPECT_NE(CryptoUtil::DecryptData(posts[1].body)->find(R"("point":"0")"), std::string::npos)
        << "the chain's own submit follows the one just made";
    EXPECT_EQ(posts[2].endpoint, "getLeaderboardFriendsVX");
    EXPECT_NE(posts[2].body.find(R"("friendList":"201,202")"), std::string::npos);
    EXPECT_EQ(Ids(LeaderBoardManager::FacebookFriendDataList), (std::vector<std::string>{PlayerId, "201"}));
    // The server's ranks were 3 and 7; the client replaces them with 1 and 2.
    EXPECT_EQ(Ranks(LeaderBoardManager::FacebookFriendDataList), (std::vector<int>{1, 2}))
        << "friends' ranks are positions among friends";
}

// The friends window: the top five, then the player's neighbourhood of five.
TEST_F(LeaderboardClient, TheFriendsWindowByThePlayersPlace) {
    LogIn();
    struct Case {
        const char* name;
        int friends;
        int playerPlace; // 1-based among all rows; 0: the server does not list the player
        // A rank of -1 marks a player whom the server did not list.
        std::vector<int> ranks;
    };
    // The player normally has two rows on each side: place 14 gives 12 to 16. At the end of the
    // board the window shifts back to stay five long, so place 20 gives 16 to 20. Four rows fit
    // whole, without repeats, and with no rows at all the player's own row is the entire list.
    const std::vector<Case> cases{
        {"14th of 20", 19, 14, {1, 2, 3, 4, 5, 12, 13, 14, 15, 16}},
        {"20th of 20", 19, 20, {1, 2, 3, 4, 5, 16, 17, 18, 19, 20}},
        {"3 friends", 3, 2, {1, 2, 3, 4}},
        {"none, unlisted", 0, 0, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json entries = nlohmann::json::array();
        // The player adds a row only when listed: 19 friends and a listed player make 20 rows,
        // while the last case makes none.
        const int rows = c.friends + (c.playerPlace ? 1 : 0);
        int friendNo = 0;
        // Server ranks with gaps, listed last to first: the client sorts and renumbers.
        for (int place = rows; place >= 1; --place) {
            const bool player = place == c.playerPlace;
            const std::string id = player ? PlayerId : "f" + std::to_string(++friendNo);
            // Place 1 gets score 4999 and rank 107, place 14 gets 4986 and 198. Score and rank
            // agree on the order, and no server rank equals a place, so an unchanged rank would
            // show up.
            entries.push_back(
                Entry(id, player ? "Ana" : "Friend " + id, 5000 - place, 100 + 7 * place, Pic(id)));
        }
        server.answer("getLeaderboardFriendsVX", {{200, FriendsReply(entries)}});
        FetchFriends();
        const auto& list = LeaderBoardManager::FacebookFriendDataList;
        EXPECT_EQ(Ranks(list), c.ranks);
        const auto own =
            std::find_if(list.begin(), list.end(), [](const FBUserData& r) { return r.id == PlayerId; });
        ASSERT_NE(own, list.end()) << "the player is always on the board";
        if (!c.playerPlace) {
            // The server sent no row to take a picture from, so the address is built from the
            // login id on the Graph host.
            EXPECT_EQ(own->picUrl, server.url("/graph/10001/picture?type=square"));
            EXPECT_EQ(own->score, 0);
        } else {
            EXPECT_EQ(own->rank, c.playerPlace);
        }
    }
}

TEST_F(LeaderboardClient, TheGlobalParseCutsNamesSkipsEmptyDetailsAndAppendsAnAbsentPlayer) {
    LogIn("Deduzizoziridurozu R");
    nlohmann::json global = nlohmann::json::array();
    // Ranks run from 10 down to 1, so the expected order 1 to 9 comes from sorting and not from
    // arrival.
    for (int i = 10; i >= 1; --i)
        global.push_back(Entry("g" + std::to_string(i), "Ana Maria", 100 * i, i, Pic("g")));
    // The eleventh row has no user details and is skipped. Its numeric id and the text numbers are
    // not what rules it out, as the weekly rows show.
    global.push_back({{"id", 77}, {"point", "55"}, {"rank", "11"}, {"userDetail", nullptr}});
    // The player is listed second by rank but first in the reply, so sorting has to swap the two
    // rows.
    nlohmann::json weekly = nlohmann::json::array({Entry(PlayerId, "Ana", 300, 2, Pic("w")),
                                                   {{"id", 9},
                                                    {"point", "800"},
                                                    {"rank", "1"},
                                                    {"userDetail", {{"name", nullptr}, {"pic", Pic("x")}}}}});
    server.answer("getLeaderboardVX",
                  {{200, nlohmann::json{{"result", {{"global", global}, {"weekly", weekly}}}}.dump()}});
    FetchGlobal();
    EXPECT_TRUE(board->GlobalListFetched);

    const auto& rows = board->globalUserDataList;
    ASSERT_EQ(rows.size(), 10u) << "the board keeps its length";
    // The player is not among the global rows, so an own row with rank -1 takes the last of the
    // ten places.
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1})) << "the tenth is dropped";
    EXPECT_EQ(rows[0].name, "Ana") << "a name is cut at its first space";
    const FBUserData& own = rows.back();
    EXPECT_EQ(own.id, PlayerId);
    // The cut at the space leaves "Deduzizoziridurozu", 18 letters, which is then shortened to its
    // first 13.
    EXPECT_EQ(own.name, "Deduzizozirid");
    EXPECT_EQ(own.score, 0);
    EXPECT_TRUE(own.profile_pic) << "the player's picture comes from the Graph host";

    EXPECT_EQ(Ids(board->weeklyUserDataList), (std::vector<std::string>{"9", PlayerId}))
        << "ids may be numbers; the listed player is not appended again";
    EXPECT_EQ(board->weeklyUserDataList[0].name, "") << "a null name reads as empty";
    EXPECT_EQ(board->weeklyUserDataList[0].score, 800);
}

TEST_F(LeaderboardClient, AMinorsOwnRowFetchesNothingAndCountsAtOnce) {
    AgeGate::AgeGateManager::Age(8);
    // The global board lacks the minor and the weekly one lists the minor under another id, so
    // both ways of finding the own row are covered.
    nlohmann::json global = nlohmann::json::array({Entry("5", "Kim", 900, 1, Pic("k"))});
    nlohmann::json weekly = nlohmann::json::array({Entry("x1", "Me", 40, 3, Pic("me"))});
    server.answer("getLeaderboardVXMinors",
                  {{200, nlohmann::json{{"result", {{"global", global}, {"weekly", weekly}}}}.dump()}});
    FetchGlobal();
    EXPECT_EQ(Ids(board->globalUserDataList), (std::vector<std::string>{"Me"}))
        << "one row: Kim's dropped, the minor's appended";
    EXPECT_EQ(Ids(board->weeklyUserDataList), (std::vector<std::string>{"x1"}))
        << "the minor found by the name Me";
    for (const std::string& path : server.pictures())
        EXPECT_EQ(path.find("/graph/"), std::string::npos) << "a minor's row never reaches the Graph host";
    // The appended row stays without a picture, yet the fetch completes, so a row with nothing to
    // download must count as done straight away.
    EXPECT_FALSE(board->globalUserDataList[0].profile_pic);
}

TEST_F(LeaderboardClient, AFailedFriendsFetchToastsAndKeepsTheOldList) {
    LogIn();
    server.answer("getLeaderboardFriendsVX", {{200, FriendsReply({Entry("201", "Bo", 9, 1, Pic("b"))})}});
    FetchFriends();
    // The server listed one friend and the client appended the player, which gives the two rows
    // that each failure below must leave in place.
    ASSERT_EQ(LeaderBoardManager::FacebookFriendDataList.size(), 2u);
    // All 300 arrays are closed again, so the text is well-formed JSON and is refused for its
    // depth alone.
    std::string deep = R"({"status":"ok","result":{"global":)";
    for (int i = 0; i < 300; ++i) deep += "[";
    deep += std::string(300, ']') + "}}";
    // The cases fail at different stages: the HTTP status, the JSON text, the reply's own status,
    // the missing board, and single entries. Where a reply carries a row it has id 301, so a
    // partly accepted reply would show in the list.
    const std::vector<std::pair<const char*, Reply>> cases{
        {"nested too deep", {200, deep}},
        {"error status", {500, FriendsReply({Entry("301", "Di", 9, 1, Pic("d"))})}},
        {"redirect status", {302, "{}"}},
        {"not JSON", {200, "{\"status\":\"ok\",\"result\":"}},
        {"status not ok", {200, R"({"status":"fail","result":{"global":[]}})"}},
        {"status not a string", {200, R"({"status":1,"result":{"global":[]}})"}},
        {"null result", {200, R"({"status":"ok","result":null})"}},
        {"empty result", {200, R"({"status":"ok","result":{}})"}},
        {"no board", {200, R"({"status":"ok","result":{"weekly":[]}})"}},
        {"an entry without a rank",
         {200, FriendsReply({{{"id", "301"}, {"point", 3}, {"userDetail", nullptr}}})}},
        {"a rank not whole",
         {200, FriendsReply({{{"id", "301"}, {"point", 3}, {"rank", 1.5}, {"userDetail", nullptr}}})}},
        {"a picture not text",
         {200,
          FriendsReply(
              {{{"id", "301"}, {"point", 3}, {"rank", 1}, {"userDetail", {{"name", "Di"}, {"pic", 4}}}}})}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        logs.clear();
        server.answer("getLeaderboardFriendsVX", {reply});
        FetchFriends();
        // The flag must drop on failure too, or the next round's fetch would be ignored as still
        // running.
        EXPECT_FALSE(board->fetchingFriendList);
        // The log is cleared in each round, so the count of 1 means one toast per failure.
        EXPECT_EQ(logs.count("Toast: Invalid response from server. Cannot fetch FB friends."), 1u)
            << logs.text();
        EXPECT_EQ(Ids(LeaderBoardManager::FacebookFriendDataList),
                  (std::vector<std::string>{"201", PlayerId}));
    }
}

TEST_F(LeaderboardClient, AServerWithoutThePlayersNameReRunsTheChainOnceThenShowsThePlayerUnranked) {
    LogIn();
    social().setFriends({{"201", "Bo"}});
    // The player's row is complete except for the empty name, which is what makes the client run
    // the chain again.
    const std::string nameless = FriendsReply(
        {{{"id", PlayerId}, {"point", 50}, {"rank", 1}, {"userDetail", {{"name", ""}, {"pic", ""}}}},
         Entry("201", "Bo", 40, 2, Pic("b"))});
    server.answer("getLeaderboardFriendsVX", {{200, nameless}});
    // Logging in may already have made Graph requests, so only the difference from here on is
    // counted.
    const size_t graphBefore = social().calls().count("graphRequest");
    board->startRoutine(board->GetFacebookFriendsData());
    ASSERT_TRUE(PumpUntil([this] { return LeaderBoardManager::FacebookFriendDataList.size() == 2; }));
    // These further frames give a wrong third round time to appear before the counts are checked.
    Step(20);
    // One round makes one Graph request, one submit and one friends request, so two rounds give 2
    // of each.
    EXPECT_EQ(social().calls().count("graphRequest") - graphBefore, 2u);
    EXPECT_EQ(server.posts("submitScoreVX").size(), 2u);
    EXPECT_EQ(server.posts("getLeaderboardFriendsVX").size(), 2u) << "no third round";
    const auto& list = LeaderBoardManager::FacebookFriendDataList;
    // When the name is still empty in the second round, the server's row with rank 1 is dropped
    // and the player is appended after Bo.
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"201", PlayerId}));
    EXPECT_EQ(list.back().rank, -1) << "parsed as a reply that lacks the player";
    EXPECT_EQ(logs.count("Cannot fetch FB friends"), 0u) << "no toast for a missing name";
}

TEST_F(LeaderboardClient, AFetchUnderWayIgnoresAnotherAndResetFetchingAbortsIt) {
    LogIn();
    server.answer("getLeaderboardVX", {{200, R"({"result":{"global":[],"weekly":[]}})", 1.0}});
    server.answer("getLeaderboardFriendsVX", {{200, FriendsReply(nlohmann::json::array()), 1.0}});
    // Both fetches are started twice in a row; the second start finds the flag set and sends
    // nothing, which leaves two posts instead of four.
    board->startRoutine(board->GetFacebookData());
    board->startRoutine(board->GetFacebookData());
    board->startRoutine(board->GetFBFriendsScoreData());
    board->startRoutine(board->GetFBFriendsScoreData());
    ASSERT_TRUE(PumpUntil([this] { return server.posts().size() == 2; }));
    Step(3);
    EXPECT_EQ(server.posts().size(), 2u) << "one request per board while it runs";
    // The global fetch covers two boards with one request, so it raises two flags.
    EXPECT_TRUE(board->fetchingGlobalList && board->fetchingWeeklyList && board->fetchingFriendList);

    board->ResetFetching();
    EXPECT_FALSE(board->fetchingGlobalList || board->fetchingWeeklyList || board->fetchingFriendList);
    // The held responses are let go along with the flags, so nothing remains to be read later.
    EXPECT_FALSE(board->friendsResponse || board->globalResponse);
    // Runs on for a while so that a late reply, if it were still read, would fill the lists and
    // fail the checks below.
    Step(30);
    EXPECT_FALSE(board->GlobalListFetched) << "the aborted reply is never read";
    EXPECT_TRUE(LeaderBoardManager::FacebookFriendDataList.empty());
    EXPECT_EQ(logs.count("Cannot fetch FB friends"), 0u) << "an abort is not a failure to show";
}

TEST_F(LeaderboardClient, AGlobalFetchThatFailsClearsItsFlagsAndIsAskedAgainNextTime) {
    // A 503 fails although its body is complete, the second reply is cut off, and the third lacks
    // the weekly board, so one missing board fails the whole fetch.
    for (const Reply& reply : {Reply{503, R"({"result":{"global":[],"weekly":[]}})"}, Reply{200, "[1,"},
                               Reply{200, R"({"result":{"global":[]}})"}}) {
        SCOPED_TRACE(reply.body);
        server.answer("getLeaderboardVX", {reply});
        FetchGlobal();
        EXPECT_FALSE(board->GlobalListFetched);
        EXPECT_TRUE(board->globalUserDataList.empty());
    }
    // Three rounds give three posts, so no failed fetch blocked the one after it.
    EXPECT_EQ(server.posts("getLeaderboardVX").size(), 3u);
}

TEST_F(LeaderboardClient, PicturesThatFailStillCountAndTheNextFriendIgnoresArrivalOrder) {
    LogIn();
    // Scores 900, 600 and 550 are ahead of 500, and 550 is the nearest of them, so it becomes the
    // next friend's score.
    data->setHighScore(500);
    // The 900 row's picture arrives last; the closest friend ahead is still the 550 one.
    server.answer(
        "getLeaderboardFriendsVX",
        {{200, FriendsReply({Entry("201", "Bo", 900, 1, Pic("slow", 600)),
                             Entry("202", "Cy", 600, 2, Pic("missing")),
                             Entry("203", "Di", 550, 3, Pic("text")), Entry("204", "Ed", 300, 4, "ftp://x/p"),
                             Entry(PlayerId, "Ana", 500, 5, Pic("a"))})}});
    // Returns once the slow picture is in as well, so the three failing ones must count as
    // finished or the fetch would never end.
    FetchFriends();
    const auto& list = LeaderBoardManager::FacebookFriendDataList;
    ASSERT_EQ(Ids(list), (std::vector<std::string>{"201", "202", "203", "204", PlayerId}));
    EXPECT_TRUE(list[0].profile_pic);
    EXPECT_FALSE(list[1].profile_pic) << "404";
    EXPECT_FALSE(list[2].profile_pic) << "not a picture";
    EXPECT_FALSE(list[3].profile_pic) << "refused address";
    // The picture of the 550 row itself failed to load, so the choice depends on scores and not on
    // loaded pictures.
    EXPECT_EQ(data->GetNextFriendsScore(), 550);
}

TEST_F(LeaderboardClient, ALargeFriendsBoardFetchesOnlyTheWindowsPictures) {
    LogIn();
    nlohmann::json entries = nlohmann::json::array();
    // The player at i = 15000 has score 5000 and rank 15001, so the window's second half runs from
    // 14999 to 15003.
    for (int i = 0; i < 20000; ++i)
        entries.push_back(
            Entry(i == 15000 ? PlayerId : "f" + std::to_string(i), "F", 20000 - i, i + 1, Pic("p")));
    server.answer("getLeaderboardFriendsVX", {{200, FriendsReply(entries)}});
    FetchFriends();
    EXPECT_EQ(Ranks(LeaderBoardManager::FacebookFriendDataList),
              (std::vector<int>{1, 2, 3, 4, 5, 14999, 15000, 15001, 15002, 15003}));
    // Ten rows make ten requests although they share one picture address; the other 19990 rows
    // cause none.
    EXPECT_EQ(server.pictures().size(), 10u);
}
