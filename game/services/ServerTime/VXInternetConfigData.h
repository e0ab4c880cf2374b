#pragma once
// The network-check configuration ("vx_internet_check_config.json"): the time servers asked in turn,
// the probe time-out and the monitor's intervals. A member missing from the file reads as 0 or absent;
// only GetDefaultData fills in the built-in values.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/Utils/VXJsonHelper.h"

struct VXInternetConfigData {
    static constexpr int MAX_RETRY_TO_BLACK_LIST = 1000;
    static constexpr const char* fileName = "vx_internet_check_config.json";

    std::int32_t maxUpdateIntervalInMillis = 0;
    std::int32_t timeoutInMillis = 0;
    std::int32_t updateIntervalInMillisIfNotReachable = 0;
    std::optional<std::vector<std::string>> timeServersList;
    std::optional<std::set<std::int32_t>> invalidHttpCodes;

    // Not in the file.
    std::map<std::string, int> serverFailureCountDict;
    std::int32_t lastServerIndex = 0;

    static VXInternetConfigData GetDefaultData();
    // The first entry; an absent or empty list is replaced by the default list first.
    std::string GetFirstServer();
    // Advances the rotation by one, wrapping, and returns that entry.
    std::string GetNextServer();
    void ResetServerIndex() { lastServerIndex = 0; }
    // False only for a code listed as meaning "no connection"; without a list every code is valid.
    bool IsHttpCodeValid(std::int32_t httpCode) const;

    // The build's default time servers: HTTPS endpoints answering HEAD with a Date header, and NTP
    // host names. A setting, so a build (or a test) can point them elsewhere.
    static std::vector<std::string> DefaultTimeServers();
    static void SetDefaultTimeServers(std::vector<std::string> servers);
    // Port of the NTP probe (123 on every build; loopback tests use their own).
    static int NtpPort();
    static void SetNtpPort(int port);
};

VX_JSON_RECORD(VXInternetConfigData, maxUpdateIntervalInMillis, timeoutInMillis,
               updateIntervalInMillisIfNotReachable, timeServersList, invalidHttpCodes)
