#pragma once
// The maker's account-deactivation page. A deployment gives its own; the build's is a loopback
// address, so an undeployed build never sends an account record anywhere.
#include <string>

struct DeleteAccountSettings {
    std::string deactivationPage = "http://127.0.0.1/deactivateAccount/";

    static DeleteAccountSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(DeleteAccountSettings settings);
};
