/*
 * Writes a small all-zero RGBA picture as a PNG to the given path and logs an error when encoding
 * or writing fails.
 */
#include "platform/ScreenCapture.h"

#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

namespace platform {

void DesktopScreenCapture::captureScreenshot(const std::string& path) {
    calls_.record("captureScreenshot", {path});
    // The call is already recorded here, so tests see it even when no file is written.
    if (!writesFile_) return;
    constexpr int side = 8;
    engine::Texture2D picture(side, side, engine::TextureFormat::RGBA32, false);
    // 8 x 8 pixels of 4 bytes each, so 256 zero bytes.
    picture.setPixels(std::vector<std::uint8_t>(side * side * 4, 0), side, side, 4);
    const std::vector<std::uint8_t> png = picture.encodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) engine::Log::error("DesktopScreenCapture: could not write " + path);
}

} // namespace platform
