/*
 * Carries requests to the social SDK and turns their answers into events. A request first passes
 * Begin, which either announces a failure at once or raises the blocker and sets canTimeout; it
 * then goes to the SDK with a callback from ResultFor. That callback ends in OnResult, which
 * lowers the blocker, judges the answer and lets Announce pick the event. If the application
 * resumes while canTimeout is set, TimeoutCall lowers the blocker even when no answer arrives.
 */
#include "online/FacebookSDKManager.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/Services.h"
#include "ui/GUIManager.h"

namespace {

platform::SocialSdk& sdk() {
    return platform::Services::current().social();
}

} // namespace

void FacebookSDKManager::awake() {
    instance = this;
    gameObject().dontDestroyOnLoad();
    // The flag is static and outlives any one component, so it is reset here.
    isValidLogin = false;
    if (sdk().isInitialized()) {
        sdk().activateApp();
        return;
    }
    // Initialisation may be answered after this component is gone; the handle then turns the
    // callback into a no-op.
    engine::Handle<FacebookSDKManager> self(this);
    sdk().init(
        [self] {
            if (FacebookSDKManager* manager = self.get()) manager->InitCallback();
        },
        [](bool) {});
}

void FacebookSDKManager::InitCallback() {
    // The callback carries no status, so success is read back from the SDK itself.
    if (sdk().isInitialized())
        sdk().activateApp();
    else
        engine::Log::error("Failed to Initialize the Facebook SDK");
}

void FacebookSDKManager::onApplicationPause(bool paused) {
    if (paused) return;
    if (sdk().isInitialized()) {
        sdk().activateApp();
    } else {
        // An activate-app event sent to an SDK that still failed to start would only fail again.
        sdk().init(
            [] {
                if (sdk().isInitialized()) sdk().activateApp();
            },
            [](bool) {});
    }
    // With a request pending at the resume, the blocker goes down about 2 seconds later.
    if (canTimeout) startRoutine(TimeoutCall(RESUME_TIMEOUT_SECONDS));
}

void FacebookSDKManager::onDestroy() {
    // The comparison keeps a second component's destruction from clearing an instance that points
    // to another one.
    if (instance == this) instance.reset();
}

// ---- requests -------------------------------------------------------------------------------------

bool FacebookSDKManager::Begin(Kind kind, const char* operation) {
    if (AgeGate::AgeGateManager::IsMinor()) {
        engine::Log::warning(std::string("FacebookSDKManager: ") + operation +
                             " refused, the player is a minor");
        // The failure event fires before the request method returns, so handlers run inside the
        // caller's own call. The blocker was not raised yet and needs no lowering.
        Announce(kind, false, nullptr);
        return false;
    }
    SetBlocker(true);
    canTimeout = true;
    return true;
}

platform::SocialSdk::ResultCallback FacebookSDKManager::ResultFor(Kind kind) {
    engine::Handle<FacebookSDKManager> self(this);
    // The kind is captured with the callback because the SDK's result does not pass through here
    // with one. If the manager no longer exists, the result is dropped and no event fires.
    return [self, kind](const FacebookResult* result) {
        if (FacebookSDKManager* manager = self.get()) manager->OnResult(kind, result);
    };
}

void FacebookSDKManager::LoginWithReadPermissions(const std::vector<std::string>& permissions) {
    if (!Begin(Kind::Login, "LoginWithReadPermissions")) return;
    sdk().logInWithReadPermissions(permissions, ResultFor(Kind::Login));
}

void FacebookSDKManager::LoginWithPublishPermission() {
    if (!Begin(Kind::Login, "LoginWithPublishPermission")) return;
    sdk().logInWithPublishPermissions({PUBLISH_PERMISSION}, ResultFor(Kind::Login));
}

void FacebookSDKManager::FeedShare(const std::string& toId, const std::string& link,
                                   const std::string& linkName, const std::string& linkCaption,
                                   const std::string& linkDescription, const std::string& picture) {
    if (!Begin(Kind::FeedShare, "FeedShare")) return;
    sdk().feedShare({toId, link, linkName, linkCaption, linkDescription, picture},
                    ResultFor(Kind::FeedShare));
}

void FacebookSDKManager::ShareLink(const std::string& link, const std::string& title,
                                   const std::string& description, const std::string& picture) {
    if (!Begin(Kind::LinkShare, "ShareLink")) return;
    sdk().shareLink(link, title, description, picture, ResultFor(Kind::LinkShare));
}

void FacebookSDKManager::SendAppRequest(const std::string& message) {
    if (!Begin(Kind::AppRequest, "SendAppRequest")) return;
    sdk().appRequest(message, APP_REQUEST_TITLE, ResultFor(Kind::AppRequest));
}

void FacebookSDKManager::GraphAPI(const std::string& query, HttpMethod method,
                                  const std::optional<FormData>& formData) {
    if (!Begin(Kind::GraphApi, "GraphAPI")) return;
    std::vector<std::pair<std::string, std::string>> form;
    // Without form data an empty list is sent; otherwise the pairs go out in key order, as the map
    // holds them.
    if (formData) form.assign(formData->begin(), formData->end());
    sdk().graphRequest(query,
                       method == HttpMethod::POST ? platform::SocialHttpMethod::Post
                                                  : platform::SocialHttpMethod::Get,
                       form, ResultFor(Kind::GraphApi));
}

void FacebookSDKManager::Logout() {
    sdk().logOut();
    // Handlers of OnLogout run before isValidLogin is cleared, so they still see its previous
    // value.
    OnLogout.Invoke();
    isValidLogin = false;
}

void FacebookSDKManager::OnResult(Kind kind, const FacebookResult* result) {
    // Both are reset before the announcement, so a handler that starts a new request can raise
    // them again. In the reverse order this reset would undo the new request's blocker.
    canTimeout = false;
    SetBlocker(false);
    // Success needs a result with no error, no cancellation and a non-empty raw answer. A
    // cancelled login with an empty error therefore counts as failed. Failure handlers must accept
    // a null result.
    const bool success = result && result->error.empty() && !result->cancelled && !result->rawResult.empty();
    Announce(kind, success, result);
}

void FacebookSDKManager::Announce(Kind kind, bool success, const FacebookResult* result) {
    switch (kind) {
    case Kind::Login:
        (success ? OnLoginSucceded : OnLoginFailed).Invoke(result);
        return;
    case Kind::FeedShare:
        (success ? OnFeedShareSucceded : OnFeedShareFailed).Invoke(result);
        return;
    case Kind::GraphApi:
        (success ? OnGraphApiSucceded : OnGraphApiFailed).Invoke(result);
        return;
    case Kind::LinkShare:
        (success ? OnLinkShareSucceded : OnLinkShareFailed).Invoke(result);
        return;
    case Kind::AppRequest:
        (success ? OnAppRequestSucceded : OnAppRequestFailed).Invoke(result);
        return;
    }
}

void FacebookSDKManager::SetBlocker(bool enabled) {
    if (GUIManager* gui = GUIManager::instance.get()) gui->EnableBlockerPopup(enabled);
}

// ---- state ----------------------------------------------------------------------------------------

bool FacebookSDKManager::IsSessionValid() const {
    return sdk().isInitialized() && sdk().isLoggedIn();
}

std::string FacebookSDKManager::GetAccessToken() const {
    const auto token = sdk().accessToken();
    // No token gives an empty string.
    return token ? token->tokenString : std::string();
}

bool FacebookSDKManager::HasGrantedPublishPermission() const {
    const auto token = sdk().accessToken();
    if (!token) return false;
    std::string joined;
    for (const std::string& permission : token->permissions)
        joined += (joined.empty() ? "" : ",") + permission;
    // The permissions are joined by commas and searched as one text: "email" and "publish_actions"
    // become "email,publish_actions", which contains the wanted name.
    return joined.find(PUBLISH_PERMISSION) != std::string::npos;
}

engine::Routine FacebookSDKManager::TimeoutCall(float seconds) {
    // Real time: behind a pause the blocker would otherwise refuse even the resume button for good.
    co_await engine::waitRealSeconds(seconds);
    // This frees only the screen. The request is not cancelled, and a late result still reaches
    // OnResult and is announced.
    SetBlocker(false);
    canTimeout = false;
}
