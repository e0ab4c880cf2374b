/*
 * Turns the XML document into per-platform lists of name#level strings. ReadXML loads the text and
 * gathers the Platform elements, ReadAll goes through the object manager's templates, and
 * ReadObjectsForPlatform fills four scratch lists and files them under the copy's name. The kept
 * nodes point into xml, so they are valid only as long as that document is neither reset nor
 * reloaded.
 */
#include "world/LevelDesignSystem/ObstaclesXMLReader.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace {

// Every item of one section as name#level; items without a name are left out.
void appendItems(pugi::xml_node platform, const char* section, const char* item, const char* nameTag,
                 std::vector<std::string>& out) {
    // pugixml gives an empty node for a missing section, so the loop then does not run. Barrier
    // with HeightLevel 2 becomes Barrier#2; without a HeightLevel it becomes Barrier#.
    for (pugi::xml_node entry : platform.child(section).children(item)) {
        const std::string name = entry.child(nameTag).text().as_string();
        if (name.empty()) continue;
        out.push_back(name + "#" + entry.child("HeightLevel").text().as_string());
    }
}

} // namespace

void ObstaclesXMLReader::ReadXML() {
    platformNodeList.clear();
    xml.reset();
    const auto text = engine::Resources::loadText(ResourceName);
    if (!text) {
        engine::Log::info(std::string("ObstaclesXMLReader: there is no ") + ResourceName +
                          "; no legacy obstacle lists");
    } else if (const pugi::xml_parse_result parsed = xml.load_buffer(text->data(), text->size()); !parsed) {
        engine::Log::error(std::string("ObstaclesXMLReader: ") + ResourceName + " does not read (" +
                           parsed.description() + "); no legacy obstacle lists");
        // A failed parse can leave a partial tree behind; this drops it.
        xml.reset();
    } else {
        for (const pugi::xpath_node& node : xml.select_nodes("//Platform"))
            platformNodeList.push_back(node.node());
    }
    // Runs after a failed load too: with no platform nodes each template gets empty lists, and
    // those of an earlier read are gone.
    ReadAll();
}

void ObstaclesXMLReader::ReadAll() {
    dictObstacles.clear();
    dictCoins.clear();
    dictMegaCoins.clear();
    dictPowerUps.clear();
    const InfiniteObjectManager* manager = InfiniteObjectManager::instance.get();
    if (!manager) return;
    for (const auto& platform : manager->platforms)
        if (platform) ReadObjectsForPlatform(platform->gameObject().name());
}

void ObstaclesXMLReader::ReadObjectsForPlatform(const std::string& platform) {
    obstacles.clear();
    coins.clear();
    megaCoins.clear();
    powerUps.clear();
    for (pugi::xml_node node : platformNodeList) {
        const pugi::xml_node name = node.child("PlatformName");
        // A substring test: an element named Road also feeds a template called RoadLong, and when
        // several elements match, their items add up in the same lists.
        if (!name || platform.find(name.text().as_string()) == std::string::npos) continue;
        appendItems(node, "Obstacles", "Obstacle", "ObstacleName", obstacles);
        appendItems(node, "Coins", "Coin", "CoinName", coins);
        appendItems(node, "MegaCoins", "MegaCoin", "MegaCoinName", megaCoins);
        appendItems(node, "PowerUps", "PowerUp", "PowerUpName", powerUps);
    }
    const std::string copyName = platform + "(Clone)";
    dictObstacles[copyName] = obstacles;
    dictCoins[copyName] = coins;
    dictMegaCoins[copyName] = megaCoins;
    dictPowerUps[copyName] = powerUps;
}

std::vector<std::string> ObstaclesXMLReader::GetObstaclesList(const std::string& platformName) const {
    auto it = dictObstacles.find(platformName);
    return it == dictObstacles.end() ? std::vector<std::string>{} : it->second;
}
