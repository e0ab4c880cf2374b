#pragma once
// Local notifications the phone shows later, while the game is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace platform {

struct LocalNotification {
    int32_t id = 0;
    // The record as the game hands it over (title, message, data for the game when tapped...).
    std::string content;
    int64_t delayMillis = 0;
    std::string picturePath;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // A notification with the same id replaces the earlier one.
    virtual void schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int32_t id) = 0;
    // Removes the shown ones from the tray; scheduled ones stay.
    virtual void clearShown() = 0;
    virtual std::vector<LocalNotification> scheduled() const = 0;
    virtual bool areEnabled() const = 0;
};

// Keeps the schedule in memory; nothing is ever shown.
class DesktopNotificationService : public NotificationService {
public:
    void schedule(const LocalNotification& notification) override;
    void cancel(int32_t id) override;
    void clearShown() override { calls_.record("clearShown"); }
    std::vector<LocalNotification> scheduled() const override { return scheduled_; }
    bool areEnabled() const override { return enabled_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    const LocalNotification* find(int32_t id) const;
    CallLog& calls() { return calls_; }

private:
    std::vector<LocalNotification> scheduled_;
    bool enabled_ = true;
    CallLog calls_;
};

} // namespace platform
