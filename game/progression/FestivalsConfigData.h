#pragma once
// The festival configuration: which festival is active and how its two collectible families (pots
// and sweets) fill the in-run bar. Read once per launch from "FestivalsConfigData.txt"; when the file
// gives nothing, the record already held stays in force.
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

    FestivalSaveData data;

    // Replaces data by the file's record (the downloaded copy, else the one in the build) when the
    // file yields one.
    void ReadDataFromPlugin();
};
