#pragma once
// The daily word list: entry d (1 to 31) is the word of a day whose local day of the month is d;
// entry 0 is kept for the list's format. Read from "DailyChallengeWordData.txt" (the downloaded copy
// first, else the copy in the build); a copy that fails the check is replaced by the copy in the
// build, and when that fails too the list held stays, each step logged.
#include <optional>
#include <string>
#include <vector>

#include "services/Utils/VXJsonHelper.h"

struct DailyChallengeWordData {
    std::vector<std::string> words;
};
VX_JSON_RECORD(DailyChallengeWordData, words)

class DailyChallengeData {
public:
    static constexpr const char* FileName = "DailyChallengeWordData.txt";
    // One entry per possible day of the month, and entry 0.
    static constexpr size_t Entries = 32;
    // Where the authoring operations keep the project's copy, under the data folder. Not read from any
    // file, so nothing from outside chooses where anything is written.
    static constexpr const char* ProjectPath =
        "MorvantaGamesData/game_variable_api_files/cdn_files/DailyChallengeWordData.txt";

    DailyChallengeWordData data;

    void ReadDataFromPlugin();
    // An empty text when the list can be used; else the first fault found.
    static std::string Check(const DailyChallengeWordData& list);
    // The word of that day of the month; nothing when the list has no such entry.
    std::optional<std::string> WordOfDay(int dayOfMonth) const;

    // Authoring: write `data` to the project's copy, replacing it whole, and read it back.
    bool CreatePMFile() const;
    bool ReloadFromPMFile();

private:
    bool UseList(const std::optional<std::string>& text, const char* which);
};
