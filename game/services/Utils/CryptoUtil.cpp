/*
 * Turns text into Base64 AES-CBC cipher text and back, and decrypts raw cipher bytes and files.
 * The short overloads read the shared key and IV from the settings and hand on to the keyed
 * overloads, which go through the private write and read steps and end in one cipher routine for
 * both directions. That routine reports a failure through an error text, and the step that called
 * for the work logs it and returns nothing. No state is kept between calls: each run of the cipher
 * makes its own OpenSSL context.
 */
#include "services/Utils/CryptoUtil.h"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"

namespace {

// AES works on 16-byte blocks whatever the key length, so this one number sets the IV length, the
// padding and the whole-block checks.
constexpr size_t kBlock = 16;

// Frees the context on every way out of runCipher, including the early returns after an error.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Takes the oldest queued OpenSSL error and clears the rest, so a later failure on this thread
// does not report a stale one. The fallback text is used when the queue is empty.
std::string openSslError(const char* fallback) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

// The key length in bytes picks the AES variant: a 32-character key gives AES-256. Any other
// length gives null, which runCipher reports as an invalid key size.
const EVP_CIPHER* cipherFor(size_t keyLength) {
    switch (keyLength) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// Runs AES-CBC over data. OpenSSL pads (PKCS7) itself; every other scheme is applied here around a
// cipher with its own padding off.
std::optional<Bytes> runCipher(bool encrypt, std::span<const std::uint8_t> data, std::string_view key,
                               std::string_view iv, PaddingMode padding, std::string& error) {
    const EVP_CIPHER* cipher = cipherFor(key.size());
    if (!cipher) {
        error = "Specified key is not a valid size for this algorithm.";
        return std::nullopt;
    }
    if (iv.size() != kBlock) {
        error = "Specified initialization vector (IV) does not match the block size for this algorithm.";
        return std::nullopt;
    }
    // A copy, because padding may be appended and the caller's bytes must stay as they are.
    Bytes input(data.begin(), data.end());
    if (encrypt && padding != PaddingMode::PKCS7) {
        const size_t rest = input.size() % kBlock;
        if (padding == PaddingMode::None) {
            if (rest != 0) {
                error = "The input data is not a complete block.";
                return std::nullopt;
            }
        } else if (padding == PaddingMode::Zeros) {
            // Fills up to the next block with zeros: 20 bytes become 32. Input that already ends
            // on a block, empty input included, gets nothing added.
            if (rest != 0) input.resize(input.size() + kBlock - rest, 0);
        } else {
            // Between 1 and 16 bytes: 20 bytes of input get 12, while 32 bytes get a whole extra
            // block. The last byte can therefore be read as a count on decryption in every case.
            const size_t pad = kBlock - rest;
            Bytes tail(pad, 0);
            // ISO10126 fills all but the last byte with random values, so with a pad of 1 there is
            // nothing to draw. ANSIX923 keeps the zeros.
            if (padding == PaddingMode::ISO10126 && pad > 1 &&
                RAND_bytes(tail.data(), static_cast<int>(pad - 1)) != 1) {
                error = openSslError("Random padding could not be generated.");
                return std::nullopt;
            }
            tail.back() = static_cast<std::uint8_t>(pad);
            input.insert(input.end(), tail.begin(), tail.end());
        }
    }
    // Empty input passes this check; under PKCS7 it then fails in the final step, since there is
    // no padding to remove.
    if (!encrypt && input.size() % kBlock != 0) {
        error = "The input data is not a complete block.";
        return std::nullopt;
    }

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        error = openSslError("Cipher context could not be created.");
        return std::nullopt;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    // Padding is set once the context has its cipher. With it off, OpenSSL refuses a partial block
    // at the end, which is why the input was brought to whole blocks above.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), padding == PaddingMode::PKCS7 ? 1 : 0) != 1) {
        error = openSslError("Cipher could not be initialised.");
        return std::nullopt;
    }
    // One block of room beyond the input, because PKCS7 can add a full block: 32 bytes encrypt to
    // 48.
    Bytes out(input.size() + kBlock);
    int written = 0, finalWritten = 0;
    // The final step writes straight after what the update produced. When decrypting PKCS7 it also
    // checks the padding, so damaged input or a wrong key usually shows up here.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) !=
            1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) {
        error = encrypt ? openSslError("Encryption failed.")
                        : openSslError("Padding is invalid and cannot be removed.");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + finalWritten));

    // These two schemes end in a count byte that OpenSSL was told to ignore, so they are checked
    // and stripped here. Zeros fill stays in the output, as its length is not recorded.
    if (!encrypt && (padding == PaddingMode::ANSIX923 || padding == PaddingMode::ISO10126)) {
        const size_t pad = out.empty() ? 0 : out.back();
        // The count is checked before it is used as an offset; 0, or anything above 16, is
        // refused.
        bool ok = pad >= 1 && pad <= kBlock && pad <= out.size();
        // Under ANSIX923 the fill before the count byte must be zero. ISO10126 fill is random and
        // cannot be checked.
        if (ok && padding == PaddingMode::ANSIX923)
            for (size_t i = out.size() - pad; i + 1 < out.size(); ++i) ok = ok && out[i] == 0;
        if (!ok) {
            error = "Padding is invalid and cannot be removed.";
            return std::nullopt;
        }
        out.resize(out.size() - pad);
    }
    return out;
}

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

// A text that is empty only after trimming still goes on and is encrypted as the empty text, so it
// gives one block of padding and not "".
std::optional<std::string> CryptoUtil::EncryptData(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::string();
    // Held in a local because the key and IV are passed on as views for the length of the call.
    const VXPluginsSettings settings = VXPluginsSettings::Get();
    return EncryptData(VXEncoding::Trim(*text), settings.serverCryptoKey, settings.serverIV,
                       PaddingMode::PKCS7);
}

std::optional<std::string> CryptoUtil::EncryptData(std::optional<std::string_view> normalText,
                                                   std::string_view key, std::string_view iv,
                                                   PaddingMode paddingMode) {
    return WriteEncryptedData(normalText.value_or(std::string_view()), key, iv, paddingMode);
}

// With PKCS7 even an empty text gives 16 cipher bytes, which is 24 Base64 characters.
std::optional<std::string> CryptoUtil::WriteEncryptedData(std::string_view plain, std::string_view key,
                                                          std::string_view iv, PaddingMode paddingMode) {
    std::string error;
    auto cipher = runCipher(true, bytesOf(plain), key, iv, paddingMode, error);
    if (!cipher) {
        Debug::Log("Error in Encryption " + error);
        return std::nullopt;
    }
    return VXEncoding::ToBase64(*cipher);
}

std::optional<std::string> CryptoUtil::DecryptData(std::optional<std::string_view> encryptedData) {
    if (!encryptedData || encryptedData->empty()) return std::nullopt;
    const VXPluginsSettings settings = VXPluginsSettings::Get();
    return DecryptData(VXEncoding::Trim(*encryptedData), settings.serverCryptoKey, settings.serverIV,
                       PaddingMode::PKCS7);
}

// Nothing is trimmed here, and an empty text is passed on; the shared-key overload handles both
// before calling.
std::optional<std::string> CryptoUtil::DecryptData(std::optional<std::string_view> encryptedData,
                                                   std::string_view key, std::string_view iv,
                                                   PaddingMode paddingMode) {
    if (!encryptedData) return std::nullopt;
    return ReadCipherStream(*encryptedData, key, iv, paddingMode);
}

std::optional<std::string> CryptoUtil::ReadCipherStream(std::string_view base64, std::string_view key,
                                                        std::string_view iv, PaddingMode paddingMode) {
    // Shared by the Base64 and the cipher step, so the one log line below names whichever failed.
    std::string error;
    auto cipher = VXEncoding::FromBase64(base64, &error);
    std::optional<Bytes> plain;
    if (cipher) plain = ReadCipherBytes(*cipher, key, iv, paddingMode, error);
    if (!plain) {
        Debug::Log("Error in Decryption " + error);
        return std::nullopt;
    }
    std::string text = VXEncoding::DecodeWithByteOrderMark(*plain);
    // Removes each NUL in the text, wherever it stands, since zero fill cannot be told from data.
    // DecryptBytes does no such removal and returns the fill with the data.
    if (paddingMode == PaddingMode::Zeros) std::erase(text, '\0');
    return text;
}

// Leaves logging to its callers, which get the reason in error.
std::optional<Bytes> CryptoUtil::ReadCipherBytes(std::span<const std::uint8_t> cipher, std::string_view key,
                                                 std::string_view iv, PaddingMode paddingMode,
                                                 std::string& error) {
    return runCipher(false, cipher, key, iv, paddingMode, error);
}

std::optional<Bytes> CryptoUtil::DecryptBytes(const std::optional<Bytes>& encryptedBytes) {
    if (!encryptedBytes) return std::nullopt;
    const VXPluginsSettings settings = VXPluginsSettings::Get();
    return DecryptBytes(encryptedBytes, settings.serverCryptoKey, settings.serverIV, PaddingMode::PKCS7);
}

std::optional<Bytes> CryptoUtil::DecryptBytes(const std::optional<Bytes>& encryptedBytes,
                                              std::string_view key, std::string_view iv,
                                              PaddingMode paddingMode) {
    if (!encryptedBytes) return std::nullopt;
    std::string error;
    auto plain = ReadCipherBytes(*encryptedBytes, key, iv, paddingMode, error);
    if (!plain) Debug::Log("Error in Decryption " + error);
    return plain;
}

// The file's text goes through the shared-key DecryptData, so it is trimmed before decoding. The
// prefix is joined to each message with no separator of its own.
std::optional<std::string> CryptoUtil::DecryptDataFromFile(const std::string& filePath,
                                                           std::string_view logPrefix) {
    if (filePath.empty()) {
        Debug::Log(std::string(logPrefix) + "filePath is empty");
        return std::nullopt;
    }
    auto cipherText = Util::ReadFile(filePath, "VX_Util->>ReadFile_String->>");
    if (!cipherText) {
        Debug::Log(std::string(logPrefix) + "unable to read file from path: " + filePath);
        return std::nullopt;
    }
    auto plain = DecryptData(*cipherText);
    // An empty result is logged like a failure but still returned as an empty text, so a caller
    // can tell it from nothing.
    if (!plain || plain->empty())
        Debug::Log(std::string(logPrefix) + "unable to decrypt data from filePath: " + filePath +
                   ", data=" + *cipherText);
    return plain;
}
