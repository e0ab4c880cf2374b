#include "progression/Mission.h"

#include "core/Data/SaveDataPrefs.h"

namespace {
std::string completedKey(const std::string& id) {
    return "MissioneId_" + id;
}
std::string starsKey(const std::string& id) {
    return "MissionStarsGranted_" + id;
}
} // namespace

void Mission::MarkCompleteStatus(bool completed) {
    SaveDataPrefs::SetFlagText(completedKey(id), completed);
    if (!completed) SaveDataPrefs::SetFlagText(starsKey(id), false);
}

bool Mission::IsCompleted() const {
    return SaveDataPrefs::GetFlagText(completedKey(id));
}

bool Mission::StarsGranted() const {
    return SaveDataPrefs::GetFlagText(starsKey(id));
}

void Mission::MarkStarsGranted() {
    SaveDataPrefs::SetFlagText(starsKey(id), true);
}
