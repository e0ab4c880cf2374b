/*
 * Checks AES-256 encryption in CBC mode against published vectors, then through round trips,
 * padding schemes, files and bad input. EncryptData turns text into Base64 and DecryptData
 * reverses it, while DecryptBytes works on the raw cipher bytes. The long forms are given a key,
 * an IV and a padding mode; the short forms take the key and IV from the plugin settings, which
 * are shared state that a test must put back. Failures come back as an empty optional with a line
 * in the log, so the tests clear the log before counting.
 */
#include "services/Utils/CryptoUtil.h"
#include "ServicesTestSupport.h"
#include "services/VXPluginsSettings.h"

namespace fs = std::filesystem;

// The vectors are NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
class CryptoUtilTest : public ServicesTest {
protected:
    // Keys and IVs are passed as strings of raw bytes, not as hex: the 64 digits of the key make
    // 32 bytes. The IV begins with a zero byte, so the text must carry its length and cannot end
    // at the first zero.
    static std::string Text(const Bytes& b) { return std::string(VXEncoding::AsText(b)); }
    const std::string key = Text(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
    const std::string iv = Text(FromHex("000102030405060708090a0b0c0d0e0f"));
    // 128 hex digits make 64 bytes, exactly four AES blocks, which is why this text can be
    // encrypted with no padding.
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes cipher = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                 "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(CryptoUtilTest, MatchesTheNistAes256CbcVectors) {
    auto encrypted = CryptoUtil::EncryptData(Text(plain), key, iv, PaddingMode::None);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(*encrypted, VXEncoding::ToBase64(cipher));
    EXPECT_EQ(CryptoUtil::DecryptBytes(cipher, key, iv, PaddingMode::None), plain);

    // PKCS7 adds one whole block after the four full ones; the rest is the same cipher text.
    auto padded = VXEncoding::FromBase64(*CryptoUtil::EncryptData(Text(plain), key, iv, PaddingMode::PKCS7));
    ASSERT_TRUE(padded);
    // 64 bytes of text plus a full padding block of 16.
    ASSERT_EQ(padded->size(), 80u);
    // In CBC a block depends only on itself and the blocks before it, so padding added at the end
    // leaves the first 64 bytes unchanged.
    EXPECT_TRUE(std::equal(cipher.begin(), cipher.end(), padded->begin()));
    EXPECT_EQ(CryptoUtil::DecryptBytes(*padded, key, iv, PaddingMode::PKCS7), plain);
}

TEST_F(CryptoUtilTest, ShortFormsUseTheConfiguredKeyTrimAndRoundTrip) {
    // The settings are shared by the whole process. They are restored before the first ASSERT,
    // because a failed ASSERT leaves the test at once and would keep the custom key in place for
    // later tests.
    const VXPluginsSettings saved = VXPluginsSettings::Get();
    VXPluginsSettings custom;
    custom.serverCryptoKey = "0123456789abcdef0123456789abcdef";
    custom.serverIV = "fedcba9876543210";
    VXPluginsSettings::Set(custom);
    const auto shortForm = CryptoUtil::EncryptData("  päyload ✓\n");
    VXPluginsSettings::Set(saved);
    ASSERT_TRUE(shortForm);
    // The long form is given the text without its outer spaces and newline. Equal results show
    // that the short form trims first, uses the configured key and IV, and pads with PKCS7.
    EXPECT_EQ(*shortForm, *CryptoUtil::EncryptData("päyload ✓", custom.serverCryptoKey, custom.serverIV,
                                                   PaddingMode::PKCS7));

    const auto sealed = CryptoUtil::EncryptData("{\"coins\":10}");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(CryptoUtil::DecryptData(" " + *sealed + "\r\n"), "{\"coins\":10}");
    // The two directions treat absent input differently: encrypting nothing gives an empty text,
    // decrypting nothing gives no value.
    EXPECT_EQ(CryptoUtil::EncryptData(""), "");
    EXPECT_EQ(CryptoUtil::EncryptData(std::nullopt), "");
    EXPECT_EQ(CryptoUtil::DecryptData(""), std::nullopt);
    EXPECT_EQ(CryptoUtil::DecryptData(std::nullopt), std::nullopt);
    // An empty text still makes one block of padding.
    EXPECT_EQ(
        CryptoUtil::EncryptData("", custom.serverCryptoKey, custom.serverIV, PaddingMode::PKCS7)->size(),
        24u);
}

TEST_F(CryptoUtilTest, BadInputIsLoggedAndGivesNothing) {
    // AES-256 needs a key of 32 bytes and CBC an IV of 16, one per block byte.
    const std::string goodKey(32, 'k'), goodIv(16, 'i');
    const auto sealed = *CryptoUtil::EncryptData("secret", goodKey, goodIv, PaddingMode::PKCS7);
    struct Case {
        const char* what;
        std::string input, key, iv;
    };
    // Each row spoils one thing and keeps the rest good. "secret" seals to one block, or 24 Base64
    // characters; cutting three leaves 21, which is not a multiple of four. The wrong key is
    // noticed through the padding, and with fixed inputs the outcome is the same on every run.
    const Case cases[] = {
        {"wrong key", sealed, std::string(32, 'x'), goodIv},
        {"not Base64", "@@@@####", goodKey, goodIv},
        {"truncated Base64", sealed.substr(0, sealed.size() - 3), goodKey, goodIv},
        {"not a whole block", VXEncoding::ToBase64(std::string_view("abc")), goodKey, goodIv},
        {"key of a bad length", sealed, "short", goodIv},
        {"IV of a bad length", sealed, goodKey, "iv"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(CryptoUtil::DecryptData(c.input, c.key, c.iv, PaddingMode::PKCS7), std::nullopt) << c.what;
        EXPECT_EQ(logs.count("Error in Decryption "), 1u) << c.what << "\n" << logs.text();
    }
    logs.clear();
    EXPECT_EQ(CryptoUtil::EncryptData("x", "short", goodIv, PaddingMode::PKCS7), std::nullopt);
    // Eleven bytes do not fill a block, and with no padding nothing may be added to complete it.
    EXPECT_EQ(CryptoUtil::EncryptData("not a block", goodKey, goodIv, PaddingMode::None), std::nullopt);
    EXPECT_EQ(logs.count("Error in Encryption "), 2u);
    logs.clear();
    // Three bytes are a failed decryption and are logged, while a missing value returns quietly;
    // hence one log line for two calls.
    EXPECT_EQ(CryptoUtil::DecryptBytes(Bytes{1, 2, 3}), std::nullopt);
    EXPECT_EQ(CryptoUtil::DecryptBytes(std::nullopt), std::nullopt);
    EXPECT_EQ(logs.count("Error in Decryption "), 1u);
}

TEST_F(CryptoUtilTest, PaddingSchemesAndByteOrderMarks) {
    const std::string k(32, 'k'), v(16, 'v');
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the text, giving five bytes instead of two. With
    // zero padding the decrypted text loses its zeros, the inner one included, so "abcd" comes
    // back.
    const std::string withNuls = "ab\0cd"s;
    EXPECT_EQ(CryptoUtil::DecryptData(*CryptoUtil::EncryptData(withNuls, k, v, PaddingMode::Zeros), k, v,
                                      PaddingMode::Zeros),
              "abcd");
    // The text is exactly 16 bytes, so each of these modes has to add a whole block and remove it
    // again. ISO10126 fills with random bytes, so its cipher text is not repeatable and only the
    // round trip is compared.
    for (PaddingMode mode : {PaddingMode::ANSIX923, PaddingMode::ISO10126, PaddingMode::PKCS7})
        EXPECT_EQ(
            CryptoUtil::DecryptData(*CryptoUtil::EncryptData("sixteen bytes!!!", k, v, mode), k, v, mode),
            "sixteen bytes!!!");
    // A UTF-8 byte order mark at the start is dropped from the decrypted text.
    EXPECT_EQ(CryptoUtil::DecryptData(*CryptoUtil::EncryptData("\xEF\xBB\xBFhello", k, v, PaddingMode::PKCS7),
                                      k, v, PaddingMode::PKCS7),
              "hello");
    // FF FE marks little-endian UTF-16. The six bytes are two for the mark and two for each
    // letter, and they come back as the plain text "hi".
    const std::string utf16 = "\xFF\xFEh\0i\0"s;
    EXPECT_EQ(CryptoUtil::DecryptData(*CryptoUtil::EncryptData(utf16, k, v, PaddingMode::PKCS7), k, v,
                                      PaddingMode::PKCS7),
              "hi");
}

TEST_F(CryptoUtilTest, DecryptsAFileOfBase64CipherText) {
    const fs::path file = saveFolder() / "GameVariable_JSON.bin";
    // The newline after the Base64 must not upset reading the file back. The file is sealed with
    // the short form, so it is opened with the configured key.
    WriteAll(file, *CryptoUtil::EncryptData("{\"v\":1}") + "\n");
    EXPECT_EQ(CryptoUtil::DecryptDataFromFile(file.string(), "GV->>"), "{\"v\":1}");

    logs.clear();
    EXPECT_EQ(CryptoUtil::DecryptDataFromFile((saveFolder() / "missing.bin").string(), "GV->>"),
              std::nullopt);
    EXPECT_TRUE(logs.contains("GV->>unable to read file from path: "));
    // A file that cannot be read ends the call before any decryption is tried, so only the read
    // failure is logged.
    EXPECT_FALSE(logs.contains("Error in Decryption"));

    EXPECT_EQ(CryptoUtil::DecryptDataFromFile("", "GV->>"), std::nullopt);
    EXPECT_TRUE(logs.contains("GV->>filePath is empty"));

    // Sixteen Base64 characters with two padding signs hold 10 bytes, less than one block, so the
    // file reads well but cannot be decrypted. The log line then carries both the path and the
    // file's content.
    WriteAll(file, "bm90IGNpcGhlcg==");
    logs.clear();
    EXPECT_EQ(CryptoUtil::DecryptDataFromFile(file.string(), "GV->>"), std::nullopt);
    EXPECT_TRUE(logs.contains("GV->>unable to decrypt data from filePath: " + file.string() +
                              ", data=bm90IGNpcGhlcg=="));
}
