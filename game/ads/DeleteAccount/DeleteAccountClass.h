#pragma once
// The settings screen's delete-account button: gathers who the player is and sends it to the
// deactivation page.
namespace VX::DeleteAccount {

class DeleteAccountClass {
public:
    static void OnDeleteAccountPressed();
};

} // namespace VX::DeleteAccount
