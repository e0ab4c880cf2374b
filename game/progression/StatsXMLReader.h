#pragma once
// Reads the profile's row labels: every Stat element in document order is one row, its first
// StatDescription child the label. The file ships with the game and is never downloaded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "progression/ProfileManager.h"

class StatsXMLReader : public engine::Component {
public:
    static constexpr const char* ResourceName = "Profile/GD_Stats";
    static constexpr const char* ArabicResourceName = "Profile/GD_Stats_Arabic";

    // Replaces the profile's statsData by one entry per Stat, each valued "0". A file that does not
    // read is logged and leaves no entries, so the panel keeps its own texts.
    static void ReadStatsXML();
    // False with the reason for a document that does not read or a Stat without its label.
    static bool ReadStats(std::string_view text, std::vector<ProfileManager::StatsData>& rows,
                          std::string& error);
};
