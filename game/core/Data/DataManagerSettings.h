#pragma once
// Configuration texts of the save data. The legacy password must equal the one earlier versions
// used, otherwise their protected entries cannot be read; the signing key must equal the weekly
// challenge server's. The shipped values are placeholders; a deployment sets its own pair at launch.
#include <string>

struct DataManagerSettings {
    static constexpr const char* PlaceholderEncryptionKey = "qmvtrsl";

    // Password of the legacy protected values (seven lower-case letters).
    std::string encryptionKey = PlaceholderEncryptionKey;
    // HMAC key of the request signature (49 characters).
    std::string signatureKey = "wT4kZr8pXq2LmN6vBc9sHd3jFg7yRa5uKe1oPi0tYw8zQx3Vn";

    // False while the password is still the shipped placeholder: no earlier version used it, so
    // nothing protected can be read with it.
    bool IsEncryptionKeyDeployed() const {
        return !encryptionKey.empty() && encryptionKey != PlaceholderEncryptionKey;
    }

    static DataManagerSettings Get();
    // The password alone, without copying the rest (it is read at every protected save write).
    static std::string EncryptionKey();
    // Set at launch, before the save data starts.
    static void Set(DataManagerSettings settings);
};
