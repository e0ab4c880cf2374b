/*
 * Plays a social network from scripted state. Each request is written to the call log, then takes
 * the one-off scripted answer if one is set, and otherwise gets a result built from the configured
 * outcome, player, friends or graph table. Results leave through the answer queue with the current
 * timing. init and the logins change state inside the delivered callback, so isInitialized and
 * isLoggedIn turn true on delivery rather than on the call, and this object must outlive those
 * queued callbacks.
 */
#include "platform/SocialSdk.h"

#include <cctype>
#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {

namespace {

// "scheme://rest", as the real dialogs need their links; an empty picture means none.
bool isAbsoluteAddress(const std::string& text) {
    const size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0 || colon + 3 >= text.size()) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) return false;
    return text.find_first_of(" \t\r\n") == std::string::npos;
}

SocialResult malformed(const std::string& what) {
    SocialResult r;
    r.error = "Desktop social network: " + what + " is not an absolute address";
    // The raw text is filled even for an error; succeeded() still says false because error is set.
    r.rawResult = nlohmann::json{{"error", r.error}}.dump();
    return r;
}

} // namespace

DesktopSocialSdk::DesktopSocialSdk(AnswerQueue& answers) : answers_(answers) {}

void DesktopSocialSdk::init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) {
    calls_.record("init");
    (void)onHideGame; // no screens of its own on the desktop
    answers_.deliver(timing_, [this, onInitialized = std::move(onInitialized)] {
        // Set before the callback runs, so that onInitialized can already log in.
        initialized_ = true;
        if (onInitialized) onInitialized();
    });
}

// The data is used for Success alone. Cancel leaves error empty, so callers must look at cancelled
// to tell it from a failure.
SocialResult DesktopSocialSdk::fromOutcome(Outcome outcome, nlohmann::json data) {
    SocialResult r;
    if (outcome == Outcome::Failure) {
        r.error = "Desktop social network: scripted failure";
        r.rawResult = nlohmann::json{{"error", r.error}}.dump();
        return r;
    }
    if (outcome == Outcome::Cancel) {
        r.cancelled = true;
        r.rawResult = R"({"cancelled":true})";
        return r;
    }
    r.data = std::move(data);
    r.rawResult = r.data.dump();
    return r;
}

void DesktopSocialSdk::answer(ResultCallback done, std::optional<SocialResult> result) {
    // The closure owns the result and done receives a pointer into it, so a callback must copy
    // what it wants to keep. An empty optional arrives as null, the case of no result at all.
    answers_.deliver(timing_, [done = std::move(done), result = std::move(result)] {
        if (done) done(result ? &*result : nullptr);
    });
}

// A separate flag is needed because an empty nextAnswer_ is itself a valid script, meaning a null
// result. The callback is taken by reference and moved from only when this returns true, so on
// false the caller can still use it.
bool DesktopSocialSdk::answerScripted(ResultCallback& done) {
    if (!scripted_) return false;
    scripted_ = false;
    answer(std::move(done), std::exchange(nextAnswer_, std::nullopt));
    return true;
}

void DesktopSocialSdk::logIn(const char* operation, const std::vector<std::string>& permissions,
                             ResultCallback done) {
    calls_.record(operation, permissions);
    if (answerScripted(done)) return;
    // Fixed at the time of the call: a login made before init's answer was delivered fails, even
    // if that answer arrives before this one.
    Outcome outcome = initialized_ ? loginOutcome_ : Outcome::Failure;
    answers_.deliver(timing_, [this, outcome, permissions, done = std::move(done)] {
        SocialResult r = fromOutcome(outcome, nlohmann::json{{"user_id", player_.id}});
        if (!initialized_) r.error = "Desktop social network: not initialised";
        if (r.succeeded()) {
            loggedIn_ = true;
            // Grants add up over logins without duplicates: "a", then "a" and "b", leaves "a",
            // "b". logOut empties the list.
            for (const auto& p : permissions)
                if (std::find(granted_.begin(), granted_.end(), p) == granted_.end()) granted_.push_back(p);
            // Reports all grants so far, not just the ones asked for now. The raw text was made
            // before this field was added, so it is dumped again to match.
            r.data["granted_permissions"] = granted_;
            r.rawResult = r.data.dump();
        }
        if (done) done(&r);
    });
}

void DesktopSocialSdk::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                                ResultCallback done) {
    logIn("logInWithReadPermissions", permissions, std::move(done));
}

void DesktopSocialSdk::logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                   ResultCallback done) {
    logIn("logInWithPublishPermissions", permissions, std::move(done));
}

void DesktopSocialSdk::logOut() {
    calls_.record("logOut");
    // Takes effect at once, with no queued answer.
    loggedIn_ = false;
    granted_.clear();
}

std::optional<SocialAccessToken> DesktopSocialSdk::accessToken() const {
    if (!loggedIn_) return std::nullopt;
    // Built afresh on each call from the current player, so setPlayer after a login changes the
    // token too; the default player gives "desktop-token-10001".
    return SocialAccessToken{"desktop-token-" + player_.id, player_.id, granted_};
}

void DesktopSocialSdk::feedShare(const SocialFeedShare& s, ResultCallback done) {
    calls_.record("feedShare", {s.to, s.link, s.linkName, s.caption, s.description, s.picture});
    if (answerScripted(done)) return;
    // Checked after the scripted answer, which therefore wins even with a bad link, but before
    // shareOutcome_ is used. An empty link is refused, an empty picture is not.
    if (!isAbsoluteAddress(s.link) || (!s.picture.empty() && !isAbsoluteAddress(s.picture)))
        return answer(std::move(done), malformed("the link or picture"));
    answer(std::move(done), fromOutcome(shareOutcome_, nlohmann::json{{"postId", "post-1"}}));
}

void DesktopSocialSdk::shareLink(const std::string& link, const std::string& title,
                                 const std::string& description, const std::string& picture,
                                 ResultCallback done) {
    calls_.record("shareLink", {link, title, description, picture});
    if (answerScripted(done)) return;
    if (!isAbsoluteAddress(link) || (!picture.empty() && !isAbsoluteAddress(picture)))
        return answer(std::move(done), malformed("the link or picture"));
    answer(std::move(done), fromOutcome(shareOutcome_, nlohmann::json{{"postId", "post-1"}}));
}

void DesktopSocialSdk::setAppRequestOutcome(Outcome outcome, std::vector<std::string> invitedIds) {
    appRequestOutcome_ = outcome;
    invitedIds_ = std::move(invitedIds);
}

void DesktopSocialSdk::appRequest(const std::string& message, const std::string& title, ResultCallback done) {
    calls_.record("appRequest", {message, title});
    if (answerScripted(done)) return;
    // The invited ids come from setAppRequestOutcome and reach the caller only on Success; the
    // other outcomes drop them.
    answer(std::move(done),
           fromOutcome(appRequestOutcome_, nlohmann::json{{"request", "request-1"}, {"to", invitedIds_}}));
}

void DesktopSocialSdk::graphRequest(const std::string& path, SocialHttpMethod method,
                                    const std::vector<std::pair<std::string, std::string>>& form,
                                    ResultCallback done) {
    std::vector<std::string> args{path, method == SocialHttpMethod::Post ? "POST" : "GET"};
    // Form fields are logged after the path and method, so a post to "/me/feed" may read
    // "/me/feed", "POST", "message=hi".
    for (const auto& [k, v] : form) args.push_back(k + "=" + v);
    calls_.record("graphRequest", args);
    if (answerScripted(done)) return;

    SocialResult r;
    // Looked up by the full path, query included: an answer set for "/me" replaces the player's
    // profile, yet "/me?fields=id" does not match it and falls through to the built-in one.
    auto scripted = graph_.find(path);
    if (!loggedIn_) {
        r.error = "Desktop social network: not logged in";
    } else if (scripted != graph_.end()) {
        r.rawResult = scripted->second;
        if (r.rawResult.empty())
            r.error = "Desktop social network: scripted graph failure";
        else
            r.data = engine::parseJson(r.rawResult);
    } else {
        // Without a '?' find gives npos and the whole path stays; "/me/friends?limit=5" becomes
        // "/me/friends".
        std::string bare = path.substr(0, path.find('?'));
        if (bare == "/me/friends" || bare == "me/friends") {
            // Starts as an array so that an empty friends list is sent as [] and not null.
            nlohmann::json list = nlohmann::json::array();
            for (const auto& f : friends_) list.push_back({{"id", f.id}, {"name", f.name}});
            r.data = {{"data", list}};
        } else if (bare == "/me" || bare == "me") {
            r.data = {{"id", player_.id}, {"name", player_.name}};
        } else {
            r.error = "Desktop social network: no answer for " + path;
        }
        if (r.error.empty()) r.rawResult = r.data.dump();
    }
    answer(std::move(done), std::move(r));
}

} // namespace platform
