#pragma once
// The weekly challenge's last reply: the player's own figures and the two lists, each of 20 slots
// allocated once. The counts say how many slots hold this reply's entries; the slots past them keep
// older entries.
#include <array>
#include <cstdint>
#include <string>

struct FacebookUserData {
    static constexpr int Slots = 20;

    static inline float PlayerID = 0;
    static inline float Playerpoints = 0;
    static inline std::string UserName;
    static inline std::string UserPic;
    static inline bool isLoggedin = false;

    static inline int32_t playersCount_WC = 0;
    static inline int32_t WinnersCount_WC = 0;
    static inline std::array<std::string, Slots> playerName_WC;
    static inline std::array<std::string, Slots> winnerName_WC;
    static inline std::array<int64_t, Slots> playerScore_WC{};
    static inline std::array<int64_t, Slots> winnerScore_WC{};
    static inline std::array<int32_t, Slots> playerRank_WC{};
    static inline std::array<int32_t, Slots> winnerRank_WC{};
    static inline std::array<std::string, Slots> playersPics_WC;
    static inline std::array<std::string, Slots> winnersPic_WC;
    static inline std::array<std::string, Slots> winnerStartWeek_WC;
    static inline std::array<std::string, Slots> winnerEndWeek_WC;

    static inline bool isPlayersList_WC = false;
    static inline bool isWinnersList_WC = false;
};
