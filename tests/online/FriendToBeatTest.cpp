// The friend to beat on the in-run display, over the friends board as the leaderboard client leaves
// it, and the friends reply's walk into the screen manager's score and picture slots.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UIRoot.h"
#include "online/LeaderboardSupport.h"

namespace {

using leaderboardtest::LeaderboardScene;

FBUserData Friend(const std::string& id, int score) {
    FBUserData row;
    row.id = id;
    row.name = "Friend " + id;
    row.score = score;
    row.profile_pic = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
    return row;
}

class FriendToBeat : public LeaderboardScene {
protected:
    FriendToBeat() : LeaderboardScene(true) {
        // Past the opening's switch to the menu, the in-run display is put up, as during a run.
        Step(10);
        if (engine::GameObject* left = At("InGameLeft")) left->setActive(true);
    }

    engine::GameObject* At(const std::string& path) const { return root->findObject(path); }
    bool Shown(const std::string& path) const {
        engine::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }
    std::string Gap() const { return gui->FriendScore->text(); }
    float PanelX() const { return gui->FriendPanel->transform().localPosition().x; }
    static void Board(const std::vector<int>& scores) {
        auto& list = LeaderBoardManager::FacebookFriendDataList;
        list.clear();
        for (size_t i = 0; i < scores.size(); ++i) list.push_back(Friend(std::to_string(201 + i), scores[i]));
    }
    void Run(int score) {
        game->gameActive = true;
        data->score = static_cast<float>(score);
    }
    // Steps of 0.1 s until done, at most the given seconds; the time it took.
    float StepUntil(const std::function<bool()>& done, float seconds) {
        const float start = engine::Time::time();
        while (!done() && engine::Time::time() - start < seconds) Step();
        return engine::Time::time() - start;
    }
};

// The target is the closest friend still ahead, searched from the end of the board; the count
// stored is the friends that leaves beaten, and is left alone when no one is ahead.
TEST_F(FriendToBeat, TheNextFriendIsTheClosestOneAhead) {
    struct Case {
        const char* name;
        std::vector<int> board;
        int score;
        int index;
        int beaten;
    } cases[] = {
        {"between the second and the third", {900, 500, 200}, 300, 1, 2},
        {"below all", {900, 500, 200}, 100, 2, 1},
        {"a tie is not ahead", {900, 500, 200}, 500, 0, 3},
        {"above all", {900, 500, 200}, 950, -1, 7},
        {"the first alone ahead", {900, 500, 200}, 899, 0, 3},
        {"no board", {}, 0, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.board);
        data->SetBeatTotalFriendsCount(7);
        data->score = static_cast<float>(c.score);
        EXPECT_EQ(gui->GetNextFriend(), c.index);
        EXPECT_EQ(data->GetBeatTotalFriendsCount(), c.beaten);
    }
}

// Passing the target slides the panel out to the screen's right edge and back in a second, with
// the next target shown from the turn; the gap counts down in between; with no one left it hides.
TEST_F(FriendToBeat, OvertakingSlidesInTheNextFriendAndTheLastHidesThePanel) {
    LogIn();
    Board({900, 500, 200});
    const engine::Vector3 rest = gui->FriendPanelPos;
    Run(300);
    Step();
    ASSERT_TRUE(gui->bFriendPanelAnimationIsOn);
    EXPECT_EQ(gui->playerindex, 1);
    EXPECT_EQ(data->GetBeatTotalFriendsCount(), 2);

    Step(3);
    EXPECT_GT(PanelX(), rest.x) << "sliding out";
    const float turn = StepUntil([&] { return Gap() == "500"; }, 2);
    EXPECT_NEAR(turn, 0.2f, 0.11f) << "the rest of the half second out";
    EXPECT_FLOAT_EQ(PanelX(), static_cast<float>(engine::Screen::width()) + 200);
    EXPECT_FLOAT_EQ(gui->FriendPanel->transform().localPosition().y, rest.y);
    EXPECT_FALSE(Shown("InGameLeft/Fb_Scores/FriendPanel/DefaultPic"));
    EXPECT_EQ(gui->FriendPic->mainTexture(), "profile_pic_202");

    const float back = StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2);
    EXPECT_NEAR(back, 0.5f, 0.11f);
    EXPECT_FLOAT_EQ(PanelX(), rest.x);
    Step();
    EXPECT_EQ(Gap(), "200");
    data->score = 450;
    Step();
    EXPECT_EQ(Gap(), "50");

    data->score = 600;
    Step();
    EXPECT_EQ(gui->playerindex, 0);
    EXPECT_EQ(data->GetBeatTotalFriendsCount(), 3);
    EXPECT_LE(StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2), 1.0f);
    EXPECT_EQ(gui->_score, 900);
    Step();
    EXPECT_EQ(Gap(), "300");

    data->score = 1000;
    Step();
    EXPECT_EQ(gui->playerindex, -1);
    EXPECT_FALSE(gui->bFriendPanelAnimationIsOn);
    EXPECT_FALSE(Shown("InGameLeft/Fb_Scores"));

    // The next run, after the result screen's reset, has a target again and shows it.
    gui->_score = 0;
    data->score = 100;
    Step();
    EXPECT_EQ(gui->playerindex, 2);
    StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2);
    EXPECT_TRUE(Shown("InGameLeft/Fb_Scores"));
    EXPECT_EQ(Gap(), "100");
}

// Outside a run nothing is picked.
TEST_F(FriendToBeat, OnlyARunLooksForATarget) {
    LogIn();
    Board({900, 500, 200});
    data->score = 300;
    Step(3);
    EXPECT_FALSE(gui->bFriendPanelAnimationIsOn);
    EXPECT_EQ(gui->playerindex, -1);
}

// What the turn of the slide shows when no friend is the target: the own best with the player's
// picture, or, without a session, nothing; a board replaced during the slide leaves no target.
TEST_F(FriendToBeat, WithoutAFriendTheTurnShowsTheBestOrHidesThePanel) {
    const auto picture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
    picture->setName("own_picture");
    game->facebookPic = picture.get();
    data->setHighScore(800);

    {
        SCOPED_TRACE("the board emptied while the panel slid out");
        LogIn();
        Board({900, 500, 200});
        Run(300);
        Step();
        ASSERT_EQ(gui->playerindex, 1);
        LeaderBoardManager::FacebookFriendDataList.clear();
        StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2);
        EXPECT_EQ(gui->playerindex, -1);
        EXPECT_EQ(gui->_score, 800);
        EXPECT_EQ(Gap(), "500") << "800 to go from 300";
        EXPECT_TRUE(Shown("InGameLeft/Fb_Scores/FriendPanel/DefaultPic"));
        EXPECT_EQ(gui->FriendPic->mainTexture(), "own_picture");
    }
    {
        SCOPED_TRACE("a shorter board: the index is past its end");
        Board({900, 500, 200});
        gui->_score = 0;
        data->score = 300;
        Step();
        ASSERT_EQ(gui->playerindex, 1);
        Board({900});
        StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2);
        EXPECT_EQ(gui->playerindex, -1);
        EXPECT_EQ(gui->_score, 800);
    }
    {
        SCOPED_TRACE("logged out");
        facebook->Logout();
        Step(2);
        ASSERT_FALSE(facebook->IsSessionValid());
        Board({900, 500, 200});
        gui->_score = 0;
        Step();
        ASSERT_EQ(gui->playerindex, 1);
        StepUntil([&] { return !gui->bFriendPanelAnimationIsOn; }, 2);
        EXPECT_FALSE(Shown("InGameLeft/Fb_Scores"));
        EXPECT_EQ(gui->_score, 800);
    }
}

// Each "picture" belongs to the "points" after it: two entries fill slots 0 and 1 and download
// both pictures; a picture that fails leaves its slot empty.
TEST_F(FriendToBeat, TheReplyFillsTheSlotsInDocumentOrder) {
    const nlohmann::json reply = {{"status", true},
                                  {"data",
                                   {{{"picture", Pic("a")}, {"points", 10.9}},
                                    {{"picture", Pic("b")}, {"points", 20}},
                                    {{"picture", Pic("missing")}, {"name", "no points"}, {"points", -3}}}}};
    gui->AccessFriendsData(reply.dump());
    EXPECT_EQ(gui->count, 3);
    EXPECT_TRUE(gui->status_Friends);
    EXPECT_EQ(gui->friend_score_str[0], 10);
    EXPECT_EQ(gui->friend_score_str[1], 20);
    EXPECT_EQ(gui->friend_score_str[2], -3);
    EXPECT_EQ(gui->friend_image_str[0], Pic("a"));
    EXPECT_EQ(gui->friend_image_str[1], Pic("b"));
    ASSERT_TRUE(PumpUntil([&] {
        return gui->FriendsProfilePics[0] && gui->FriendsProfilePics[1] &&
               logs.contains("friend picture download failed");
    }));
    EXPECT_EQ(gui->FriendsProfilePics[1]->name(), Pic("b"));
    EXPECT_FALSE(gui->FriendsProfilePics[2]);
}

// A reply larger than the slots: the first ten scores and five pictures are kept, the rest
// ignored with one log line; unreadable and refused input changes nothing and throws nothing.
TEST_F(FriendToBeat, AnOversizedOrBrokenReplyStaysInsideTheSlots) {
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < 14; ++i)
        entries.push_back({{"picture", Pic("p" + std::to_string(i))}, {"points", 100 + i}});
    gui->AccessFriendsData(nlohmann::json{{"friends", entries}}.dump());
    EXPECT_EQ(gui->count, GUIManager::FriendScoreSlots);
    EXPECT_EQ(gui->friend_score_str[9], 109);
    EXPECT_EQ(gui->friend_image_str[9], Pic("p9"));
    EXPECT_EQ(logs.count("the rest is ignored"), 1u);
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& picture : gui->FriendsProfilePics)
            if (!picture) return false;
        return true;
    }));
    Step(5);
    EXPECT_EQ(server.pictures().size(), static_cast<size_t>(GUIManager::FriendPictureSlots));

    logs.clear();
    gui->AccessFriendsData(R"({"points": 5, "picture": "file:///etc/passwd"})");
    EXPECT_EQ(gui->count, 1);
    EXPECT_TRUE(logs.contains("refused picture URL"));
    Step(2);
    EXPECT_FALSE(gui->FriendsProfilePics[1]);
    for (const std::string& bad :
         {std::string("{\"points\": "), std::string(500, '[') + std::string(500, ']'),
          std::string(R"({"points": 1e300, "status": "yes"})")}) {
        gui->AccessFriendsData(bad);
        Step();
    }
    EXPECT_EQ(gui->friend_score_str[0], INT_MAX) << "a huge score is capped";
    EXPECT_EQ(logs.count("not readable"), 2u);
}

} // namespace
