/*
 * Keeps one record per placement and plays the ad load through the answer queue. showBanner makes
 * the record visible at once, and the queued answer later marks it loaded or reports no fill.
 * Hiding keeps the record, while destroying removes it.
 */
#include "platform/BannerSdk.h"

namespace platform {

void DesktopBannerSdk::setPauseAppDuringFullScreenAds(bool pause) {
    calls_.record("setPauseAppDuringFullScreenAds", {pause ? "1" : "0"});
}

void DesktopBannerSdk::initialize(const std::string& applicationId,
                                  std::function<void(const std::string& status)> onInitialized) {
    calls_.record("initialize", {applicationId});
    answers_.deliver(timing_, [this, onInitialized = std::move(onInitialized)] {
        initialized_ = true;
        if (onInitialized) onInitialized("Ready");
    });
}

BannerSize DesktopBannerSdk::anchoredAdaptiveBannerSize(int width) {
    calls_.record("anchoredAdaptiveBannerSize", {std::to_string(width)});
    // A phone's portrait adaptive banner: about an eighth of the width, at least 50 high.
    return {width, width / 8 < 50 ? 50 : width / 8};
}

void DesktopBannerSdk::showBanner(const std::string& placement, const std::string& adUnitId,
                                  BannerPosition position, BannerSize size) {
    calls_.record("showBanner", {placement, adUnitId, position == BannerPosition::Top ? "top" : "bottom",
                                 std::to_string(size.width) + "x" + std::to_string(size.height)});
    // Creates the record or reuses the placement's existing one; a reused record keeps its loaded
    // flag from before.
    Banner& b = banners_[placement];
    b.adUnitId = adUnitId;
    b.position = position;
    b.size = size;
    b.visible = true;
    // Fill is fixed at the time of the request, but listener_ is read when the answer runs, so a
    // listener set in between is the one told.
    bool fill = fill_;
    answers_.deliver(timing_, [this, placement, fill] {
        auto it = banners_.find(placement);
        if (it == banners_.end()) return; // destroyed before the ad came
        if (!fill) {
            if (listener_.loadFailed) listener_.loadFailed(placement, "No fill");
            return;
        }
        // Set before the callbacks, since a listener may destroy this banner; the iterator is not
        // used after them.
        it->second.loaded = true;
        if (listener_.loaded) listener_.loaded(placement);
        if (listener_.impression) listener_.impression(placement);
    });
}

void DesktopBannerSdk::hideBanner(const std::string& placement) {
    calls_.record("hideBanner", {placement});
    auto it = banners_.find(placement);
    if (it != banners_.end()) it->second.visible = false;
}

void DesktopBannerSdk::destroyBanner(const std::string& placement) {
    calls_.record("destroyBanner", {placement});
    banners_.erase(placement);
}

void DesktopBannerSdk::destroyAllBanners() {
    calls_.record("destroyAllBanners");
    banners_.clear();
}

bool DesktopBannerSdk::isBannerVisible(const std::string& placement) const {
    auto it = banners_.find(placement);
    // Follows show and hide, not loading: it is true before the ad arrives and stays true after no
    // fill.
    return it != banners_.end() && it->second.visible;
}

} // namespace platform
