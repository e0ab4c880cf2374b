#pragma once
// Opening a page in the system browser or the store.
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const std::string& url) = 0;
};

// Records the address; opens nothing.
class DesktopUrlOpener : public UrlOpener {
public:
    void openUrl(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    CallLog& calls() { return calls_; }

private:
    std::vector<std::string> opened_;
    CallLog calls_;
};

} // namespace platform
