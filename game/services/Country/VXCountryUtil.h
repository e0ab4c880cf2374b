#pragma once
// The player's country, looked up once with a HEAD request whose answer headers carry it, stored in
// the service layer's key-value store and looked up again after a remotely set number of days.
#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"

class VXCountryUtil {
public:
    static constexpr const char* KEY_COUNTRY_NAME = "VX_PLUGINS_COUNTRY_NAME";
    static constexpr const char* KEY_COUNTRY_CODE = "VX_PLUGINS_COUNTRY_CODE";
    static constexpr const char* KEY_LAST_SERVER_HIT = "VX_COUNTRY_LAST_SERVER_HIT";
    static constexpr const char* VARIABLE_REFRESH_DAYS = "VX_COUNTRY_SERVER_REFRESH_DAYS";

    // Created on first use in each launch; it then follows every completed remote-configuration start.
    static VXCountryUtil& Instance();

    void Initialize();
    // The stored value; when there is none a lookup starts (not waited for).
    std::optional<std::string> CountryName();
    std::optional<std::string> CountryCode();
    static std::string GetCountry();
    static std::string GetCountryCode();

    bool CanRefreshUserCountryFromServer();
    // Runs the lookup routine on the routine host; the callback (optional) gets name and code.
    void RequestForUserLocation(std::function<void(std::optional<std::string>, std::optional<std::string>)> callback);
    static bool IsRequestInProgress();

private:
    static engine::Routine LookupRoutine(
        std::function<void(std::optional<std::string>, std::optional<std::string>)> finish);
    static std::optional<std::string> Stored(const char* key);
};
