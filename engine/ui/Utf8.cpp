/*
 * Converts between UTF-8 and code points, and counts or cuts text by code point. Decoding,
 * counting and truncating all step through the bytes with next, so they agree on what one code
 * point is, malformed bytes included.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; invalid input consumes one byte.
char32_t next(std::string_view text, size_t& i) {
    // A plain char may be signed; a byte such as 0xE2 would then be negative and pass the ASCII
    // test below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte gives the length and the top bits of the value. For D9 85, 0x19 is shifted by
    // six and joined with 5, giving U+0645. minimum is the smallest value that needs that length:
    // C0 80 yields 0, below 0x80, and is refused.
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    // A sequence cut off by the end of the text yields one replacement per byte: E2 82 gives two.
    if (i + length > text.size()) {
        ++i;
        return Replacement;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is read afresh: E2 41
            // 42 gives U+FFFD, A, B.
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return cp;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(next(text, i));
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        // These values have no valid UTF-8 form.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

size_t codePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) next(text, i);
    return count;
}

// Cuts only where next stops, so a valid sequence is never split, though a combining mark can be
// parted from its base.
std::string truncateCodePoints(std::string_view text, size_t maxCodePoints) {
    size_t i = 0;
    for (size_t n = 0; n < maxCodePoints && i < text.size(); ++n) next(text, i);
    return std::string(text.substr(0, i));
}

} // namespace engine::ui
