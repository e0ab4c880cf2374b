/*
 * Reads and writes the .NET binary serialization format for one kind of object, a dictionary with
 * text keys. Reading has two phases: the records are parsed into a table of objects by id, with
 * references left open, and then the root is followed through that table to build the entries.
 * Damage found in either phase is thrown as an exception and turned into an empty result with a
 * message at the public entry point. Writing needs no table: it emits a fixed sequence of header,
 * dictionary, comparer, pair array and end mark, with ids handed out in order.
 */
#include "services/Utils/NrbfCodec.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// These names go into the stream letter for letter and tell the reading side which types to build.
// Each is put together from ones above it, so their order here matters: they are initialised from
// top to bottom.
const std::string kStringType = "System.String, " + std::string(kMscorlib);
const std::string kObjectType = "System.Object, " + std::string(kMscorlib);
const std::string kDictionaryName =
    "System.Collections.Generic.Dictionary`2[[" + kStringType + "],[" + kObjectType + "]]";
const std::string kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[" + kStringType + "]]";
const std::string kPairName =
    "System.Collections.Generic.KeyValuePair`2[[" + kStringType + "],[" + kObjectType + "]]";
const std::string kPairArrayName = kPairName + "[]";
// The reader compares names only up to the key type, so the value type and the library version
// after it may differ.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[System.String,";
constexpr std::string_view kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[System.String,";

// The byte that opens each record. The numbers are part of the stored format and must not change.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Tells how a class member or array element is declared. It decides what extra data follows in the
// type description and whether the value is stored bare or as a record.
enum BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7
};

// Tags of inline values. The format has no tag 4, hence the gap.
enum PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    PrimString = 18
};

// Thrown from any depth of the reader and caught in ReadDictionary, so the parsing code needs no
// error returns.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A member or array slot: null, an inline primitive, or a reference to an object of the table.
struct Node {
    // NullRun is a passing result: arrayElements expands it into single nulls, and everywhere else
    // it is refused, so it does not end up in an object's values.
    enum Kind { NullValue, Prim, Ref, NullRun } kind = NullValue;
    std::uint8_t primType = 0;
    bool b = false;
    // Holds both Int32 and Int64 values; primType tells which.
    std::int64_t i = 0;
    float f = 0;
    std::int32_t id = 0;
    std::int64_t nullCount = 0;
};

// The layout of a class, shared by all instances that refer to it. When hasTypes is set, both type
// lists run parallel to memberNames; otherwise they are empty.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    bool hasTypes = false;
    std::vector<std::uint8_t> binaryTypes;
    std::vector<std::uint8_t> primitiveTypes;
};

// One object of the table. For an instance, values[k] belongs to info->memberNames[k]; texts and
// arrays have no info.
struct ObjectEntry {
    enum Kind { Text, Instance, Array } kind = Text;
    std::string text;
    std::shared_ptr<const ClassInfo> info;
    std::vector<Node> values;
};

// Reads one stream, once. It keeps a view of the bytes, so they must outlive the reader.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> data) : data_(data) {}

    NrbfDictionary read() {
        if (u8() != SerializedStreamHeader) throw Damaged("the stream does not start with a header record");
        // Kept until the end, since the root's record has yet to come.
        rootId_ = i32();
        i32(); // header id
        const std::int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0) throw Damaged("unsupported format version");
        bool ended = false;
        while (!ended) {
            // At the top level every record must produce an object or refer to one; a bare value
            // or null there is damage. Bytes after the end mark are not looked at.
            const Node node = readRecord(0, &ended);
            if (!ended && node.kind != Node::Ref) throw Damaged("unexpected record at the top level");
        }
        // Resolved only now because references may point forward: the dictionary record names its
        // comparer and its pair array before either is written.
        return toDictionary();
    }

private:
    // Compares with what is left instead of adding to pos_. As pos_ does not pass the end, the
    // subtraction cannot wrap, while pos_ + n could.
    void need(size_t n) const {
        if (data_.size() - pos_ < n) throw Damaged("the stream ends early");
    }
    std::uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    // Least significant byte first: 2C 01 00 00 gives 300.
    std::uint64_t little(size_t n) {
        need(n);
        std::uint64_t v = 0;
        for (size_t k = 0; k < n; ++k) v |= std::uint64_t(data_[pos_ + k]) << (8 * k);
        pos_ += n;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4))); }
    // The length comes in groups of seven bits, lowest first, and a set top bit means another byte
    // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. At most five bytes are accepted.
    std::string lengthPrefixed() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw Damaged("string length is malformed");
            const std::uint8_t b = u8();
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // The fifth byte can reach the sign bit, beyond what the format's signed 32-bit length can
        // hold.
        if (length > 0x7FFFFFFF) throw Damaged("string length is malformed");
        // Checked before the string is built, so a false length cannot cause a large allocation.
        need(length);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Consumes exactly the bytes of the given type, even where the value is not kept, or
    // everything after it would be misread. Only Boolean, Int32, Int64 and Single keep their
    // value; toValue refuses the rest if an entry uses them.
    Node primitive(std::uint8_t type) {
        Node n;
        n.kind = Node::Prim;
        n.primType = type;
        switch (type) {
        case Boolean:
            n.b = u8() != 0;
            break;
        case Byte:
        case SByte:
            little(1);
            break;
        case Char: {
            const std::uint8_t lead = u8();
            // A char is stored as UTF-8, so its first byte tells how many follow: none below 0x80,
            // one for 0xC3, two for 0xE2, otherwise three.
            const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
            need(extra);
            pos_ += extra;
            break;
        }
        // Decimals are stored as text, so they are skipped in the same way as strings.
        case Decimal:
        case PrimString:
            lengthPrefixed();
            break;
        case Int16:
        case UInt16:
            little(2);
            break;
        case Int32:
            n.i = i32();
            break;
        case UInt32:
            little(4);
            break;
        case Single:
            n.f = std::bit_cast<float>(static_cast<std::uint32_t>(little(4)));
            break;
        case Int64:
            n.i = static_cast<std::int64_t>(little(8));
            break;
        case Double:
        case TimeSpan:
        case DateTime:
        case UInt64:
            little(8);
            break;
        case Null:
            // The null type has no bytes of its own.
            n.kind = Node::NullValue;
            break;
        default:
            throw Damaged("unknown primitive type");
        }
        return n;
    }

    // Ids must be unique, because references find their object by id alone.
    void store(std::int32_t id, ObjectEntry entry) {
        if (!objects_.emplace(id, std::move(entry)).second) throw Damaged("an object id occurs twice");
    }

    // Reads the layout in stream order: name, member count, all names, all type tags, and then the
    // extra data of each tag.
    std::shared_ptr<ClassInfo> classInfo(bool withTypes) {
        auto info = std::make_shared<ClassInfo>();
        info->name = lengthPrefixed();
        const std::int32_t count = i32();
        // A name takes at least one byte, so a count above the bytes left is damage. The check
        // also bounds the lists filled below.
        if (count < 0 || static_cast<size_t>(count) > data_.size() - pos_)
            throw Damaged("member count is malformed");
        for (std::int32_t k = 0; k < count; ++k) info->memberNames.push_back(lengthPrefixed());
        info->hasTypes = withTypes;
        if (withTypes) {
            for (std::int32_t k = 0; k < count; ++k) info->binaryTypes.push_back(u8());
            info->primitiveTypes.assign(count, 0);
            // A loop of its own, since the extra data starts only after the last tag.
            for (std::int32_t k = 0; k < count; ++k)
                additionalInfo(info->binaryTypes[k], info->primitiveTypes[k]);
        }
        return info;
    }

    // Keeps the primitive tag and reads past class names and library ids, which are not needed but
    // must be consumed to stay in step with the stream.
    void additionalInfo(std::uint8_t binaryType, std::uint8_t& primitiveType) {
        switch (binaryType) {
        case Primitive:
        case PrimitiveArray:
            primitiveType = u8();
            break;
        case SystemClass:
            lengthPrefixed();
            break;
        case Class:
            lengthPrefixed(), i32();
            break;
        case String:
        case Object:
        case ObjectArray:
        case StringArray:
            break;
        default:
            throw Damaged("unknown member type");
        }
    }

    // Reads the member values that follow a layout. Members declared primitive are bare bytes
    // without a record type; others, and every member of a layout without types, are full records.
    // The object enters the table after its members, so nested objects are stored first.
    Node classRecord(std::int32_t id, std::shared_ptr<const ClassInfo> info, int depth) {
        ObjectEntry entry;
        entry.kind = ObjectEntry::Instance;
        entry.info = info;
        for (size_t k = 0; k < info->memberNames.size(); ++k) {
            Node value = info->hasTypes && info->binaryTypes[k] == Primitive
                             ? primitive(info->primitiveTypes[k])
                             : readRecord(depth + 1);
            // A run would fill several slots with one value and break the pairing of values with
            // member names.
            if (value.kind == Node::NullRun) throw Damaged("a run of nulls inside a class");
            entry.values.push_back(value);
        }
        store(id, std::move(entry));
        return ref(id);
    }

    // With a primitive type the elements are bare values in a row; without one each is a record,
    // and a run of nulls may stand for several.
    Node arrayElements(std::int32_t id, std::int64_t length, std::optional<std::uint8_t> primitiveType,
                       int depth) {
        // Every element takes at least one byte of a store's stream; a longer array is damage, and
        // must not make the reader allocate for billions of elements (a run of nulls is 5 bytes).
        if (length < 0 || length > static_cast<std::int64_t>(data_.size() - pos_))
            throw Damaged("array length is malformed");
        ObjectEntry entry;
        entry.kind = ObjectEntry::Array;
        entry.values.reserve(static_cast<size_t>(std::min<std::int64_t>(length, data_.size() - pos_)));
        while (static_cast<std::int64_t>(entry.values.size()) < length) {
            if (primitiveType) {
                entry.values.push_back(primitive(*primitiveType));
                continue;
            }
            Node n = readRecord(depth + 1);
            if (n.kind == Node::NullRun) {
                // Compares with the places left: with 2 of 5 elements read, a run may cover at
                // most 3.
                if (n.nullCount > length - static_cast<std::int64_t>(entry.values.size()))
                    throw Damaged("a run of nulls runs past the array");
                entry.values.insert(entry.values.end(), static_cast<size_t>(n.nullCount), Node{});
            } else {
                entry.values.push_back(n);
            }
        }
        store(id, std::move(entry));
        return ref(id);
    }

    // Makes no check that the object exists, as it may come later in the stream.
    static Node ref(std::int32_t id) {
        Node n;
        n.kind = Node::Ref;
        n.id = id;
        return n;
    }

    // Reads one record and returns it as a slot value. Records that define an object put it in the
    // table and return a reference to it, while nulls and primitives come back inline. Only read()
    // passes ended, so an end mark inside an object is refused.
    Node readRecord(int depth, bool* ended = nullptr) {
        // Each nested object calls this again, so the limit bounds the stack used by a damaged
        // stream.
        if (depth > 64) throw Damaged("records are nested too deeply");
        std::uint8_t type = u8();
        // Library records only name an assembly for what follows; a loop, so a long run of them in a
        // damaged file cannot exhaust the stack.
        while (type == BinaryLibrary) {
            i32();
            lengthPrefixed();
            type = u8();
        }
        switch (type) {
        case ClassWithId: {
            // The second id names the earlier object whose record carried the layout; only the
            // values follow.
            const std::int32_t id = i32(), metadataId = i32();
            auto it = classes_.find(metadataId);
            if (it == classes_.end()) throw Damaged("a class refers to metadata that was not written");
            return classRecord(id, it->second, depth);
        }
        case SystemClassWithMembers:
        case ClassWithMembers:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes: {
            const std::int32_t id = i32();
            const bool withTypes = type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes;
            auto info = classInfo(withTypes);
            if (type == ClassWithMembers || type == ClassWithMembersAndTypes) i32(); // library id
            // Registered before the members are read, so a nested object of the same class can
            // already refer to this layout.
            classes_[id] = info;
            return classRecord(id, info, depth);
        }
        case BinaryObjectString: {
            const std::int32_t id = i32();
            ObjectEntry entry;
            entry.text = lengthPrefixed();
            store(id, std::move(entry));
            return ref(id);
        }
        case BinaryArray: {
            const std::int32_t id = i32();
            const std::uint8_t arrayType = u8();
            const std::int32_t rank = i32();
            if (rank < 1 || rank > 32) throw Damaged("array rank is malformed");
            std::int64_t total = 1;
            for (std::int32_t k = 0; k < rank; ++k) {
                const std::int32_t length = i32();
                if (length < 0) throw Damaged("array length is malformed");
                // Dimensions are flattened: 2, 3 and 4 give 24 elements. Checking the total after
                // every step keeps both factors below 2^31, so the 64-bit product cannot overflow.
                total *= length;
                if (total > 0x7FFFFFFF) throw Damaged("array length is malformed");
            }
            // Array kinds 3 to 5 store one lower bound per dimension; it is read past and not
            // used.
            if (arrayType >= 3 && arrayType <= 5)
                for (std::int32_t k = 0; k < rank; ++k) i32(); // lower bounds
            else if (arrayType > 5)
                throw Damaged("unknown array type");
            const std::uint8_t elementType = u8();
            std::uint8_t primitiveType = 0;
            additionalInfo(elementType, primitiveType);
            return arrayElements(
                id, total, elementType == Primitive ? std::optional(primitiveType) : std::nullopt, depth);
        }
        case MemberPrimitiveTyped:
            return primitive(u8());
        case MemberReference: {
            Node n = ref(i32());
            // Remembered so that toDictionary can check every reference, including those in
            // members it does not use.
            references_.insert(n.id);
            return n;
        }
        case ObjectNull:
            return Node{};
        case MessageEnd:
            if (!ended || depth != 0) throw Damaged("the stream ends inside an object");
            *ended = true;
            return Node{};
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
            Node n;
            n.kind = Node::NullRun;
            // The two records differ in the width of the count: one byte or four. Only the wider
            // one can be negative.
            n.nullCount = type == ObjectNullMultiple256 ? u8() : i32();
            if (n.nullCount < 0) throw Damaged("a run of nulls is malformed");
            return n;
        }
        case ArraySinglePrimitive: {
            // Id and length are read in separate declarators, which fixes their order in the
            // stream.
            const std::int32_t id = i32(), length = i32();
            return arrayElements(id, length, u8(), depth);
        }
        case ArraySingleObject:
        case ArraySingleString: {
            const std::int32_t id = i32(), length = i32();
            return arrayElements(id, length, std::nullopt, depth);
        }
        default:
            throw Damaged("unknown record type " + std::to_string(type));
        }
    }

    // Gives null for a slot that is no reference, so callers can treat a wrong kind of value as
    // their own error. The pointer stays valid because the table no longer changes once parsing
    // has ended.
    const ObjectEntry* resolve(const Node& n) const {
        if (n.kind != Node::Ref) return nullptr;
        auto it = objects_.find(n.id);
        if (it == objects_.end()) throw Damaged("a reference points at no object");
        return &it->second;
    }

    // Finds a member by name, so the order of members in the stream does not matter. The object
    // must be an instance, as others have no layout; callers check this first.
    static const Node* member(const ObjectEntry& object, std::string_view name) {
        for (size_t k = 0; k < object.info->memberNames.size(); ++k)
            if (object.info->memberNames[k] == name) return &object.values[k];
        return nullptr;
    }

    // Keeps the stored type: an Int32 and an Int64 holding 5 become different alternatives of the
    // value. Texts are followed through the table, and other objects are refused.
    NrbfValue toValue(const Node& n) const {
        if (n.kind == Node::NullValue) return std::monostate{};
        if (n.kind == Node::Prim) {
            switch (n.primType) {
            case Int32:
                return static_cast<std::int32_t>(n.i);
            case Boolean:
                return n.b;
            case Single:
                return n.f;
            case Int64:
                return n.i;
            default:
                throw Damaged("a value of an unsupported type");
            }
        }
        const ObjectEntry* object = resolve(n);
        if (object->kind != ObjectEntry::Text) throw Damaged("a value of an unsupported type");
        return object->text;
    }

    // Follows the root through the finished table. Entries keep the order of the stream, and one
    // bad entry rejects the whole dictionary.
    NrbfDictionary toDictionary() const {
        for (std::int32_t id : references_)
            if (!objects_.count(id)) throw Damaged("a reference points at no object");
        auto root = objects_.find(rootId_);
        if (root == objects_.end() || root->second.kind != ObjectEntry::Instance ||
            !root->second.info->name.starts_with(kDictionaryPrefix))
            throw Damaged("the root object is not a dictionary with text keys");
        NrbfDictionary dictionary;
        // A version that is absent or of another type leaves the field at its default.
        if (const Node* version = member(root->second, "Version");
            version && version->kind == Node::Prim && version->primType == Int32)
            dictionary.version = static_cast<std::int32_t>(version->i);
        const Node* pairs = member(root->second, "KeyValuePairs");
        // An empty dictionary is written without this member, so its absence means no entries and
        // is not damage.
        if (!pairs || pairs->kind == Node::NullValue) return dictionary;
        const ObjectEntry* array = resolve(*pairs);
        if (!array || array->kind != ObjectEntry::Array) throw Damaged("KeyValuePairs is not an array");
        // Views into the table's texts, which stay in place while the entries are built.
        std::set<std::string_view> seen;
        size_t built = 0;
        for (const Node& element : array->values) {
            const ObjectEntry* pair = resolve(element);
            if (!pair || pair->kind != ObjectEntry::Instance || !pair->info->name.starts_with(kPairPrefix))
                throw Damaged("an entry is not a key-value pair");
            const Node* key = member(*pair, "key");
            const Node* value = member(*pair, "value");
            if (!key || !value) throw Damaged("an entry lacks its key or value");
            const ObjectEntry* keyText = resolve(*key);
            if (!keyText || keyText->kind != ObjectEntry::Text) throw Damaged("an entry's key is not a text");
            if (!seen.insert(keyText->text).second) throw Damaged("a key occurs twice");
            // Counted before anything is copied, so a stream past the limit never gets to allocate it.
            const ObjectEntry* valueText = value->kind == Node::Ref ? resolve(*value) : nullptr;
            // A shared text counts once per use because each entry gets its own copy: 100 values
            // referring to one text of 1000 bytes add 100000. The limit thus holds for the result,
            // which can be far larger than the stream.
            built += keyText->text.size() + (valueText ? valueText->text.size() : 0);
            if (built > NrbfCodec::MaxMaterialisedBytes)
                throw Damaged("the entries would take more than " +
                              std::to_string(NrbfCodec::MaxMaterialisedBytes) + " bytes");
            dictionary.entries.emplace_back(keyText->text, toValue(*value));
        }
        return dictionary;
    }

    // Not owned; see the note on the class.
    std::span<const std::uint8_t> data_;
    size_t pos_ = 0;
    std::int32_t rootId_ = 0;
    std::map<std::int32_t, ObjectEntry> objects_;
    // Layouts by the id of the object that first carried them, which is the id later instances
    // name.
    std::map<std::int32_t, std::shared_ptr<const ClassInfo>> classes_;
    std::set<std::int32_t> references_;
};

// The counterpart of the reader's basic steps, appending to one growing buffer.
class StreamWriter {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v), 4); }
    // Writes the n low bytes, lowest first: 300 in four bytes is 2C 01 00 00.
    void little(std::uint64_t v, int n) {
        for (int k = 0; k < n; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 is written as
    // AC 02. The loop runs at least once, so an empty text still gets its single zero byte.
    void lengthPrefixed(std::string_view s) {
        std::uint32_t length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            out.push_back(b);
        } while (length);
        out.insert(out.end(), s.begin(), s.end());
    }
    Bytes out;
};

} // namespace

// Catches every standard exception, so running out of memory on a damaged stream also ends as a
// failed read. The error text is left alone on success and may be omitted.
std::optional<NrbfDictionary> NrbfCodec::ReadDictionary(std::span<const std::uint8_t> stream,
                                                        std::string* error) {
    try {
        return StreamReader(stream).read();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Counts as the reader does for its limit: all keys plus the values that are texts. Other values
// add nothing.
size_t NrbfCodec::MaterialisedBytes(const NrbfDictionary& dictionary) {
    size_t bytes = 0;
    for (const auto& [key, value] : dictionary.entries) {
        bytes += key.size();
        if (const auto* text = std::get_if<std::string>(&value)) bytes += text->size();
    }
    return bytes;
}

// Repeats the growth step by step instead of picking the nearest prime, since the result depends
// on the sizes passed through. 4 entries give 7, and 100 entries go through 3, 7, 17, 37, 89 to
// 197. An empty dictionary has size 0.
std::int32_t NrbfCodec::HashSizeFor(size_t count) {
    // The platform dictionary's growth: 3 buckets at first, then the next listed prime above twice the size.
    static constexpr std::int32_t primes[] = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    if (count == 0) return 0;
    auto primeAtLeast = [](std::int64_t min) -> std::int64_t {
        for (std::int32_t p : primes)
            if (p >= min) return p;
        // Past the table, odd numbers are tried in turn. Candidates are odd, so dividing by odd
        // numbers up to the square root is enough.
        for (std::int64_t c = min | 1;; c += 2) {
            bool prime = true;
            for (std::int64_t d = 3; d * d <= c && prime; d += 2) prime = c % d != 0;
            if (prime) return c;
        }
    };
    std::int64_t size = 3;
    while (size < static_cast<std::int64_t>(count)) size = primeAtLeast(2 * size);
    return static_cast<std::int32_t>(size);
}

// Uses fixed ids for the main objects, so they can be referred to before they are written: 1 is
// the dictionary, 2 the comparer and 3 the pair array. Everything from 4 on is numbered as it
// comes.
Bytes NrbfCodec::WriteDictionary(const NrbfDictionary& dictionary) {
    StreamWriter w;
    const bool hasPairs = !dictionary.entries.empty();

    w.u8(SerializedStreamHeader);
    w.i32(1);  // root id
    w.i32(-1); // header id
    // Format version 1.0, the one read() accepts.
    w.i32(1);
    w.i32(0);

    w.u8(SystemClassWithMembersAndTypes);
    w.i32(1);
    w.lengthPrefixed(kDictionaryName);
    // The count must agree with the names, type tags, extra data and values that follow. An empty
    // dictionary leaves out the fourth member, so each of those places tests hasPairs again.
    w.i32(hasPairs ? 4 : 3);
    for (const char* name : {"Version", "Comparer", "HashSize"}) w.lengthPrefixed(name);
    if (hasPairs) w.lengthPrefixed("KeyValuePairs");
    w.u8(Primitive), w.u8(SystemClass), w.u8(Primitive);
    if (hasPairs) w.u8(SystemClass);
    // Extra data for the tags just written, in the same member order: a primitive tag or a class
    // name.
    w.u8(Int32), w.lengthPrefixed(kComparerName), w.u8(Int32);
    if (hasPairs) w.lengthPrefixed(kPairArrayName);
    // The values, in member order. Version and hash size are declared primitive and written bare;
    // the other two are reference records.
    w.i32(dictionary.version);
    w.u8(MemberReference), w.i32(2);
    w.i32(HashSizeFor(dictionary.entries.size()));
    if (hasPairs) w.u8(MemberReference), w.i32(3);

    // The comparer has no members, but its record must be there because the dictionary refers to
    // id 2.
    w.u8(SystemClassWithMembersAndTypes);
    w.i32(2);
    w.lengthPrefixed(kComparerName);
    w.i32(0);

    if (hasPairs) {
        // The array record gives its id, kind, rank and length, then the element type with its
        // class name; the pairs follow directly.
        w.u8(BinaryArray);
        w.i32(3);
        w.u8(0); // single-dimensional
        w.i32(1);
        w.i32(static_cast<std::int32_t>(dictionary.entries.size()));
        w.u8(SystemClass);
        w.lengthPrefixed(kPairName);

        // One counter serves pairs and texts. A first entry with a new text as its value takes -4,
        // 5 and 6, and the next pair gets -7; with a number as its value the next pair would get
        // -6.
        std::int32_t nextId = 4;
        std::int32_t pairMetadataId = 0;
        // The id under which each text was first written.
        std::map<std::string, std::int32_t, std::less<>> written;
        // Keys are written out in full but still recorded, so a later value with the same text
        // becomes a reference to the key. For the first entry "a" = "a", the value is a reference
        // to id 5.
        auto writeText = [&](const std::string& text, bool share) {
            if (share) {
                if (auto it = written.find(text); it != written.end()) {
                    w.u8(MemberReference), w.i32(it->second);
                    return;
                }
            }
            const std::int32_t id = nextId++;
            written.emplace(text, id);
            w.u8(BinaryObjectString), w.i32(id), w.lengthPrefixed(text);
        };
        for (const auto& [key, value] : dictionary.entries) {
            // Pairs are value types: negative ids, the first carrying the class metadata.
            const std::int32_t id = -(nextId++);
            if (pairMetadataId == 0) {
                pairMetadataId = id;
                w.u8(SystemClassWithMembersAndTypes), w.i32(id), w.lengthPrefixed(kPairName), w.i32(2);
                w.lengthPrefixed("key"), w.lengthPrefixed("value");
                w.u8(String), w.u8(Object);
            } else {
                // Later pairs name the first pair's id in place of repeating the layout.
                w.u8(ClassWithId), w.i32(id), w.i32(pairMetadataId);
            }
            writeText(key, false);
            // The value member is declared as a general object, so a number or boolean needs a
            // record with its own type tag, unlike the dictionary's bare Version. The tag is also
            // what keeps Int32 and Int64 apart on reading.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>) {
                        w.u8(ObjectNull);
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        writeText(v, true);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        w.u8(MemberPrimitiveTyped), w.u8(Boolean), w.u8(v ? 1 : 0);
                    } else if constexpr (std::is_same_v<T, std::int32_t>) {
                        w.u8(MemberPrimitiveTyped), w.u8(Int32), w.i32(v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        w.u8(MemberPrimitiveTyped), w.u8(Single),
                            w.little(std::bit_cast<std::uint32_t>(v), 4);
                    } else {
                        w.u8(MemberPrimitiveTyped), w.u8(Int64), w.little(static_cast<std::uint64_t>(v), 8);
                    }
                },
                value);
        }
    }
    // Required by the reader: without it, the read runs off the end and fails.
    w.u8(MessageEnd);
    // Moved explicitly, as a member of a local object would otherwise be copied on return.
    return std::move(w.out);
}
