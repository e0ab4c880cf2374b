#pragma once
// The player's account identities sent with a deletion request. Every text starts empty and the
// table of outside user-management ids starts empty; nothing in this game adds to the table.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace VX::DeleteAccount {

class DevData {
public:
    enum class UserManagement {
        None = 0,
        Playblazer = 1,
        GameSpark = 2,
        Beamable = 3,
        Playfab = 4,
        Fathom = 5,
        Inhouse = 6,
        Custom = 7
    };
    static const char* Name(UserManagement service);

    // Dropped (written as null) once disposed.
    std::optional<std::map<std::string, std::string>> UserManagementData =
        std::map<std::string, std::string>();
    std::string Facebook;
    std::string FacebookToken;
    std::string Apple;
    std::string AppleToken;
    std::string GameCenter;
    std::string GameCenterToken;
    std::string GPGS;
    std::string GPGSToken;

    // Adds the id under the service's name, replacing one already there; nothing for None or no id.
    void AddUserManagementData(UserManagement service, const std::string& id);
    void Dispose();
    nlohmann::ordered_json ToJsonObject() const;
};

} // namespace VX::DeleteAccount
