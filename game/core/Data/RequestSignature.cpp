/*
 * Signs a request body with HMAC-MD5, taking the key from the settings anew on each call and
 * turning the raw digest into hex text.
 */
#include "core/Data/RequestSignature.h"
#include "services/Utils/VXEncoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "core/Data/DataManagerSettings.h"
#include "engine/Log.h"

std::string RequestSignature::CreateSignature(std::string_view body) {
    const std::string key = DataManagerSettings::Get().signatureKey;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length)) {
        engine::Log::error("DataManager->>CreateSignature->>HMAC-MD5 failed");
        // A failure yields an empty string, which no successful digest can produce.
        return {};
    }
    return VXEncoding::ToHex(std::span<const std::uint8_t>(digest, length));
}
