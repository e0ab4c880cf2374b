/*
 * Decodes PNG and JPEG bytes into packed 8-bit RGB or RGBA pixels and encodes those pixels back.
 * loadImage picks a decoder by the leading bytes, the decoder fills a Decoded, and setPixels takes
 * it over only on success, so a failed load leaves the texture as it was. Both decoders check the
 * picture's size after reading the header and before allocating pixel memory. Compression is
 * recorded as state only; the pixels stay as they are.
 */
#include "engine/render/Texture2D.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {

const char* textureFormatName(TextureFormat format) {
    switch (format) {
    case TextureFormat::RGBA32:
        return "RGBA32";
    case TextureFormat::RGB24:
        return "RGB24";
    case TextureFormat::ASTC_12x12:
        return "ASTC_12x12";
    case TextureFormat::PVRTC_RGBA2:
        return "PVRTC_RGBA2";
    }
    return "Unknown";
}

namespace {

bool isPng(std::span<const std::uint8_t> b) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

struct Decoded {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Both sides arrive as 64-bit values so that the product can't wrap: in 32 bits, 65536 x 65536
// would come out as 0 and pass the pixel limit.
bool sizeAllowed(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
    return width > 0 && height > 0 && width <= Texture2D::MaxSide && height <= Texture2D::MaxSide &&
           width * height <= limits.maxPixels;
}

bool decodePng(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error,
               const PictureLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified API expects a zeroed struct with its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    // Only the header has been read so far. The image holds libpng's read state by now, so
    // refusing it means freeing that state.
    if (!sizeAllowed(image.width, image.height, limits)) {
        png_image_free(&image);
        error = "picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " refused";
        return false;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format asks libpng to convert, so palette, grey and 16-bit pictures also arrive
    // as 8-bit RGB or RGBA. It must be set before PNG_IMAGE_SIZE, which works from it.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    out.channels = alpha ? 4 : 3;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// libjpeg reports errors by longjmp: the two functions below keep only plain locals between the
// setjmp and the library calls, and hand results out through plain buffers.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and onJpegError casts it to
    // the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Called as input is consumed, at least once per scan: a scan past the limit ends the decode the way
// a library error does.
struct JpegProgress {
    // First for the same reason, as onJpegProgress casts from it.
    jpeg_progress_mgr mgr;
    JpegError* error;
    int maxScans;
};

void onJpegProgress(j_common_ptr info) {
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // With a limit of 10, scan 10 is still accepted and scan 11 ends the decode.
    if (decompress->input_scan_number <= progress->maxScans) return;
    std::snprintf(progress->error->message, JMSG_LENGTH_MAX, "picture of more than %d scans refused",
                  progress->maxScans);
    std::longjmp(progress->error->jump, 1);
}

void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // libjpeg requires that error_exit does not return, so control jumps back to the setjmp of the
    // function that made the call.
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace messages, which the default handler could print to stderr. Damage that
// libjpeg can recover from therefore doesn't fail a decode.
void onJpegMessage(j_common_ptr, int) {}

// Returns a malloc'ed RGB buffer, or null with `message` filled.
unsigned char* decodeJpegRaw(const unsigned char* data, unsigned long size, int* width, int* height,
                             char* message, std::uint64_t maxPixels, int maxScans) {
    jpeg_decompress_struct info;
    JpegError err;
    JpegProgress progress;
    // Volatile because it is assigned after setjmp and read after a longjmp; an ordinary local
    // could hold a stale value there.
    unsigned char* volatile pixels = nullptr;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
    err.message[0] = '\0';
    // Library errors and the scan limit both come back here with the message already written;
    // freeing pixels is harmless while it is still null.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        std::strcpy(message, err.message);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    progress.mgr.progress_monitor = onJpegProgress;
    progress.error = &err;
    progress.maxScans = maxScans;
    // Set after jpeg_create_decompress, which clears the struct apart from a few fields such as
    // err.
    info.progress = &progress.mgr;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Must follow jpeg_read_header, which sets a default output space. Grey pictures are expanded
    // to three channels; a source libjpeg can't convert to RGB, such as CMYK, ends in the error
    // path.
    info.out_color_space = JCS_RGB;
    PictureLimits limits;
    limits.maxPixels = maxPixels;
    if (!sizeAllowed(info.image_width, info.image_height, limits)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "picture of %ux%u refused", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    // The library advances output_scanline as it delivers rows, so each row lands at its own
    // offset: for a width of 100, row 2 starts at byte 600.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

bool decodeJpeg(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error,
                const PictureLimits& limits) {
    char message[JMSG_LENGTH_MAX] = {};
    int width = 0, height = 0;
    unsigned char* raw = decodeJpegRaw(bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                                       &height, message, limits.maxPixels, limits.maxScans);
    if (!raw) {
        error = message;
        return false;
    }
    out.width = width;
    out.height = height;
    out.channels = 3;
    // Copies the C buffer into the vector here, outside the function that longjmp may leave, and
    // then releases it with the matching free.
    out.pixels.assign(raw, raw + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    std::free(raw);
    return true;
}

// Returns a malloc'ed JPEG stream (by libjpeg's memory destination), or null.
unsigned char* encodeJpegRaw(const unsigned char* rgb, int width, int height, int quality,
                             unsigned long* size) {
    jpeg_compress_struct info;
    JpegError err;
    unsigned char* volatile out = nullptr;
    unsigned long outSize = 0;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return nullptr;
    }
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    jpeg_mem_dest(&info, &buffer, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that comes first, and they would overwrite the
    // quality, so that comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compression only reads from it.
        JSAMPROW row = const_cast<unsigned char*>(rgb + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and outSize are final only after jpeg_finish_compress. Destroying the compressor
    // doesn't free the buffer, which passes to the caller.
    out = buffer;
    jpeg_destroy_compress(&info);
    *size = outSize;
    return out;
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture("", width, height), format_(format), mipChain_(mipChain) {}

bool Texture2D::loadImage(std::span<const std::uint8_t> bytes, std::string* error,
                          const PictureLimits& limits) {
    Decoded decoded;
    std::string why;
    bool ok = false;
    if (destroyed_)
        why = "the texture was destroyed";
    else if (isPng(bytes))
        ok = decodePng(bytes, decoded, why, limits);
    else if (isJpeg(bytes))
        ok = decodeJpeg(bytes, decoded, why, limits);
    else
        why = "not a PNG or JPEG picture";
    if (!ok) {
        // error may be null, and it is left untouched on success.
        if (error) *error = why;
        return false;
    }
    setPixels(std::move(decoded.pixels), decoded.width, decoded.height, decoded.channels);
    return true;
}

// The pixels must be tightly packed, width * height * channels bytes, because the encoders read
// them by the stored size without checking the length.
void Texture2D::setPixels(std::vector<std::uint8_t> pixels, int width, int height, int channels) {
    pixels_ = std::move(pixels);
    channels_ = channels;
    // Replaces the format given to the constructor, so after a load it describes the actual
    // pixels.
    format_ = channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    compressed_ = false;
    setSize(width, height);
}

void Texture2D::compress(bool highQuality) {
    // With no pixels there is nothing to mark, so the format stays as it was.
    if (destroyed_ || pixels_.empty()) return;
    compressed_ = true;
    highQuality_ = highQuality;
    format_ = TextureFormat::ASTC_12x12;
}

std::vector<std::uint8_t> Texture2D::encodeToPNG() const {
    if (pixels_.empty()) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width());
    image.height = static_cast<png_uint_32>(height());
    // Chosen by channels_ and not format_, since compress() changes the format while the pixel
    // layout stays the same.
    image.format = channels_ == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second one writes, and
    // the vector is then cut to the size it reports.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Texture2D::encodeToJPG(int quality) const {
    if (pixels_.empty()) return {};
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* source = pixels_.data();
    if (channels_ == 4) {
        // JPEG has no alpha: it is dropped.
        rgb.reserve(pixels_.size() / 4 * 3);
        // Copies three bytes of every four, so two RGBA pixels of 8 bytes become 6 bytes of RGB.
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
            rgb.insert(rgb.end(), &pixels_[i], &pixels_[i] + 3);
        source = rgb.data();
    }
    unsigned long size = 0;
    unsigned char* raw = encodeJpegRaw(source, width(), height(), quality, &size);
    if (!raw) return {};
    std::vector<std::uint8_t> out(raw, raw + size);
    std::free(raw);
    return out;
}

void Texture2D::destroy() {
    destroyed_ = true;
    // clear() alone would keep the capacity, so shrink_to_fit asks for the memory back. With no
    // pixels left both encoders return empty, and destroyed_ makes loadImage refuse new pictures.
    pixels_.clear();
    pixels_.shrink_to_fit();
}

} // namespace engine
