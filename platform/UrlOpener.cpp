#include "platform/UrlOpener.h"

#include "engine/Log.h"

namespace platform {

void DesktopUrlOpener::openUrl(const std::string& url) {
    calls_.record("openUrl", {url});
    opened_.push_back(url);
    engine::Log::info("Open URL: " + url);
}

} // namespace platform
