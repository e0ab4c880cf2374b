#pragma once
// Right-to-left text for labels that draw code points from left to right: Arabic letters take their
// joined presentation forms (lam-alef as one ligature), diacritics (tashkeel) are dropped, digits
// stay as written, and each line comes back in display order. Shaping and reordering are GNU
// FriBidi's; this only prepares its input and cleans its output. No glyph shaping is done here.
#include <string>
#include <string_view>

namespace engine::ui {

class ArabicShaper {
public:
    // UTF-8 in logical order to UTF-8 in visual order; lines ('\n') are shaped one by one.
    static std::string shape(std::string_view text);
    static std::u32string shape(std::u32string_view text);
    // The Arabic combining marks that are left out of shaped text.
    static bool isTashkeel(char32_t c);
};

} // namespace engine::ui
