#pragma once
// Starts the ad network's ad-quality companion once per launch and listens to its start.
#include <memory>
#include <string>

class VXIronsourceAdQuality {
public:
    VXIronsourceAdQuality(std::string appKey, std::string userId, bool testMode);

    // A second start is logged and ignored.
    static void Initialize(const std::string& appKey, const std::string& userId, bool testMode);
    static VXIronsourceAdQuality* instance();
    void Initialize();

    void adQualitySdkInitSuccess();
    void adQualitySdkInitFailed(int adQualityInitError, const std::string& errorMessage);

    static void Log(const std::string& message);

    const std::string appKey;
    const std::string userId;
    const bool testMode;
};
