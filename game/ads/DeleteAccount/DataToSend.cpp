/*
 * Gathers the game and device fields on construction and leaves the account identities for the
 * caller to fill in before sending. Sending then checks validity, serialises the record and
 * encrypts it. Dispose ends its use: it empties every optional, after which IsValid returns false.
 */
#include "ads/DeleteAccount/DataToSend.h"

#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/PluginsManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"

namespace VX::DeleteAccount {

namespace {

// Keeps absent and empty apart: no value is written as null, an empty text as "".
nlohmann::ordered_json text(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

const char* DataToSend::Name(Environment environment) {
    switch (environment) {
    case Environment::Dev:
        return "Dev";
    case Environment::Staging:
        return "Staging";
    case Environment::Prod:
        return "Prod";
    }
    // Reached just for a value outside the enum, which is then treated as Prod.
    return "Prod";
}

// Without a ProjectManager the game name stays unset, which does not make the record invalid.
DataToSend::DataToSend(Environment environment) : devData(DevData()), env(Name(environment)) {
    if (const ProjectManager* project = ProjectManager::GetInstance()) gameName = project->gameName;
    buildVersion = DeviceInfoManager::GetBuildVersion();
    gameId = PluginsManager::gameId;
    deviceId = DeviceInfoManager::GetDeviceUniqueIdentifier();
}

bool DataToSend::IsValid() const {
    // Only the identity object and non-empty game and device ids are required. Game name, build
    // version and environment may be missing and are then written as null.
    return devData && gameId && !gameId->empty() && deviceId && !deviceId->empty();
}

std::string DataToSend::ToJsonText() const {
    // ordered_json keeps insertion order, so the assignments below fix the key order of the text.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["devData"] = devData ? devData->ToJsonObject() : nlohmann::ordered_json(nullptr);
    out["gameName"] = text(gameName);
    out["buildVersion"] = text(buildVersion);
    out["gameId"] = text(gameId);
    out["deviceId"] = text(deviceId);
    out["env"] = text(env);
    // Invalid UTF-8 from a device answer is replaced, never thrown across a button press.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string DataToSend::ToJson() const {
    // A failed encryption becomes an empty text, which AccountInfo::SendData takes as the sign to
    // open nothing.
    return CryptoUtil::EncryptData(ToJsonText()).value_or(std::string());
}

void DataToSend::Dispose() {
    if (devData) devData->Dispose();
    devData.reset();
    gameName.reset();
    buildVersion.reset();
    gameId.reset();
    deviceId.reset();
    env.reset();
}

} // namespace VX::DeleteAccount
