#pragma once
// Text shortcuts: empty tests, the zlib-plus-Base64 text form, and typed JSON reading.
#include <optional>
#include <string>
#include <string_view>

#include "services/Utils/VXJsonHelper.h"

class VXStringExtension {
public:
    static bool IsNullOrEmpty(std::optional<std::string_view> value) { return !value || value->empty(); }
    static bool IsNotNullOrEmpty(std::optional<std::string_view> str) { return !IsNullOrEmpty(str); }
    // UTF-8 bytes, zlib at level 9, Base64; absent or empty text gives nothing.
    static std::optional<std::string> CompressToString(std::optional<std::string_view> data);
    static std::optional<std::string>
    DecompressToString(std::optional<std::string_view> compressedBase64String);
    template <class T> static std::optional<T> DeserializeToJson(std::optional<std::string_view> str) {
        return VXJsonHelper::Deserialize<T>(str);
    }
};
