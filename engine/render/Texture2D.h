#pragma once
// A picture held in memory: decoded from PNG or JPEG bytes (libpng, libjpeg-turbo), encoded back to
// either. Nothing is drawn, so "compressing on the device" only records the format a phone would use;
// the pixels stay as decoded.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, ASTC_12x12, PVRTC_RGBA2 };
// "RGBA32", "RGB24", "ASTC_12x12", "PVRTC_RGBA2".
const char* textureFormatName(TextureFormat format);

// What decoding one picture may cost: pictures come from outside. Both are checked before the work
// they would cause (the size from the header, each scan as it starts), so a refused picture costs
// little more than its header.
struct PictureLimits {
    static constexpr std::uint64_t DefaultMaxPixels = 4096ull * 4096ull;
    // Encoders write about ten scans; each scan is another pass over the whole picture.
    static constexpr int DefaultMaxScans = 64;
    std::uint64_t maxPixels = DefaultMaxPixels;
    int maxScans = DefaultMaxScans;
};

class Texture2D : public Texture {
public:
    // The quality encodeToJPG uses when none is given.
    static constexpr int DefaultJpgQuality = 75;
    // Larger sides are refused: a few kilobytes of PNG must not decode into all the memory there is.
    static constexpr int MaxSide = 8192;

    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    // Replaces the picture with the decoded PNG or JPEG (the bytes say which); the size and the pixel
    // format follow the image. False, picture unchanged, when the bytes are neither, are damaged or
    // exceed the limits. `error` (when given) says why.
    bool loadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                   const PictureLimits& limits = PictureLimits());
    // Records the device's compressed format (ASTC 12x12 here); `highQuality` picks the slower mode.
    void compress(bool highQuality);

    // Empty when there is nothing to encode.
    std::vector<std::uint8_t> encodeToPNG() const;
    std::vector<std::uint8_t> encodeToJPG(int quality = DefaultJpgQuality) const;

    // Frees the pixels; the texture reads as destroyed afterwards.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool isCompressed() const { return compressed_; }
    bool compressedHighQuality() const { return highQuality_; }
    // 3 (RGB24) or 4 (RGBA32) bytes per pixel, rows top to bottom.
    int channels() const { return channels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(std::vector<std::uint8_t> pixels, int width, int height, int channels);

private:
    TextureFormat format_;
    bool mipChain_;
    bool compressed_ = false;
    bool highQuality_ = false;
    bool destroyed_ = false;
    int channels_ = 4;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
