#pragma once
// One costume price of the store catalogue, in coins.
class CustomizationData {
public:
    int price = 0;

    void setPrice(int value) { price = value; }
    int getPrice() const { return price; }
};
