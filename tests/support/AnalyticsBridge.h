#pragma once
// The analytics service's events travel over the phone bridge: a test that reads them from the
// analytics stand-in puts the bridge in for its own length only.
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"

namespace testsupport {

struct AnalyticsBridge {
    AnalyticsBridge() {
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
    }
    ~AnalyticsBridge() { VXAndroidNativeManager::ResetForNewLaunch(); }
    AnalyticsBridge(const AnalyticsBridge&) = delete;
    AnalyticsBridge& operator=(const AnalyticsBridge&) = delete;
};

} // namespace testsupport
