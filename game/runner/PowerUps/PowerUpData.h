#pragma once
// One store power-up item as the store's list reader fills it; count is the number owned.
#include <string>

class PowerUpData {
public:
    void setProductName(const std::string& text);
    void setProductID(const std::string& text) { id = text; }
    void setProductDescription(const std::string& text) { description = text; }
    void setGoal(int value) { goal = value; }
    void setCost(int value) { cost = value; }
    void setDrop(float value) { drop = value; }
    void setCurrentStatus(int value) { count = value; }

    const std::string& getProductName() const { return name; }
    const std::string& getDescription() const { return description; }
    // For the head-start items, the distance the store saves as the head-start distance.
    int getGoal() const { return goal; }
    int getCost() const { return cost; }
    float getDrop() const { return drop; }
    int getCurrentStatus() const { return count; }

    std::string id;
    std::string name;
    int goal = 0;
    std::string description;
    int cost = 0;
    float drop = 0;
    int count = 0;
};
