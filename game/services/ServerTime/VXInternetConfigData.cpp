#include "services/ServerTime/VXInternetConfigData.h"

#include <algorithm>

namespace {
std::mutex settingsMutex;
std::vector<std::string>& defaultServers() {
    // Entries 1, 3, 5, 7: HTTPS (two connectivity checks answering 204, two date endpoints of the
    // maker's client servers); 2, 4, 6, 8, 9: NTP hosts. The build points them at the real services;
    // the defaults stay on this machine so a headless run or a test never reaches outside.
    static std::vector<std::string> servers{
        "http://127.0.0.1:8201/generate_204", "127.0.0.2", "http://127.0.0.1:8202/generate_204", "127.0.0.3",
        "http://127.0.0.1:8203/vxgamesapi/date", "127.0.0.4", "http://127.0.0.1:8204/vxgamesapi/date",
        "127.0.0.5", "127.0.0.6"};
    return servers;
}
int& ntpPort() {
    static int port = 123;
    return port;
}
} // namespace

std::vector<std::string> VXInternetConfigData::DefaultTimeServers() {
    std::lock_guard lock(settingsMutex);
    return defaultServers();
}

void VXInternetConfigData::SetDefaultTimeServers(std::vector<std::string> servers) {
    std::lock_guard lock(settingsMutex);
    defaultServers() = std::move(servers);
}

int VXInternetConfigData::NtpPort() {
    std::lock_guard lock(settingsMutex);
    return ntpPort();
}

void VXInternetConfigData::SetNtpPort(int port) {
    std::lock_guard lock(settingsMutex);
    ntpPort() = port;
}

VXInternetConfigData VXInternetConfigData::GetDefaultData() {
    VXInternetConfigData data;
    data.maxUpdateIntervalInMillis = 20000;
    data.timeoutInMillis = 5000;
    data.updateIntervalInMillisIfNotReachable = 3000;
    // Repeated entries are dropped, keeping the first of each.
    std::vector<std::string> servers;
    for (auto& server : DefaultTimeServers())
        if (std::find(servers.begin(), servers.end(), server) == servers.end()) servers.push_back(server);
    data.timeServersList = std::move(servers);
    data.invalidHttpCodes = std::set<std::int32_t>{400, 401, 404, 408, 410, 444, 451, 502, 504};
    return data;
}

std::string VXInternetConfigData::GetFirstServer() {
    if (!timeServersList || timeServersList->empty()) timeServersList = GetDefaultData().timeServersList;
    if (timeServersList->empty()) return {};
    return (*timeServersList)[0];
}

std::string VXInternetConfigData::GetNextServer() {
    if (!timeServersList || timeServersList->empty()) timeServersList = GetDefaultData().timeServersList;
    if (timeServersList->empty()) return {};
    lastServerIndex = (lastServerIndex + 1) % static_cast<std::int32_t>(timeServersList->size());
    return (*timeServersList)[static_cast<size_t>(lastServerIndex)];
}

bool VXInternetConfigData::IsHttpCodeValid(std::int32_t httpCode) const {
    return !invalidHttpCodes || invalidHttpCodes->count(httpCode) == 0;
}
