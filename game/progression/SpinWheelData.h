#pragma once
// The spin wheel's ten slots and their two configuration files: the plain one, and the one with
// character-token slots used while a character is still locked. The files may be downloaded, so a
// read copy is checked whole; one that fails gives way to the copy in the build, and when neither
// holds the wheel keeps what it had (at first the built-in slots, the plain file's).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "services/Utils/VXJsonHelper.h"

struct SlotData {
    PowerUpDataManager::eRewardType RewardType = PowerUpDataManager::eRewardType::NONE;
    int Quantity = 0;
    int Probablity = 0;
};
VX_JSON_RECORD(SlotData, RewardType, Quantity, Probablity)

struct SpinWheelData {
    static constexpr const char* FileName = "SpinWheelDataJSON.txt";
    static constexpr const char* CapFileName = "SpinWheelDataWCapJSON.txt";
    static constexpr int SlotCount = 10;
    // Beyond these a spin would pay without measure, or the weights' sum would overflow.
    static constexpr int MaxQuantity = 100000;
    static constexpr int MaxProbablity = 1000000;

    std::vector<SlotData> Data;

    // The slots of the build itself, the same as the plain file's.
    static SpinWheelData BuiltIn();
    // "" when the slots are fit for the wheel; else the first fault. CAP slots only where allowed.
    static std::string Check(const SpinWheelData& wheel, bool capAllowed);
    static std::optional<SpinWheelData> Read(std::string_view text, bool capAllowed, std::string& why);
    // The file chosen by whether every character is unlocked: the downloaded copy, else the build's;
    // nothing (logged) when neither is there and fit.
    static std::optional<SpinWheelData> ReadFile(bool allCharactersUnlocked);
};
VX_JSON_RECORD(SpinWheelData, Data)
