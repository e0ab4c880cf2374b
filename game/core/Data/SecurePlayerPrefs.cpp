/*
 * Stores integers and strings in one of two forms, chosen by UseSecurePlayerPref: plain text under
 * the key itself, or DES-encrypted text under the MD5 of the key. The password matters only for
 * the protected form. GetIntForPlayerPref and HasProtectedKey ignore the switch and look at the
 * protected form directly, which lets the legacy migration read old entries while new values are
 * written plain.
 */
#include "core/Data/SecurePlayerPrefs.h"
#include "services/Utils/VXEncoding.h"

#include <charconv>

#include <openssl/evp.h>

#include "core/Data/DESEncryption.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

// `ok` carries the result of the decryption, since an empty text alone could not tell a failure
// from a stored empty value.
std::string readProtected(std::string_view key, std::string_view password, bool& ok) {
    std::string plain;
    ok = DESEncryption().TryDecrypt(engine::Prefs::getString(SecurePlayerPrefs::GenerateMD5(key)), password,
                                    plain);
    return plain;
}

void writeProtected(std::string_view key, std::string_view value, std::string_view password) {
    // When encryption fails nothing is written, so an earlier entry under the same key keeps its
    // value.
    if (auto cipher = DESEncryption().Encrypt(value, password))
        engine::Prefs::setString(SecurePlayerPrefs::GenerateMD5(key), *cipher);
    else
        engine::Log::error("SecurePlayerPrefs->>the value of " + std::string(key) + " was not stored");
}

} // namespace

bool SecurePlayerPrefs::TryParseInt(std::string_view text, int& value) {
    auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so a leading plus is dropped by hand: "+5" reads as
    // 5. In "+-5" it stays, and the text is refused instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to be consumed, so "12a" fails, as does a number beyond int. `value` is
    // assigned only after this check and keeps its old content on failure.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

std::string SecurePlayerPrefs::GenerateMD5(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    return VXEncoding::ToHex(std::span<const std::uint8_t>(digest, length), true);
}

bool SecurePlayerPrefs::HasKey(std::string_view key) {
    return UseSecurePlayerPref ? HasProtectedKey(key) : engine::Prefs::hasKey(key);
}

bool SecurePlayerPrefs::HasProtectedKey(std::string_view key) {
    return engine::Prefs::hasKey(GenerateMD5(key));
}

void SecurePlayerPrefs::SetInt(std::string_view key, int value, std::string_view password) {
    // Both forms hold the number as decimal text, so GetInt has to parse it back.
    if (UseSecurePlayerPref)
        writeProtected(key, std::to_string(value), password);
    else
        engine::Prefs::setString(key, std::to_string(value));
}

int SecurePlayerPrefs::GetInt(std::string_view key, int defaultValue, std::string_view password) {
    if (UseSecurePlayerPref) return GetIntForPlayerPref(key, defaultValue, password);
    if (!engine::Prefs::hasKey(key)) return defaultValue;
    int value = 0;
    // A stored text that is not a number counts as missing and gives the default.
    return TryParseInt(engine::Prefs::getString(key), value) ? value : defaultValue;
}

void SecurePlayerPrefs::SetString(std::string_view key, std::string_view value, std::string_view password) {
    if (UseSecurePlayerPref)
        writeProtected(key, value, password);
    else
        engine::Prefs::setString(key, value);
}

std::string SecurePlayerPrefs::GetString(std::string_view key, std::string_view password) {
    if (!UseSecurePlayerPref) return engine::Prefs::getString(key);
    if (!HasProtectedKey(key)) return {};
    bool ok = false;
    return readProtected(key, password, ok);
}

std::string SecurePlayerPrefs::GetString(std::string_view key, std::string_view defaultValue,
                                         std::string_view password) {
    // The default stands in for a missing entry only; a stored empty string comes back empty.
    if (!HasKey(key)) return std::string(defaultValue);
    return GetString(key, password);
}

int SecurePlayerPrefs::GetIntForPlayerPref(std::string_view key, int defaultValue,
                                           std::string_view password) {
    if (!HasProtectedKey(key)) return defaultValue;
    bool ok = false;
    const std::string plain = readProtected(key, password, ok);
    int value = 0;
    // The default covers a missing entry, a failed decryption and a decrypted text that is no
    // number, so a caller cannot tell these apart. The migration therefore checks password and
    // cipher before it reads anything.
    return ok && TryParseInt(plain, value) ? value : defaultValue;
}
