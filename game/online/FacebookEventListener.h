#pragma once
// Turns the social layer's login, feed-share and app-request results into toasts, popups and the
// invitation reward. It hears every result of those kinds, whoever asked, but only while enabled.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "online/FacebookSDKManager.h"

class FacebookEventListener : public engine::Component {
public:
    using FacebookResult = FacebookSDKManager::FacebookResult;
    static constexpr int InviteRewardCoins = 20;

    void onEnable() override;
    void onDisable() override;

    void LoginSuccess(const FacebookResult* result);
    void LoginFailed(const FacebookResult* result);
    void ShareSuccess(const FacebookResult* result);
    void ShareFailed(const FacebookResult* result);
    // 20 coins per app request that names its recipients, however many they are.
    void InviteSuccess(const FacebookResult* result);
    void InviteFailed(const FacebookResult* result);

private:
    std::vector<std::pair<FacebookSDKManager::ResultEvent*, FacebookSDKManager::ResultEvent::Token>> tokens_;
};
