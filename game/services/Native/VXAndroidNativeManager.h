#pragma once
// The bridge implementation over the platform's native call registry. Class handles are looked up
// once per class name and kept for the run.
#include <map>
#include <memory>
#include <string>

#include "services/Native/AndroidNativeManager.h"

class VXAndroidNativeManager : public AndroidNativeManager {
public:
    // Creates the implementation on the first call and installs it on every call.
    static void Initilize();
    static VXAndroidNativeManager* Instance() { return _instance.get(); }

    void CallStaticMethod(const std::string& className, const std::string& methodName,
                          const AndroidParams& parameters) override;
    platform::NativeValue CallStaticMethod(const std::string& className, const std::string& methodName,
                                           const AndroidParams& parameters, ResultKind kind) override;
    std::optional<AndroidJavaObject> GetAndroidJavaObjectStatic(const std::string& className,
                                                                const std::string& variableName) override;

    // The handle of a native class: what the bridge calls go through.
    struct ClassHandle {
        std::string className;
    };
    static const ClassHandle& GetAndroidJavaClassObject(const std::string& className);
    static size_t ClassHandleCount();

    // Forgets the implementation and its handles, as a new launch does.
    static void ResetForNewLaunch();

private:
    static std::unique_ptr<VXAndroidNativeManager> _instance;
    static std::unique_ptr<std::map<std::string, ClassHandle>> nativeClassCache;
};
