#pragma once
// Configuration texts of the save data. The legacy password must equal the one earlier versions
// used, otherwise their protected entries cannot be read; the signing key must equal the weekly
// challenge server's. A build sets its own pair at launch.
#include <string>

struct DataManagerSettings {
    // Password of the legacy protected values (seven lower-case letters).
    std::string encryptionKey = "qmvtrsl";
    // HMAC key of the request signature (49 characters).
    std::string signatureKey = "wT4kZr8pXq2LmN6vBc9sHd3jFg7yRa5uKe1oPi0tYw8zQx3Vn";

    static DataManagerSettings Get();
    // Set at launch, before the save data starts.
    static void Set(DataManagerSettings settings);
};
