#pragma once
// One maker analytics event: a name, a sub-event, 25 text parameters, currency and balance. It is
// sent as the name and one sub-event text (the sub-event and the 25 parameters joined by ";").
#include <array>
#include <string>

#include "services/Utils/VXJsonHelper.h"

class VXAEventBase {
public:
    static constexpr int PARAM_COUNT = 25;

    VXAEventBase();
    virtual ~VXAEventBase() = default;
    VXAEventBase(const VXAEventBase& other) = default;
    VXAEventBase& operator=(const VXAEventBase& other) = default;

    std::string param_1, param_2, param_3, param_4, param_5, param_6, param_7, param_8, param_9, param_10, param_11,
        param_12, param_13, param_14, param_15, param_16, param_17, param_18, param_19, param_20, param_21, param_22,
        param_23, param_24, param_25;
    std::string name;
    std::string subEvent;
    std::string accountBalance;
    std::string currencyName;
    std::string currencyValue;
    std::string timeStamp;
    // "online" or "offline" when the event was made.
    std::string networkState;
    std::string gameVersion;
    std::string subEventName;

    // param_1 ... param_25 by number; null outside 1..25.
    std::string* Param(int number);
    const std::string* Param(int number) const;

    // Builds the sub-event text, keeps it in subEventName and returns it; the priority is not used.
    std::string AppendSemiColonsInSubEvent(int eventPriority = 0);

    // "EventName:{0}, SubEvent:{1}, CurrencyName: {2}, CurrencyValue:{3}, AccountBalance{4}"
    std::string ToString() const;
    // The 30 public fields as one JSON object (for log lines).
    std::string ToJsonString() const;
};

VX_JSON_RECORD(VXAEventBase, param_1, param_2, param_3, param_4, param_5, param_6, param_7, param_8, param_9,
               param_10, param_11, param_12, param_13, param_14, param_15, param_16, param_17, param_18, param_19,
               param_20, param_21, param_22, param_23, param_24, param_25, name, subEvent, accountBalance,
               currencyName, currencyValue)
