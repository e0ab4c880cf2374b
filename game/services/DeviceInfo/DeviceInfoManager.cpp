/*
 * Passes device queries to the installed provider and settles what callers get when there is none
 * or it throws. Initialize has to run before the getters can give real answers, and a provider's
 * exception is logged here and replaced by a fallback. The language is kept here and does not
 * involve the provider.
 */
#include "services/DeviceInfo/DeviceInfoManager.h"

#include <exception>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInformation.h"
#include "services/Utils/Debug.h"

DeviceInformation* DeviceInfoManager::_instance = nullptr;
std::string DeviceInfoManager::language;
std::atomic<bool> DeviceInfoManager::isEditor{false};

namespace {

// Runs a provider query; a failure is logged and gives the fallback.
template <class T, class F> T guarded(F&& query, T fallback) {
    // The return type T is deduced from the fallback, so callers pass it already typed, as in
    // int32_t{0}.
    try {
        return query();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown failure");
    }
    return fallback;
}

} // namespace

void DeviceInfoManager::Initialize(DeviceInformation* provider) {
    // Set first, because the two getters called below go through _instance.
    _instance = provider;
    // The platform is asked for only when a runtime exists; without one the flag is false.
    const bool editor = engine::Runtime::currentOrNull() &&
                        engine::Application::platform() == engine::RuntimePlatform::WindowsEditor;
    isEditor.store(editor, std::memory_order_relaxed);
    // Only to fill the caches.
    GetAdvertiserId();
    GetVendorId();
}

Plateform DeviceInfoManager::GetPlatform() {
    if (!_instance) return Plateform::None;
    return guarded([] { return _instance->GetPlatform(); }, Plateform::None);
}

std::optional<std::string> DeviceInfoManager::GetDeviceUniqueIdentifier() {
    if (!_instance) {
        Debug::LogException("no device-information provider is installed");
        return std::nullopt;
    }
    std::optional<std::string> id =
        guarded([] { return _instance->GetDeviceUniqueIdentifier(); }, std::optional<std::string>());
    // An id of 60 characters passes whole, while one of 61 comes back with 59. Only the returned
    // copy is cut; the provider's cache keeps the full id.
    if (id && id->size() > MaxUniqueIdLength) id->resize(MaxUniqueIdLength - 1);
    return id;
}

std::optional<std::string> DeviceInfoManager::GetBuildVersion() {
    if (!_instance) return std::string("null");
    return guarded([] { return _instance->GetBuildVersion(); }, std::optional<std::string>());
}

std::optional<std::string> DeviceInfoManager::GetBundleIdentifier() {
    if (!_instance) return std::string("null");
    return guarded([] { return _instance->GetBundleIdentifier(); }, std::optional<std::string>());
}

std::optional<std::string> DeviceInfoManager::GetAdvertiserId() {
    if (!_instance) return std::string("null");
    return guarded([] { return _instance->GetAdvertiserId(); }, std::optional<std::string>());
}

std::optional<std::string> DeviceInfoManager::GetVendorId() {
    if (!_instance) return std::string("null");
    return guarded([] { return _instance->GetVendorId(); }, std::optional<std::string>());
}

int32_t DeviceInfoManager::GetDeviceAPILevel() {
    if (!_instance) return 0;
    return guarded([] { return _instance->GetDeviceAPILevel(); }, int32_t{0});
}

std::string DeviceInfoManager::GetLanguage() {
    return language.empty() ? std::string("English") : language;
}

void DeviceInfoManager::SetLanguage(std::string value) {
    language = std::move(value);
}

void DeviceInfoManager::ResetForNewLaunch() {
    // Only the pointer is dropped. The provider's owner destroys it, and DeviceInfoAndroid calls
    // this before doing so.
    _instance = nullptr;
    language.clear();
    isEditor.store(false, std::memory_order_relaxed);
}
