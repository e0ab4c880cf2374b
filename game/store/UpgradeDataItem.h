#pragma once
// One power-up's upgrade record: six levels, each with its price (kept as the document's text) and
// its duration in whole seconds, and the saved level cached. The saved level itself lives in the
// save data under "upgrade_" + id; the cache is refreshed only when asked, so a purchase is seen
// through getUpgradelevel before it is seen by getCost and getDuration.
#include <string>
#include <vector>

class UpgradeDataItem {
public:
    static constexpr int UPGRADE_LEVELS = 6;

    std::string id;
    std::string name;
    std::string description;
    // cost[k]: the price of reaching level k; cost[0] is never asked for.
    std::vector<std::string> cost;
    // duration[k]: seconds the power-up lasts at level k.
    std::vector<int> duration;
    int currentUpgradeLevel = 0;

    UpgradeDataItem() : cost(UPGRADE_LEVELS), duration(UPGRADE_LEVELS, 0) {}

    int getUpgradelevel();
    void SetCurrentUpgradeLevel();
    void incrementUpgradeLevel();

    // The next level's price; "-1" once fully upgraded.
    std::string getCost() const;
    // Seconds at the cached level; 0 past the table.
    int getDuration() const;
    int GetDuration(int level) const;
    std::string getCost(int level) const;

    void setProductName(const std::string& text);
    void setProductID(const std::string& text) { id = text; }
    void setProductDescription(const std::string& text) { description = text; }
    void setCost(int level, const std::string& text);
    void setDuration(int level, int seconds);
    const std::string& getProductName() const { return name; }
    const std::string& getDescription() const { return description; }

private:
    // The saved level; 0 without a save-data store.
    int savedLevel() const;
    // A damaged save can hold a negative level: it reads as the first.
    int usableLevel() const { return currentUpgradeLevel < 0 ? 0 : currentUpgradeLevel; }
};
