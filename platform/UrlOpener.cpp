#include "platform/UrlOpener.h"

#include "engine/Log.h"

namespace platform {

void DesktopUrlOpener::openUrl(const std::string& url) {
    calls_.record("openUrl", {url});
    opened_.push_back(url);
    // A query may carry an account record: only the page is logged.
    engine::Log::info("Open URL: " + url.substr(0, url.find_first_of("?#")));
}

} // namespace platform
