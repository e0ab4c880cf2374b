#pragma once
// The special power-ups' asset: an authored catalogue, replaced at load by "SpecialPowerUpData.txt"
// (the downloaded copy first, else the copy in the build) when that passes the check, and the
// models' saved levels and lock states. A bad download falls back to the copy in the build, and a
// bad copy in the build to the authored catalogue, each logged.
#include <optional>
#include <string>

#include "runner/PowerUps/SpecialPowerUps.h"

class SpecialPowerUpData {
public:
    static constexpr const char* FileName = "SpecialPowerUpData.txt";

    SpecialPowerUpSaveData data;
    // Where the authoring operations keep the project's copy. Not read from any file, so nothing
    // read from outside can choose where anything is written.
    std::string AssetPath = "Assets/Resources/MorvantaGamesData/game_variable_api_files/cdn_files/";

    void ReadDataFromPlugin();
    // True when the document exists, its three lists of models are not empty and the hover-board
    // refills in a positive time.
    static bool SafeCheck(const SpecialPowerUpSaveData* document);
    // An empty text when the document can be used; else the first fault found.
    static std::string Check(const SpecialPowerUpSaveData* document);

    void LoadAllCurrentLevels();
    void LoadAllStatus();
    void SaveLevel(const SpecialPowerUps& item) const;
    void SaveStatus(const SpecialPowerUps& item) const;
    void SaveAllCurrentLevels() const;
    void SaveAllStatus() const;

    // Authoring: write `data` to the project's copy, replacing it whole, and read it back.
    bool SaveData() const;
    bool CreatePMFile() const { return SaveData(); }
    bool ReadDataFromLocalFile();
    bool ReloadFromPMFile() { return ReadDataFromLocalFile(); }

private:
    // Takes the text as the catalogue when it reads and passes the check.
    bool UseCatalogue(const std::optional<std::string>& text, const char* which);
    std::string ProjectCopyPath() const;
};
