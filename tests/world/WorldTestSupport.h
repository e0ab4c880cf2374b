/*
 * Builds world catalogues as JSON and installs them for a test. The small builders each return one
 * template, some of them by patching another builder's result, and smallCatalogue sorts these into
 * lists by kind. install turns the JSON into text, reads it through WorldTemplates::FromText and
 * makes the result current, so it has to run before the code under test asks for the catalogue.
 * The last helpers serve tests that need a data folder, either one of their own or the one in the
 * source tree.
 */
#pragma once
// Small catalogues and runtimes for the world's tests: a test describes the templates it needs in a
// few lines and installs them as the current catalogue.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/DataFolder.h"
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/Runtime.h"
#include "world/InfiniteGenerator/WorldTemplates.h"

namespace worldtest {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A curve with a single point, value 1 from distance 0. json::array is spelled out because
// nlohmann otherwise decides from the shape of the braces whether a list is an array or an object.
inline json probability() {
    return {{"kind", "AppearanceProbability"},
            {"occurProbabilities", {{"values", json::array({{{"startDistance", 0}, {"startValue", 1}}})}}}};
}

// A platform of the given length (its renderer gives the size).
inline json platform(const std::string& name, float length, int slope = 0, float height = 0.5f) {
    // The bounds size runs x, y, z, so a platform of length 20 measures 7.5 by 0.5 by 20.
    return {{"name", name},
            {"layer", "Platform"},
            {"components",
             json::array({{{"kind", "PlatformObject"}, {"slope", slope}},
                          {{"kind", "PlatformAppearanceRules"}},
                          probability(),
                          {{"kind", "MeshRenderer"},
                           {"bounds", {{"center", {0, 0, 0}}, {"size", {7.5, height, length}}}}}})}};
}

// The centre at y 5 with a height of 10 puts the base of the piece at y 0.
inline json scenery(const std::string& name, float length) {
    return {{"name", name},
            {"components", json::array({{{"kind", "SceneObject"}},
                                        {{"kind", "SceneAppearanceRules"}},
                                        probability(),
                                        {{"kind", "MeshRenderer"},
                                         {"bounds", {{"center", {0, 5, 0}}, {"size", {30, 10, length}}}}}})}};
}

// The behaviour component must stay first, since portal and tutorialEnd change components[0] by
// position.
inline json obstacle(const std::string& name) {
    return {{"name", name},
            {"layer", "Obstacle"},
            {"components", json::array({{{"kind", "ObstacleObject"}, {"m_obstacletype", 1}},
                                        {{"kind", "CollidableAppearanceRules"}},
                                        probability(),
                                        {{"kind", "BoxCollider"}, {"isTrigger", true}}})}};
}

// An entry (1) or exit (2) portal.
inline json portal(const std::string& name, int portalType) {
    json p = obstacle(name);
    // Replaces the whole first component, so a portal has no ObstacleObject entry but keeps the
    // obstacle's layer, rules, probability and trigger collider.
    p["components"][0] = {{"kind", "PortalObject"}, {"m_obstacletype", 0}, {"portalType", portalType}};
    return p;
}

inline json tutorialEnd() {
    json t = obstacle("TutorialTriggerEnd");
    // Only the type changes here; the ObstacleObject entry stays and the trigger is added behind
    // the other components.
    t["components"][0]["m_obstacletype"] = 0;
    t["components"].push_back({{"kind", "TutorialTrigger"}, {"_TriggerDistance", 7}});
    return t;
}

inline json coinGroup(const std::string& name) {
    return {
        {"name", name},
        {"components",
         json::array({{{"kind", "CoinObject"}}, {{"kind", "CollidableAppearanceRules"}}, probability()})}};
}

// Serves power-ups and collectibles alike: they differ in the powerUpType number and in the list
// they are put in.
inline json pickup(const std::string& name, int powerUpType) {
    return {{"name", name},
            {"components", json::array({{{"kind", "PowerUpObject"}, {"powerUpType", powerUpType}},
                                        {{"kind", "PowerUpAppearanceRules"}},
                                        probability()})}};
}

// Two platforms, one scenery piece, five obstacles (two plain ones, the portals and the tutorial's
// end), two coin groups, a power-up and three collectibles (token, mystery box, character token).
inline json smallCatalogue() {
    // Templates keep their order within a kind, so Road_A is entry 0 and Road_B, sloped and 30
    // long, is entry 1.
    json c;
    c["templates"]["Platform"] = json::array({platform("Road_A", 20), platform("Road_B", 30, 2, 3)});
    c["templates"]["Scene"] = json::array({scenery("Houses", 20)});
    c["templates"]["Obstacle"] = json::array(
        {obstacle("Wall"), obstacle("Hurdle"), portal("Gate_In", 1), portal("Gate_Out", 2), tutorialEnd()});
    c["templates"]["Coin"] = json::array({coinGroup("CoinGroupFull_A"), coinGroup("CoinGroupFull_B")});
    c["templates"]["PowerUp"] = json::array({pickup("Magnet", 1)});
    c["templates"]["Collectible"] =
        json::array({pickup("Token", 6), pickup("SafeBox", 8), pickup("CharacterToken", 15)});
    return c;
}

inline std::shared_ptr<const WorldTemplates> install(const json& catalogue) {
    auto read = WorldTemplates::FromText(catalogue.dump(), "test catalogue");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failed read the test is marked as failed and goes on with
    // an empty catalogue.
    EXPECT_TRUE(read) << "the test catalogue must read";
    auto shared = std::make_shared<const WorldTemplates>(read ? std::move(*read) : WorldTemplates{});
    WorldTemplates::Use(shared);
    return shared;
}

// The base needs its full name, as this struct hides it inside worldtest.
struct DataFolder : testsupport::DataFolder {
    DataFolder() : testsupport::DataFolder("world_data") {}
};

// RUNNER_SOURCE_DIR has to be defined by the build as a string.
inline engine::RuntimeSettings shippedData() {
    engine::RuntimeSettings s;
    s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    return s;
}

// Ends in a slash, so a file name can be appended directly.
constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

} // namespace worldtest
