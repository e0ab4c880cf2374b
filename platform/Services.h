#pragma once
// The outside services of the current runtime. Each runtime has its own (a RuntimeModule), so tests
// never share state; the game reaches them through Services::current() and talks to the interfaces,
// tests script and inspect the desktop stand-ins behind them.
#include "engine/Runtime.h"
#include "platform/AdNetworkSdk.h"
#include "platform/AdQualitySdk.h"
#include "platform/AnalyticsService.h"
#include "platform/AnswerQueue.h"
#include "platform/BannerSdk.h"
#include "platform/ConsentSdk.h"
#include "platform/DevicePreferences.h"
#include "platform/GamesService.h"
#include "platform/NativeBridge.h"
#include "platform/NotificationService.h"
#include "platform/PermissionService.h"
#include "platform/ScreenCapture.h"
#include "platform/ShareSheet.h"
#include "platform/SocialSdk.h"
#include "platform/TamperResistantClock.h"
#include "platform/ToastService.h"
#include "platform/UrlOpener.h"

namespace platform {

class Services : public engine::RuntimeModule {
public:
    explicit Services(engine::Runtime& runtime);
    ~Services() override;

    // The current runtime's services, created on first use.
    static Services& current();

    // Answers of the stand-ins run here, at the start of the frame.
    void beforeUpdate() override { answers_.runDue(); }

    AnswerQueue& answers() { return answers_; }
    NativeBridge& bridge() { return bridge_; }
    DevicePreferences& devicePreferences() { return devicePreferences_; }

    ToastService& toasts() { return toasts_; }
    PermissionService& permissions() { return permissions_; }
    NotificationService& notifications() { return notifications_; }
    UrlOpener& urls() { return urls_; }
    SocialSdk& social() { return social_; }
    GamesService& games() { return games_; }
    AdNetworkSdk& ads() { return ads_; }
    AdQualitySdk& adQuality() { return adQuality_; }
    BannerSdk& banners() { return banners_; }
    ConsentSdk& consent() { return consent_; }
    AnalyticsService& analytics() { return analytics_; }
    TamperResistantClock& clock() { return clock_; }
    ScreenCapture& screenCapture() { return screenCapture_; }

    // The desktop stand-ins, for scripting and inspection.
    DesktopToastService& desktopToasts() { return toasts_; }
    DesktopPermissionService& desktopPermissions() { return permissions_; }
    DesktopNotificationService& desktopNotifications() { return notifications_; }
    DesktopUrlOpener& desktopUrls() { return urls_; }
    DesktopSocialSdk& desktopSocial() { return social_; }
    DesktopGamesService& desktopGames() { return games_; }
    DesktopAdNetworkSdk& desktopAds() { return ads_; }
    DesktopAdQualitySdk& desktopAdQuality() { return adQuality_; }
    DesktopBannerSdk& desktopBanners() { return banners_; }
    DesktopConsentSdk& desktopConsent() { return consent_; }
    DesktopAnalyticsService& desktopAnalytics() { return analytics_; }
    DesktopTamperResistantClock& desktopClock() { return clock_; }
    DesktopScreenCapture& desktopScreenCapture() { return screenCapture_; }
    DesktopShareSheet& desktopShareSheet() { return shareSheet_; }

private:
    // First member: destroyed last, after every stand-in whose answers it may hold.
    AnswerQueue answers_;
    NativeBridge bridge_;
    DevicePreferences devicePreferences_;
    DesktopToastService toasts_;
    DesktopPermissionService permissions_;
    DesktopNotificationService notifications_;
    DesktopUrlOpener urls_;
    DesktopSocialSdk social_;
    DesktopGamesService games_;
    DesktopAdNetworkSdk ads_;
    DesktopAdQualitySdk adQuality_;
    DesktopBannerSdk banners_;
    DesktopConsentSdk consent_;
    DesktopAnalyticsService analytics_;
    DesktopTamperResistantClock clock_;
    DesktopScreenCapture screenCapture_;
    DesktopShareSheet shareSheet_;
};

} // namespace platform
