#pragma once
// Byte and text encodings the service layer shares: Base64, UTF-8 decoding, byte-order marks, ASCII.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class VXEncoding {
public:
    // Two hex digits per byte, lower or upper case.
    static std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase = false);

    // Standard alphabet with "=" padding, no line breaks.
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    static std::string ToBase64(std::string_view bytes);
    // Strict decoding: white space is skipped; anything else outside the alphabet, a length that is not
    // a multiple of four or misplaced padding gives nothing (with the reason in *error).
    static std::optional<Bytes> FromBase64(std::string_view text, std::string* error = nullptr);

    // Invalid sequences become U+FFFD, as the platform's decoder does.
    static std::string DecodeUtf8(std::span<const std::uint8_t> bytes);
    // UTF-8 unless a leading byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE) selects another
    // encoding; the mark itself is dropped.
    static std::string DecodeWithByteOrderMark(std::span<const std::uint8_t> bytes);
    // One byte per code point; anything outside ASCII becomes '?'.
    static std::string ToAscii(std::string_view utf8);

    static Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
    static std::string_view AsText(std::span<const std::uint8_t> bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    static std::string Trim(std::string_view text);
};
