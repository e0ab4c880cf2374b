#pragma once
// One account-deletion record: who the player is (game, build, device, environment and the account
// identities), as compact JSON encrypted for the deactivation page. Built, sent and disposed per
// press; a text the platform could not give is written as null.
#include <optional>
#include <string>

#include "ads/DeleteAccount/DevData.h"

namespace VX::DeleteAccount {

class DataToSend {
public:
    enum class Environment { Dev = 0, Staging = 1, Prod = 2 };
    static const char* Name(Environment environment);

    explicit DataToSend(Environment environment);

    std::optional<DevData> devData;
    std::optional<std::string> gameName;
    std::optional<std::string> buildVersion;
    std::optional<std::string> gameId;
    std::optional<std::string> deviceId;
    std::optional<std::string> env;

    bool IsValid() const;
    // The record's JSON, plain.
    std::string ToJsonText() const;
    // The record's JSON encrypted with the service layer's key (Base64); empty when that fails.
    std::string ToJson() const;
    void Dispose();
};

} // namespace VX::DeleteAccount
