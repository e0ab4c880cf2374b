#pragma once
// Bragging about a run through the phone's own share sheet: the screen captured into a picture and a
// send intent with the run's distance and the store link, the picture attached when the file exists.
// Other apps may not read a plain file address on current phones, so the picture goes out as the
// file provider's address with a read grant. Nothing about the share comes back to the game.
#include <string>

#include "engine/Component.h"

class NativeManager : public engine::Component {
public:
    static constexpr const char* SCREENSHOT_NAME = "Scrshot.png";
    static constexpr const char* SHARE_SUBJECT = "Little Duravek";
    static constexpr const char* SHARE_TITLE = "Little Duravek";
    // The provider's authority is the application's identifier followed by this.
    static constexpr const char* FILE_PROVIDER_SUFFIX = ".fileprovider";

    static void NativeAndroidShare();
    static void ShareImage(const std::string& picturePath, const std::string& subject,
                           const std::string& title, const std::string& message);

    // The brag text for a score, with the store link.
    static std::string ShareMessage(int score);
};
