/*
 * Checks the DES protection of old saved values, the prefs wrapper that can read them, their
 * one-time move to plain prefs, and the signature put on requests. Published vectors fix the
 * primitives, and one entry made with other tools fixes the stored format, which a round trip
 * alone could not do. The migration and the signature take their keys from the static
 * DataManagerSettings, so a test sets these before the call and holds a guard that restores them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Data/DESEncryption.h"
#include "core/Data/DataManagerSettings.h"
#include "core/Data/LegacyPrefsMigration.h"
#include "core/Data/RequestSignature.h"
#include "core/Data/SecurePlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "services/Utils/VXEncoding.h"

using engine::Prefs;

namespace {

// Reads two digits per byte, so "0102" gives 1 and 2. An odd last digit is dropped, and a pair
// that does not start as a hex number makes stoi throw.
std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high half of each byte first: 0xe5 gives 14 and 5, hence "e5". The digits are lower
// case, so expected texts must be too.
std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Restores the build's settings after a test changed them.
struct SettingsGuard {
    DataManagerSettings saved = DataManagerSettings::Get();
    ~SettingsGuard() { DataManagerSettings::Set(saved); }
};

// Deploys a password for the migration, which waits while the placeholder is in place.
struct DeployedPassword : SettingsGuard {
    explicit DeployedPassword(const char* password = "abcdefg") {
        // The base class has already taken its copy. Starting from it changes the password alone
        // and leaves the other settings as they were.
        DataManagerSettings settings = saved;
        settings.encryptionKey = password;
        DataManagerSettings::Set(settings);
    }
};

// An OpenSSL without its legacy provider, until the guard goes.
struct CipherMissing {
    // No provider has this name, so the load fails and IsAvailable turns false. The cipher is
    // shared by the whole process, which is why the destructor must load the real provider again.
    CipherMissing() { DESEncryption::ReloadCipherFrom("no-such-provider"); }
    ~CipherMissing() { DESEncryption::ReloadCipherFrom("legacy"); }
};

// A legacy entry made outside our code (PBKDF2-HMAC-SHA1 and DES-CBC from other tools): password
// "abcdefg", IV 0102030405060708, value "1250".
constexpr const char* GoldenEntry = "AQIDBAUGBwhojfhbSP7hlA==";

} // namespace

TEST(DESEncryption, PublishedVectors) {
    // FIPS 81 CBC example.
    const auto key = hex("0123456789abcdef");
    const auto iv = hex("1234567890abcdef");
    const std::string plain = "Now is the time for all ";
    // The first flag chooses enciphering or deciphering, the second padding. The text is 24 bytes,
    // three whole DES blocks, so it can go without padding and match the published result byte for
    // byte.
    const auto cipher = DESEncryption::DesCbc(key, iv, VXEncoding::ToBytes(plain), true, false);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(toHex(*cipher), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    const auto back = DESEncryption::DesCbc(key, iv, *cipher, false, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    const auto padded = DESEncryption::DesCbc(key, iv, VXEncoding::ToBytes(plain), true, true);
    ASSERT_TRUE(padded);
    // Padding has to add at least one byte to be removable, so a text that already fills its
    // blocks grows from 24 to 32.
    EXPECT_EQ(padded->size(), 32u) << "a whole block of padding";

    // RFC 6070 PBKDF2-HMAC-SHA1.
    const std::string salt = "salt";
    const std::span<const std::uint8_t> s(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size());
    struct Case {
        int iterations;
        const char* expected;
    };
    for (const Case& c : {Case{1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
                          Case{2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
                          Case{4096, "4b007901b765489abead49d926f721d065a429c1"}}) {
        // Twenty bytes are one full SHA-1 output, the length the published answers have. The
        // counts 1, 2 and 4096 show that the number of rounds asked for is the number run.
        const auto derived = DESEncryption::DeriveKey("password", s, c.iterations, 20);
        ASSERT_TRUE(derived);
        EXPECT_EQ(toHex(*derived), c.expected) << c.iterations;
    }
}

TEST(DESEncryption, RoundTripsWithAFreshIvAndRejectsBadInput) {
    engine::Runtime rt;
    DESEncryption des;
    const auto one = des.Encrypt("12345", "abcdefg");
    const auto two = des.Encrypt("12345", "abcdefg");
    ASSERT_TRUE(one && two);
    EXPECT_NE(*one, *two) << "fresh IV per call";
    std::string plain;
    // TryDecrypt gets only the text and the password, so the fresh IV has to travel inside the
    // entry.
    EXPECT_TRUE(des.TryDecrypt(*one, "abcdefg", plain));
    EXPECT_EQ(plain, "12345");

    // Encrypt and TryDecrypt could change layout or round count together and still agree with each
    // other. This fixed entry would then stop reading, as would the saves of existing players.
    EXPECT_TRUE(des.TryDecrypt(GoldenEntry, "abcdefg", plain));
    EXPECT_EQ(plain, "1250") << "reads what earlier versions wrote";

    engine::LogCapture log;
    // The old content shows that a failure clears the output, so a caller who ignores the result
    // does not go on with an earlier value.
    plain = "stale";
    EXPECT_FALSE(des.TryDecrypt("", "abcdefg", plain));
    EXPECT_EQ(plain, "");
    EXPECT_FALSE(des.TryDecrypt(std::nullopt, "abcdefg", plain));
    EXPECT_FALSE(des.TryDecrypt(*one, "", plain));
    EXPECT_FALSE(log.contains("TryDecrypt")) << "absent arguments fail quietly";

    // The second text is sound Base64 but holds only eight bytes, the length of the IV, so no
    // cipher block is left to read.
    for (const char* bad : {"not base64!", "AQIDBAUGBwg="}) {
        plain = "stale";
        EXPECT_FALSE(des.TryDecrypt(bad, "abcdefg", plain)) << bad;
        EXPECT_EQ(plain, "");
    }
    plain = "stale";
    // Padding is the only check on the password, and a wrong one passes it by chance about once in
    // 256. Entry and password are fixed here, so the outcome is the same on each run.
    EXPECT_FALSE(des.TryDecrypt(GoldenEntry, "wrongpw", plain)) << "a wrong password breaks the padding";
    EXPECT_EQ(plain, "");
    // Two malformed texts and one wrong password make three; the absent arguments before them add
    // none.
    EXPECT_EQ(log.count("DESEncryption->>TryDecrypt"), 3u) << "one console line per failure";

    EXPECT_FALSE(des.Encrypt(std::nullopt, "abcdefg"));
    EXPECT_TRUE(log.contains("plainText"));
    EXPECT_FALSE(des.Encrypt("1", ""));
    EXPECT_TRUE(log.contains("password"));
    // Only a missing text is refused. An empty one still produces an entry, since padding gives it
    // a block to encipher.
    EXPECT_TRUE(des.Encrypt("", "abcdefg")) << "an empty text is a text";
}

TEST(SecurePlayerPrefs, PlainModeAndTheProtectedForm) {
    engine::Runtime rt;
    // The protected form uses this digest as its pref key. It is in upper case, and entries
    // already saved under that spelling would not be found under another.
    EXPECT_EQ(SecurePlayerPrefs::GenerateMD5("Coins"), "A2AA6B4BEBF569D55787E53BB224C072");
    EXPECT_EQ(SecurePlayerPrefs::GenerateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(SecurePlayerPrefs::GenerateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");

    SecurePlayerPrefs::SetInt("Coins", -42, "abcdefg");
    // With the secure mode off, the password has no effect on what is stored.
    EXPECT_EQ(Prefs::getString("Coins"), "-42") << "plain decimal text under the plain key";
    EXPECT_EQ(SecurePlayerPrefs::GetInt("Coins", 9, "abcdefg"), -42);

    struct Case {
        const char* text;
        int expected;
    };
    // The whole text must be one int. Trailing letters, a fraction, an empty text and 99999999999,
    // which is above 2147483647, all give the caller's 9, while outer spaces and a plus sign are
    // accepted.
    for (const Case& c : {Case{"12a", 9}, Case{"", 9}, Case{"99999999999", 9}, Case{" 17 ", 17},
                          Case{"+3", 3}, Case{"1.5", 9}}) {
        Prefs::setString("k", c.text);
        EXPECT_EQ(SecurePlayerPrefs::GetInt("k", 9, "abcdefg"), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(SecurePlayerPrefs::GetInt("missing", 9, "abcdefg"), 9);
    EXPECT_EQ(SecurePlayerPrefs::GetString("missing", "fallback", "abcdefg"), "fallback");
    SecurePlayerPrefs::SetString("name", "Runner", "abcdefg");
    EXPECT_EQ(SecurePlayerPrefs::GetString("name", "abcdefg"), "Runner");

    // The protected form, read whatever the mode.
    Prefs::setString(SecurePlayerPrefs::GenerateMD5("HighScore"), GoldenEntry);
    // This reader goes to the digest key and deciphers although the mode is off. A wrong password
    // or an absent entry gives the caller's default, just as a missing plain value does.
    EXPECT_EQ(SecurePlayerPrefs::GetIntForPlayerPref("HighScore", 0, "abcdefg"), 1250);
    EXPECT_EQ(SecurePlayerPrefs::GetIntForPlayerPref("HighScore", 3, "wrongpw"), 3);
    EXPECT_EQ(SecurePlayerPrefs::GetIntForPlayerPref("Nothing", 3, "abcdefg"), 3);

    // Protected mode writes hashed keys and enciphered values.
    SecurePlayerPrefs::UseSecurePlayerPref = true;
    SecurePlayerPrefs::SetInt("Magnet", 6, "abcdefg");
    SecurePlayerPrefs::SetString("alias", "Hero", "abcdefg");
    const bool hasPlain = Prefs::hasKey("Magnet");
    const int readBack = SecurePlayerPrefs::GetInt("Magnet", 0, "abcdefg");
    const std::string alias = SecurePlayerPrefs::GetString("alias", "abcdefg");
    // The mode is static. It goes back before the checks, so these and any later test run in plain
    // mode.
    SecurePlayerPrefs::UseSecurePlayerPref = false;
    EXPECT_FALSE(hasPlain);
    EXPECT_EQ(readBack, 6);
    EXPECT_EQ(alias, "Hero");
    // What protected mode wrote is the same form as the old entries, so this reader finds it with
    // the mode off again.
    EXPECT_EQ(SecurePlayerPrefs::GetIntForPlayerPref("Magnet", 0, "abcdefg"), 6);
}

TEST(LegacyPrefsMigration, NewInstallWritesDefaultsOnceAndSetsTheMarker) {
    // Even a new install needs this: without a deployed password the migration waits and writes no
    // defaults.
    DeployedPassword deployed;
    engine::Runtime rt;
    LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
    EXPECT_EQ(Prefs::getInt("FirstTimeLaunch"), 1);
    // Values are saved as decimal text, the form SecurePlayerPrefs reads in plain mode. Only the
    // marker is an int.
    EXPECT_EQ(Prefs::getString("reviveCount"), "5");
    EXPECT_EQ(Prefs::getString("Coins"), "0");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Prefs::getString("upgrade_" + std::to_string(i)), "0");
    EXPECT_EQ(Prefs::getString("CharacterPurchased4"), "0");
    EXPECT_EQ(Prefs::getString("_OnPauseCoins_"), "0");

    Prefs::setString("Coins", "300");
    // The deleted key is the stronger sign of a second run. A plain value is kept in any case, but
    // a missing reviveCount would come back as "5".
    Prefs::deleteKey("reviveCount");
    LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
    EXPECT_EQ(Prefs::getString("Coins"), "300") << "runs once";
    EXPECT_FALSE(Prefs::hasKey("reviveCount"));
}

TEST(LegacyPrefsMigration, RewritesLegacyEntriesAndKeepsPlainValues) {
    DeployedPassword deployed;
    engine::Runtime rt;
    DESEncryption des;
    // Stores an entry in the old form, digest as key and enciphered text as value. If enciphering
    // fails, value() throws, so the test cannot go on with an entry missing.
    auto protect = [&](const std::string& key, const std::string& value) {
        Prefs::setString(SecurePlayerPrefs::GenerateMD5(key), des.Encrypt(value, "abcdefg").value());
    };
    Prefs::setString(SecurePlayerPrefs::GenerateMD5("Coins"), GoldenEntry);
    protect("reviveCount", "11");
    protect("upgrade_3", "4");
    protect("CharacterPurchased0", "0");
    protect("_OnPauseScore_", "not a number");
    Prefs::setString(SecurePlayerPrefs::GenerateMD5("HighScore"), "damaged");
    // Written by this version's start step before the migration runs.
    Prefs::setString("CharacterPurchased0", "1");

    engine::LogCapture log;
    LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
    EXPECT_EQ(Prefs::getString("Coins"), "1250");
    EXPECT_EQ(Prefs::getString("reviveCount"), "11");
    EXPECT_EQ(Prefs::getString("upgrade_3"), "4");
    // This upgrade has no legacy entry, so it gets the default while its neighbour keeps 4.
    EXPECT_EQ(Prefs::getString("upgrade_2"), "0");
    // The legacy entry says 0 and the plain one 1. Letting the old entry win would take back a
    // purchase made since.
    EXPECT_EQ(Prefs::getString("CharacterPurchased0"), "1") << "an existing plain value is never overwritten";
    EXPECT_EQ(Prefs::getString("_OnPauseScore_"), "0") << "not a whole number counts as missing";
    EXPECT_EQ(Prefs::getString("HighScore"), "0") << "undecipherable counts as missing";
    EXPECT_EQ(Prefs::getInt("FirstTimeLaunch"), 1);
    EXPECT_TRUE(Prefs::hasKey(SecurePlayerPrefs::GenerateMD5("Coins"))) << "legacy entries are kept";
}

TEST(LegacyPrefsMigration, WithoutItsCipherOrTheDeployedPasswordItWaitsForALaterLaunch) {
    struct Case {
        const char* name;
        bool cipherMissing;
        const char* password;
        const char* logLine;
    };
    for (const Case& c : {Case{"no cipher", true, "abcdefg", "the legacy cipher (DES) cannot be loaded"},
                          Case{"placeholder password", false, DataManagerSettings::PlaceholderEncryptionKey,
                               "the legacy password is not deployed"}}) {
        SCOPED_TRACE(c.name);
        DeployedPassword deployed(c.password);
        engine::Runtime rt;
        Prefs::setString(SecurePlayerPrefs::GenerateMD5("Coins"), GoldenEntry);
        {
            // The optional breaks the cipher only in the case that asks for it, and the end of
            // this block brings it back before the later launch.
            std::optional<CipherMissing> missing;
            if (c.cipherMissing) missing.emplace();
            EXPECT_EQ(DESEncryption::IsAvailable(), !c.cipherMissing);
            engine::LogCapture log;
            LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
            EXPECT_EQ(log.count(c.logLine), 1u) << log.text();
            // Either write would be final. The marker stops later runs, and a plain "0" under
            // Coins would keep the legacy 1250 from being taken over.
            EXPECT_FALSE(Prefs::hasKey("FirstTimeLaunch")) << "nothing is marked done";
            EXPECT_FALSE(Prefs::hasKey("Coins")) << "no default overwrites the legacy balance";
            EXPECT_FALSE(Prefs::hasKey("reviveCount"));
        }

        // A later launch with the cipher and the real password migrates.
        DataManagerSettings settings = DataManagerSettings::Get();
        // The first case had this password all along and lacked only the cipher; the placeholder
        // case gets it here. The Runtime is the same one, so the legacy entry is still waiting.
        settings.encryptionKey = "abcdefg";
        DataManagerSettings::Set(settings);
        LegacyPrefsMigration::SecurePlayerprefToPlayerPref();
        EXPECT_EQ(Prefs::getString("Coins"), "1250");
        EXPECT_EQ(Prefs::getInt("FirstTimeLaunch"), 1);
    }
}

TEST(RequestSignature, HmacMd5UnderTheConfiguredKey) {
    SettingsGuard guard;
    DataManagerSettings settings = DataManagerSettings::Get();
    EXPECT_EQ(settings.signatureKey.size(), 49u);
    EXPECT_EQ(settings.encryptionKey.size(), 7u);

    // RFC 2202 cases 1 and 2.
    settings.signatureKey = std::string(16, '\x0b');
    // CreateSignature uses the key that is in the settings when it is called. Two keys in a row
    // show that the first one is not kept.
    DataManagerSettings::Set(settings);
    EXPECT_EQ(RequestSignature::CreateSignature("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d");
    settings.signatureKey = "Jefe";
    DataManagerSettings::Set(settings);
    EXPECT_EQ(RequestSignature::CreateSignature("what do ya want for nothing?"),
              "750c783e6ab0b503eaa86e310a5db738");

    DataManagerSettings::Set(guard.saved);
    // With the configured key only the form is checked: HMAC-MD5 gives 16 bytes, so 32 lower-case
    // digits, for an empty body, JSON and UTF-8 text alike.
    for (const char* body : {"", "{\"score\":10}", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a"}) {
        const std::string signature = RequestSignature::CreateSignature(body);
        EXPECT_EQ(signature.size(), 32u);
        EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos) << signature;
    }
}
