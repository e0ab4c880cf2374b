/*
 * Builds the record of an ad request and renders it as one line of text.
 */
#include "ads/Mediation/AdRequestInfo.h"

#include "services/Utils/VXFormat.h"

AdRequestInfo::AdRequestInfo(AdType adTypeEnum, std::string placementKey, RequestType adRequestType)
    : placementKey(std::move(placementKey)), adTypeEnum(adTypeEnum), adRequestType(adRequestType) {}

// The reward release and failure flags are left out, so a log line does not reveal them.
std::string AdRequestInfo::ToString() const {
    return "Placementkey: " + placementKey + ", requestedSDK: " + EnumName(requestedSdk) +
           ", adType: " + EnumName(adTypeEnum) + ", AdRequestType: " + EnumName(adRequestType) +
           ", IsRequestSuccessfull: " + VXFormat::ToText(isRequestSuccessfull) + ", Currency: " + currency +
           ", Quantity: " + std::to_string(quantity) + ", IsVGP: " + VXFormat::ToText(isVGPRequested);
}
