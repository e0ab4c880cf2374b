/*
 * Text is shaped line by line: the UTF-8 overload decodes, the UTF-32 one splits at newlines, and
 * shapeLine runs FriBidi on each piece. Its steps feed each other through parallel arrays with one
 * entry per code point, so types, embedding levels and joining forms must be ready, in that order,
 * before the text is shaped and finally reordered.
 */
#include "engine/ui/ArabicShaper.h"

#include <vector>

#include <fribidi.h>

#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// FriBidi turns the lam of a lam-alef ligature into this filler; it is not text.
constexpr char32_t LigatureFiller = 0xFEFF;

std::u32string shapeLine(std::u32string_view logical) {
    std::vector<FriBidiChar> text;
    text.reserve(logical.size());
    for (char32_t c : logical)
        if (!ArabicShaper::isTashkeel(c)) text.push_back(static_cast<FriBidiChar>(c));
    // An empty line, or one made only of dropped marks, ends here, so FriBidi never gets a zero
    // length.
    if (text.empty()) return {};

    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiArabicProp> joining(text.size());
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    // The text is Arabic: a line that opens with a Latin word or a number still reads right to left.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                             levels.data()))
        return std::u32string(logical);
    // fribidi_join_arabic turns these joining types, in place, into the forms fribidi_shape reads.
    // Joining depends on neighbours in logical order, so reordering has to come last.
    fribidi_get_joining_types(text.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), length, joining.data(),
                  text.data());
    if (!fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(),
                              text.data(), nullptr))
        return std::u32string(logical);

    std::u32string visual;
    visual.reserve(text.size());
    // Seen, lam, alef, meem gives three code points: the ligature takes one slot and the filler in
    // the other is dropped.
    for (FriBidiChar c : text)
        if (c != LigatureFiller) visual.push_back(static_cast<char32_t>(c));
    return visual;
}

} // namespace

bool ArabicShaper::isTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

std::u32string ArabicShaper::shape(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t begin = 0;
    while (true) {
        // A trailing newline yields one more, empty piece, so the newline count is kept.
        const size_t end = text.find(U'\n', begin);
        out += shapeLine(
            text.substr(begin, end == std::u32string_view::npos ? std::u32string_view::npos : end - begin));
        if (end == std::u32string_view::npos) break;
        out.push_back(U'\n');
        begin = end + 1;
    }
    return out;
}

std::string ArabicShaper::shape(std::string_view text) {
    return encodeUtf8(shape(decodeUtf8(text)));
}

} // namespace engine::ui
