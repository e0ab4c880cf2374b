#pragma once
// A widget that shows a whole texture (profile pictures, downloaded icons) by name.
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Texture : public Widget {
public:
    const std::string& mainTexture() const { return texture_; }
    void setMainTexture(std::string name) { texture_ = std::move(name); }

private:
    std::string texture_;
};

} // namespace engine::ui
