#pragma once
// The daily word list, one word per day of the month (index 0 is the word after the 31st).
#include <string>
#include <vector>

struct DailyChallengeWordData {
    std::vector<std::string> words;
};

class DailyChallengeData {
public:
    static constexpr const char* FileName = "DailyChallengeWordData.txt";
    DailyChallengeWordData data;
};
