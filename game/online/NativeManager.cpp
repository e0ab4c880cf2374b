/*
 * Shares a screenshot and a score message through Android's share intent, driven from C++ over the
 * native bridge. NativeAndroidShare takes the picture and builds the text, then ShareImage fills
 * the intent and starts it on the current activity. The picture is optional: without a file or an
 * address for it, the texts are still sent.
 */
#include "online/NativeManager.h"

#include "core/Data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "online/ShareSettings.h"
#include "platform/Services.h"
#include "services/Native/AndroidNativeManager.h"

namespace {

using Sheet = platform::DesktopShareSheet;

// Reads the constant from the Android class itself; a field that is absent or not a string gives
// an empty text.
std::string intentText(platform::NativeBridge& bridge, const char* field) {
    const platform::NativeValue value = bridge.getStaticField(Sheet::intentClass, field);
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

} // namespace

std::string NativeManager::ShareMessage(int score) {
    return "check out this Amazing Little Duravek game ! I Just ran " + std::to_string(score) +
           " meters, can you beat me ? " + ShareSettings::Get().shareLink + " ";
}

void NativeManager::NativeAndroidShare() {
    const std::string path = engine::Application::persistentDataPath() + "/" + SCREENSHOT_NAME;
    platform::Services::current().screenCapture().captureScreenshot(path);
    const DataManager* data = DataManager::instance.get();
    // Without a DataManager the message reports 0 meters.
    const int score = data ? data->getScore(false) : 0;
    ShareImage(path, SHARE_SUBJECT, SHARE_TITLE, ShareMessage(score));
}

void NativeManager::ShareImage(const std::string& picturePath, const std::string& subject,
                               const std::string& title, const std::string& message) {
    platform::NativeBridge& bridge = platform::NativeBridge::current();
    const auto intent = bridge.callStaticObject(Sheet::intentClass, Sheet::constructor, {});
    if (!intent) {
        engine::Log::error("NativeManager: no intent could be made; nothing is shared");
        return;
    }
    bridge.callMethod(*intent, "setAction", {intentText(bridge, "ACTION_SEND")});
    bridge.callMethod(*intent, "setType", {std::string("image/*")});
    bridge.callMethod(*intent, "putExtra", {intentText(bridge, "EXTRA_SUBJECT"), subject});
    bridge.callMethod(*intent, "putExtra", {intentText(bridge, "EXTRA_TITLE"), title});
    bridge.callMethod(*intent, "putExtra", {intentText(bridge, "EXTRA_TEXT"), message});

    const auto activity = AndroidNativeManager::GetContextForAndroid();
    const auto file = bridge.callStaticObject(Sheet::fileClass, Sheet::constructor, {picturePath});
    // A file object that could not be made counts as a missing file.
    const bool exists = file && bridge.callMethodBool(*file, "exists", {});
    engine::Log::info(std::string("File exist : ") + (exists ? "True" : "False"));
    if (exists && activity) {
        // Has to equal the authority declared for the provider in the app's manifest, or
        // getUriForFile fails.
        const std::string authority = engine::Application::identifier() + FILE_PROVIDER_SUFFIX;
        // Other apps cannot open a path in this app's private storage, so the picture travels as a
        // provider address.
        const auto address =
            bridge.callStaticObject(Sheet::fileProviderClass, "getUriForFile", {*activity, authority, *file});
        if (address) {
            bridge.callMethod(*intent, "putExtra", {intentText(bridge, "EXTRA_STREAM"), *address});
            const platform::NativeValue grant =
                bridge.getStaticField(Sheet::intentClass, "FLAG_GRANT_READ_URI_PERMISSION");
            // Without this flag the receiving app has the address but no right to read it.
            bridge.callMethod(*intent, "addFlags", {grant});
        } else {
            engine::Log::warning("NativeManager: the file provider gave no address; the texts go alone");
        }
    }
    // Starting the intent needs an activity, so here even the texts are not sent.
    if (!activity) {
        engine::Log::error("NativeManager: no current activity; nothing is shared");
        return;
    }
    bridge.callMethod(*activity, "startActivity", {*intent});
}
