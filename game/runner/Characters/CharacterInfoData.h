#pragma once
// The roster asset: one entry per character type in type order (list index and type value are the
// same), and what one collected token takes off a price. "CharacterInfoData.txt" holds it as JSON;
// the file may be downloaded, so Check decides whether a read copy is used at all.
#include <string>
#include <vector>

#include "runner/Characters/Character.h"
#include "services/Utils/VXJsonHelper.h"

struct CharacterInfoData {
    static constexpr const char* FileName = "CharacterInfoData.txt";
    // More extra entries than this would let a file grow the world's power-up bag without bound.
    static constexpr int MaxPowerupFrequency = 20;
    static constexpr int MaxWeightage = 1000000;

    // Coins that one collected token takes off the price.
    int CharTokenValueInGold = 10;
    std::vector<Character> CharacterInfoList;
    // Where the authoring step writes the file. Not a member of the file, so no copy read from outside
    // can choose where anything is written.
    std::string AssetPath = "Assets/Resources/MorvantaGamesData/game_variable_api_files/cdn_files/";

    // Authoring: writes the asset as the file's JSON to AssetPath + "/CharacterInfoData.txt",
    // replacing the file whole. False (logged) when it cannot.
    bool SaveJson() const;

    // An empty text when the roster holds; else the first fault found.
    static std::string Check(const CharacterInfoData& info);
};

VX_JSON_RECORD(CharacterInfoData, CharTokenValueInGold, CharacterInfoList)
