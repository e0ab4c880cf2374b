/*
 * Converts raw bytes to text and back: Base64 both ways, hex one way, and UTF-8, UTF-16 or UTF-32
 * input into UTF-8 strings. DecodeWithByteOrderMark picks the Unicode decoder from the leading
 * bytes; the two wide decoders write through appendUtf8, while decodeOne checks sequences for
 * DecodeUtf8 and ToAscii. Bad Unicode is replaced and decoding goes on, but bad Base64 stops the
 * call with an empty optional. Nothing is kept between calls.
 */
#include "services/Utils/VXEncoding.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 'a' gives 26 and '0' gives 52. The padding sign also gives -1, so
// FromBase64 has to handle '=' before it calls this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past 0x10FFFF have no UTF-8 form. Replacing them here keeps the output
    // well formed and lets the UTF-16 and UTF-32 decoders pass on whatever they read.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top four bits go in the lead byte, then six
        // bits in each following byte.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 for an invalid sequence.
size_t decodeOne(std::span<const std::uint8_t> b, size_t i, char32_t& cp) {
    const std::uint8_t lead = b[i];
    size_t len = 0;
    // Smallest code point that needs this many bytes; the final check uses it to refuse overlong
    // forms.
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to b[i + len - 1] without a further bounds check.
    if (i + len > b.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    // C0 80 is refused here: its payload is 0, below the two-byte minimum of 0x80. Encoded
    // surrogates are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

std::string decodeUtf16(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    // Reads two bytes without a bounds check, so the caller must know that i + 1 is inside the
    // span.
    auto unit = [&](size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((b[i] << 8) | b[i + 1])
                         : static_cast<char16_t>((b[i + 1] << 8) | b[i]);
    };
    size_t i = 0;
    for (; i + 1 < b.size(); i += 2) {
        char32_t u = unit(i);
        // A high surrogate joins the next unit only if that unit is complete and is a low
        // surrogate. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate lands here and becomes U+FFFD. Only its own two bytes are used up,
        // so the unit after it is still decoded.
        appendUtf8(out, u);
    }
    // An odd byte left at the end cannot form a unit and is shown as one replacement character.
    if (i < b.size()) appendUtf8(out, 0xFFFD);
    return out;
}

std::string decodeUtf32(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < b.size(); i += 4) {
        // The bytes are widened before the shift; as a plain int, a byte of 0x80 or more shifted
        // by 24 would run into the sign bit.
        char32_t cp =
            bigEndian
                ? (char32_t(b[i]) << 24) | (char32_t(b[i + 1]) << 16) | (char32_t(b[i + 2]) << 8) | b[i + 3]
                : (char32_t(b[i + 3]) << 24) | (char32_t(b[i + 2]) << 16) | (char32_t(b[i + 1]) << 8) | b[i];
        appendUtf8(out, cp);
    }
    // One to three leftover bytes give a single replacement character together.
    if (i < b.size()) appendUtf8(out, 0xFFFD);
    return out;
}

} // namespace

std::string VXEncoding::ToBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes, highest first:
        // "Man" becomes "TWFu".
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and "==", two give three characters and "=". The
    // absent bits count as zero, so "M" becomes "TQ==".
    if (const size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string VXEncoding::ToBase64(std::string_view bytes) {
    return ToBase64(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<Bytes> VXEncoding::FromBase64(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    // White space goes first, so that the length check and the groups of four count significant
    // characters only. Empty or all-blank text succeeds with empty Bytes, which is not the same as
    // a failure.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) clean += c;
    if (clean.size() % 4 != 0)
        return fail("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            if (c == '=') {
                // Padding only at the very end, at most two characters, and nothing after it.
                if (!last || k < 2)
                    return fail("The input is not a valid Base-64 string: misplaced padding.");
                ++pad;
                // Zero keeps the 24-bit sum below valid; pad then decides how many bytes are kept.
                v[k] = 0;
                continue;
            }
            // Catches data after padding inside the last group, such as "QQ=A".
            if (pad > 0) return fail("The input is not a valid Base-64 string: misplaced padding.");
            v[k] = base64Value(c);
            if (v[k] < 0)
                return fail("The input is not a valid Base-64 string: it contains a non-base 64 character.");
        }
        // "TQ==" gives 19, 16, 0, 0, so n is 0x4D0000; with two pads only the top byte 0x4D is
        // written.
        const unsigned n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

std::string VXEncoding::DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t len = decodeOne(bytes, i, cp);
        if (len == 0) {
            appendUtf8(out, 0xFFFD);
            // Moving on by one byte only means a valid character right after a broken lead byte is
            // not swallowed.
            ++i;
            continue;
        }
        // The sequence has been checked, so its bytes are copied as they are and cp is not needed.
        out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
        i += len;
    }
    return out;
}

std::string VXEncoding::DecodeWithByteOrderMark(std::span<const std::uint8_t> b) {
    // The UTF-32 little-endian mark has to be tested before the UTF-16 one, because both begin
    // with FF FE.
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return decodeUtf32(b.subspan(4), false);
    if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return decodeUtf32(b.subspan(4), true);
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return DecodeUtf8(b.subspan(3));
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return decodeUtf16(b.subspan(2), false);
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return decodeUtf16(b.subspan(2), true);
    return DecodeUtf8(b);
}

std::string VXEncoding::ToAscii(std::string_view utf8) {
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    std::string out;
    out.reserve(b.size());
    for (size_t i = 0; i < b.size();) {
        char32_t cp = 0;
        const size_t len = decodeOne(b, i, cp);
        // Length 1 means ASCII. A valid two-byte character gives one '?', and each byte that does
        // not decode gives its own '?'.
        out += (len == 1) ? static_cast<char>(cp) : '?';
        i += len == 0 ? 1 : len;
    }
    return out;
}

// Both scans stop where begin meets end, so all-blank text gives an empty string. The result is a
// copy that does not depend on the view.
std::string VXEncoding::Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string VXEncoding::ToHex(std::span<const std::uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0x2F becomes "2f".
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}
