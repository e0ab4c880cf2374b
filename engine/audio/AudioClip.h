#pragma once
// A sound as the engine keeps it: a name and a length. Nothing is decoded or heard.
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
    static std::shared_ptr<AudioClip> create(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }
    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

} // namespace engine
