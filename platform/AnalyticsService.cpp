/*
 * Keeps events, user properties and the user id in memory for reading back, next to a log of the
 * calls.
 */
#include "platform/AnalyticsService.h"

#include "engine/Log.h"

namespace platform {

void DesktopAnalyticsService::logEvent(const std::string& name, const nlohmann::json& params) {
    // Anything but an object, such as null or an array, becomes an empty object, so stored events
    // always hold one.
    nlohmann::json p = params.is_object() ? params : nlohmann::json::object();
    calls_.record("logEvent", {name, p.dump()});
    events_.push_back({name, std::move(p)});
    engine::Log::debug("Analytics event: " + name);
}

void DesktopAnalyticsService::setUserProperty(const std::string& name, const std::string& value) {
    calls_.record("setUserProperty", {name, value});
    userProperties_[name] = value;
}

void DesktopAnalyticsService::setUserId(const std::string& userId) {
    calls_.record("setUserId", {userId});
    userId_ = userId;
}

size_t DesktopAnalyticsService::count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events_) n += e.name == name;
    return n;
}

// The pointer leads into events_, so use it before the next logEvent, which may move the vector's
// storage.
const DesktopAnalyticsService::Event* DesktopAnalyticsService::last(const std::string& name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

} // namespace platform
