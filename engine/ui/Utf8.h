#pragma once
// UTF-8 to code points and back. Labels count and shape text by code point, never by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

// Bytes that do not form a valid sequence each decode to U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
size_t codePointCount(std::string_view text);
// The first maxCodePoints code points of the text.
std::string truncateCodePoints(std::string_view text, size_t maxCodePoints);

} // namespace engine::ui
