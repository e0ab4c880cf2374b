#pragma once
// The key-value store's file: a .NET-serialised Dictionary<string, object> as an MS-NRBF record stream.
// The reader takes any stream of that dictionary written by the platform's serializer (records in any
// order, references resolved at the end); the writer lays records out as that serializer does.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/Utils/VXEncoding.h"

// A stored value: absent (null), Int32, text, Boolean, Single or Int64.
using NrbfValue = std::variant<std::monostate, std::int32_t, std::string, bool, float, std::int64_t>;

struct NrbfDictionary {
    // The dictionary's change counter, carried along.
    std::int32_t version = 0;
    std::vector<std::pair<std::string, NrbfValue>> entries;
};

class NrbfCodec {
public:
    // Nothing, with the reason in *error, for a stream that is truncated, malformed or holds anything
    // other than a dictionary from texts to these values.
    static std::optional<NrbfDictionary> ReadDictionary(std::span<const std::uint8_t> stream,
                                                        std::string* error = nullptr);
    static Bytes WriteDictionary(const NrbfDictionary& dictionary);

    // A stream can name one long text from every entry, and loading builds a copy per mention: a stream
    // whose keys and texts would take more than this many bytes is refused. The store holds a few dozen
    // small entries, far below it.
    static constexpr size_t MaxMaterialisedBytes = size_t{8} << 20;
    // The bytes of the keys and texts of a dictionary, as loading counts them against that limit.
    static size_t MaterialisedBytes(const NrbfDictionary& dictionary);
    // The bucket count the platform's dictionary has after holding this many entries (0 for none).
    static std::int32_t HashSizeFor(size_t count);
};
