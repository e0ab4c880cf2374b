#pragma once
// The clothes page's tiles, one per piece, and the grid holders over them. A tap tries the piece on
// the preview model at once (saved as worn) and prices it into the visit's total; "Tick" marks an
// owned piece, "Glow" the worn one, "PriceLabel"/"Label" the price.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "store/WardrobeData.h"

namespace engine {
class GameObject;
}

// What the three tiles share: their children and the tap's scale punch.
class OutfitTile : public engine::Component, public engine::ui::ClickHandler {
public:
    // The toolkit's press on the tile.
    void onClick() override { OnClick(); }
    virtual void OnClick() = 0;

    void ShowTick(bool owned);
    void ShowGlow(bool worn);
    void ShowPrice(int price);
    const std::string& SpriteName() const;
    // The tab button takes this tile's picture.
    void GiveSpriteTo(engine::GameObject* tabButton) const;
    // Scale punched by (1.2, 1.2, 0) over 0.6 s, back where it was.
    void PunchScale();

private:
    engine::Routine PunchRoutine(engine::Vector3 base);
    engine::GameObject* childNamed(const char* name) const;
    bool punching_ = false;
    engine::Vector3 base_{1, 1, 1};
};

class ShirtSelect : public OutfitTile {
public:
    _Shirts Shirt_Type = _Shirts::Default_Shirt;
    _ShirtColor Shirt_Color = _ShirtColor::Default_Shirt_1;
    _ShirtID Shirt_ID = _ShirtID::ID1;
    std::string shirtDes;

    int id() const { return static_cast<int>(Shirt_ID); }
    // The tile's price; 0 for the default shirt.
    int Price() const;
    void onEnable() override;
    void OnClick() override;
    void GlowSelectedShirt();
};

class PantSelect : public OutfitTile {
public:
    _Pants Pant_Type = _Pants::Default_Pant;
    _PantColor Pant_Color = _PantColor::Default_Pant_1;
    _PantID Pant_ID = _PantID::ID1;
    std::string pantDes;

    int id() const { return static_cast<int>(Pant_ID); }
    // 0 for the default pant and for pants 9 to 11, which have no price entry.
    int Price() const;
    void onEnable() override;
    void OnClick() override;
    void SetPantPriceOnPriceTag();
    void GlowSelectedPant();
};

class ShoeSelect : public OutfitTile {
public:
    _ShoeColor shoe_Color = _ShoeColor::Default_Shoes;
    _ShoeID shoe_ID = _ShoeID::ID1;
    std::string shoeDes;

    int id() const { return static_cast<int>(shoe_ID); }
    int Price() const;
    void onEnable() override;
    void OnClick() override;
    void GlowSelectedShoe();
};

// The grid holders: each refreshes "Glow" (worn) and "Tick" (owned) on its tiles.
class ShowSelectedShirt : public engine::Component {
public:
    void onEnable() override { Refresh(); }
    void Refresh();
};

class ShowSelectedPant : public engine::Component {
public:
    void Refresh();
};

class ShowSelectedShoes : public engine::Component {
public:
    void onEnable() override { Refresh(); }
    void Refresh();
};
