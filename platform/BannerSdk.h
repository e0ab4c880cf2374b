#pragma once
// The banner ad SDK: one banner view per placement, shown at the top or the bottom of the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

enum class BannerPosition { Top, Bottom };

struct BannerSize {
    int width = 0;
    int height = 0;
};

struct BannerListener {
    std::function<void(const std::string&placement)> loaded, impression, clicked, opened, closed;
    std::function<void(const std::string& placement, const std::string& error)> loadFailed;
    // Paid events: value in micros of the currency.
    std::function<void(const std::string& placement, int64_t valueMicros, const std::string& currency)> paid;
};

class BannerSdk {
public:
    virtual ~BannerSdk() = default;
    virtual void setPauseAppDuringFullScreenAds(bool pause) = 0;
    // The application id of the maker's ad account; the status text reaches the callback.
    virtual void initialize(const std::string& applicationId,
                            std::function<void(const std::string& status)> onInitialized) = 0;
    // The anchored adaptive banner size of the current orientation for that width.
    virtual BannerSize anchoredAdaptiveBannerSize(int width) = 0;
    virtual bool isInitialized() const = 0;
    virtual void setListener(BannerListener listener) = 0;
    // Creates (or moves) the placement's banner view and loads an ad into it.
    virtual void showBanner(const std::string& placement, const std::string& adUnitId,
                            BannerPosition position, BannerSize size) = 0;
    virtual void hideBanner(const std::string& placement) = 0;
    virtual void destroyBanner(const std::string& placement) = 0;
    virtual void destroyAllBanners() = 0;
    virtual bool isBannerVisible(const std::string& placement) const = 0;
};

class DesktopBannerSdk : public BannerSdk {
public:
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::Bottom;
        BannerSize size;
        bool visible = false;
        bool loaded = false;
    };

    explicit DesktopBannerSdk(AnswerQueue& answers) : answers_(answers) {}
    void setPauseAppDuringFullScreenAds(bool pause) override;
    void initialize(const std::string& applicationId,
                    std::function<void(const std::string& status)> onInitialized) override;
    BannerSize anchoredAdaptiveBannerSize(int width) override;
    bool isInitialized() const override { return initialized_; }
    void setListener(BannerListener listener) override { listener_ = std::move(listener); }
    void showBanner(const std::string& placement, const std::string& adUnitId, BannerPosition position,
                    BannerSize size) override;
    void hideBanner(const std::string& placement) override;
    void destroyBanner(const std::string& placement) override;
    void destroyAllBanners() override;
    bool isBannerVisible(const std::string& placement) const override;

    void setFill(bool fill) { fill_ = fill; }
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    const std::map<std::string, Banner>& banners() const { return banners_; }
    CallLog& calls() { return calls_; }

private:
    AnswerQueue& answers_;
    AnswerTiming timing_;
    BannerListener listener_;
    bool initialized_ = false;
    bool fill_ = true;
    std::map<std::string, Banner> banners_;
    CallLog calls_;
};

} // namespace platform
