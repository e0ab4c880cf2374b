/*
 * Forwards static calls to the installed iOS bridge and logs standard exceptions instead of
 * passing them on. The concrete bridge is owned here, while the base class only points to it.
 */
#include "services/Native/IOSNativeManager.h"

#include <memory>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "services/Utils/Debug.h"

IOSNativeManager* IOSNativeManager::_instance = nullptr;

namespace {
std::unique_ptr<VXIOSNativeManager> installed;
}

std::string IOSNativeManager::_GetPersistentDataPath() {
    try {
        if (!_instance) throw std::runtime_error("no iOS bridge is installed");
        return _instance->GetPersistentDataPath();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return {};
}

void IOSNativeManager::_SetVXPluginsLoggerState(bool enabled) {
    try {
        if (!_instance) throw std::runtime_error("no iOS bridge is installed");
        _instance->SetVXPluginsLoggerState(enabled);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void VXIOSNativeManager::Initialize() {
    // The assignment destroys any earlier bridge, so the base pointer must be renewed right after
    // it.
    installed = std::make_unique<VXIOSNativeManager>();
    SetInstance(installed.get());
}

void VXIOSNativeManager::ResetForNewLaunch() {
    // Cleared before the object is destroyed, so the base pointer is not left dangling.
    SetInstance(nullptr);
    installed.reset();
}

std::string VXIOSNativeManager::GetPersistentDataPath() {
    // Caught and logged by _GetPersistentDataPath, which then returns empty text.
    if (!engine::Runtime::currentOrNull()) throw std::runtime_error("the engine is not running");
    return engine::Application::persistentDataPath();
}
