#include "progression/Mission.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Data/SaveDataPrefs.h"
#include "engine/Log.h"
#include "progression/MissionManager.h"
#include "store/UpgradeXMLReader.h"

namespace {
std::string completedKey(const std::string& id) {
    return "MissioneId_" + id;
}
std::string startedKey(const std::string& id) {
    return "_Mission_" + id;
}
std::string starsKey(const std::string& id) {
    return "MissionStarsGranted_" + id;
}
} // namespace

float Mission::Progress() const {
    if (IsCompleted()) return 1.0f;
    if (missionGoal == 0) return 0.0f;
    return static_cast<float>(CurrentProgress) / static_cast<float>(missionGoal);
}

// The mission and upgrade files write their whole numbers the same way: one reader for both.
std::optional<int> Mission::ReadWholeNumber(std::string_view text) {
    return UpgradeXMLReader::ReadWholeNumber(text);
}

void Mission::SetNumOfStars(std::string_view text) {
    if (const std::optional<int> value = ReadWholeNumber(text))
        numOfStars = *value;
    else
        engine::Log::error("Mission " + id + ": stars \"" + std::string(text) + "\" is no whole number");
}

void Mission::SetMissionGoal(std::string_view text) {
    if (const std::optional<int> value = ReadWholeNumber(text))
        missionGoal = *value;
    else
        engine::Log::error("Mission " + id + ": goal \"" + std::string(text) + "\" is no whole number");
}

void Mission::SetMissionDescription(const std::string& text) {
    MissionDes_NonConcatinate = text;
    missionDescription = text;
    completeMissionDescription = text;
}

void Mission::SetDifficulty(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "easy")
        difficulty = MissionDifficulty::Easy;
    else if (lower == "standard")
        difficulty = MissionDifficulty::Standard;
    else if (lower == "hard")
        difficulty = MissionDifficulty::Hard;
    else
        engine::Log::error("Wrong difficluty value");
}

void Mission::MarkCompleteStatus(bool completed) {
    SaveDataPrefs::SetFlagText(completedKey(id), completed);
    if (!completed) SaveDataPrefs::SetFlagText(starsKey(id), false);
}

bool Mission::IsCompleted() const {
    return SaveDataPrefs::GetFlagText(completedKey(id));
}

void Mission::SetMissionStart(bool started) {
    SaveDataPrefs::SetFlagText(startedKey(id), started);
}

bool Mission::GetMissionStatus() const {
    return SaveDataPrefs::GetFlagText(startedKey(id));
}

bool Mission::StarsGranted() const {
    return SaveDataPrefs::GetFlagText(starsKey(id));
}

void Mission::MarkStarsGranted() {
    SaveDataPrefs::SetFlagText(starsKey(id), true);
}

void Mission::UpdateConcatDes(int remaining) {
    const size_t mark = missionConcatDes.find('#');
    if (mark == std::string::npos || missionConcatDes.find('#', mark + 1) != std::string::npos) return;
    if (id.find("FriendScore") != std::string::npos && remaining == -1) {
        completeMissionDescription = missionDescription;
        return;
    }
    const bool completed = IsCompleted();
    const int amount = remaining < 0 || completed ? 0 : remaining;
    // A refresh is a completion path of its own.
    if (amount == 0 && !completed) {
        if (MissionManager* missions = MissionManager::instance.get())
            missions->MissionComplete(*this);
        else
            engine::Log::warning("Mission: no mission manager to complete " + id);
    }
    std::string suffix = missionConcatDes.substr(mark + 1);
    if (amount == 1) suffix = PluralToSingular(suffix);
    completeMissionDescription =
        missionDescription + missionConcatDes.substr(0, mark) + std::to_string(amount) + suffix;
}

std::string Mission::PluralToSingular(std::string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t space = text.find(' ', start);
        words.emplace_back(
            text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    for (size_t i = 1; i < words.size(); ++i) {
        std::string& before = words[i - 1];
        if (words[i] == "to" && !before.empty() && before.back() == 's') before.pop_back();
    }
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += words[i];
    }
    return joined;
}
