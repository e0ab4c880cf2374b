#pragma once
// This game's id on the leaderboard server and the social network's Graph host the players'
// pictures come from. The shipped values are a test id and a loopback host that answers nothing; a
// deployment gives the real pair at launch. The server's own address is the project configuration's.
#include <string>

struct LeaderBoardSettings {
    // 40 hexadecimal characters, sent unchanged in every request.
    std::string gameId = "9c41d7e2b8a05f3e6d1c2b7a4e9f0d3c8b5a6e1f";
    // No trailing '/': the picture's path is appended to it.
    std::string graphHost = "https://127.0.0.1";

    static bool IsGameId(const std::string& text);

    static LeaderBoardSettings Get();
    // Set at launch, before the main scene starts (tests set their own hosts).
    static void Set(LeaderBoardSettings settings);
};
