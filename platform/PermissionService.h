#pragma once
// Runtime permissions of the phone OS: checks, and a request answered later by the player.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

struct PermissionAnswer {
    std::string permission;
    bool granted = false;
    // The OS would show its explanation before asking again.
    bool shouldShowRationale = false;
    // The player chose "don't ask again": only the settings page can grant it now.
    bool canAskAgain = true;
};

class PermissionService {
public:
    using Callback = std::function<void(const std::vector<PermissionAnswer>&)>;
    virtual ~PermissionService() = default;
    virtual bool isGranted(const std::string& permission) = 0;
    virtual bool canAsk(const std::string& permission) = 0;
    virtual bool shouldShowRationale(const std::string& permission) = 0;
    virtual bool isDeclared(const std::string& permission) = 0;
    // One answer per permission asked, in the same order.
    virtual void request(const std::vector<std::string>& permissions, Callback done) = 0;
    virtual void cancelDialog() = 0;
    virtual void openAppSettings() = 0;
};

// Every permission is declared, not granted and askable until a test says otherwise; a request is
// answered by the scripted grant or deny (deny by default), on the next frame by default.
class DesktopPermissionService : public PermissionService {
public:
    explicit DesktopPermissionService(AnswerQueue& answers) : answers_(answers) {}

    bool isGranted(const std::string& permission) override;
    bool canAsk(const std::string& permission) override;
    bool shouldShowRationale(const std::string& permission) override;
    bool isDeclared(const std::string& permission) override;
    void request(const std::vector<std::string>& permissions, Callback done) override;
    void cancelDialog() override;
    void openAppSettings() override;

    // Scripting.
    void setGranted(const std::string& permission, bool granted) { state(permission).granted = granted; }
    // What the player answers when asked for this permission.
    void setAnswer(const std::string& permission, bool grant, bool canAskAgain = true);
    void setDeclared(const std::string& permission, bool declared) { state(permission).declared = declared; }
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    CallLog& calls() { return calls_; }

private:
    struct State {
        bool granted = false;
        bool declared = true;
        bool canAsk = true;
        bool answerGrant = false;
        bool answerCanAskAgain = true;
        bool asked = false;
    };
    State& state(const std::string& permission) { return states_[permission]; }

    AnswerQueue& answers_;
    AnswerTiming timing_;
    std::map<std::string, State> states_;
    CallLog calls_;
};

} // namespace platform
