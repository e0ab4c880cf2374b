/*
 * Checks that NrbfCodec reads and writes dictionaries in the .NET binary serialization format and
 * refuses damaged streams. A sample dictionary built in code mirrors a stored fixture, so the same
 * values serve to test reading and writing. The later tests cut, alter or construct streams and
 * expect a refusal, in several cases with a particular reason. Limits on declared lengths and on
 * the memory the entries would take are tested with small inputs that claim or imply large
 * results.
 */
#include "services/Utils/NrbfCodec.h"
#include "ServicesTestSupport.h"

namespace {
// Holds seven entries that cover the value types under test, including null as monostate. The text
// "Runner" occurs twice, so the second use exercises a reference to a string already in the
// stream.
NrbfDictionary SampleDictionary() {
    NrbfDictionary d;
    d.version = 7;
    d.entries = {{"coins", std::int32_t{1250}},
                 {"name", std::string("Runner")},
                 {"musicOn", true},
                 {"volume", 0.5f},
                 {"best", std::int64_t{123456789012}},
                 {"alias", std::string("Runner")},
                 {"missing", std::monostate{}}};
    return d;
}
} // namespace

TEST(NrbfCodecTest, ReadsEveryEntryAndTypeWrittenByDotNet) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_sample.bin"));
    std::string error;
    auto read = NrbfCodec::ReadDictionary(stream, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->entries, SampleDictionary().entries);
    EXPECT_EQ(read->version, 7);

    for (const char* name : {"nrbf/store_empty.bin", "nrbf/netfx_empty_ordinal_comparer.bin"}) {
        auto empty = NrbfCodec::ReadDictionary(ReadAll(Fixture(name)), &error);
        ASSERT_TRUE(empty) << name << ": " << error;
        EXPECT_TRUE(empty->entries.empty()) << name;
    }
}

TEST(NrbfCodecTest, WritesTheRecordLayoutOfDotNet) {
    // The empty store is byte for byte what the platform's serializer wrote.
    NrbfDictionary empty;
    // The version is part of the stream, as the 7 read back from the sample shows, so it must be
    // fixed for a byte comparison.
    empty.version = 0;
    EXPECT_EQ(NrbfCodec::WriteDictionary(empty), ReadAll(Fixture("nrbf/store_empty.bin")));

    // The sample matches up to its last pair, where the platform skipped one object id.
    const Bytes expected = ReadAll(Fixture("nrbf/store_sample.bin"));
    const Bytes written = NrbfCodec::WriteDictionary(SampleDictionary());
    // Equal sizes are asserted first because std::equal below takes its length from the expected
    // stream alone.
    ASSERT_EQ(written.size(), expected.size());
    const size_t lastPair = 0x5e1;
    // Guards the fixed offset: if the fixture changes, the test stops here instead of comparing
    // the wrong range.
    ASSERT_EQ(expected[lastPair], 0x01); // ClassWithId of the last pair
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + lastPair, written.begin()));
    // The bytes from the last pair on may differ, so that part is checked by its meaning, through
    // reading it back.
    EXPECT_EQ(NrbfCodec::ReadDictionary(written)->entries, SampleDictionary().entries);
}

TEST(NrbfCodecTest, BucketCountFollowsTheDictionaryGrowth) {
    // Capacity starts at 3 and, when full, moves to a listed prime of at least twice the size: 3,
    // 7, 17, 37, 89, 197. Eight entries therefore give 17, not the nearer prime 11, and 100
    // entries pass 89 and land on 197.
    const std::pair<size_t, int> cases[] = {{0, 0}, {1, 3},  {3, 3},   {4, 7},
                                            {7, 7}, {8, 17}, {18, 37}, {100, 197}};
    for (const auto& [count, buckets] : cases) EXPECT_EQ(NrbfCodec::HashSizeFor(count), buckets) << count;
}

TEST(NrbfCodecTest, EveryTruncationIsRefused) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_sample.bin"));
    // Starts with an empty stream and stops one byte short of the whole, which is the one length
    // that must be accepted.
    for (size_t length = 0; length < stream.size(); ++length) {
        std::span<const std::uint8_t> prefix(stream.data(), length);
        EXPECT_FALSE(NrbfCodec::ReadDictionary(prefix)) << "length " << length;
    }
}

TEST(NrbfCodecTest, AlteredStreamsAreRefusedWithAReason) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_sample.bin"));
    // Gives the offset of the first match. Text that is not found gives the stream's size, and the
    // bounds check in the loop then fails.
    auto at = [&](std::string_view text) {
        auto it = std::search(stream.begin(), stream.end(), text.begin(), text.end());
        return static_cast<size_t>(it - stream.begin());
    };
    struct Case {
        const char* what;
        size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets are counted from a key's text. "coins" has five letters, so its length byte stands
    // at -1 and the primitive type at +6, after one record byte. "alias" is as long as "coins", so
    // overwriting it makes a duplicate key without moving the bytes behind it. The length {0xFF,
    // 0x7F} is read in groups of seven bits: 127 + 127 * 128 = 16383.
    const Case cases[] = {
        {"not a header", 0, {0x07}},
        {"unknown record type", 0x11, {0x55}},
        {"root is another class", at("Dictionary`2") + 10, {'z'}},
        {"reference to no object", at("alias") + 6, {0x63}},
        {"duplicate key", at("alias"), {'c', 'o', 'i', 'n', 's'}},
        {"unknown primitive type", at("coins") + 6, {0x04}},
        {"value of an unsupported type", at("coins") + 6, {0x0F}}, // UInt32

        {"string length past the end", at("coins") - 1, {0xFF, 0x7F}},
        {"array longer than the stream",
         at(std::string_view("\x07\x03\0\0\0\0\x01\0\0\0", 10)) + 10,
         {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        Bytes altered = stream;
        ASSERT_LE(c.offset + c.bytes.size(), altered.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), altered.begin() + static_cast<std::ptrdiff_t>(c.offset));
        std::string error;
        EXPECT_FALSE(NrbfCodec::ReadDictionary(altered, &error)) << c.what;
        // A refusal must also explain itself, or a damaged store could not be diagnosed.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(NrbfCodecTest, NoSingleByteChangeCrashesTheReader) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_sample.bin"));
    // Flips the lowest bit, the highest bit and then all eight bits of each byte in turn, always
    // on a fresh copy.
    for (size_t i = 0; i < stream.size(); ++i)
        for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes altered = stream;
            altered[i] ^= flip;
            auto result = NrbfCodec::ReadDictionary(altered);
            // A change inside a value can leave a well-formed stream, so success is allowed, but
            // never with more than the seven original entries.
            if (result) {
                EXPECT_LE(result->entries.size(), 7u);
            }
        }
}

namespace {
// The stream header (root id 1), then the given records.
Bytes StreamOf(std::initializer_list<std::uint8_t> records) {
    static constexpr std::uint8_t header[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    Bytes out;
    out.reserve(sizeof header + records.size());
    for (std::uint8_t b : header) out.push_back(b);
    for (std::uint8_t b : records) out.push_back(b);
    return out;
}
} // namespace

TEST(NrbfCodecTest, ADamagedFileCannotExhaustStackOrMemory) {
    // A million library records in a row (6 MB): refused without one stack frame each.
    Bytes libraries = StreamOf({});
    for (int k = 0; k < 1000000; ++k) libraries.insert(libraries.end(), {0x0C, 9, 0, 0, 0, 0});
    // Closes the stream with the same end byte as the two below, so the refusal is not due to a
    // missing end.
    libraries.push_back(0x0B);
    std::string error;
    EXPECT_FALSE(NrbfCodec::ReadDictionary(libraries, &error));
    EXPECT_FALSE(error.empty());

    // A few bytes that claim two billion elements: a run of nulls, or primitives of no size.
    const Bytes nullRun = StreamOf({0x10, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F,  // ArraySingleObject
                                    0x0E, 0xFF, 0xFF, 0xFF, 0x7F, 0x0B});      // ObjectNullMultiple
    const Bytes emptyPrimitives = StreamOf({0x0F, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x11, 0x0B});
    for (const Bytes* stream : {&nullRun, &emptyPrimitives}) {
        // Emptied so that the message compared below comes from this stream and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(NrbfCodec::ReadDictionary(*stream, &error));
        EXPECT_EQ(error, "array length is malformed");
    }
}

namespace {
// tests/fixtures/nrbf/store_one_text_many_times.bin is WriteDictionary of this dictionary with 520 entries:
// the writer names the text once and refers to it from every later entry, 30 KB of stream that loading
// would build into 8.5 MB (the damaged file that set the limit: 1 MB naming 10 GiB).
NrbfDictionary OneTextManyTimes(int entries) {
    std::string text;
    // The length of 16384 puts the limit between the two dictionaries built below: 520 texts take
    // 8519680 bytes, above 8388608, while 500 take 8192000 and leave room for keys and overhead.
    for (int i = 0; i < 16384; ++i) text.push_back(static_cast<char>('A' + i % 26));
    NrbfDictionary d;
    char key[16];
    for (int k = 0; k < entries; ++k) {
        // The number makes each key distinct, since a duplicate key would be refused for another
        // reason.
        std::snprintf(key, sizeof key, "k%03d", k);
        d.entries.emplace_back(key, text);
    }
    return d;
}
} // namespace

TEST(NrbfCodecTest, AStreamThatWouldBuildTooMuchIsRefused) {
    const Bytes stream = ReadAll(Fixture("nrbf/store_one_text_many_times.bin"));
    ASSERT_EQ(stream, NrbfCodec::WriteDictionary(OneTextManyTimes(520)));
    // Confirms that the dictionary really exceeds the limit, so the refusal below cannot pass for
    // an unrelated cause.
    ASSERT_GT(NrbfCodec::MaterialisedBytes(OneTextManyTimes(520)), NrbfCodec::MaxMaterialisedBytes);
    std::string error;
    EXPECT_FALSE(NrbfCodec::ReadDictionary(stream, &error));
    EXPECT_EQ(error, "the entries would take more than 8388608 bytes");

    // The same layout below the limit is a sound store.
    const NrbfDictionary fewer = OneTextManyTimes(500);
    ASSERT_LE(NrbfCodec::MaterialisedBytes(fewer), NrbfCodec::MaxMaterialisedBytes);
    auto read = NrbfCodec::ReadDictionary(NrbfCodec::WriteDictionary(fewer), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->entries, fewer.entries);
}
