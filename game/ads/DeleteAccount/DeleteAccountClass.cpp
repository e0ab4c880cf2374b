/*
 * Handles one button press from start to end: check that deletion is enabled, build a record on
 * the stack, add the Facebook identity if there is a login, and hand the record over. A player
 * without a login still gets this far, since validity depends on the game and device ids.
 */
#include "ads/DeleteAccount/DeleteAccountClass.h"

#include "ads/DeleteAccount/AccountInfo.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/Services.h"
#include "services/Utils/Debug.h"

namespace VX::DeleteAccount {

void DeleteAccountClass::OnDeleteAccountPressed() {
    Debug::Log(" >> OnDeleteAccountPressed");
    if (!AccountInfo::IsEnabled()) {
        engine::Log::warning("Account deletion is not enabled.");
        return;
    }
    DataToSend record(engine::Application::isDebugBuild() ? DataToSend::Environment::Dev
                                                          : DataToSend::Environment::Prod);
    // The platform's own login, not the social layer's profile flag.
    platform::SocialSdk& social = platform::Services::current().social();
    const bool loggedIn = social.isLoggedIn();
    if (loggedIn) {
        Debug::Log(std::string(" >> GoToDeleteAcount >> FB =") + (loggedIn ? "True" : "False"));
        // A login without a token leaves both texts empty. devData needs no check here because the
        // constructor sets it.
        if (const auto token = social.accessToken()) {
            record.devData->Facebook = token->userId;
            record.devData->FacebookToken = token->tokenString;
        }
    }
    Debug::Log(" >> OnDeleteAccountPressed >> before send data");
    // The record is disposed inside this call, so its fields must not be read afterwards.
    AccountInfo::SendData(&record);
}

} // namespace VX::DeleteAccount
