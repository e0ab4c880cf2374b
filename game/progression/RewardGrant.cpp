/*
 * Turns a reward kind and an amount into a change of the save data and into localized label text.
 * A constant table ties each kind to its label and description keys, and GrantAndDescribe() runs
 * the whole path: find the row, apply the amount, write both labels. The functions hold no state
 * of their own, so each call to grant adds the amount again.
 */
#include "progression/RewardGrant.h"

#include <array>

#include "core/Data/DataManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/Localization/Fix3dTextCS.h"

using Kind = PowerUpDataManager::eRewardType;

namespace {

// Indexed by kind - 1.
constexpr std::array<RewardGrantRow, 9> Rows = {{
    {Kind::COINS, "Coins", "Reward_desc_coins", 0},
    {Kind::SHIELD, "SHIELD", "Reward_desc_bodyarmor", 5},
    {Kind::SPEEDBOOST, "SPEED BOOST", "Reward_desc_powerboots", 6},
    {Kind::HEADSTART, "SPEED MODE", "Reward_desc_headstart", 2},
    {Kind::COIN_MAGNET, "COIN MAGNET", "Reward_desc_coinmagnet", 7},
    {Kind::COIN_DOUBLER, "DOUBLE COIN", "Reward_desc_doublecoin", 8},
    {Kind::SCORE_BOOSTER, "SCOREBOOSTER", "Reward_desc_scorebooster", 4},
    {Kind::MEGAHEADSTART, "SUPER SPEED MODE", "Reward_desc_megaheadstart", 3},
    {Kind::PREMIUM_CURRENCY, "FEATHERS", "Reward_desc_tokens", 1},
}};

} // namespace

const RewardGrantRow* RewardGrant::Row(Kind kind) {
    const int k = static_cast<int>(kind);
    // The table is reached by enum value minus one, so the kinds must stay numbered 1 to 9 in the
    // table's order. NONE and values outside that range give null.
    return k >= 1 && k <= 9 ? &Rows[static_cast<size_t>(k - 1)] : nullptr;
}

std::string RewardGrant::BoxLabelKey(Kind kind) {
    // These four kinds use a different key here than in the table; the others fall through to
    // their row, and a kind without a row gives an empty key.
    switch (kind) {
    case Kind::SHIELD:
        return "Shield";
    case Kind::SPEEDBOOST:
        return "SpeedBoost";
    case Kind::COIN_MAGNET:
        return "Magnet";
    case Kind::COIN_DOUBLER:
        return "Coin Doubler";
    default:
        break;
    }
    const RewardGrantRow* row = Row(kind);
    return row ? row->labelKey : "";
}

// Returns false and leaves the data untouched for a kind it does not know. The amount is passed on
// as it is, without a check of sign or range.
bool RewardGrant::Apply(DataManager& data, Kind kind, int n) {
    switch (kind) {
    case Kind::COINS:
        data.adjustTotalCoins(n);
        return true;
    case Kind::PREMIUM_CURRENCY:
        data.UpdateReviveCount(n);
        return true;
    case Kind::HEADSTART:
        data.UpdateHeadStartCount(n);
        return true;
    case Kind::MEGAHEADSTART:
        data.UpdateMegaHeadStartCount(n);
        return true;
    case Kind::SCORE_BOOSTER:
        data.UpdateScoreBoosterCount(n);
        return true;
    case Kind::SHIELD:
        data.UpdateShieldCount(n);
        return true;
    case Kind::SPEEDBOOST:
        data.UpdateSpeedBoostCount(n);
        return true;
    case Kind::COIN_MAGNET:
        data.UpdateMagnetCount(n);
        return true;
    case Kind::COIN_DOUBLER:
        data.UpdateCoinDoublerCount(n);
        return true;
    default:
        return false;
    }
}

void RewardGrant::Localise(engine::ui::Label* label, const std::string& key) {
    if (!label) return;
    // Written first so that the label shows at least the key if no translation is found.
    label->setText(key);
    Fix3dTextCS* localiser = label->gameObject().getComponent<Fix3dTextCS>();
    if (!localiser) {
        // Without a localiser the text is looked up directly, and an empty result leaves the key
        // in place.
        if (std::string text = Globals::GetText(key); !text.empty()) label->setText(text);
        return;
    }
    // Asked before the label was first shown, the localiser has not taken its size yet.
    if (!localiser->label) localiser->label = label;
    // Taken only while unset, so later calls on the same label do not replace the first recorded
    // size.
    if (localiser->Eng_fontsize == 0) localiser->Eng_fontsize = label->fontSize();
    localiser->LabelID = key;
    localiser->TextFixer(key);
}

void RewardGrant::LocaliseWithAmount(engine::ui::Label* label, const std::string& key, int amount) {
    Localise(label, key);
    // The amount has to follow Localise(), which replaces the whole text; for the same reason
    // repeated calls do not stack numbers. An amount of 3 with the text "SHIELD" reads "3 SHIELD".
    if (label) label->setText(std::to_string(amount) + " " + label->text());
}

const RewardGrantRow& RewardGrant::GrantAndDescribe(DataManager* data, PowerUpDataManager::eRewardType kind,
                                                    int amount, engine::ui::Label* label,
                                                    engine::ui::Label* description) {
    const RewardGrantRow* row = Row(kind);
    // A kind without a row is treated as coins. The grant below uses the row's kind and not the
    // argument, so what is given matches what the labels say: an unknown kind with 50 adds 50
    // coins.
    if (!row) row = Row(PowerUpDataManager::eRewardType::COINS);
    // Without save data nothing is granted, but the labels are still written.
    if (data) Apply(*data, row->kind, amount);
    LocaliseWithAmount(label, row->labelKey, amount);
    Localise(description, row->descriptionKey);
    // The row lives in the constant table, so the reference stays valid after the call.
    return *row;
}

void RewardGrant::ShowOnlyItem(engine::GameObject* parent, int count, int index) {
    if (!parent) return;
    const auto& items = parent->transform().children();
    // Only the first count children are touched, and fewer if the parent has fewer; later ones
    // keep their state. An index outside that range hides all of those visited.
    for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i)
        items[static_cast<size_t>(i)]->gameObject().setActive(i == index);
}
