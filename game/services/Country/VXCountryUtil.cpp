/*
 * Keeps the player's country name and code in the key-value store and refreshes them from the
 * answer headers of a HEAD request. A completed remote-configuration start calls Initialize, which
 * starts a lookup when either value is missing or the last complete answer is older than the
 * configured period. RequestForUserLocation packs the saving and the caller's callback into one
 * closure, which LookupRoutine runs after the request. The getters answer from the store without
 * waiting, so a new country is seen by a later call. A mark in the runtime module keeps lookups
 * from overlapping.
 */
#include "services/Country/VXCountryUtil.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/Runtime.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Network/NetworkUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

using VXPlugins::GameBalancing::GameBalancingPlugin;

namespace {

// The single instance and the running mark belong to the launch: a lookup cut short by the end of
// the process leaves nothing behind.
struct CountryState : engine::RuntimeModule {
    explicit CountryState(engine::Runtime&) {}
    std::unique_ptr<VXCountryUtil> instance;
    bool isRequestInProgress = false;
};
CountryState& countryState() { return engine::Runtime::current().module<CountryState>(); }

// Milliseconds since 1970 as the device's local clock reads.
std::int64_t LocalNowMillis() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto utcMillis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // tm_gmtoff is seconds east of UTC, so a device at UTC+2 adds 7200 * 1000 = 7,200,000 ms. The
    // stored stamp and the refresh test both use this clock, so the offset cancels out unless the
    // zone or daylight saving changed in between.
    return utcMillis + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper on a negative char, such as a UTF-8 byte, is
    // undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A decimal number written with "." whatever the device's language.
double ParseDays(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double days = 0;
    in >> days;
    // std::ws at the end of the text would mark the stream failed.
    if (!in.fail() && !in.eof()) in >> std::ws;
    // The whole text must be the number: "7" and "7 " give 7, while "7 days", "1,5" and an empty
    // text throw.
    if (in.fail() || !in.eof()) throw std::invalid_argument("Input string was not in a correct format.");
    return days;
}

} // namespace

VXCountryUtil& VXCountryUtil::Instance() {
    CountryState& state = countryState();
    if (!state.instance) {
        state.instance = std::make_unique<VXCountryUtil>();
        // Subscribed only when the instance is created, so handlers do not pile up. The handler
        // captures nothing and asks Instance() again, so it holds no pointer to an instance.
        GameBalancingPlugin::OnGameBalancingInitializeComplete().Add([] {
            Debug::Log("VXCountryUtil->>OnGameBalancingInitializeComplete->>Callback Received");
            Instance().Initialize();
        });
    }
    return *state.instance;
}

std::optional<std::string> VXCountryUtil::Stored(const char* key) {
    if (!VXPlayerPref::HasKey(key)) return std::nullopt;
    return VXPlayerPref::GetString(key, "");
}

void VXCountryUtil::Initialize() {
    const auto name = Stored(KEY_COUNTRY_NAME);
    const auto code = Stored(KEY_COUNTRY_CODE);
    // Half a country counts as none: a stored name without a code starts a lookup whatever the
    // refresh period says.
    if (!name || name->empty() || !code || code->empty()) {
        Debug::Log("VXCountryUtil->>Initialize->>CountryName or CountryCode is null or empty, so will fetch user "
                   "location from server");
        RequestForUserLocation(nullptr);
        return;
    }
    Debug::Log("VXCountryUtil->>Initialize->>CountryName:" + *name + ", CountryCode:" + *code);
    if (CanRefreshUserCountryFromServer()) RequestForUserLocation(nullptr);
}

bool VXCountryUtil::CanRefreshUserCountryFromServer() {
    const auto days = GameBalancingPlugin::GetVariableValue(VARIABLE_REFRESH_DAYS);
    if (!days || days->empty()) return false;
    try {
        // A day is 86,400,000 ms, so "7" gives 604,800,000 and "0.5" gives 43,200,000.
        const double period = ParseDays(*days) * 86400000.0;
        const std::int64_t last = VXPlayerPref::GetLong(KEY_LAST_SERVER_HIT, 0);
        const std::int64_t now = LocalNowMillis();
        Debug::Log("VXCountryUtil->>CanRefreshUserCountryFromServer->>last: " + VXFormat::ToText(last) +
                   ", current: " + VXFormat::ToText(now) + ", DiffFromBackend: " + VXFormat::ToText(period) +
                   ", DiffInDevice: " + VXFormat::ToText(now - last));
        // A zero or negative period turns the refresh off. Without a stamp last is 0, so the
        // difference is the whole time since 1970 and exceeds any ordinary period. A clock set
        // back to before the stamp gives a negative difference and no refresh.
        const bool result = period > 0 && static_cast<double>(now - last) > period;
        Debug::Log("VXCountryUtil->>CanRefreshUserCountryFromServer->>result: " + VXFormat::ToText(result));
        return result;
    } catch (const std::exception& e) {
        Debug::Log("VXCountryUtil->>CanRefreshUserCountryFromServer->>Exception: " + std::string(e.what()));
        return false;
    }
}

std::optional<std::string> VXCountryUtil::CountryName() {
    auto name = Stored(KEY_COUNTRY_NAME);
    // The value was read before the lookup starts, so this call still returns nothing or an empty
    // text.
    if (!name || name->empty()) RequestForUserLocation(nullptr);
    return name;
}

std::optional<std::string> VXCountryUtil::CountryCode() {
    auto code = Stored(KEY_COUNTRY_CODE);
    if (!code || code->empty()) RequestForUserLocation(nullptr);
    return code;
}

std::string VXCountryUtil::GetCountry() { return Instance().CountryName().value_or(""); }
std::string VXCountryUtil::GetCountryCode() { return Instance().CountryCode().value_or(""); }

bool VXCountryUtil::IsRequestInProgress() { return countryState().isRequestInProgress; }

void VXCountryUtil::RequestForUserLocation(
    std::function<void(std::optional<std::string>, std::optional<std::string>)> callback) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("VXCountryUtil.RequestForUserLocation->>No routine host, lookup not started");
        return;
    }
    // The closure owns the callback because the lookup can finish after this call has returned.
    // Empty results are not written, so a failed lookup leaves the stored country as it was.
    auto finish = [callback = std::move(callback)](std::optional<std::string> name, std::optional<std::string> code) {
        if (name && !name->empty()) {
            Debug::Log("VXCountryUtil->>SaveCountryNameInLocalCache->>Saving country: " + *name);
            VXPlayerPref::SetString(KEY_COUNTRY_NAME, *name);
        }
        if (code && !code->empty()) {
            Debug::Log("VXCountryUtil->>SaveCountryCodeInLocalCache->>Saving CountryCode: " + *code);
            VXPlayerPref::SetString(KEY_COUNTRY_CODE, *code);
        }
        // The stamp moves only on a full answer; after a code without a name, the refresh period
        // still counts from the last complete one.
        if (name && !name->empty() && code && !code->empty()) VXPlayerPref::SetLong(KEY_LAST_SERVER_HIT, LocalNowMillis());
        if (callback) callback(std::move(name), std::move(code));
    };
    host->startRoutine(LookupRoutine(std::move(finish)));
}

engine::Routine VXCountryUtil::LookupRoutine(
    std::function<void(std::optional<std::string>, std::optional<std::string>)> finish) {
    // The test and the mark have no suspension between them, so a routine started while another
    // waits for its answer ends here without a second request.
    if (countryState().isRequestInProgress) co_return;
    countryState().isRequestInProgress = true;
    std::optional<std::string> name;
    std::optional<std::string> code;
    const auto started = std::chrono::steady_clock::now();
    Debug::Log("VXCountryUtil.RequestForUserLocation->>Now hitting Location API");
    std::string url;
    if (ProjectManager* project = ProjectManager::GetInstance()) url = project->countryUrl;
    if (url.empty()) {
        Debug::Log("VXCountryUtil.RequestForUserLocation->>Country url is Null");
    } else {
        // Shared with the header handler, which can then still write to valid memory if this
        // routine's frame is gone. It stays empty unless headers arrive, which is the case tested
        // after the wait.
        auto answer = std::make_shared<std::optional<engine::WebHeaders>>();
        auto onHeaders = [answer](const std::optional<engine::WebHeaders>& headers) { *answer = headers; };
        engine::RoutineRef request;
        if (engine::Component* host = VXHostManager::GetRoutineHost())
            request = host->startRoutine(
                NetworkUtil::HeadRequest(url, std::move(onHeaders), "VXCountryUtil.RequestForUserLocation()->>"));
        co_await engine::waitFor(request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        Debug::Log("VXCountryUtil.RequestForUserLocation->>Time to hit Url: " + VXFormat::ToText(seconds) +
                   " seconds");
        if (!*answer) {
            Debug::Log("VXCountryUtil.RequestForUserLocation()->>Response Headers are null");
        } else {
            const engine::WebHeaders& headers = **answer;
            if (auto it = headers.find("country_code"); it != headers.end() && !it->second.empty()) {
                code = Upper(it->second);
                Debug::Log("VXCountryUtil.RequestForUserLocation->>CountryCode: " + *code);
            } else {
                Debug::Log("VXCountryUtil.RequestForUserLocation->>country_code not present in header or value is "
                           "null");
            }
            if (auto it = headers.find("country_name"); it != headers.end() && !it->second.empty()) {
                name = Upper(it->second);
                Debug::Log("VXCountryUtil.RequestForUserLocation->>CountryName: " + *name);
            } else {
                Debug::Log("VXCountryUtil.RequestForUserLocation->>country_name not present in header or value is "
                           "null");
            }
        }
    }
    // Cleared before finish, whose callback may ask for another lookup; with the mark still set,
    // that one would end at once. An empty url or missing headers also lead here, and finish then
    // gets two empty values.
    countryState().isRequestInProgress = false;
    finish(std::move(name), std::move(code));
}
