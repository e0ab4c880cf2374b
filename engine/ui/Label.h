#pragma once
// A text widget. The text is UTF-8; shaped text (Arabic presentation forms, reordered Devanagari)
// arrives already shaped from the game's text fixers.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextAlignment { Automatic, Left, Center, Right, Justified };
enum class LabelEffect { None, Shadow, Outline, Outline8 };
enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

class Label : public Widget {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        logical_.clear();
    }
    // Shaped text: what is drawn, and the text it was made from (kept only when the two differ).
    void setText(std::string display, std::string logical) {
        text_ = std::move(display);
        logical_ = logical == text_ ? std::string() : std::move(logical);
    }
    // Empty unless the text was set shaped.
    const std::string& logicalText() const { return logical_; }

    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // The font drawn with: the end of the assigned font's replacement chain, or null.
    const Font* activeFont() const { return font_ ? &font_->resolved() : nullptr; }

    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }

    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }

    LabelEffect effect() const { return effect_; }
    void setEffect(LabelEffect e) { effect_ = e; }
    Color effectColor() const { return effectColor_; }
    void setEffectColor(Color c) { effectColor_ = c; }
    Vector2 effectDistance() const { return effectDistance_; }
    void setEffectDistance(Vector2 d) { effectDistance_ = d; }

    bool applyGradient() const { return gradient_; }
    void setApplyGradient(bool on) { gradient_ = on; }
    Color gradientTop() const { return gradientTop_; }
    Color gradientBottom() const { return gradientBottom_; }
    void setGradientColors(Color top, Color bottom) {
        gradientTop_ = top;
        gradientBottom_ = bottom;
    }

    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow o) { overflow_ = o; }
    // 0: any number of lines.
    int maxLineCount() const { return maxLines_; }
    void setMaxLineCount(int n) { maxLines_ = n < 0 ? 0 : n; }

private:
    std::string text_;
    std::string logical_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 16;
    TextAlignment alignment_ = TextAlignment::Automatic;
    LabelEffect effect_ = LabelEffect::None;
    Color effectColor_ = Color::black();
    Vector2 effectDistance_{1, 1};
    bool gradient_ = false;
    Color gradientTop_ = Color::white();
    Color gradientBottom_{0.7f, 0.7f, 0.7f, 1};
    Overflow overflow_ = Overflow::ShrinkContent;
    int maxLines_ = 0;
};

} // namespace engine::ui
