#pragma once
// A widget showing a picture held in memory (a decoded download or a shipped picture), unlike Texture,
// which names one.
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RawImage : public Widget {
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }
    // The widget takes the picture's own size; nothing without a picture.
    void setNativeSize() {
        if (texture_) setSize(texture_->width(), texture_->height());
    }

private:
    std::shared_ptr<Texture2D> texture_;
};

} // namespace engine::ui
