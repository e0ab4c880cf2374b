#pragma once
// A mission's skip is sold on the pause screen and on the mission-set screen alike: the same checks,
// charge and event; each screen then redraws itself its own way.
#include <memory>
#include <optional>
#include <string>

class DataManager;
class GUIManager;
class Mission;
class MissionManager;

namespace MissionSkip {

struct Bought {
    GUIManager* gui = nullptr;
    DataManager* data = nullptr;
    MissionManager* missions = nullptr;
    std::shared_ptr<Mission> mission;
    // Read before the mission is completed: finishing the set replaces the active missions.
    std::string id;
    int cost = 0;
};

// Charges the skip of the mission in slot index and marks it complete. Nothing when a manager is
// missing or the slot holds no open mission (logged as from `who`), or when the coins fall short
// (the buy-more popup opens).
std::optional<Bought> Buy(int index, const char* who);

// The maker's and the analytics events of a skip bought from `from`.
void Report(const Bought& bought, int index, const char* from);

} // namespace MissionSkip
