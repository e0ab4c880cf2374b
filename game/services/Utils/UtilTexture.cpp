#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Util.h"

std::shared_ptr<engine::Texture2D> Util::LoadTextureFromFile(const std::string& filePath, bool highQuality,
                                                             bool shouldCompress) {
    if (!IsFileExist(filePath)) {
        Debug::Log("LoadTextureFromFile()->>Image does not exist for path: " + filePath);
        return nullptr;
    }
    // A picture being written by another download may fail once: one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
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

std::shared_ptr<engine::Texture2D> Util::GetTexture(std::span<const std::uint8_t> bytes, bool highQuality,
                                                    bool shouldCompress) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2, GetTextureFormat(), false);
    std::string error;
    if (!texture->loadImage(bytes, &error)) {
        Debug::Log("Util.GetTexture->>Exception: " + error);
        return nullptr;
    }
    if (shouldCompress) texture->compress(highQuality);
    return texture;
}

engine::TextureFormat Util::GetTextureFormat() {
    return DeviceInfoManager::GetPlatform() == Plateform::IOS ? engine::TextureFormat::PVRTC_RGBA2
                                                              : engine::TextureFormat::ASTC_12x12;
}

void Util::DestroyTexture(const std::shared_ptr<engine::Texture2D>& tex) {
    if (tex) tex->destroy();
}
