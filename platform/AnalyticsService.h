#pragma once
// The analytics service: named events with parameters, and user properties.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/CallLog.h"

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // params: an object of text or number values (may be empty).
    virtual void logEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void setUserId(const std::string& userId) = 0;
};

class DesktopAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string name;
        nlohmann::json params;
    };

    void logEvent(const std::string& name, const nlohmann::json& params) override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setUserId(const std::string& userId) override;

    const std::vector<Event>& events() const { return events_; }
    size_t count(const std::string& name) const;
    // The last event of that name, or null.
    const Event* last(const std::string& name) const;
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    const std::string& userId() const { return userId_; }
    CallLog& calls() { return calls_; }

private:
    std::vector<Event> events_;
    std::map<std::string, std::string> userProperties_;
    std::string userId_;
    CallLog calls_;
};

} // namespace platform
