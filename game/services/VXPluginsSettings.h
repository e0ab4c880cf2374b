#pragma once
// Build settings of the service layer. The shared AES key and IV must equal those of our servers;
// they live here, not in the code that uses them, so a build can set its own pair.
#include <cstddef>
#include <cstdint>
#include <string>

struct VXPluginsSettings {
    // 32 ASCII characters (AES-256) and 16 ASCII characters; the characters are the bytes.
    std::string serverCryptoKey = "Rn7qVx2LwT9pKc4sYh8mZb3dFg6jNa5u";
    std::string serverIV = "Q4tWm8sLc2xHv6pB";
    // Largest result an inflation may give: a small download must not grow into all the memory
    // there is. Far above any configuration file or reply the game reads.
    std::size_t maxInflatedBytes = 32 * 1024 * 1024;
    // Largest picture a news entry may download: a banner is a few hundred kilobytes.
    std::size_t maxPictureBytes = 4 * 1024 * 1024;
    // Largest picture in pixels, read from its header before it is decoded: a small PNG of one
    // colour can claim a size that decodes into hundreds of megabytes. Above any phone screen.
    std::uint64_t maxPicturePixels = 4096ull * 4096ull;

    static VXPluginsSettings Get();
    // Set at launch, before the service layer starts.
    static void Set(VXPluginsSettings settings);
};
