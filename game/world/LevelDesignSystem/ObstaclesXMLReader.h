#pragma once
// Reader of the older level-design document "GD_LevelDesign" (XML): per platform, the obstacles,
// coins, mega coins and power-ups with their height levels, each kept as name#level under the name a
// copy of the platform template carries. The generator reads it at start; nothing queries the lists.
// A missing or unreadable document leaves the lists empty (logged) and stops nothing.
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

class ObstaclesXMLReader {
public:
    static constexpr const char* ResourceName = "GD_LevelDesign";

    std::vector<pugi::xml_node> platformNodeList;
    pugi::xml_document xml;
    std::vector<std::string> obstacles;
    std::vector<std::string> coins;
    std::vector<std::string> megaCoins;
    std::vector<std::string> powerUps;
    std::map<std::string, std::vector<std::string>> dictObstacles;
    std::map<std::string, std::vector<std::string>> dictCoins;
    std::map<std::string, std::vector<std::string>> dictMegaCoins;
    std::map<std::string, std::vector<std::string>> dictPowerUps;

    void ReadXML();
    // The lists of every platform template of the object manager, in template order.
    void ReadAll();
    void ReadObjectsForPlatform(const std::string& platform);
    // The obstacles under a copy's name ("Road(Clone)"); empty when there are none.
    std::vector<std::string> GetObstaclesList(const std::string& platformName) const;
};
