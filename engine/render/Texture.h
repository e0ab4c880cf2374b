#pragma once
// A texture as materials refer to it: a name and a size. Decoded images derive from it.
#include <string>

#include "engine/Handle.h"

namespace engine {

class Texture : public Object {
public:
    Texture(std::string name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height) {}
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void setSize(int width, int height) { width_ = width, height_ = height; }

private:
    std::string name_;
    int width_;
    int height_;
};

} // namespace engine
