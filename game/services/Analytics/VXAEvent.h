#pragma once
// The maker analytics event with its sending operations, and the bookkeeping of the device ids seen
// on this install (a "Device_Ids" event goes out when a new one appears).
#include <map>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "services/Analytics/VXAEventBase.h"

class VXAEvent : public VXAEventBase {
public:
    static constexpr const char* DEVICE_IDS_PREF_KEY = "VX_Plugins_VXA_Device_ID";
    static constexpr const char* DEVICE_IDS_EVENT = "Device_Ids";

    // Decimal key ("1", "2", ...) to id, in key order.
    using DeviceIds = std::map<std::string, std::string>;

    // Builds the sub-event text and hands the event to the plugin host's analytics send.
    void Send();

    // 500 ms later, without blocking, on the main thread: saves a new device id and reports it.
    static void SendDeviceIdChangedVXAEvent();
    static void SaveDeviceIdsInPref();
    static std::optional<DeviceIds> GetDeviceIdsFromPref();
    static bool IsDeviceIdChanged();
    static bool IsDeviceIdSavedInPref();

    // The steps after the wait (a routine so it can wait; ends on any failure, logged).
    static engine::Routine DeviceIdChangedRoutine();
    static void ReportDeviceIdChange();
};
