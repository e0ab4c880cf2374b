/*
 * Turns picture bytes into textures in two stages: Decode, which may run on a worker thread, and
 * Finish, which logs a failure or compresses the result. GetTexture runs both at once. For a
 * download, PictureRequest attaches the decode as body work, and its std::any result must later go
 * to TakeDecodedPicture for the second stage. Format and limits are captured before the work
 * starts, so the worker never reads the settings.
 */
#include "engine/web/WebRequest.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"

std::shared_ptr<engine::Texture2D> Util::LoadTextureFromFile(const std::string& filePath, bool highQuality,
                                                             bool shouldCompress) {
    if (!IsFileExist(filePath)) {
        Debug::Log("LoadTextureFromFile()->>Image does not exist for path: " + filePath);
        return nullptr;
    }
    // A picture being written by another download may fail once: one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The bytes are read again on the second attempt, since decoding the same partial content
        // would fail the same way.
        const auto bytes = ReadFile_Bytes(filePath, "LoadTextureFromFile()->>");
        if (bytes) {
            if (auto texture = GetTexture(*bytes, highQuality, shouldCompress)) return texture;
        }
        Debug::Log(std::string("LoadTextureFromFile()->>") +
                   (attempt == 0 ? "Error, trying again" : "Error") +
                   ", could not load the picture at path: " + filePath);
    }
    return nullptr;
}

namespace {

// What a decode on a worker thread hands back: the texture, or why there is none.
struct DecodedPicture {
    std::shared_ptr<engine::Texture2D> texture;
    std::string error;
};

// A copy of the settings' limits that can travel with the work to another thread.
struct PictureBounds {
    std::size_t maxBytes;
    engine::PictureLimits limits;
};

PictureBounds Bounds() {
    const VXPluginsSettings settings = VXPluginsSettings::Get();
    PictureBounds bounds{settings.maxPictureBytes, {}};
    bounds.limits.maxPixels = settings.maxPicturePixels;
    return bounds;
}

// Runs on any thread: touches nothing but its arguments.
DecodedPicture Decode(std::span<const std::uint8_t> bytes, engine::TextureFormat format,
                      const PictureBounds& bounds) {
    DecodedPicture decoded;
    // The byte limit is tested before a texture is created; a body of exactly maxBytes is still
    // accepted.
    if (bytes.size() > bounds.maxBytes) {
        decoded.error = "the picture is larger than " + std::to_string(bounds.maxBytes) + " bytes";
        return decoded;
    }
    auto texture = std::make_shared<engine::Texture2D>(2, 2, format, false);
    // The texture is handed over only when loading succeeds. Otherwise it stays null, which is how
    // Finish recognises a failure and knows to log the error text.
    if (texture->loadImage(bytes, &decoded.error, bounds.limits)) decoded.texture = std::move(texture);
    return decoded;
}

std::shared_ptr<engine::Texture2D> Finish(DecodedPicture decoded, bool highQuality, bool shouldCompress) {
    // Logging waits until this stage because Decode may be on a worker thread.
    if (!decoded.texture) {
        Debug::Log("Util.GetTexture->>Exception: " + decoded.error);
        return nullptr;
    }
    if (shouldCompress) decoded.texture->compress(highQuality);
    return std::move(decoded.texture);
}

} // namespace

std::shared_ptr<engine::Texture2D> Util::GetTexture(std::span<const std::uint8_t> bytes, bool highQuality,
                                                    bool shouldCompress) {
    return Finish(Decode(bytes, GetTextureFormat(), Bounds()), highQuality, shouldCompress);
}

std::function<std::any(const std::string& body)> Util::DecodePictureWork() {
    // Captured by value, so the returned function stays valid after this call and can run later on
    // its own.
    const engine::TextureFormat format = GetTextureFormat();
    const PictureBounds bounds = Bounds();
    return [format, bounds](const std::string& body) -> std::any {
        const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
        return Decode(std::span<const std::uint8_t>(data, body.size()), format, bounds);
    };
}

std::shared_ptr<engine::WebRequest> Util::PictureRequest(const std::string& url) {
    auto request = engine::WebRequest::get(url);
    request->setPacesGameTime(false);
    const std::size_t limit = VXPluginsSettings::Get().maxPictureBytes;
    auto decode = DecodePictureWork();
    // Checked before decoding: an oversized body costs no decoding work.
    request->setBodyWork([limit, decode](const std::string& body) -> std::any {
        // The empty result holds no DecodedPicture, so TakeDecodedPicture would report it as not
        // decoded and return null.
        if (body.size() > limit) return {};
        return decode(body);
    });
    return request;
}

std::shared_ptr<engine::Texture2D> Util::TakeDecodedPicture(const std::any& workResult, bool highQuality,
                                                            bool shouldCompress) {
    // The pointer form of any_cast gives null for an empty or differently typed result instead of
    // throwing.
    const auto* decoded = std::any_cast<DecodedPicture>(&workResult);
    if (!decoded) {
        Debug::Log("Util.GetTexture->>Exception: the picture was not decoded");
        return nullptr;
    }
    // Finish receives a copy that shares the texture with workResult, so taking the same result
    // twice yields the same texture object.
    return Finish(*decoded, highQuality, shouldCompress);
}

engine::TextureFormat Util::GetTextureFormat() {
    // Any platform other than IOS, None included, gets the ASTC format.
    return DeviceInfoManager::GetPlatform() == Plateform::IOS ? engine::TextureFormat::PVRTC_RGBA2
                                                              : engine::TextureFormat::ASTC_12x12;
}

void Util::DestroyTexture(const std::shared_ptr<engine::Texture2D>& tex) {
    if (tex) tex->destroy();
}
