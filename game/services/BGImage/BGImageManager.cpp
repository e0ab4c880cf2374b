/*
 * Loads a background picture from the streaming assets and passes its bytes to the Android plugin
 * class, which holds, shows and hides it. ShowImage displays a held picture at once; otherwise it
 * starts a routine that reads the file, hands it over and then displays it. InitializeImage runs
 * the same routine without displaying and reports through a callback. The routine runs on a
 * persistent manager object that is created on demand. Native calls are made for the Android
 * family alone, while the editor and Apple targets do nothing and other platforms log a warning.
 */
#include "services/BGImage/BGImageManager.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/AndroidPlugin/StreamingAssets.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"

namespace {

engine::Handle<BGImageManager> managerInstance;

enum class Target { Editor, AndroidFamily, Apple, Other };

Target target() {
    // The editor is tested first, so an editor session set to an Android platform still makes no
    // native call.
    if (Util::IsEditor()) return Target::Editor;
    switch (DeviceInfoManager::GetPlatform()) {
    case Plateform::Android:
    case Plateform::Amazon:
    case Plateform::TIZEN: return Target::AndroidFamily;
    case Plateform::IOS:
    case Plateform::TVOS_IOS: return Target::Apple;
    default: return Target::Other;
    }
}

void deviceOnly(const char* operation) {
    engine::Log::warning(std::string("BGImageManager: ") + operation +
                         " works on a device only, this platform is not supported");
}

} // namespace

BGImageManager* BGImageManager::instance() { return managerInstance.get(); }

void BGImageManager::awake() {
    managerInstance = this;
    // The object must survive a scene change, because a read in progress runs as its routine.
    gameObject().dontDestroyOnLoad();
}

void BGImageManager::onDestroy() {
    // HideAndDestroyImage clears the handle before the object is destroyed, so a new manager may
    // already be registered when this runs. The comparison keeps the old one from clearing the new
    // one's entry.
    if (managerInstance.get() == this) managerInstance.reset();
}

BGImageManager& BGImageManager::GetOrCreate() {
    if (BGImageManager* existing = managerInstance.get()) return *existing;
    BGImageManager& created = engine::GameObject::create(CLASS_NAME).addComponent<BGImageManager>();
    // Sets the handle here as well, so the next call finds this manager whether or not awake has
    // already run.
    managerInstance = &created;
    return created;
}

void BGImageManager::InitializeImage(const std::string& imgName, onImageInitializationComplete callback) {
    BGImageManager& manager = GetOrCreate();
    // Reads the file even when the plugin already holds a picture, and the new bytes replace it.
    manager.startRoutine(manager.ReadImage(imgName, false, std::move(callback)));
}

void BGImageManager::ShowImage(const std::string& imgName) {
    if (IsImageAlreadyInitialized()) {
        DisplayImage();
        return;
    }
    BGImageManager& manager = GetOrCreate();
    manager.startRoutine(manager.ReadImage(imgName, true, nullptr));
}

void BGImageManager::HideAndDestroyImage() {
    if (BGImageManager* manager = managerInstance.get()) {
        // Cleared before the destruction, so a GetOrCreate call from here on builds a new manager
        // instead of returning the dying one.
        managerInstance.reset();
        // The object carries only the manager.
        manager->gameObject().destroy();
    } else if (target() == Target::Other) {
        deviceOnly("destroy");
    }
    // Runs even without a manager, since the plugin keeps the picture independently of this
    // object.
    HideImage();
}

// The parameters are taken by value because the routine continues after the caller has returned;
// references could dangle after the first co_await.
engine::Routine BGImageManager::ReadImage(std::string imgName, bool display, onImageInitializationComplete callback) {
    const std::string relative = std::string("/") + PICTURE_FOLDER + "/" + imgName;
    const std::string address = engine::Application::platform() == engine::RuntimePlatform::Android
                                    ? StreamingAssets::Path() + relative
                                    : "file:///" + StreamingAssets::Path() + relative;
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::readLocalFile(address);
    co_await request->send();
    platform::NativeBytes bytes;
    if (request->error().empty() && request->result() == engine::WebResult::Success) {
        bytes = request->bytes();
        Debug::Log("Read Image Successfully: " + imgName);
    } else {
        Debug::Log("Error in reading image: " + request->error());
    }
    // Runs before the callback and the display, since both expect the hand-over to be finished.
    // After a failed read the bytes are empty, which the desktop plugin treats as no picture held.
    InitializeNativeImage(bytes);
    if (callback) {
        // An exception from the callback is logged here so that it cannot end the routine before
        // the display step.
        try {
            callback(true);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    if (display) DisplayImage();
}

// Only the Android family is really asked. The other targets return true, which sends ShowImage
// straight to DisplayImage and avoids reading a file that no plugin would take.
bool BGImageManager::IsImageAlreadyInitialized() {
    switch (target()) {
    case Target::AndroidFamily: return PluginCall::Bool(ANDROID_CLASS_NAME, "isImageAlreadyInitialized", {});
    case Target::Other: deviceOnly("init"); return true;
    default: return true;
    }
}

void BGImageManager::InitializeNativeImage(const platform::NativeBytes& bytes) {
    switch (target()) {
    case Target::AndroidFamily:
        PluginCall::Void(ANDROID_CLASS_NAME, "initializeBackgroundImage", {PluginCall::Activity(), bytes});
        break;
    case Target::Other: deviceOnly("init"); break;
    default: break;
    }
}

void BGImageManager::DisplayImage() {
    switch (target()) {
    case Target::AndroidFamily: PluginCall::Void(ANDROID_CLASS_NAME, "showBackgroudImage", {PluginCall::Activity()}); break;
    case Target::Other: deviceOnly("show"); break;
    default: break;
    }
}

void BGImageManager::HideImage() {
    switch (target()) {
    case Target::AndroidFamily: PluginCall::Void(ANDROID_CLASS_NAME, "hideBackgroudImage", {PluginCall::Activity()}); break;
    case Target::Other: deviceOnly("hide"); break;
    default: break;
    }
}
