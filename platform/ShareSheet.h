#pragma once
// The phone's share sheet as the OS call bridge reaches it: a send intent with its extras and flags,
// files, the file provider that turns a file into an address another app may read, and the activity
// that starts the intent. On the desktop the intents are plain records: each one started is kept for
// tests, and a file exists when it exists on this machine.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/NativeBridge.h"

namespace platform {

class DesktopShareSheet {
public:
    static constexpr const char* intentClass = "android.content.Intent";
    static constexpr const char* fileClass = "java.io.File";
    static constexpr const char* fileProviderClass = "androidx.core.content.FileProvider";
    static constexpr const char* uriClass = "android.net.Uri";
    static constexpr const char* activityClass = "android.app.Activity";
    // The bridge's name for a class's constructor.
    static constexpr const char* constructor = "<init>";

    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
    static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";
    static constexpr int32_t FLAG_GRANT_READ_URI_PERMISSION = 1;

    struct Intent {
        std::string action;
        std::string type;
        std::map<std::string, NativeValue> extras;
        int32_t flags = 0;
    };

    explicit DesktopShareSheet(NativeBridge& bridge);

    const std::vector<Intent>& started() const { return started_; }

private:
    Intent* find(const NativeArgs& args);

    std::map<std::string, Intent> intents_;
    std::vector<Intent> started_;
    int nextIntent_ = 0;
};

} // namespace platform
