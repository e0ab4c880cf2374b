/*
 * Gates account deletion on a service-layer variable and passes the encrypted record to the
 * browser as a query value. Both entry points do nothing useful until PluginsManager has
 * initialised: the first answers false, the second just disposes the record.
 */
#include "ads/DeleteAccount/AccountInfo.h"

#include <algorithm>
#include <cctype>

#include "ads/DeleteAccount/DeleteAccountSettings.h"
#include "engine/web/WebRequest.h"
#include "platform/Services.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"

namespace VX::DeleteAccount {

namespace {

// Accepts "1" and "true" in any letter case; other texts, such as "yes" or " true", count as off.
bool isTrueText(const std::string& value) {
    if (value == "1") return true;
    std::string lower = value;
    // The parameter is unsigned char because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "true";
}

} // namespace

bool AccountInfo::IsEnabled() {
    if (!PluginsManager::hasInitilized) return false;
    const auto value = PluginsManager::GetVariableValue(ENABLE_VARIABLE);
    return value && isTrueText(*value);
}

void AccountInfo::SendData(DataToSend* record) {
    if (!record) return;
    if (record->IsValid() && PluginsManager::hasInitilized) {
        const std::string encrypted = record->ToJson();
        if (encrypted.empty()) {
            Debug::Log("AccountInfo: the record could not be encrypted; nothing opened");
        } else {
            // Base64 can contain '+', '/' and '='. Unescaped, a '+' would be read as a space in a
            // form value and spoil the encrypted text.
            platform::Services::current().urls().openUrl(
                DeleteAccountSettings::Get().deactivationPage +
                "?data=" + engine::WebRequest::escapeFormValue(encrypted));
        }
    }
    record->Dispose();
}

} // namespace VX::DeleteAccount
