#pragma once
// The social network SDK: login, the player's profile and friends, sharing, app requests and graph
// requests. Every result comes back through a callback on the main thread; a real SDK sometimes
// calls back with no result at all (null).
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AnswerQueue.h"
#include "platform/CallLog.h"

namespace platform {

struct SocialResult {
    std::string error;
    bool cancelled = false;
    // The SDK's answer as text, and parsed.
    std::string rawResult;
    nlohmann::json data;
    bool succeeded() const { return error.empty() && !cancelled && !rawResult.empty(); }
};

struct SocialAccessToken {
    std::string tokenString;
    std::string userId;
    std::vector<std::string> permissions;
};

struct SocialFeedShare {
    std::string to;
    std::string link;
    std::string linkName;
    std::string caption;
    std::string description;
    std::string picture;
};

enum class SocialHttpMethod { Get, Post };

class SocialSdk {
public:
    using ResultCallback = std::function<void(const SocialResult*)>;
    virtual ~SocialSdk() = default;

    // onHideGame(true) while the SDK covers the game with its own screens.
    virtual void init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) = 0;
    virtual bool isInitialized() const = 0;
    virtual void activateApp() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          ResultCallback done) = 0;
    virtual void logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                             ResultCallback done) = 0;
    virtual void logOut() = 0;
    virtual std::optional<SocialAccessToken> accessToken() const = 0;
    virtual void feedShare(const SocialFeedShare& share, ResultCallback done) = 0;
    virtual void shareLink(const std::string& link, const std::string& title, const std::string& description,
                           const std::string& picture, ResultCallback done) = 0;
    // The result's data holds "to": the ids of the invited friends.
    virtual void appRequest(const std::string& message, const std::string& title, ResultCallback done) = 0;
    virtual void graphRequest(const std::string& path, SocialHttpMethod method,
                              const std::vector<std::pair<std::string, std::string>>& form,
                              ResultCallback done) = 0;
};

// Answers from a scripted player and friends list. Graph paths "/me..." and "/me/friends..." are
// answered from them; other paths from setGraphAnswer, else with an error. A share whose link or
// picture is not an absolute address is answered with an error, as the real dialogs refuse it.
class DesktopSocialSdk : public SocialSdk {
public:
    struct Person {
        std::string id;
        std::string name;
    };
    enum class Outcome { Success, Failure, Cancel };

    explicit DesktopSocialSdk(AnswerQueue& answers);

    void init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
    bool isInitialized() const override { return initialized_; }
    void activateApp() override { calls_.record("activateApp"); }
    bool isLoggedIn() const override { return loggedIn_; }
    void logInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback done) override;
    void logInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     ResultCallback done) override;
    void logOut() override;
    std::optional<SocialAccessToken> accessToken() const override;
    void feedShare(const SocialFeedShare& share, ResultCallback done) override;
    void shareLink(const std::string& link, const std::string& title, const std::string& description,
                   const std::string& picture, ResultCallback done) override;
    void appRequest(const std::string& message, const std::string& title, ResultCallback done) override;
    void graphRequest(const std::string& path, SocialHttpMethod method,
                      const std::vector<std::pair<std::string, std::string>>& form,
                      ResultCallback done) override;

    // Scripting.
    void setTiming(AnswerTiming timing) { timing_ = timing; }
    void setLoginOutcome(Outcome outcome) { loginOutcome_ = outcome; }
    void setShareOutcome(Outcome outcome) { shareOutcome_ = outcome; }
    void setAppRequestOutcome(Outcome outcome, std::vector<std::string> invitedIds = {"friend-1"});
    void setPlayer(Person player) { player_ = std::move(player); }
    void setFriends(std::vector<Person> friends) { friends_ = std::move(friends); }
    // The raw answer to a path (exact match); an empty text answers with an error.
    void setGraphAnswer(const std::string& path, std::string rawJson) { graph_[path] = std::move(rawJson); }
    // The next request of any kind is answered with exactly this (nothing: no result at all) and
    // changes nothing else, not even the login.
    void answerNextWith(std::optional<SocialResult> result) {
        nextAnswer_ = std::move(result);
        scripted_ = true;
    }
    CallLog& calls() { return calls_; }

private:
    void logIn(const char* operation, const std::vector<std::string>& permissions, ResultCallback done);
    void answer(ResultCallback done, std::optional<SocialResult> result);
    // Takes the scripted next answer, if one is set, into `done`'s delivery.
    bool answerScripted(ResultCallback& done);
    static SocialResult fromOutcome(Outcome outcome, nlohmann::json data);

    AnswerQueue& answers_;
    AnswerTiming timing_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::vector<std::string> granted_;
    Outcome loginOutcome_ = Outcome::Success;
    Outcome shareOutcome_ = Outcome::Success;
    Outcome appRequestOutcome_ = Outcome::Success;
    std::vector<std::string> invitedIds_{"friend-1"};
    Person player_{"10001", "Desktop Player"};
    std::vector<Person> friends_;
    std::map<std::string, std::string> graph_;
    std::optional<SocialResult> nextAnswer_;
    bool scripted_ = false;
    CallLog calls_;
};

} // namespace platform
