// Pictures come from outside: their claimed size is refused from the header, before any pixel is
// decoded, and a JPEG of endless scans is refused at the scan limit; a normal picture decodes as
// before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(RUNNER_FIXTURES_DIR) / "pictures" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return Bytes(s.begin(), s.end());
}

// A 32x16 picture of smooth gradients, baseline or progressive, written by libjpeg itself.
Bytes encodeJpeg(bool progressive) {
    const int width = 32, height = 16;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 8);
            p[1] = static_cast<unsigned char>(y * 16);
            p[2] = static_cast<unsigned char>((x + y) * 5);
        }
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Where each scan (its SOS marker) starts: segments are walked by their lengths, entropy-coded data
// up to the next marker that is neither a stuffed byte nor a restart.
std::vector<size_t> scanOffsets(const Bytes& b) {
    std::vector<size_t> scans;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return {};
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xD9) break;
        const size_t length = static_cast<size_t>(b[at + 2]) << 8 | b[at + 3];
        if (marker != 0xDA) {
            at += 2 + length;
            continue;
        }
        scans.push_back(at);
        at += 2 + length;
        while (at + 1 < b.size() &&
               !(b[at] == 0xFF && b[at + 1] != 0x00 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7)))
            ++at;
    }
    return scans;
}

// The last scan repeated until the file holds `scans` scans: the decoder warns of a bogus
// progression and goes on reading, one pass over the picture per scan.
Bytes withScans(const Bytes& jpeg, size_t scans) {
    const std::vector<size_t> at = scanOffsets(jpeg);
    const size_t eoi = jpeg.size() - 2;
    const Bytes last(jpeg.begin() + static_cast<long>(at.back()), jpeg.begin() + static_cast<long>(eoi));
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(eoi));
    for (size_t i = at.size(); i < scans; ++i) out.insert(out.end(), last.begin(), last.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The same picture claiming another size in its header (a PNG's IHDR, CRC mended; a JPEG's SOF).
Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    for (size_t at = 2; at + 9 < jpeg.size();) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
        at += 2 + (static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

PictureLimits limits(std::uint64_t maxPixels, int maxScans) {
    PictureLimits l;
    l.maxPixels = maxPixels;
    l.maxScans = maxScans;
    return l;
}

} // namespace

TEST(PictureLimits, TheClaimedSizeIsRefusedFromTheHeaderAtTheLimit) {
    const Bytes png = readFixture("three_by_two_rgba.png"); // 3x2
    const Bytes jpg = readFixture("halves_16x8.jpg");       // 16x8
    // The PNG up to its first data chunk's header: refused by size says the header was read and
    // nothing decoded; within the limit it fails on the missing data instead.
    const Bytes pngHeader(png.begin(), png.begin() + 41);
    const struct {
        const char* name;
        Bytes bytes;
        std::uint64_t maxPixels;
        bool decodes;
        std::string error;
    } cases[] = {
        {"png at the limit", png, 6, true, ""},
        {"png one pixel over", png, 5, false, "picture of 3x2 refused"},
        {"jpeg at the limit", jpg, 128, true, ""},
        {"jpeg one pixel over", jpg, 127, false, "picture of 16x8 refused"},
        {"png header over", pngHeader, 5, false, "picture of 3x2 refused"},
        {"png claiming 4100x4100", pngClaiming(png, 4100, 4100), PictureLimits::DefaultMaxPixels, false,
         "picture of 4100x4100 refused"},
        {"jpeg claiming 4100x4100", jpegClaiming(jpg, 4100, 4100), PictureLimits::DefaultMaxPixels, false,
         "picture of 4100x4100 refused"},
        {"jpeg claiming 64x9000", jpegClaiming(jpg, 64, 9000), ~0ull, false, "picture of 64x9000 refused"},
    };
    for (const auto& c : cases) {
        Texture2D texture(2, 2, TextureFormat::RGBA32, false);
        std::string error;
        EXPECT_EQ(texture.loadImage(c.bytes, &error, limits(c.maxPixels, PictureLimits::DefaultMaxScans)),
                  c.decodes)
            << c.name << ": " << error;
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error) << c.name;
            EXPECT_EQ(texture.width(), 2) << c.name << ": the picture is unchanged";
            EXPECT_TRUE(texture.pixels().empty()) << c.name;
        }
    }
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    std::string error;
    EXPECT_FALSE(texture.loadImage(pngHeader, &error, limits(6, PictureLimits::DefaultMaxScans)));
    EXPECT_EQ(error.find("refused"), std::string::npos)
        << "within the limit the data is the fault: " << error;
}

TEST(PictureLimits, AJpegOfEndlessScansIsRefusedAtTheScanLimit) {
    const Bytes progressive = encodeJpeg(true);
    const size_t scans = scanOffsets(progressive).size();
    ASSERT_GT(scans, 2u);
    ASSERT_LT(scans, static_cast<size_t>(PictureLimits::DefaultMaxScans));
    const Bytes endless = withScans(progressive, 20000);
    ASSERT_EQ(scanOffsets(endless).size(), 20000u);

    const struct {
        const char* name;
        const Bytes* bytes;
        int maxScans;
        bool decodes;
    } cases[] = {
        {"all scans allowed", &progressive, static_cast<int>(scans), true},
        {"one scan short", &progressive, static_cast<int>(scans) - 1, false},
        {"endless under the default", &endless, PictureLimits::DefaultMaxScans, false},
        {"endless one short", &endless, 19999, false},
    };
    for (const auto& c : cases) {
        Texture2D texture(2, 2, TextureFormat::RGBA32, false);
        std::string error;
        EXPECT_EQ(texture.loadImage(*c.bytes, &error, limits(PictureLimits::DefaultMaxPixels, c.maxScans)),
                  c.decodes)
            << c.name << ": " << error;
        if (!c.decodes) {
            EXPECT_EQ(error, "picture of more than " + std::to_string(c.maxScans) + " scans refused")
                << c.name;
            EXPECT_TRUE(texture.pixels().empty()) << c.name;
        }
    }
}

TEST(PictureLimits, NormalPicturesDecodeAsBefore) {
    // A progressive file holds the same coefficients as the baseline one, so watching its scans
    // must leave every pixel as the baseline decode gives it.
    Texture2D baseline(2, 2, TextureFormat::RGBA32, false);
    Texture2D progressive(2, 2, TextureFormat::RGBA32, false);
    ASSERT_TRUE(baseline.loadImage(encodeJpeg(false)));
    ASSERT_TRUE(progressive.loadImage(encodeJpeg(true)));
    EXPECT_EQ(progressive.width(), 32);
    EXPECT_EQ(progressive.height(), 16);
    EXPECT_EQ(progressive.pixels(), baseline.pixels());

    // Our own PNG round trip stays exact under the limits.
    Texture2D png(2, 2, TextureFormat::RGBA32, false);
    ASSERT_TRUE(png.loadImage(readFixture("three_by_two_rgba.png")));
    Texture2D again(2, 2, TextureFormat::RGBA32, false);
    ASSERT_TRUE(again.loadImage(png.encodeToPNG(), nullptr, limits(6, 1)));
    EXPECT_EQ(again.pixels(), png.pixels());
}
