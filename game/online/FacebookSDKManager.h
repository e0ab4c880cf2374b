#pragma once
// The game's only door to the social network. It starts the SDK, sends the activate-app event at
// start and on every return from the background, and hands requests over. Results are never returned
// to the caller: each kind is announced through a pair of static events, and a handler receives every
// later result of its kind, whoever asked. One flag and one blocker serve all pending requests; the
// time-out after a resume counts real time, so a pause (time scale 0) cannot keep the blocker up.
// A minor's requests are refused here too, whatever the caller tested.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/SocialSdk.h"
#include "services/EventList.h"

class FacebookSDKManager : public engine::Component {
public:
    // After DataManager, before GameManager, whose wake asks for the login.
    static constexpr int executionOrder = -95;

    static constexpr const char* PUBLISH_PERMISSION = "publish_actions";
    static constexpr const char* APP_REQUEST_TITLE = "Play Little Duravek";
    static constexpr float RESUME_TIMEOUT_SECONDS = 2.0f;

    using FacebookResult = platform::SocialResult;
    // Null when the platform delivered no result, or the layer refused the request.
    using ResultEvent = EventList<const FacebookResult*>;
    using FormData = std::map<std::string, std::string>;
    enum class HttpMethod { GET, POST };

    static inline engine::Handle<FacebookSDKManager> instance;
    static FacebookSDKManager* Instance() { return instance.get(); }

    // Set by the profile fetch once id and name are known.
    static inline bool isValidLogin = false;
    bool canTimeout = false;

    static inline ResultEvent OnLoginSucceded, OnLoginFailed;
    static inline ResultEvent OnFeedShareSucceded, OnFeedShareFailed;
    static inline ResultEvent OnGraphApiSucceded, OnGraphApiFailed;
    static inline ResultEvent OnLinkShareSucceded, OnLinkShareFailed;
    static inline ResultEvent OnAppRequestSucceded, OnAppRequestFailed;
    static inline EventList<> OnLogout;

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    void LoginWithReadPermissions(const std::vector<std::string>& permissions);
    void LoginWithPublishPermission();
    void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                   const std::string& linkCaption, const std::string& linkDescription,
                   const std::string& picture);
    void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                   const std::string& picture);
    void SendAppRequest(const std::string& message);
    void GraphAPI(const std::string& query, HttpMethod method, const std::optional<FormData>& formData);
    void Logout();

    bool IsSessionValid() const;
    std::string GetAccessToken() const;
    bool HasGrantedPublishPermission() const;

    engine::Routine TimeoutCall(float seconds);

private:
    enum class Kind { Login, FeedShare, GraphApi, LinkShare, AppRequest };

    void InitCallback();
    // Refuses a minor's request (its failure event, with no result) or raises the blocker.
    bool Begin(Kind kind, const char* operation);
    platform::SocialSdk::ResultCallback ResultFor(Kind kind);
    void OnResult(Kind kind, const FacebookResult* result);
    static void Announce(Kind kind, bool success, const FacebookResult* result);
    static void SetBlocker(bool enabled);
};
