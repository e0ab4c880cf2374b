/*
 * Sends analytics events and keeps a numbered list of the device ids seen on this install, stored
 * as compressed JSON in one preference. After a short wait the current id is compared with that
 * list; a new one is appended and the whole list goes out as one event, each id in the parameter
 * numbered by its key. The list is read back from the preference at each step, not held in memory,
 * so a save has to come before the check that relies on it.
 */
#include "services/Analytics/VXAEvent.h"

#include <exception>
#include <stdexcept>

#include "services/Analytics/VXPluginsCPPManager.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/VXPluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/Utils/VXStringExtension.h"
#include "services/VXHostManager.h"

namespace {

// The map sorts its keys as text and the ordered tree keeps that order, so "10" is written before
// "2".
std::string idsToJson(const VXAEvent::DeviceIds& ids) {
    nlohmann::ordered_json tree = nlohmann::ordered_json::object();
    for (const auto& [key, id] : ids) tree[key] = id;
    return Json::Serialize(tree);
}

std::optional<std::string> currentDeviceId() { return DeviceInfoManager::GetDeviceUniqueIdentifier(); }

} // namespace

void VXAEvent::Send() {
    // Must come before the send, since it fills the subEventName passed on the next line.
    AppendSemiColonsInSubEvent();
    VXPluginsManager::SendAnalyticsEvent(name, subEventName, currencyName, currencyValue, accountBalance);
}

// Gives nothing when the key is missing or the text is not a JSON object. A stored empty object
// gives an empty map instead, so callers test for both. Entries that are not text are skipped.
std::optional<VXAEvent::DeviceIds> VXAEvent::GetDeviceIdsFromPref() {
    std::optional<DeviceIds> ids;
    if (VXPlayerPref::HasKey(DEVICE_IDS_PREF_KEY)) {
        const auto json = VXStringExtension::DecompressToString(VXPlayerPref::GetString(DEVICE_IDS_PREF_KEY));
        if (const auto tree = Json::Deserialize(json); tree && tree->is_object()) {
            ids.emplace();
            for (const auto& [key, value] : tree->items())
                if (value.is_string()) (*ids)[key] = value.get<std::string>();
        } else if (json) {
            Debug::Log("DeviceIdChanged->GetDeviceIdsFromPref->>saved ids are not a JSON object");
        }
    }
    Debug::LogFormat("DeviceIdChanged->GetDeviceIdsFromPref:{0}", ids ? idsToJson(*ids) : std::string());
    return ids;
}

void VXAEvent::SaveDeviceIdsInPref() {
    const auto id = currentDeviceId();
    if (!id) throw std::runtime_error("the device unique id is not known");
    DeviceIds ids = GetDeviceIdsFromPref().value_or(DeviceIds{});
    // The next key is the count plus one: with "1" and "2" stored, the new id goes under "3". This
    // relies on the keys running from 1 without gaps.
    ids[std::to_string(ids.size() + 1)] = *id;
    const std::string json = idsToJson(ids);
    Debug::LogFormat("DeviceIdChanged->Storing changed DeviceId in pref, all values are:{0}", json);
    VXPlayerPref::SetString(DEVICE_IDS_PREF_KEY, VXStringExtension::CompressToString(json));
}

bool VXAEvent::IsDeviceIdSavedInPref() {
    const auto ids = GetDeviceIdsFromPref();
    return ids && !ids->empty();
}

// An empty or missing list counts as unchanged, as there is nothing to compare with. An unknown
// current id would match nothing and count as changed, which is why ReportDeviceIdChange rules
// that case out first.
bool VXAEvent::IsDeviceIdChanged() {
    const auto ids = GetDeviceIdsFromPref();
    if (!ids || ids->empty()) return false;
    const auto id = currentDeviceId();
    for (const auto& [key, saved] : *ids)
        if (id && saved == *id) return false;
    return true;
}

void VXAEvent::ReportDeviceIdChange() {
    try {
        // A device without an id has nothing to compare; nothing is saved for it.
        if (!currentDeviceId()) throw std::runtime_error("the device unique id is not known");
        Debug::LogFormat("DeviceIdChanged->IsDeviceIdChanged:{0}", IsDeviceIdChanged());
        // On a fresh install this stores the first id, the check below then finds it in the list,
        // and the method ends without an event.
        if (!IsDeviceIdSavedInPref()) SaveDeviceIdsInPref();
        if (!IsDeviceIdChanged()) return;
        SaveDeviceIdsInPref();
        VXAEvent event;
        event.name = DEVICE_IDS_EVENT;
        for (const auto& [key, id] : GetDeviceIdsFromPref().value_or(DeviceIds{})) {
            std::string* field = nullptr;
            try {
                // stoi throws on a key that is not a number. That is swallowed so that field stays
                // null and ends in the same error as a number outside 1..25.
                field = event.Param(std::stoi(key));
            } catch (const std::exception&) {
            }
            if (!field) throw std::runtime_error("VXAEvent has no field param_" + key);
            *field = id;
        }
        Debug::LogFormat("DeviceIdChanged->{0}", event.ToJsonString());
        event.Send();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

engine::Routine VXAEvent::DeviceIdChangedRoutine() {
    co_await engine::waitRealSeconds(0.5f);
    ReportDeviceIdChange();
}

void VXAEvent::SendDeviceIdChangedVXAEvent() {
    engine::Component* host = VXPluginsCPPManager::Instance();
    // A routine needs a component to run on: the native bridge if it exists, else the host
    // manager's. With neither, the report is made at once, without the wait.
    if (!host) host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("DeviceIdChanged->no routine host, reporting at once");
        ReportDeviceIdChange();
        return;
    }
    host->startRoutine(DeviceIdChangedRoutine());
}
