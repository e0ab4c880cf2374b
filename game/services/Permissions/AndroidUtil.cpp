/*
 * Turns the button names of native dialogs into enum values, hands clicks to one shared handler
 * and shows toasts through the native plugin.
 */
#include "services/Permissions/AndroidUtil.h"

#include <exception>

#include "services/AndroidPlugin/PluginCall.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"

AndroidUtil::onClicked AndroidUtil::callback;

DialogButton AndroidUtil::ParseStringToDialogButton(std::string_view buttonName) {
    if (buttonName == "positive") return DialogButton::POSITIVE;
    if (buttonName == "negative") return DialogButton::NEGATIVE;
    if (buttonName == "neutral") return DialogButton::NEUTRAL;
    return DialogButton::NONE;
}

void AndroidUtil::InvokeNativeDialogCallback(DialogButton clickedButton) {
    // Calling an empty std::function would throw, so a click without a handler is ignored.
    if (callback) callback(clickedButton);
}

void AndroidUtil::ShowToast(const std::string& msg, ToastDuration duration, ToastPosition) {
    if (Util::IsEditor() || Util::GetRuntimePlatform() != Plateform::Android) return;
    // A failed toast is logged and never interrupts the caller.
    try {
        // The enum values 0 and 1 equal Android's own Toast length constants.
        PluginCall::Void("Util", "showToast", {PluginCall::Activity(), msg, static_cast<int32_t>(duration)});
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
