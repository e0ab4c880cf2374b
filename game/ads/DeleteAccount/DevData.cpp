/*
 * Holds the account identities and turns them into the JSON object nested in the deletion record.
 * Names of user-management services serve as the table's keys, so changing a returned name changes
 * the data sent.
 */
#include "ads/DeleteAccount/DevData.h"

namespace VX::DeleteAccount {

const char* DevData::Name(UserManagement service) {
    switch (service) {
    case UserManagement::None:
        return "None";
    case UserManagement::Playblazer:
        return "Playblazer";
    case UserManagement::GameSpark:
        return "GameSpark";
    case UserManagement::Beamable:
        return "Beamable";
    case UserManagement::Playfab:
        return "Playfab";
    case UserManagement::Fathom:
        return "Fathom";
    case UserManagement::Inhouse:
        return "Inhouse";
    case UserManagement::Custom:
        return "Custom";
    }
    return "None";
}

// Adding "a" and then "b" for Playfab leaves the single entry "Playfab": "b".
void DevData::AddUserManagementData(UserManagement service, const std::string& id) {
    if (service == UserManagement::None || id.empty()) return;
    // Dispose removes the table itself, so an id added after it needs a new one.
    if (!UserManagementData) UserManagementData.emplace();
    (*UserManagementData)[Name(service)] = id;
}

void DevData::Dispose() {
    UserManagementData.reset();
    Facebook.clear();
    FacebookToken.clear();
    Apple.clear();
    AppleToken.clear();
}

nlohmann::ordered_json DevData::ToJsonObject() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // An existing but empty table is written as {}, a disposed one as null.
    if (UserManagementData) {
        nlohmann::ordered_json table = nlohmann::ordered_json::object();
        // The map iterates in name order, so Beamable comes before Playfab whichever was added
        // first.
        for (const auto& [name, id] : *UserManagementData) table[name] = id;
        out["UserManagementData"] = std::move(table);
    } else {
        out["UserManagementData"] = nullptr;
    }
    // Identities that were not filled in are written as "" and keep their keys.
    out["Facebook"] = Facebook;
    out["FacebookToken"] = FacebookToken;
    out["Apple"] = Apple;
    out["AppleToken"] = AppleToken;
    out["GameCenter"] = GameCenter;
    out["GameCenterToken"] = GameCenterToken;
    out["GPGS"] = GPGS;
    out["GPGSToken"] = GPGSToken;
    return out;
}

} // namespace VX::DeleteAccount
