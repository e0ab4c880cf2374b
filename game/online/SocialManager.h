#pragma once
// The weekly challenge's client: one signed form request for the week's standings, its reply walked
// in document order into FacebookUserData's tables, and the listed players' and winners' pictures
// downloaded into slots of their own. The screen waits on the flags below. The walk stops filling a
// list at its 20th entry, so nothing writes past the tables.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/web/WebRequest.h"
#include "online/FacebookUserData.h"

namespace engine {
class Texture;
}

class SocialManager : public engine::Component {
public:
    static constexpr const char* RequestPath = "/version101/WeeklyChallengeStats";
    static constexpr const char* PlayerIDKey = "PlayerID";
    using Picture = std::shared_ptr<engine::Texture>;

    static inline engine::Handle<SocialManager> instance;

    Picture defaultProfilePic;
    std::array<Picture, FacebookUserData::Slots> playersProfilePics_WC;
    std::array<Picture, FacebookUserData::Slots> winnersProfilePics_WC;

    bool isWeeklyChallengeParsingDone = false;
    bool PlayerPicsLoaded_WC = false;
    bool WinnerPicsLoaded_WC = false;
    int playerProfilePiCounter_WC = 0;
    int winnerProfilePicCounter_WC = 0;
    // The leaderboards' picture bookkeeping, reset by the screen manager before a login.
    bool LocalPicsLoaded = false;
    bool GlobalPicsLoaded = false;
    int LocalProfilePiCounter = 0;
    int GlobalProfilePicCounter = 0;
    // The member name most recently entered during the walk.
    std::string key;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // The request and its wait. Everything that touches this manager happens before the first wait,
    // so the routine may run on another component.
    engine::Routine GetWeeklyChallengeData();
    std::shared_ptr<engine::WebRequest> POSTForWeeklyChallege(const std::string& url,
                                                              const engine::FormFields& fields);
    engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> request);
    void ParseUserInfo_WC(std::string_view reply);
    void accessData_WC(const nlohmann::ordered_json& node);
    engine::Routine LoadPlayerProfilePic_WC(std::string url, int slot);
    engine::Routine LoadWinnerProfilePic_WC(std::string url, int slot);

    // The "data" field: the stored id, the access token and the language, compact.
    static std::string RequestData();
    // The stored id as a whole decimal number: "0" before any reply.
    static std::string StoredPlayerID();

private:
    void value(const nlohmann::ordered_json& node);
    void entryValue(bool players, const nlohmann::ordered_json& node);
    engine::Routine loadPicture(std::string url, int slot, bool players);
    void pictureHandled(bool players);
    // The current entry of each list has had its "picture".
    bool entryHasPicture_[2] = {false, false};
    bool overflowLogged_[2] = {false, false};
};
