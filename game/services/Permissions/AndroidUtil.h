#pragma once
// Toasts and the clicks of native dialogs.
#include <functional>
#include <string>
#include <string_view>

enum class DialogButton { NONE = 0, POSITIVE = 1, NEGATIVE = 2, NEUTRAL = 3 };
enum class ToastDuration { LENGTH_SHORT = 0, LENGTH_LONG = 1 };
enum class ToastPosition { CENTER_TOP = 0, CENTER_BOTTOM = 1 };

class AndroidUtil {
public:
    using onClicked = std::function<void(DialogButton)>;
    static onClicked callback;

    // "positive", "negative", "neutral" (exact case); anything else is NONE.
    static DialogButton ParseStringToDialogButton(std::string_view buttonName);
    static void InvokeNativeDialogCallback(DialogButton clickedButton);
    // Only on an Android device; the position is not passed on.
    static void ShowToast(const std::string& msg, ToastDuration duration, ToastPosition toastPosition);
};
