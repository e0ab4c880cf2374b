/*
 * Builds the request's JSON text; an empty deviceId is dropped, an empty gameId stays, and invalid
 * UTF-8 is replaced instead of throwing.
 */
#include "store/Pricing/ServerRequest.h"

#include <nlohmann/json.hpp>

std::string ServerRequest::ToString() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (gameId) j["gameId"] = *gameId;
    j["serverItemVersion"] = localPricingDataVersion;
    if (deviceId && !deviceId->empty()) j["deviceId"] = *deviceId;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
