#pragma once
// Whether the settings may offer account deletion, and the hand-over of a record to the deactivation
// page in the system browser. The page's answer never comes back to the game. The opened address
// carries the account record, so it is never logged.
#include "ads/DeleteAccount/DataToSend.h"

namespace VX::DeleteAccount {

class AccountInfo {
public:
    static constexpr const char* ENABLE_VARIABLE = "ENABLE_DELETE_ACCOUNT";

    static bool IsEnabled();
    // Opens the page when the record is valid and the service layer has started; disposes the record
    // in every case. No record: nothing.
    static void SendData(DataToSend* record);
};

} // namespace VX::DeleteAccount
