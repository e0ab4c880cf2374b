#pragma once
// The body of the price-list refresh request.
#include <optional>
#include <string>

class ServerRequest {
public:
    std::optional<std::string> gameId;
    // Sent as "serverItemVersion"; -1 without a valid cache.
    double localPricingDataVersion = -1;
    std::optional<std::string> deviceId;

    // Keys in the order gameId, serverItemVersion, deviceId; the version always has a decimal point
    // and an absent text is left out.
    std::string ToString() const;
};
