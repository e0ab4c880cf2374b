#pragma once
// A font by name. Any font can be pointed at a replacement: labels that use it then draw with the
// end of the chain, which is how the interface switches every label's font with the language.
#include <memory>
#include <string>

namespace engine::ui {

class Font {
public:
    explicit Font(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<Font> create(std::string name) { return std::make_shared<Font>(std::move(name)); }
    // A reference font: a name of its own and a target that can be switched at run time.
    static std::shared_ptr<Font> createReference(std::string name, std::shared_ptr<Font> target = nullptr);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Font>& replacement() const { return replacement_; }
    // Refused (logged, nothing changed) when the new target leads back to this font.
    bool setReplacement(std::shared_ptr<Font> target);
    bool isReference() const { return replacement_ != nullptr; }
    // The font at the end of the replacement chain (this one when it has none).
    const Font& resolved() const;

private:
    std::string name_;
    std::shared_ptr<Font> replacement_;
};

} // namespace engine::ui
