#pragma once
// A widget that shows a whole texture (profile pictures, downloaded icons) by name.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Texture : public Widget {
public:
    const std::string& mainTexture() const { return texture_; }
    void setMainTexture(std::string name) { texture_ = std::move(name); }
    Flip flip() const { return flip_; }
    void setFlip(Flip f) { flip_ = f; }

private:
    std::string texture_;
    Flip flip_ = Flip::Nothing;
};

} // namespace engine::ui
