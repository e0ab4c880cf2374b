#pragma once
// Short messages the phone shows over the game.
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace platform {

enum class ToastLength { Short, Long };

class ToastService {
public:
    virtual ~ToastService() = default;
    virtual void showToast(const std::string& text, ToastLength length) = 0;
};

// Logs and keeps what it was asked to show.
class DesktopToastService : public ToastService {
public:
    struct Toast {
        std::string text;
        ToastLength length;
    };
    void showToast(const std::string& text, ToastLength length) override;
    const std::vector<Toast>& shown() const { return shown_; }
    CallLog& calls() { return calls_; }

private:
    std::vector<Toast> shown_;
    CallLog calls_;
};

} // namespace platform
