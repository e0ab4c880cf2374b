/*
 * Reads, writes, copies and deletes files, and turns raw bytes and text into zlib data, hashes,
 * numbers and dates. File text is read as bytes first and then decoded; a dictionary is encoded by
 * NrbfCodec and saved through a temp file that replaces the old one. Decompression runs through
 * one inflate loop whose output size is capped by the plugin settings. Failures come back as an
 * empty optional, false, zero or the caller's default, often with a log line, so callers have to
 * check the result. The code keeps no state of its own between calls.
 */
#include "services/Utils/Util.h"
#include "services/Utils/VXEncoding.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/VXPluginsSettings.h"

namespace fs = std::filesystem;

namespace {

// The steady clock never jumps when the system time is changed, so the logged durations can't turn
// negative.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The span borrows the characters and copies nothing, so the text has to outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Temp file in the same folder, flushed to disk, then renamed over the target: a crash at any point
// leaves either the old file or the new one, never a torn mix.
bool writeAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
    const std::string temp = path + ".tmp";
    // The temp name is the same for each save of a target, so O_TRUNC is needed to clear whatever
    // an interrupted save left there.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // A single write may take only part of the data, so the loop continues from the count done so
    // far. A call interrupted by a signal is repeated; any other failure, or a write of zero
    // bytes, removes the temp file and leaves the target as it was.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot flush " + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // This has to come after the flush: renamed earlier, the target's name could reach the disk
    // before its data does, and a crash would leave an incomplete file under it.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, so the current folder is opened instead. Failing
    // to open or sync the folder doesn't fail the save, because by now the new file is already in
    // place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Inflates a whole zlib stream in steps of up to 16384 bytes. Returns nothing, with the reason in
// error, for invalid data, for input that ends early and for output over the configured limit.
// Bytes after the stream's end are ignored.
std::optional<Bytes> inflateZlib(std::span<const std::uint8_t> in, std::string& error) {
    const std::size_t limit = VXPluginsSettings::Get().maxInflatedBytes;
    z_stream zs{};
    // 15 window bits accept any zlib window size up to 32 KB and expect a zlib header, so gzip or
    // raw deflate data is rejected. CompressBytes writes the matching format.
    if (inflateInit2(&zs, 15) != Z_OK) {
        error = "inflateInit failed";
        return std::nullopt;
    }
    Bytes out;
    std::array<std::uint8_t, 16384> chunk;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    do {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // Checked before the chunk is appended, so out never grows past the limit, however far a
        // small input expands. With a limit of 20000 and 16384 bytes already held, a second chunk
        // of 3616 still fits and one of 3617 is refused.
        if (out.size() + (chunk.size() - zs.avail_out) > limit) {
            inflateEnd(&zs);
            error = "the inflated data is larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - zs.avail_out));
        // Spare output room with no input left means inflate can't go on, so the stream is cut
        // short. A full output chunk is different: inflate may still hold pending bytes, so the
        // loop has to run again even without input.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR; // input ran out before the stream's end
            break;
        }
    } while (rc != Z_STREAM_END);
    const char* msg = zs.msg;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error =
            msg ? msg
                : (rc == Z_BUF_ERROR ? "unexpected end of the compressed stream" : "invalid compressed data");
        return std::nullopt;
    }
    return out;
}

// Cuts at the last dot, because the resource loader is called with a path that has no extension:
// "Data/list.txt" becomes "Data/list". A path whose only dot is its first character is returned
// whole.
std::string cutExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) return std::string(path.substr(0, dot));
    return std::string(path);
}

} // namespace

// An empty file counts as not existing, so ReadFile_Bytes returns nothing for it rather than an
// empty buffer.
bool Util::IsFileExist(const std::string& filePath) {
    if (filePath.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(filePath, ec)) return false;
    const auto size = fs::file_size(filePath, ec);
    // The error has to be tested along with the size: on failure file_size returns the largest
    // possible value, which would pass the size test alone.
    return !ec && size > 0;
}

std::optional<std::string> Util::ReadFile(const std::string& filePath, std::string_view logPrefix) {
    auto bytes = ReadFile_Bytes(filePath, logPrefix);
    if (!bytes) return std::nullopt;
    // The text encoding is picked from the file's leading bytes, so the raw bytes are fetched
    // first rather than read as text.
    return VXEncoding::DecodeWithByteOrderMark(*bytes);
}

// Returns nothing for a missing, empty or unreadable file. The elapsed time is logged in each of
// these cases too.
std::optional<Bytes> Util::ReadFile_Bytes(const std::string& filePath, std::string_view logPrefix) {
    const auto start = std::chrono::steady_clock::now();
    Debug::Log(std::string(logPrefix) + "File path : " + filePath);
    std::optional<Bytes> result;
    if (!IsFileExist(filePath)) {
        Debug::Log("VX_Util->>ReadAllBytes->>File Not Exist, File:" + filePath);
    } else {
        std::ifstream in(filePath, std::ios::binary);
        if (in) result = ReadAllBytesFromStream(in);
        if (!result) Debug::Log(std::string(logPrefix) + "unable to read file, File: " + filePath);
    }
    Debug::Log(std::string(logPrefix) + "TimeTaken Seconds: " + VXFormat::ToText(secondsSince(start)) +
               ", File: " + filePath);
    return result;
}

bool Util::WriteFile(const std::string& filePath, const std::optional<Bytes>& bytes,
                     std::string_view logPrefix) {
    // Null or empty data is refused before the file is opened, so an existing file keeps its
    // contents. The text overload differs: empty text is written, which empties the file unless
    // append is set.
    if (!bytes || bytes->empty()) {
        Debug::Log(std::string(logPrefix) + "bytes are null or empty not writing file, path=" + filePath);
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    CreateDirectory(filePath);
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Written bytes may still sit in the stream's buffer, and an error such as a full disk may
    // show only when they are pushed out. Without the flush the check below could report success
    // too early.
    if (out) out.flush();
    if (!out) {
        engine::Log::error("Util.WriteFile: cannot write " + filePath);
        Debug::Log(std::string(logPrefix) + "Write file to " + filePath + " \nSucceed : False");
        return false;
    }
    Debug::Log(std::string(logPrefix) + "TimeTaken Seconds: " + VXFormat::ToText(secondsSince(start)) +
               ", File: " + filePath);
    return true;
}

bool Util::WriteFile(const std::string& filePath, std::string_view dataToWrite, bool append,
                     std::string_view logPrefix) {
    const auto start = std::chrono::steady_clock::now();
    CreateDirectory(filePath);
    bool written = false;
    {
        // Binary mode keeps line ends exactly as given. With append the file is created if missing
        // and otherwise extended; without it the old contents are dropped on opening.
        std::ofstream out(filePath, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        if (out) {
            out.write(dataToWrite.data(), static_cast<std::streamsize>(dataToWrite.size()));
            out.flush();
            written = static_cast<bool>(out);
        }
        if (!written) Debug::Log(std::string(logPrefix) + "unable to write file, File: " + filePath);
        Debug::Log(std::string(logPrefix) + "TimeTaken Seconds: " + VXFormat::ToText(secondsSince(start)) +
                   ", File: " + filePath);
    }
    Debug::Log("VXUtils.WriteFile->>Write file to " + filePath + " Succeed : " + VXFormat::ToText(written));
    return written;
}

// Takes the path of a file and creates the folders above it: "a/b/c.txt" makes "a/b". To create a
// folder itself, end the path with a slash, as "a/b/" also has the parent "a/b". A failure is only
// logged here; the caller notices it when opening the file fails.
void Util::CreateDirectory(const std::string& filePath) {
    if (filePath.empty()) return;
    const fs::path folder = fs::path(filePath).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::Log("Util.CreateDirectory->>Exception: " + ec.message() + ", filePath: " + filePath);
        return;
    }
    Debug::Log("Created Directory, filePath: " + filePath);
}

// Returns true only if a regular file was there and has been removed. A missing file or a folder
// gives false without a log line.
bool Util::DeleteFile(const std::string& filePath) {
    std::error_code ec;
    if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return false;
    if (!fs::remove(filePath, ec) || ec) {
        Debug::Log("Util.DeleteFile->>Exception: " + ec.message() + ", File: " + filePath);
        return false;
    }
    return true;
}

bool Util::DeleteDirectory(const std::string& directoryPath, bool /*recursive*/) {
    std::error_code ec;
    // A missing folder is turned into an error code, so that it takes the same log and return path
    // as a failed removal.
    if (!fs::is_directory(directoryPath, ec))
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        fs::remove_all(directoryPath, ec);
    if (ec) {
        Debug::LogFormat("Problem in Deleting Directory:{0}, Error:{1}", directoryPath, ec.message());
        return false;
    }
    return true;
}

// Deletes the files at each level of the tree but leaves the folders standing, unlike the overload
// that takes a flag and removes the folder itself. The first error at a level stops the work
// there, and its subfolders are then not entered.
void Util::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    std::vector<fs::path> folders;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            folders.push_back(it->path());
        } else if (!fs::remove(it->path(), typeEc) && typeEc) {
            ec = typeEc;
            break;
        }
    }
    if (ec) {
        engine::Log::warning("Util.DeleteDirectory: " + ec.message() + ", path: " + path);
        return;
    }
    for (const auto& folder : folders) DeleteDirectory(folder.string());
}

// Copies the files of one level first, then calls itself for the subfolders. Existing files in the
// destination are overwritten, and files found only there are kept. One file that can't be copied
// is logged and passed over, while an error in listing the folder ends the copy before any
// subfolder is entered.
void Util::CopyDirectory(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                         std::string_view ignoreExtension, std::span<const std::string> forldersToIgnore) {
    std::error_code ec;
    if (!fs::is_directory(sourceDirName, ec)) {
        Debug::Log("Util.CopyDirectory->>Exception: Source directory does not exist or could not be found: " +
                   sourceDirName);
        return;
    }
    fs::create_directories(destDirName, ec);
    if (ec) {
        Debug::Log("Util.CopyDirectory->>Exception: " + ec.message());
        return;
    }
    std::vector<fs::path> subfolders;
    fs::directory_iterator it(sourceDirName, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            subfolders.push_back(it->path());
            continue;
        }
        const std::string full = fs::absolute(it->path(), typeEc).string();
        const std::string name = it->path().filename().string();
        bool skip = false;
        // An entry matches anywhere in the absolute path, not just in the file name: "cache" skips
        // "/data/cache/a.txt" as well as "/data/mycache.txt". Empty entries are passed over
        // because an empty text is found in every path and would skip all files.
        for (const auto& ignored : forldersToIgnore)
            if (!ignored.empty() && full.find(ignored) != std::string::npos) skip = true;
        if (skip) {
            engine::Log::info("Ignoring and not copying File or folder:" + full);
            continue;
        }
        // A plain, case-sensitive comparison with the end of the name: ".meta" skips "a.meta" but
        // not "a.META". An empty extension has to be excluded first, since every name ends with
        // it.
        if (!ignoreExtension.empty() && name.ends_with(ignoreExtension)) continue;
        std::error_code copyEc;
        fs::copy_file(it->path(), fs::path(destDirName) / name, fs::copy_options::overwrite_existing, copyEc);
        if (copyEc) engine::Log::warning("Util.CopyDirectory: " + copyEc.message() + ", File: " + full);
    }
    if (ec) {
        Debug::Log("Util.CopyDirectory->>Exception: " + ec.message());
        return;
    }
    // The two filters apply to the files of the top folder only: nested calls get an empty
    // extension and an empty ignore list.
    if (copySubDirs)
        for (const auto& folder : subfolders)
            CopyDirectory(folder.string(), (fs::path(destDirName) / folder.filename()).string(), true, {},
                          {});
}

std::optional<Bytes> Util::ReadAllBytesFromStream(std::istream& inputStream) {
    Bytes all;
    std::array<char, 16384> chunk;
    while (inputStream) {
        inputStream.read(chunk.data(), chunk.size());
        // The last read usually comes up short and sets the end and fail flags, but its bytes
        // still count, so gcount decides how many are added. A stream of 20000 bytes gives 16384
        // and then 3616.
        all.insert(all.end(), chunk.data(), chunk.data() + inputStream.gcount());
    }
    // Reaching the end also sets the fail flag, so only the bad flag tells a real read error from
    // a normal end.
    if (inputStream.bad()) return std::nullopt;
    return all;
}

// The dictionary is encoded in memory before any file is touched, and the target is replaced only
// once the new contents are complete, so a failed save keeps the previous one.
bool Util::WriteObjectToStorage(const NrbfDictionary& obj, const std::string& fileName) {
    CreateDirectory(fileName);
    const Bytes stream = NrbfCodec::WriteDictionary(obj);
    std::string error;
    if (!writeAtomically(fileName, stream, error)) {
        Debug::LogFormat("Failed to save list object to disk, Exception:{0}", error);
        return false;
    }
    return true;
}

std::optional<NrbfDictionary> Util::ReadObjectFromStorage(const std::string& fileName) {
    std::error_code ec;
    // A file that doesn't exist yet is a normal case and returns nothing without a warning. A file
    // that can't be read or decoded also returns nothing, but is logged.
    if (!fs::exists(fileName, ec)) return std::nullopt;
    std::ifstream in(fileName, std::ios::binary);
    std::optional<Bytes> bytes;
    if (in) bytes = ReadAllBytesFromStream(in);
    // This text stands if the file can't be read; it is handed to ReadDictionary to be replaced by
    // the reason when decoding fails.
    std::string error = "the file cannot be read";
    std::optional<NrbfDictionary> graph;
    if (bytes) graph = NrbfCodec::ReadDictionary(*bytes, &error);
    if (!graph) engine::Log::warning("Failed to read object from disk: " + error);
    return graph;
}

std::optional<std::string> Util::ReadFileFromResourceFolder(std::string_view filePath) {
    const std::string path = cutExtension(filePath);
    Debug::Log("Resource Path: " + path);
    auto text = engine::Resources::loadText(path);
    if (!text) return std::nullopt;
    return VXEncoding::Trim(VXEncoding::DecodeWithByteOrderMark(bytesOf(*text)));
}

std::optional<Bytes> Util::ReadFileFromResourceFolder_Bytes(std::string_view filePath) {
    const std::string path = cutExtension(filePath);
    Debug::Log("Resource Path: " + path);
    auto text = engine::Resources::loadText(path);
    if (!text) return std::nullopt;
    return VXEncoding::ToBytes(*text);
}

// Null input gives null without a log line; only a failed inflate is logged.
std::optional<Bytes> Util::DecompressBytes(const std::optional<Bytes>& compressedBytes) {
    if (!compressedBytes) return std::nullopt;
    std::string error;
    auto out = inflateZlib(*compressedBytes, error);
    if (!out) Debug::Log("Util.DecompressBytes->>Exception: " + error);
    return out;
}

std::optional<std::string> Util::DecompressToString(const std::optional<Bytes>& compressedBytes) {
    auto out = DecompressBytes(compressedBytes);
    if (!out) return std::nullopt;
    return VXEncoding::DecodeUtf8(*out);
}

std::optional<Bytes> Util::CompressBytes(std::span<const std::uint8_t> data) {
    // size has two roles: it goes into compress2 as the room available and comes back as the
    // length used. compressBound gives the largest size the result can need, so the buffer must be
    // cut to the real length afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    const int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    if (rc != Z_OK) {
        Debug::Log("Util.CompressBytes->>Exception: zlib error " + std::to_string(rc));
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

// Null input is an error, while an empty text is valid and gives the hash of zero bytes. The hash
// covers the ASCII form of the text, not the bytes passed in.
std::optional<std::string> Util::GenerateMD5FromString(std::optional<std::string_view> input) {
    if (!input) {
        Debug::Log("Util.GenerateMD5FromString->>Exception: input is null");
        engine::Log::warning("Util.GenerateMD5FromString: input is null");
        return std::nullopt;
    }
    const std::string ascii = VXEncoding::ToAscii(*input);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Debug::Log("Util.GenerateMD5FromString->>Exception: MD5 failed");
        engine::Log::warning("Util.GenerateMD5FromString: MD5 failed");
        return std::nullopt;
    }
    return VXEncoding::ToHex(std::span<const std::uint8_t>(digest, length));
}

// Null or empty text gives the default silently; other text that isn't a whole Int32 gives it with
// a log line. Surrounding white space and one leading plus are accepted, so " +7 " gives 7.
int Util::ConvertStringToInt(std::optional<std::string_view> value, int defaultValue) {
    if (!value || value->empty()) return defaultValue;
    std::string text = VXEncoding::Trim(*value);
    std::string_view digits = text;
    // from_chars doesn't accept a plus sign, so it is removed by hand.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int parsed = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // from_chars stops at the first character it can't use, so the end pointer must be compared:
    // "12a" would otherwise give 12. The last test rejects "+-5", which would read as -5 once the
    // plus is gone.
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() ||
        (digits.data() != text.data() && digits.starts_with('-'))) {
        Debug::Log("VX_Util.ConvertStringToInt->>Exception: " +
                   std::string(ec == std::errc::result_out_of_range
                                   ? "Value was either too large or too small for an Int32."
                                   : "Input string was not in a correct format."));
        return defaultValue;
    }
    return parsed;
}

// Returns the error message, so an empty optional means success and result is valid. After an
// unknown name, result holds only the names matched before it.
std::optional<std::string>
Util::ParseEnumMember(std::string_view value, std::span<const std::pair<std::string_view, long long>> names,
                      long long& result) {
    // Exact names (case counts), a member's number, or a comma-separated list of names.
    const std::string trimmed = VXEncoding::Trim(value);
    if (trimmed.empty()) return "Must specify valid information for parsing in the string.";
    long long number = 0;
    std::string_view t = trimmed;
    if (t.starts_with('+')) t.remove_prefix(1);
    // A text that is a number as a whole is taken as it stands, without checking that a member has
    // that value. Text such as "1,2" isn't consumed to its end and goes on to the name lookup.
    if (auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
        ec == std::errc() && p == t.data() + t.size()) {
        result = number;
        return std::nullopt;
    }
    result = 0;
    size_t start = 0;
    // The comparison includes the end position so that a trailing comma yields one more, empty
    // part: "A," looks up "A" and then an empty name. Without a trailing comma, start ends one
    // past the size and the loop stops.
    while (start <= trimmed.size()) {
        size_t comma = trimmed.find(',', start);
        if (comma == std::string::npos) comma = trimmed.size();
        const std::string part = VXEncoding::Trim(std::string_view(trimmed).substr(start, comma - start));
        bool found = false;
        for (const auto& [name, v] : names)
            if (name == part) {
                // Values are combined bit by bit: if A is 1 and C is 4, "A, C" gives 5.
                result |= v;
                found = true;
                break;
            }
        if (!found) return "Requested value '" + part + "' was not found.";
        start = comma + 1;
    }
    return std::nullopt;
}

// Text that isn't entirely a number counts as 0 and gives the epoch. Exponents are accepted, so
// "1e3" means 1000 milliseconds, but a leading plus is not. "inf" and "nan" do parse here and are
// caught by the overload for doubles.
Util::DateTime Util::GetDateFromMillis(std::string_view milliseconds) {
    const std::string text = VXEncoding::Trim(milliseconds);
    double value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) value = 0;
    return GetDateFromMillis(value);
}

Util::DateTime Util::GetDateFromMillis(double milliseconds) {
    // Beyond what a date can hold the platform fails; the epoch is the absorbed result.
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) > 3.0e17) milliseconds = 0;
    // Rounds to the nearest millisecond, with halves away from zero: 1.5 becomes 2. The range
    // check above has to come first, because llround and the cast are only meaningful for values
    // that fit 64 bits.
    return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(milliseconds))));
}

// Reads an HTTP-style date by fixed positions. Any deviation is logged and gives 0. "Thu, 01 Jan
// 1970 00:00:10 GMT" passes and yields a time stamp ten seconds after the epoch.
std::int64_t Util::GetMillisFromServerTime(std::string_view time) {
    using namespace std::chrono;
    // Sunday has to come first, because the array is indexed by the weekday's C encoding, where
    // Sunday is 0.
    static constexpr std::string_view dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::string_view monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto fail = [&] {
        Debug::Log("Util.GetMillisFromServerTime->>Exception: String '" + std::string(time) +
                   "' was not recognized as a valid DateTime.");
        return std::int64_t{0};
    };
    // "ddd, dd MMM yyyy HH:mm:ss GMT", exactly 29 characters.
    if (time.size() != 29 || time.substr(3, 2) != ", " || time[7] != ' ' || time[11] != ' ' ||
        time[16] != ' ' || time[19] != ':' || time[22] != ':' || time.substr(25) != " GMT")
        return fail();
    // Accepts a field only if all its characters are digits. from_chars would read "-1" as a
    // two-character number, hence the test of the first character. It relies on the length check
    // above to stay inside the text.
    auto number = [&](size_t pos, size_t len, int& out) {
        auto [p, ec] = std::from_chars(time.data() + pos, time.data() + pos + len, out);
        return ec == std::errc() && p == time.data() + pos + len && time[pos] != '-' && time[pos] != '+';
    };
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) || !number(20, 2, minute) ||
        !number(23, 2, second))
        return fail();
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (time.substr(8, 3) == monthNames[m]) month = m + 1;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // An unknown month name leaves month at 0. ok() rejects days the month doesn't have, such as
    // 29 Feb 2023. A leap second written as 60 is refused as well.
    if (month == 0 || !ymd.ok() || hour > 23 || minute > 59 || second > 59) return fail();
    const sys_days days(ymd);
    // The day name must agree with the date.
    if (time.substr(0, 3) != dayNames[weekday(days).c_encoding()]) return fail();
    const sys_seconds stamp = days + hours(hour) + minutes(minute) + seconds(second);
    return GetMilliSeconds(stamp);
}
