/*
 * Keeps the pending notifications in a list with at most one entry per id, and records each
 * schedule and cancel.
 */
#include "platform/NotificationService.h"

namespace platform {

void DesktopNotificationService::schedule(const LocalNotification& n) {
    calls_.record("schedule",
                  {std::to_string(n.id), n.content, std::to_string(n.delayMillis), n.picturePath});
    // Dropping the old entry first keeps ids unique; a rescheduled one moves to the end.
    std::erase_if(scheduled_, [&n](const LocalNotification& s) { return s.id == n.id; });
    scheduled_.push_back(n);
}

void DesktopNotificationService::cancel(int32_t id) {
    calls_.record("cancel", {std::to_string(id)});
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
}

// The pointer is into the list, so a later schedule or cancel may invalidate it.
const LocalNotification* DesktopNotificationService::find(int32_t id) const {
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

} // namespace platform
