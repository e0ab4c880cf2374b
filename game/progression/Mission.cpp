#include "progression/Mission.h"

#include "core/Data/SaveDataPrefs.h"

namespace {
std::string completedKey(const std::string& id) {
    return "MissioneId_" + id;
}
} // namespace

void Mission::MarkCompleteStatus(bool completed) {
    SaveDataPrefs::SetFlagText(completedKey(id), completed);
}

bool Mission::IsCompleted() const {
    return SaveDataPrefs::GetFlagText(completedKey(id));
}
