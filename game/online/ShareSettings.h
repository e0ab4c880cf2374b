#pragma once
// The built-in share link and share picture, used until the remote configuration or a saved value
// gives others. They point at the deployment's store page and content server, so a deployment sets
// them; the build's own are loopback addresses.
#include <string>

struct ShareSettings {
    std::string shareLink = "http://127.0.0.1/store/runner";
    std::string shareImage = "http://127.0.0.1/content/share.png";

    static ShareSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(ShareSettings settings);
};
