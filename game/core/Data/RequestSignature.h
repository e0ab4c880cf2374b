#pragma once
// The keyed digest that signs the bodies of the weekly-challenge requests.
#include <string>
#include <string_view>

class RequestSignature {
public:
    // 32 lower-case hexadecimal digits of HMAC-MD5 over the body's UTF-8 bytes, keyed with the
    // configured signing key.
    static std::string CreateSignature(std::string_view body);
};
