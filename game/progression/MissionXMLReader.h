#pragma once
// Reads the mission catalogue and the level table. A text that is not whole is refused as a whole,
// logged, and changes nothing, so the game never plays a catalogue with holes in it.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progression/LevelUpManager.h"
#include "progression/Mission.h"

class MissionXMLReader {
public:
    static constexpr size_t TOTAL_MISSIONS = 150;
    static constexpr int TOTAL_SETS = 50;
    using Catalogue = std::array<std::shared_ptr<Mission>, TOTAL_MISSIONS>;

    static constexpr const char* ResourceName = "Missions/GD_Missions";
    static constexpr const char* ArabicResourceName = "Missions/GD_Missions_Arabic";
    static constexpr const char* FileName = "GD_Missions.txt";
    static constexpr const char* ArabicFileName = "GD_Missions_Hindi.txt";
    static constexpr const char* LevelUpResourceName = "Missions/GD_LevelUp";

    // Fills the mission manager's catalogue by the saved language: a replacement file when the
    // network is reachable and it reads whole, else the build's text. Records already there are
    // reused, so their progress survives a re-read.
    static void ReadMissionXML();
    // Fills the level manager's table from the build's text.
    static void ReadLevelUpXML();

    // The text into the catalogue when it is whole; otherwise false with the reason and the
    // catalogue untouched.
    static bool ReadMissions(std::string_view text, Catalogue& catalogue, std::string& error);
    static bool ReadLevels(std::string_view text, std::vector<LevelUp>& levels, std::string& error);
};
