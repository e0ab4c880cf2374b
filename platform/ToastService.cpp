/*
 * Records each toast in the call log and the shown list, then logs its text.
 */
#include "platform/ToastService.h"

#include "engine/Log.h"

namespace platform {

void DesktopToastService::showToast(const std::string& text, ToastLength length) {
    calls_.record("showToast", {text, length == ToastLength::Long ? "long" : "short"});
    shown_.push_back({text, length});
    engine::Log::info("Toast: " + text);
}

} // namespace platform
