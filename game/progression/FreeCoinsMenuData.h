#pragma once
// The main menu's free-reward offers for a rewarded video, drawn by weight: coins, tokens or a
// character's tokens. Read from "FreeCoinsMenuData.txt" (the downloaded copy first, else the copy in
// the build); a copy that fails the check gives way to the copy in the build. Entries of any other
// kind could be drawn and then pay nothing, so they are dropped when read (logged).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "services/Utils/VXJsonHelper.h"

struct FreeCoinsMenuReward {
    PowerUpDataManager::eRewardType Reward = PowerUpDataManager::eRewardType::NONE;
    int Quantity = 0;
    // Relative weight of the draw.
    int weightage = 0;
};
VX_JSON_RECORD(FreeCoinsMenuReward, Reward, Quantity, weightage)

struct FreeCoinsMenuData {
    static constexpr const char* FileName = "FreeCoinsMenuData.txt";
    // Where SaveJson writes, under the data folder. AssetPath is kept with the record but never
    // chooses where anything is written: a downloaded file could name any folder.
    static constexpr const char* ProjectPath =
        "MorvantaGamesData/game_variable_api_files/cdn_files/FreeCoinsMenuData.txt";
    // Beyond this a file is refused: the menu draws from a handful of offers.
    static constexpr size_t MaxEntries = 64;
    static constexpr int MaxQuantity = 100000;

    std::string AssetPath = "Assets/Resources/MorvantaGamesData/game_variable_api_files/cdn_files/";
    std::vector<FreeCoinsMenuReward> FreeCoinsMenuDataList;

    // The kinds the menu shows and the video grants.
    static bool Offered(PowerUpDataManager::eRewardType kind);
    // The text's offers with other kinds dropped (each logged), or nothing, with the reason in why,
    // when the text does not read or an offered entry is unfit.
    static std::optional<FreeCoinsMenuData> Read(std::string_view text, std::string& why);
    // Authoring: writes the record as JSON to the project's copy, replacing it whole.
    bool SaveJson() const;
};
VX_JSON_RECORD(FreeCoinsMenuData, AssetPath, FreeCoinsMenuDataList)
