/*
 * Fonts form chains of shared pointers through their replacements. Resolving follows a chain to
 * its end without a loop check, relying on setReplacement to refuse cycles.
 */
#include "engine/ui/Font.h"

#include "engine/Log.h"

namespace engine::ui {

std::shared_ptr<Font> Font::createReference(std::string name, std::shared_ptr<Font> target) {
    auto font = create(std::move(name));
    font->setReplacement(std::move(target));
    return font;
}

bool Font::setReplacement(std::shared_ptr<Font> target) {
    // With A pointing at B, pointing B at A walks A, then B, and is refused; a null target skips
    // the walk and clears the replacement.
    for (const Font* f = target.get(); f; f = f->replacement_.get()) {
        if (f == this) {
            Log::warning("ui: font " + name_ + " cannot point at " + target->name_ +
                         ": the chain would loop");
            return false;
        }
    }
    replacement_ = std::move(target);
    return true;
}

const Font& Font::resolved() const {
    const Font* f = this;
    while (f->replacement_) f = f->replacement_.get();
    return *f;
}

} // namespace engine::ui
