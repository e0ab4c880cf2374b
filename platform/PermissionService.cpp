/*
 * Plays the OS permission dialog from scripted state. Queries only look a permission up, so one
 * never touched stays absent and counts as declared, askable and not granted; a request creates
 * its state and applies the scripted answer when the answer queue delivers it.
 */
#include "platform/PermissionService.h"

namespace platform {

bool DesktopPermissionService::isGranted(const std::string& permission) {
    calls_.record("isGranted", {permission});
    auto it = states_.find(permission);
    return it != states_.end() && it->second.granted;
}

bool DesktopPermissionService::canAsk(const std::string& permission) {
    calls_.record("canAsk", {permission});
    auto it = states_.find(permission);
    // A granted permission is not askable, as there is nothing left to ask.
    return it == states_.end() || (it->second.declared && it->second.canAsk && !it->second.granted);
}

bool DesktopPermissionService::shouldShowRationale(const std::string& permission) {
    calls_.record("shouldShowRationale", {permission});
    auto it = states_.find(permission);
    // As on the phone: only after a first refusal that still allows asking.
    return it != states_.end() && it->second.asked && !it->second.granted && it->second.canAsk;
}

bool DesktopPermissionService::isDeclared(const std::string& permission) {
    calls_.record("isDeclared", {permission});
    auto it = states_.find(permission);
    return it == states_.end() || it->second.declared;
}

void DesktopPermissionService::setAnswer(const std::string& permission, bool grant, bool canAskAgain) {
    State& s = state(permission);
    s.answerGrant = grant;
    s.answerCanAskAgain = canAskAgain;
}

void DesktopPermissionService::request(const std::vector<std::string>& permissions, Callback done) {
    std::vector<std::string> args(permissions);
    calls_.record("request", args);
    // State is read on delivery, not when the request is made, so a setAnswer that comes in
    // between still counts.
    answers_.deliver(timing_, [this, permissions, done = std::move(done)] {
        std::vector<PermissionAnswer> result;
        for (const auto& p : permissions) {
            State& s = state(p);
            // An undeclared, already granted or no longer askable permission skips the scripted
            // answer; its present state is reported.
            if (s.declared && s.canAsk && !s.granted) {
                s.asked = true;
                s.granted = s.answerGrant;
                // A deny with canAskAgain false turns this off, so later requests no longer reach
                // the scripted answer.
                s.canAsk = s.answerGrant || s.answerCanAskAgain;
            }
            result.push_back({p, s.granted, s.asked && !s.granted && s.canAsk, s.canAsk});
        }
        if (done) done(result);
    });
}

void DesktopPermissionService::cancelDialog() {
    calls_.record("cancelDialog");
}

void DesktopPermissionService::openAppSettings() {
    calls_.record("openAppSettings");
}

} // namespace platform
