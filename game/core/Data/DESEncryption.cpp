/*
 * Encrypts text under a password with DES-CBC and turns it into Base64, and reverses this. Encrypt
 * draws a random IV, derives the key from the password with that IV as salt, and puts the IV in
 * front of the ciphertext; TryDecrypt reads it back from there to derive the same key. Both go
 * through DesCbc, which borrows a shared, lazily loaded cipher guarded by a mutex. Failures come
 * back as an empty optional or false, never as an exception thrown on purpose.
 */
#include "core/Data/DESEncryption.h"

#include <memory>
#include <mutex>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include "engine/Log.h"
#include "services/Utils/VXEncoding.h"

namespace {

// In bytes; the key and the IV have this size too.
constexpr std::size_t BlockSize = 8;

// Single DES lives only in OpenSSL's legacy provider. It is loaded into a library context of our own
// so the rest of the process keeps OpenSSL's implicit default provider untouched.
class LegacyCipher {
public:
    // A step that fails leaves its handle null and the later ones are skipped or fail, so a null
    // cipher() is the one sign that DES cannot be used.
    explicit LegacyCipher(const std::string& provider) {
        ctx_ = OSSL_LIB_CTX_new();
        if (!ctx_) return;
        legacy_ = OSSL_PROVIDER_load(ctx_, provider.c_str());
        default_ = OSSL_PROVIDER_load(ctx_, "default");
        if (legacy_ && default_) cipher_ = EVP_CIPHER_fetch(ctx_, "DES-CBC", nullptr);
        // A provider that is not installed leaves its reasons on the error queue.
        ERR_clear_error();
    }
    ~LegacyCipher() {
        // The cipher goes before the providers it came from, and the context they live in goes
        // last. The two OpenSSL free calls accept null.
        EVP_CIPHER_free(cipher_);
        if (default_) OSSL_PROVIDER_unload(default_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        OSSL_LIB_CTX_free(ctx_);
    }
    // A copy would release the same handles a second time.
    LegacyCipher(const LegacyCipher&) = delete;
    LegacyCipher& operator=(const LegacyCipher&) = delete;

    const EVP_CIPHER* cipher() const { return cipher_; }

private:
    OSSL_LIB_CTX* ctx_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    EVP_CIPHER* cipher_ = nullptr;
};

std::mutex cipherMutex;
std::shared_ptr<LegacyCipher>& loadedCipher() {
    static std::shared_ptr<LegacyCipher> cipher;
    return cipher;
}

// Loaded on first use and kept; a caller holds its copy for the length of one operation.
std::shared_ptr<LegacyCipher> legacyCipher() {
    std::lock_guard lock(cipherMutex);
    auto& cipher = loadedCipher();
    // An object whose cipher failed to load is kept as well, so the load is not retried until
    // ReloadCipherFrom replaces it.
    if (!cipher) cipher = std::make_shared<LegacyCipher>("legacy");
    return cipher;
}

// Adds the oldest queued OpenSSL error, if there is one, then empties the queue so that a later
// failure does not report this one's leftovers.
std::string openSslError(std::string_view what) {
    std::string text(what);
    if (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

} // namespace

bool DESEncryption::IsAvailable() {
    return legacyCipher()->cipher() != nullptr;
}

void DESEncryption::ReloadCipherFrom(const std::string& provider) {
    // Built before the lock is taken, so a slow load holds up nobody. Operations under way keep
    // the old cipher alive through their own shared_ptr.
    auto cipher = std::make_shared<LegacyCipher>(provider);
    std::lock_guard lock(cipherMutex);
    loadedCipher() = std::move(cipher);
}

std::optional<std::vector<std::uint8_t>> DESEncryption::DeriveKey(std::string_view password,
                                                                  std::span<const std::uint8_t> salt,
                                                                  int iterations, std::size_t length) {
    std::vector<std::uint8_t> key(length);
    // PBKDF2 with HMAC-SHA1; OpenSSL returns 1 on success.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          key.data()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    return key;
}

std::optional<std::vector<std::uint8_t>> DESEncryption::DesCbc(std::span<const std::uint8_t> key,
                                                               std::span<const std::uint8_t> iv,
                                                               std::span<const std::uint8_t> data,
                                                               bool encrypt, bool pkcs7, std::string* error) {
    auto fail = [&](std::string_view what) -> std::optional<std::vector<std::uint8_t>> {
        const std::string text = openSslError(what);
        if (error) *error = text;
        return std::nullopt;
    };
    if (key.size() != BlockSize || iv.size() != BlockSize) return fail("DES needs an 8-byte key and IV");
    const std::shared_ptr<LegacyCipher> legacy = legacyCipher();
    const EVP_CIPHER* cipher = legacy->cipher();
    if (!cipher) return fail("DES-CBC is not available");

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        return fail("DES-CBC set-up failed");
    // With padding off the data must be whole blocks: 16 bytes pass, while 10 make the final call
    // fail.
    EVP_CIPHER_CTX_set_padding(ctx.get(), pkcs7 ? 1 : 0);

    // Padding can add up to a whole block: 16 bytes of text become 24.
    std::vector<std::uint8_t> out(data.size() + BlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
        return fail("DES-CBC failed");
    // Writes behind what the update produced. When decrypting with padding, this is the step that
    // checks it.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1)
        return fail(encrypt ? "DES-CBC failed" : "Padding is invalid or the key is wrong");
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::optional<std::string> DESEncryption::Encrypt(std::optional<std::string_view> plainText,
                                                  std::optional<std::string_view> password) {
    if (!plainText) {
        engine::Log::error("DESEncryption->>Encrypt->>Value cannot be null. (Parameter 'plainText')");
        return std::nullopt;
    }
    if (!password || password->empty()) {
        engine::Log::error("DESEncryption->>Encrypt->>Value cannot be null. (Parameter 'password')");
        return std::nullopt;
    }
    std::uint8_t iv[BlockSize];
    if (RAND_bytes(iv, sizeof iv) != 1) {
        engine::Log::error("DESEncryption->>Encrypt->>" + openSslError("no random IV"));
        return std::nullopt;
    }
    // The IV serves as the salt too, so the same text and password give a new key and a new result
    // each time.
    const auto key = DeriveKey(*password, iv, Iterations, BlockSize);
    if (!key) {
        engine::Log::error("DESEncryption->>Encrypt->>key derivation failed");
        return std::nullopt;
    }
    std::string error;
    const auto cipherText = DesCbc(*key, iv, VXEncoding::ToBytes(*plainText), true, true, &error);
    if (!cipherText) {
        engine::Log::error("DESEncryption->>Encrypt->>" + error);
        return std::nullopt;
    }
    // For 10 bytes of text the ciphertext is 16 bytes; with the IV that makes 24, or 32 Base64
    // characters.
    std::vector<std::uint8_t> joined(iv, iv + BlockSize);
    joined.insert(joined.end(), cipherText->begin(), cipherText->end());
    return VXEncoding::ToBase64(joined);
}

bool DESEncryption::TryDecrypt(std::optional<std::string_view> cipherText,
                               std::optional<std::string_view> password, std::string& plainText) {
    // Cleared first, so every failure leaves the caller an empty string and not its earlier
    // content.
    plainText.clear();
    // Missing or empty input is refused without a log entry, unlike in Encrypt.
    if (!cipherText || cipherText->empty() || !password || password->empty()) return false;

    std::string error;
    const auto bytes = VXEncoding::FromBase64(*cipherText, &error);
    if (!bytes) {
        engine::Log::error("DESEncryption->>TryDecrypt->>" + error);
        return false;
    }
    // At least the IV and one block.
    if (bytes->size() < 2 * BlockSize) {
        engine::Log::error("DESEncryption->>TryDecrypt->>the value is too short");
        return false;
    }
    // Only a view into bytes, which has to live until DesCbc is done.
    const std::span<const std::uint8_t> iv(bytes->data(), BlockSize);
    // Iterations and key length must match those in Encrypt; changing them makes values encrypted
    // earlier unreadable.
    const auto key = DeriveKey(*password, iv, Iterations, BlockSize);
    if (!key) {
        engine::Log::error("DESEncryption->>TryDecrypt->>key derivation failed");
        return false;
    }
    const auto plain =
        DesCbc(*key, iv, std::span<const std::uint8_t>(bytes->data() + BlockSize, bytes->size() - BlockSize),
               false, true, &error);
    if (!plain) {
        engine::Log::error("DESEncryption->>TryDecrypt->>" + error);
        return false;
    }
    plainText = VXEncoding::DecodeUtf8(*plain);
    return true;
}
