#include "engine/Application.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Util.h"

#include "services/Network/NetworkUtil.h"

bool Util::IsEditor() {
    return DeviceInfoManager::IsEditor();
}

Plateform Util::GetRuntimePlatform() {
    if (!engine::Runtime::currentOrNull()) return Plateform::None;
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WindowsEditor:
        return Plateform::Android;
    case engine::RuntimePlatform::IPhonePlayer:
        return Plateform::IOS;
    default:
        return Plateform::None;
    }
}

bool Util::IsNetworkAvailable() { return NetworkUtil::IsNetworkAvailable(); }
