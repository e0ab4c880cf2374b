/*
 * Holds the description of a sprite: which picture, how it is laid out and how much of it is
 * filled. The setters only store values; nothing is loaded here, and a name is not checked against
 * its atlas. Changing one property leaves the others as they were.
 */
#pragma once
// A sprite from an atlas, drawn simple, nine-sliced, tiled or partly filled (gauges and radial timers).
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class SpriteType { Simple, Sliced, Tiled, Filled };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Sprite : public Widget {
public:
    const std::string& atlas() const { return atlas_; }
    void setAtlas(std::string atlas) { atlas_ = std::move(atlas); }
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(std::string name) { spriteName_ = std::move(name); }
    // Replaces both names together, so no caller has to pass through a state with the new atlas
    // and the old name.
    void setSprite(std::string atlas, std::string name) {
        atlas_ = std::move(atlas);
        spriteName_ = std::move(name);
    }

    SpriteType type() const { return type_; }
    void setType(SpriteType t) { type_ = t; }
    Flip flip() const { return flip_; }
    void setFlip(Flip f) { flip_ = f; }

    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection d) { fillDirection_ = d; }
    // 0..1; only a Filled sprite draws partly.
    float fillAmount() const { return fillAmount_; }
    // 1.2 is stored as 1 and -0.3 as 0, so the getter may differ from what was passed.
    void setFillAmount(float f) { fillAmount_ = clampUnit(f); }
    bool invertFill() const { return invert_; }
    void setInvertFill(bool on) { invert_ = on; }

private:
    std::string atlas_;
    std::string spriteName_;
    SpriteType type_ = SpriteType::Simple;
    Flip flip_ = Flip::Nothing;
    FillDirection fillDirection_ = FillDirection::Radial360;
    // Full by default, so switching the type to Filled hides nothing until an amount is set.
    float fillAmount_ = 1;
    bool invert_ = false;
};

} // namespace engine::ui
