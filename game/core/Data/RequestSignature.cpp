#include "core/Data/RequestSignature.h"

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
        return {};
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}
