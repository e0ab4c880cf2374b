/*
 * Reaches the numbered parameters by index and flattens an event into the texts used for sending
 * and logging.
 */
#include "services/Analytics/VXAEventBase.h"

#include "services/Network/NetworkUtil.h"

VXAEventBase::VXAEventBase() : networkState(NetworkUtil::IsNetworkAvailable() ? "online" : "offline") {}

std::string* VXAEventBase::Param(int number) {
    // The cast only takes back the const added for the shared lookup; the object is not const in
    // this overload.
    return const_cast<std::string*>(static_cast<const VXAEventBase&>(*this).Param(number));
}

const std::string* VXAEventBase::Param(int number) const {
    const std::array<const std::string*, PARAM_COUNT> params = {
        &param_1,  &param_2,  &param_3,  &param_4,  &param_5,  &param_6,  &param_7,  &param_8,  &param_9,
        &param_10, &param_11, &param_12, &param_13, &param_14, &param_15, &param_16, &param_17, &param_18,
        &param_19, &param_20, &param_21, &param_22, &param_23, &param_24, &param_25};
    if (number < 1 || number > PARAM_COUNT) return nullptr;
    // Numbers count from 1 and the array from 0, so param_1 is at index 0.
    return params[static_cast<size_t>(number - 1)];
}

std::string VXAEventBase::AppendSemiColonsInSubEvent(int) {
    std::string text = subEvent;
    // Empty parameters still add their ";", so each value keeps its position: subEvent "a" with
    // only param_1 set to "b" gives "a;b" followed by 24 more semicolons.
    for (int i = 1; i <= PARAM_COUNT; ++i) text += ";" + *Param(i);
    subEventName = text;
    return text;
}

std::string VXAEventBase::ToString() const {
    return "EventName:" + name + ", SubEvent:" + subEventName + ", CurrencyName: " + currencyName +
           ", CurrencyValue:" + currencyValue + ", AccountBalance" + accountBalance;
}

std::string VXAEventBase::ToJsonString() const { return VXJsonHelper::Serialize(*this).value_or(std::string()); }
