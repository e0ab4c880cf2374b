#pragma once
// The built-in share link and share picture, used until the remote configuration or a saved value
// gives others, with the link share's hashtag, the badge share's picture and the credits' web page.
// They point at the deployment's store page and servers, so a deployment sets them; the build's own
// are loopback addresses.
#include <string>

struct ShareSettings {
    std::string shareLink = "http://127.0.0.1/store/runner";
    std::string shareImage = "http://127.0.0.1/content/share.png";
    std::string shareHashtag = "#RidEdezov";
    std::string badgeSharePicture = "http://127.0.0.1/content/badge.png";
    std::string creditsPage = "http://127.0.0.1/credits/";

    static ShareSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(ShareSettings settings);
};
