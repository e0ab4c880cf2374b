/*
 * Carries calls from the static AndroidNativeManager wrappers to the platform's NativeBridge.
 * Initilize creates the single object and registers it with the base class; after that each call
 * fetches a cached class handle, asks the bridge and, for typed calls, checks that the answer has
 * the requested kind. Errors are either logged here or passed up to the wrapper, depending on that
 * kind. ResetForNewLaunch drops both the object and the handles.
 */
#include "services/Native/VXAndroidNativeManager.h"

#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/DeviceInfo/DesktopDeviceUtility.h"
#include "services/Utils/Debug.h"

// Owns the implementation. The base class has its own raw pointer of the same name, which is set
// only through SetInstance.
std::unique_ptr<VXAndroidNativeManager> VXAndroidNativeManager::_instance;
// Stays null until the first lookup and becomes null again on reset.
std::unique_ptr<std::map<std::string, VXAndroidNativeManager::ClassHandle>>
    VXAndroidNativeManager::nativeClassCache;

namespace {

// Supplies the wording for the exception thrown when an answer has the wrong kind.
const char* kindName(AndroidNativeManager::ResultKind kind) {
    switch (kind) {
    case AndroidNativeManager::ResultKind::Flag:
        return "a flag";
    case AndroidNativeManager::ResultKind::Int32:
        return "a 32-bit number";
    case AndroidNativeManager::ResultKind::Text:
        return "a text";
    case AndroidNativeManager::ResultKind::Object:
        return "an object";
    }
    return "a value";
}

// Demands the exact alternative and converts nothing: a text "1" does not pass as Int32.
bool holdsKind(const platform::NativeValue& v, AndroidNativeManager::ResultKind kind) {
    switch (kind) {
    case AndroidNativeManager::ResultKind::Flag:
        return std::holds_alternative<bool>(v);
    case AndroidNativeManager::ResultKind::Int32:
        return std::holds_alternative<int32_t>(v);
    case AndroidNativeManager::ResultKind::Text:
        return std::holds_alternative<std::string>(v);
    case AndroidNativeManager::ResultKind::Object:
        return std::holds_alternative<platform::NativeObject>(v);
    }
    return false;
}

} // namespace

void VXAndroidNativeManager::Initilize() {
    if (!_instance) _instance = std::make_unique<VXAndroidNativeManager>();
    // On our builds the native side is the desktop stand-in; it answers once the bridge is in.
    if (engine::Runtime::currentOrNull()) {
        // These run on every call while the engine is running, not just the first. Without a
        // running engine they are skipped, yet the bridge is still installed below.
        DesktopDeviceUtility::Install();
        DesktopAndroidPlugin::Install();
    }
    SetInstance(_instance.get());
}

// The reference stays valid while other names are added, because std::map does not move its
// elements, but it ends with ResetForNewLaunch. The name is not checked against the native side,
// so a name whose calls fail gets a handle and is counted too.
const VXAndroidNativeManager::ClassHandle&
VXAndroidNativeManager::GetAndroidJavaClassObject(const std::string& className) {
    if (!nativeClassCache) nativeClassCache = std::make_unique<std::map<std::string, ClassHandle>>();
    auto it = nativeClassCache->find(className);
    if (it == nativeClassCache->end())
        it = nativeClassCache->emplace(className, ClassHandle{className}).first;
    return it->second;
}

size_t VXAndroidNativeManager::ClassHandleCount() {
    return nativeClassCache ? nativeClassCache->size() : 0;
}

// Standard exceptions end here in the log; anything else travels on to the catch-all in the static
// wrapper.
void VXAndroidNativeManager::CallStaticMethod(const std::string& className, const std::string& methodName,
                                              const AndroidParams& parameters) {
    try {
        const ClassHandle& handle = GetAndroidJavaClassObject(className);
        platform::NativeBridge::current().callStatic(handle.className, methodName, parameters);
    } catch (const std::exception& e) {
        engine::Log::error("VXAndroidNativeManager->>CallStaticMethod->>" + className + "." + methodName +
                           "->>Exception: " + e.what());
    }
}

platform::NativeValue VXAndroidNativeManager::CallStaticMethod(const std::string& className,
                                                               const std::string& methodName,
                                                               const AndroidParams& parameters,
                                                               ResultKind kind) {
    try {
        const ClassHandle& handle = GetAndroidJavaClassObject(className);
        platform::NativeValue v =
            platform::NativeBridge::current().callStaticValue(handle.className, methodName, parameters);
        // Nothing answered: the bridge has logged it; the caller gets its default.
        if (std::holds_alternative<std::monostate>(v) || holdsKind(v, kind)) return v;
        // Thrown inside the try so a wrong kind is handled like a failed call. If Int32 was asked
        // for and a text came back, the exception is rethrown and the wrapper returns 0; if Text
        // was asked for and a flag came back, it is logged here and an empty value is returned.
        throw std::runtime_error(className + "." + methodName + " did not give " + kindName(kind));
    } catch (const std::exception& e) {
        // Flag and number failures go on to the static wrapper, which turns them into false or 0.
        if (kind == ResultKind::Flag || kind == ResultKind::Int32) throw;
        engine::Log::error("VXAndroidNativeManager->>CallStaticMethod->>" + className + "." + methodName +
                           "->>Exception: " + e.what());
    }
    return {};
}

std::optional<AndroidJavaObject>
VXAndroidNativeManager::GetAndroidJavaObjectStatic(const std::string& className,
                                                   const std::string& variableName) {
    try {
        const ClassHandle& handle = GetAndroidJavaClassObject(className);
        return platform::NativeBridge::current().getStaticObject(handle.className, variableName);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return std::nullopt;
}

void VXAndroidNativeManager::ResetForNewLaunch() {
    // Detaches only this implementation, so a different bridge set through SetInstance stays in
    // place. It must come before the reset, or the base class would keep a pointer to a destroyed
    // object.
    if (GetInstance() == _instance.get()) SetInstance(nullptr);
    _instance.reset();
    nativeClassCache.reset();
}
