#pragma once
// AES-CBC helper for every encrypted server exchange and local cache: text <-> Base64 cipher text.
// Stateless; callable from any thread. Failures are logged and give nothing.
#include <optional>
#include <string>
#include <string_view>

#include "services/Utils/VXEncoding.h"

// The padding schemes of the platform's cipher (same numbering).
enum class PaddingMode { None = 1, PKCS7 = 2, Zeros = 3, ANSIX923 = 4, ISO10126 = 5 };

class CryptoUtil {
public:
    // Shared key and IV, PKCS7. Absent or empty text gives "", other texts are trimmed first.
    static std::optional<std::string> EncryptData(std::optional<std::string_view> text);
    // An absent text is encrypted as the empty text.
    static std::optional<std::string> EncryptData(std::optional<std::string_view> normalText,
                                                  std::string_view key, std::string_view iv,
                                                  PaddingMode paddingMode);
    // Shared key and IV, PKCS7; absent or empty input gives nothing; the input is trimmed first.
    static std::optional<std::string> DecryptData(std::optional<std::string_view> encryptedData);
    static std::optional<std::string> DecryptData(std::optional<std::string_view> encryptedData,
                                                  std::string_view key, std::string_view iv,
                                                  PaddingMode paddingMode);
    // Raw cipher bytes (not Base64).
    static std::optional<Bytes> DecryptBytes(const std::optional<Bytes>& encryptedBytes);
    static std::optional<Bytes> DecryptBytes(const std::optional<Bytes>& encryptedBytes, std::string_view key,
                                             std::string_view iv, PaddingMode paddingMode);
    // A file holding Base64 cipher text under the shared key.
    static std::optional<std::string> DecryptDataFromFile(const std::string& filePath,
                                                          std::string_view logPrefix);

private:
    static std::optional<std::string> WriteEncryptedData(std::string_view plain, std::string_view key,
                                                         std::string_view iv, PaddingMode paddingMode);
    static std::optional<std::string> ReadCipherStream(std::string_view base64, std::string_view key,
                                                       std::string_view iv, PaddingMode paddingMode);
    static std::optional<Bytes> ReadCipherBytes(std::span<const std::uint8_t> cipher, std::string_view key,
                                                std::string_view iv, PaddingMode paddingMode,
                                                std::string& error);
};
