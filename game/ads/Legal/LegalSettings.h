#pragma once
// The web pages of the legal screens: the maker's licence, terms and privacy pages and the partner
// firm's privacy page. A deployment gives its own; the build's are loopback addresses, so an
// undeployed build never sends a player anywhere.
#include <string>

struct LegalSettings {
    std::string eulaPage = "http://127.0.0.1/legal/eula/";
    std::string termsPage = "http://127.0.0.1/legal/terms/";
    std::string privacyPage = "http://127.0.0.1/legal/privacy/";
    std::string partnerPrivacyPage = "http://127.0.0.1/legal/partner-privacy/";

    static LegalSettings Get();
    // Set at launch, before the first scene loads.
    static void Set(LegalSettings settings);
};
