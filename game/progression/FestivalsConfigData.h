#pragma once
// The festival configuration: which festival is active and how its two collectible families (pots
// and sweets) fill the in-run bar. Read once per launch from "FestivalsConfigData.txt"; when the file
// gives nothing, the record already held stays in force.
#include <optional>
#include <string>
#include <string_view>

#include "progression/Festival.h"
#include "services/Utils/VXJsonHelper.h"

struct DovuvPowerUpData {
    // Pots per fill of the bar.
    int collectionTarget = 20;
    int probability = 0;
    int dovuvModeCoinMultiplier = 2;
    float flyDuration = 10;
    float fillDuration = 0.5f;
};
VX_JSON_RECORD(DovuvPowerUpData, collectionTarget, probability, dovuvModeCoinMultiplier, flyDuration,
               fillDuration)

struct ModakCollectibleData {
    // Sweets per fill of the bar.
    int collectionTarget = 10;
    int probability = 0;
    int rewardAmount = 500;
    float fillDuration = 0.5f;
};
VX_JSON_RECORD(ModakCollectibleData, collectionTarget, probability, rewardAmount, fillDuration)

struct FestivalSaveData {
    Festival festival = Festival::None;
    DovuvPowerUpData dovuvData;
    ModakCollectibleData modakData;
};
VX_JSON_RECORD(FestivalSaveData, festival, dovuvData, modakData)

class FestivalsConfigData {
public:
    static constexpr const char* FileName = "FestivalsConfigData.txt";
    // Where the authoring operations keep the project's copy, under the data folder.
    static constexpr const char* ProjectPath =
        "MorvantaGamesData/game_variable_api_files/cdn_files/FestivalsConfigData.txt";

    // What a record may hold: beyond these a flight would lay coins without end, a bar never fill or a
    // reward take coins away.
    static constexpr int MaxCollectionTarget = 10000;
    static constexpr int MaxCoinMultiplier = 100;
    static constexpr float MaxFlyDuration = 60;
    static constexpr float MaxFillDuration = 10;
    static constexpr int MaxRewardAmount = 100000;

    FestivalSaveData data;

    // What makes a record unfit to play; "" when it is fit.
    static std::string Check(const FestivalSaveData& record);
    // The text's record when it reads and is fit; nothing, with the reason in why, otherwise.
    static std::optional<FestivalSaveData> Read(std::string_view text, std::string& why);

    // Replaces data by the file's record (the downloaded copy, else the one in the build) when the
    // file yields a fit one; otherwise data stays.
    void ReadDataFromPlugin();

    // Authoring: write `data` to the project's copy, replacing it whole, and read it back. A copy
    // that does not read or is unfit leaves `data` as it was.
    void CreatePMFile() const;
    bool ReloadFromPMFile();
};
