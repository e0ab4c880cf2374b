/*
 * Packs text into compressed Base64 and unpacks it by the reverse steps, giving nothing for absent
 * or empty input and logging a failed compression or Base64 decoding.
 */
#include "services/Utils/VXStringExtension.h"

#include "services/Utils/Util.h"

std::optional<std::string> VXStringExtension::CompressToString(std::optional<std::string_view> data) {
    if (IsNullOrEmpty(data)) return std::nullopt;
    // The span views the caller's characters as bytes without copying them.
    auto compressed =
        Util::CompressBytes(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()));
    if (!compressed) {
        Debug::Log("VXStringExtension.CompressToString->>Exception: compression failed");
        return std::nullopt;
    }
    return VXEncoding::ToBase64(*compressed);
}

std::optional<std::string>
VXStringExtension::DecompressToString(std::optional<std::string_view> compressedBase64String) {
    if (IsNullOrEmpty(compressedBase64String)) return std::nullopt;
    std::string error;
    auto bytes = VXEncoding::FromBase64(*compressedBase64String, &error);
    // Bad Base64 stops here with the decoder's reason, before any inflation is tried.
    if (!bytes) {
        Debug::Log("VXStringExtension.DecompressToString->>Exception: " + error);
        return std::nullopt;
    }
    return Util::DecompressToString(bytes);
}
