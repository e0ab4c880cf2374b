#pragma once
// The cipher of the legacy protected values: Base64 of an 8-byte random IV followed by the DES-CBC
// (PKCS#7) cipher text, under a key derived from the password by PBKDF2-HMAC-SHA1 with the IV as salt.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DESEncryption {
public:
    static constexpr int Iterations = 1000;

    // Nothing (logged) when the text is absent or the password absent or empty; a fresh IV per call.
    std::optional<std::string> Encrypt(std::optional<std::string_view> plainText,
                                       std::optional<std::string_view> password);
    // False with an empty plain text when an argument is absent or empty, or when the value does not
    // decipher (one console line).
    bool TryDecrypt(std::optional<std::string_view> cipherText, std::optional<std::string_view> password,
                    std::string& plainText);

    // Whether single DES can be used at all: OpenSSL's legacy provider loaded. Some installations ship
    // OpenSSL without it.
    static bool IsAvailable();
    // Loads the cipher again from the named provider ("legacy"); a name that is not installed stands
    // for an OpenSSL without the legacy provider.
    static void ReloadCipherFrom(const std::string& provider);

    // The building blocks, kept callable so they can be checked against the published vectors.
    static std::optional<std::vector<std::uint8_t>> DeriveKey(std::string_view password,
                                                              std::span<const std::uint8_t> salt,
                                                              int iterations, std::size_t length);
    // Single DES in CBC mode with an 8-byte key and IV; pkcs7 false means no padding (whole blocks).
    static std::optional<std::vector<std::uint8_t>> DesCbc(std::span<const std::uint8_t> key,
                                                           std::span<const std::uint8_t> iv,
                                                           std::span<const std::uint8_t> data, bool encrypt,
                                                           bool pkcs7, std::string* error = nullptr);
};
