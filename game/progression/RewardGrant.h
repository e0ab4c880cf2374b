#pragma once
// The one reward-grant table: what a reward kind adds to the balances, the texts it is shown with and
// the icon of the reward popup. The box screen's copy differs only in four label keys. CAP has no
// row: its grant and texts depend on the character, so its screens build them.
#include <string>

#include "core/Data/PowerUpDataManager.h"

class DataManager;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
}

struct RewardGrantRow {
    PowerUpDataManager::eRewardType kind;
    const char* labelKey;
    const char* descriptionKey;
    int iconIndex;
};

namespace RewardGrant {
// The row of kinds 1 to 9; null for any other value.
const RewardGrantRow* Row(PowerUpDataManager::eRewardType kind);
// The box screen's label key of kinds 1 to 9; empty for any other value.
std::string BoxLabelKey(PowerUpDataManager::eRewardType kind);
// Applies the balance change of kinds 1 to 9 with n; false (nothing changed) for any other kind.
bool Apply(DataManager& data, PowerUpDataManager::eRewardType kind, int n);
// Puts the localised text of the key on the label, through its localiser when it has one; a key
// without a text shows itself rather than what the label held before.
void Localise(engine::ui::Label* label, const std::string& key);
// The same, then prefixed with the amount and one blank.
void LocaliseWithAmount(engine::ui::Label* label, const std::string& key, int amount);
// A popup's grant: applies the row of kind (the coins row when kind has none) with amount when there
// is save data, and writes its amount-prefixed label and its description. Returns the row used.
const RewardGrantRow& GrantAndDescribe(DataManager* data, PowerUpDataManager::eRewardType kind, int amount,
                                       engine::ui::Label* label, engine::ui::Label* description);
// Shows the index-th of the first count reward items under parent and hides the others.
void ShowOnlyItem(engine::GameObject* parent, int count, int index);
} // namespace RewardGrant
