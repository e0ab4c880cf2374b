#include "platform/Services.h"

#include <filesystem>

namespace platform {

Services::Services(engine::Runtime& runtime)
    : permissions_(answers_), social_(answers_),
      games_(answers_,
             (std::filesystem::path(runtime.settings().saveFolder) / DesktopGamesService::stateFileName)
                 .string()),
      ads_(answers_), adQuality_(answers_), banners_(answers_), consent_(answers_, devicePreferences_),
      shareSheet_(bridge_) {
    // The device's default shared preferences, as the OS bridge reaches them.
    bridge_.registerMethod(
        DevicePreferences::managerClass, "getDefaultSharedPreferences", [](const NativeArgs&) {
            return NativeValue(NativeObject{DevicePreferences::preferencesClass, "default"});
        });
    bridge_.registerMethod(DevicePreferences::preferencesClass, "getString", [this](const NativeArgs& args) {
        // args: the preferences object, the key, the fallback
        return NativeValue(devicePreferences_.getString(nativeArgString(args, 1), nativeArgString(args, 2)));
    });
}

// Pending answers hold pointers into the stand-ins: they are dropped before anything else goes.
Services::~Services() {
    answers_.close();
}

Services& Services::current() {
    return engine::Runtime::current().module<Services>();
}

} // namespace platform
