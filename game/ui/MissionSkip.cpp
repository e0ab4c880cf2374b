/*
 * Sells the skip of one mission in two steps: Buy checks, charges and completes, and Report sends
 * the events from the record Buy returned. Report uses the data pointer unchecked, so it must be
 * given a record from a successful Buy. Every refusal in Buy comes before the first coin is taken.
 */
#include "ui/MissionSkip.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "ui/GUIManager.h"

namespace MissionSkip {

std::optional<Bought> Buy(int index, const char* who) {
    Bought bought;
    bought.gui = GUIManager::instance.get();
    bought.data = DataManager::instance.get();
    bought.missions = MissionManager::instance.get();
    if (!bought.gui || !bought.data || !bought.missions) {
        engine::Log::error(std::string(who) + ": no screens, save data or missions for a mission skip");
        return std::nullopt;
    }
    // The shared pointer keeps the mission object usable through the later steps, whatever the
    // manager does with its slots.
    bought.mission = bought.missions->getMission(index);
    // A finished mission's skip is hidden; a press that still reaches here buys nothing.
    if (!bought.mission || bought.mission->IsCompleted()) {
        engine::Log::warning(std::string(who) + ": mission slot " + std::to_string(index) +
                             " holds nothing to skip");
        return std::nullopt;
    }
    DataManager& data = *bought.data;
    bought.cost = bought.gui->GetSkipCost();
    // An exact balance is enough: at a cost of 500, 500 coins pass and 499 open the popup.
    if (data.GetTotalCoins() < bought.cost) {
        bought.gui->ShowBuyMoreCoinsPopup();
        return std::nullopt;
    }
    // The balance takes the cost as a negative change, while the spending record takes it as a
    // positive amount.
    data.adjustTotalCoins(-bought.cost);
    data.SpentCoinOnShopping(bought.cost);
    data.SetTotalSkippedMission(data.GetTotalSkippedMission() + 1);
    bought.mission->MarkCompleteStatus(true);
    bought.id = bought.mission->id;
    return bought;
}

// Sends the level plus one, so a stored 4 goes out as "5". The coin total is read now, after the
// charge, and so is the remaining balance.
void Report(const Bought& bought, int index, const char* from) {
    DataManager& data = *bought.data;
    VXAnalyticsManager::SendEvent_LittleDuravek(
        "Mission_Skip", std::to_string(data.GetProgressionLevel() + 1), bought.id, "", "", "", "", "", "", "",
        "", "Sink", "1", std::to_string(bought.cost), std::to_string(data.GetTotalCoins()));
    FirebaseAnalyticsManager::SendAnalyticsEvent_MissionSkip(index, from);
}

} // namespace MissionSkip
