#pragma once
// The wrapper the valuable integers go through. In plain mode (the one in use) a value is its decimal
// text under its own key; the protected mode of earlier versions (MD5 of the key, DES-enciphered
// value) is still implemented so their entries can be read.
#include <string>
#include <string_view>

class SecurePlayerPrefs {
public:
    // Nothing sets it: the wrapper works in plain mode.
    static inline bool UseSecurePlayerPref = false;

    static void SetInt(std::string_view key, int value, std::string_view password);
    static int GetInt(std::string_view key, int defaultValue, std::string_view password);
    static void SetString(std::string_view key, std::string_view value, std::string_view password);
    static std::string GetString(std::string_view key, std::string_view password);
    static std::string GetString(std::string_view key, std::string_view defaultValue,
                                 std::string_view password);
    static bool HasKey(std::string_view key);
    // 32 upper-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static std::string GenerateMD5(std::string_view text);
    // Always reads the protected form, whatever the mode.
    static int GetIntForPlayerPref(std::string_view key, int defaultValue, std::string_view password);
    // Whether a protected entry exists for the key.
    static bool HasProtectedKey(std::string_view key);

    // A whole number in decimal (surrounding blanks and a sign allowed, as the platform's parser does).
    static bool TryParseInt(std::string_view text, int& value);
};
