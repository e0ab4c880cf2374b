#pragma once
// Capturing the screen into a picture file. Nothing is drawn on the desktop, so its capture is a small
// blank picture; tests can make it write nothing, as a phone whose capture has not finished yet.
#include <string>

#include "platform/CallLog.h"

namespace platform {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Writes the picture to the path (PNG), replacing a file already there.
    virtual void captureScreenshot(const std::string& path) = 0;
};

class DesktopScreenCapture : public ScreenCapture {
public:
    void captureScreenshot(const std::string& path) override;
    void setWritesFile(bool writes) { writesFile_ = writes; }
    CallLog& calls() { return calls_; }

private:
    bool writesFile_ = true;
    CallLog calls_;
};

} // namespace platform
