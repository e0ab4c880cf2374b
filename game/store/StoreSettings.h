#pragma once
// The maker's social page that the store's like offer opens. A deployment sets it; the build's own
// is a loopback address.
#include <string>

struct StoreSettings {
    std::string facebookPage = "http://127.0.0.1/social/runner";

    static StoreSettings Get();
    // Set at launch, before the main scene loads.
    static void Set(StoreSettings settings);
};
