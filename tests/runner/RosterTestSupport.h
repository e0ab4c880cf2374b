#pragma once
// Rosters written as a few lines of JSON, a data folder holding the copy in the build, and a
// downloaded copy put where the remote configuration keeps its files.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "runner/Characters/CharacterManager.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"

namespace rostertest {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

struct Entry {
    int type;
    int req = 0;
    int by = 0;
    int amount = 0;
    int weight = 0;
    bool soon = false;
    int linked = 16;
    int frequency = 0;
};

inline json entry(const Entry& e) {
    return {{"type", e.type},
            {"ReqCharToken", e.req},
            {"unlockBy", e.by},
            {"UnlockAmount", e.amount},
            {"Weightage", e.weight},
            {"comingSoon", e.soon},
            {"LinkedPowerup", e.linked},
            {"PowerupFrequency", e.frequency}};
}

inline json rosterFile(const std::vector<Entry>& entries, int tokenValue = 10) {
    json list = json::array();
    for (const Entry& e : entries) list.push_back(entry(e));
    return {{"CharTokenValueInGold", tokenValue}, {"CharacterInfoList", list}};
}

// A free first character and four priced in coins, each needing 10 tokens more than the last.
inline json fiveCharacters() {
    return rosterFile({{0, 0, 0, 0, 0, false, 1, 1},
                       {1, 10, 2, 1000, 1, false, 0, 2},
                       {2, 20, 2, 2000, 1, false, 3, 2},
                       {3, 30, 2, 3000, 1, false, 2, 3},
                       {4, 40, 3, 400, 1, false, 11, 4}});
}

// One launch's worth of roster: its own runtime over a data folder and a save folder that outlive it.
class RosterTest : public ::testing::Test {
protected:
    RosterTest() : data("roster") {}
    ~RosterTest() override { rt.reset(); }

    void Ship(const json& info) {
        data.write(std::string(ShippedFolder) + CharacterInfoData::FileName, info.dump());
    }

    engine::Runtime& Start() {
        rt.reset();
        engine::RuntimeSettings settings = data.settings();
        settings.saveFolder = (data.root / "save").string();
        rt = std::make_unique<engine::Runtime>(settings);
        return *rt;
    }

    // A copy of the roster file as the remote configuration would have downloaded it.
    void Download(const std::string& text) {
        namespace gv = VXPlugins::GameVariables;
        auto& state = gv::GameVariableAPI::state();
        if (!state.jsonSchema) {
            auto schema = std::make_shared<gv::JsonSchema>();
            auto file = std::make_shared<gv::CDNFileInfo>(
                nlohmann::ordered_json{
                    {"name", CharacterInfoData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
                true);
            schema->files = gv::FileList{file};
            state.jsonSchema = schema;
            downloaded = file->GenerateLocalPath();
        }
        fs::create_directories(downloaded.parent_path());
        std::ofstream(downloaded, std::ios::binary | std::ios::trunc) << text;
    }

    CharacterManager& AddRoster() {
        return engine::GameObject::create("Roster").addComponent<CharacterManager>();
    }

    testsupport::DataFolder data;
    std::unique_ptr<engine::Runtime> rt;
    fs::path downloaded;
};

} // namespace rostertest
