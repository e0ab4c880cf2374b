#pragma once
// The service layer's static helpers: files in the app's storage, resources shipped in the build,
// zlib, MD5, conversions, dates, the running platform, the store file's object graph, JSON field
// readers and key-value store shortcuts. Every helper absorbs its own failures (logged) and returns
// its empty result.
#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/render/Texture2D.h"
#include "services/Plateform.h"
#include "services/Utils/Debug.h"
#include "services/Utils/NrbfCodec.h"
#include "services/Utils/VXEncoding.h"

// Member names (and optional descriptions) of an enumeration, for ParseEnum and GetDescription.
template <class E> struct VXEnumInfo;
template <> struct VXEnumInfo<Plateform> {
    static constexpr std::pair<std::string_view, Plateform> members[] = {
        {"None", Plateform::None},     {"Android", Plateform::Android},   {"IOS", Plateform::IOS},
        {"Amazon", Plateform::Amazon}, {"TVOS_IOS", Plateform::TVOS_IOS}, {"TIZEN", Plateform::TIZEN}};
};

namespace engine {
class WebRequest;
}

class Util {
public:
    // A date-time as the clock reads it, with no time zone attached.
    using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

    // Files in the app's storage.
    static bool IsFileExist(const std::string& filePath);
    static std::optional<std::string> ReadFile(const std::string& filePath, std::string_view logPrefix);
    static std::optional<Bytes> ReadFile_Bytes(const std::string& filePath, std::string_view logPrefix);
    static bool WriteFile(const std::string& filePath, const std::optional<Bytes>& bytes,
                          std::string_view logPrefix);
    static bool WriteFile(const std::string& filePath, std::string_view dataToWrite, bool append,
                          std::string_view logPrefix);
    static void CreateDirectory(const std::string& filePath);
    static bool DeleteFile(const std::string& filePath);
    static bool DeleteDirectory(const std::string& directoryPath, bool recursive);
    // Empties a folder tree of its files; the folders stay.
    static void DeleteDirectory(const std::string& path);
    static void CopyDirectory(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs, std::string_view ignoreExtension,
                              std::span<const std::string> forldersToIgnore);
    // Reads to the end in chunks of 16384 bytes; a read failure reaches the caller as nothing.
    static std::optional<Bytes> ReadAllBytesFromStream(std::istream& inputStream);

    // The store file's object graph, as MS-NRBF records. The file is replaced atomically.
    static bool WriteObjectToStorage(const NrbfDictionary& obj, const std::string& fileName);
    static std::optional<NrbfDictionary> ReadObjectFromStorage(const std::string& fileName);

    // Text resources shipped in the build; the extension of the path is cut off.
    static std::optional<std::string> ReadFileFromResourceFolder(std::string_view filePath);
    // A text file of the phone's external storage, read by the native utility; nothing without the
    // storage permission.
    static std::optional<std::string> ReadFromExternalStorage_Android(const std::string& fileName);
    static std::optional<Bytes> ReadFileFromResourceFolder_Bytes(std::string_view filePath);

    // zlib (RFC 1950) and MD5.
    static std::optional<Bytes> DecompressBytes(const std::optional<Bytes>& compressedBytes);
    static std::optional<std::string> DecompressToString(const std::optional<Bytes>& compressedBytes);
    static std::optional<Bytes> CompressBytes(std::span<const std::uint8_t> data);
    static std::optional<std::string> GenerateMD5FromString(std::optional<std::string_view> input);

    // Conversions.
    static int ConvertStringToInt(std::optional<std::string_view> value, int defaultValue);
    template <class T> static T ConvertStringTo(std::optional<std::string_view> value, T defaultValue);
    template <class E> static E ParseEnum(std::string_view value);
    template <class E> static std::optional<std::string> GetDescription(E value);

    // Dates: milliseconds from 1970-01-01 00:00:00 as the clock reads, no zone conversion.
    template <class Clock, class Duration>
    static std::int64_t GetMilliSeconds(std::chrono::time_point<Clock, Duration> dateTime) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(dateTime.time_since_epoch()).count();
    }
    static DateTime GetDateFromMillis(std::string_view milliseconds);
    static DateTime GetDateFromMillis(double milliseconds);
    // An HTTP Date header ("Fri, 02 Jan 1970 00:00:00 GMT"); 0 for any other form.
    static std::int64_t GetMillisFromServerTime(std::string_view time);

    // Platform.
    static bool IsEditor();
    // The offline rule every service component asks before it goes to the network.
    static bool IsNetworkAvailable();
    static Plateform GetRuntimePlatform();
    static std::string GetDefaultDeviceID() { return "7E9F7EEE-EB62-4A17-A2C1-6BE104D2D591"; }

    // Pictures (main thread): PNG or JPEG bytes into a texture; nothing when they do not decode or
    // exceed the settings' picture limits.
    static std::shared_ptr<engine::Texture2D> LoadTextureFromFile(const std::string& filePath,
                                                                  bool highQuality, bool shouldCompress);
    static std::shared_ptr<engine::Texture2D> GetTexture(std::span<const std::uint8_t> bytes,
                                                         bool highQuality, bool shouldCompress);
    // GetTexture's decode for a download's worker thread (an engine::WebRequest's body work): the
    // limits are read here, on the main thread; the work touches no runtime and logs nothing.
    static std::function<std::any(const std::string& body)> DecodePictureWork();
    // A picture download that leaves game time alone and decodes on the worker, skipping the decode of a
    // body above the settings' byte limit (its caller checks the size and reports it).
    static std::shared_ptr<engine::WebRequest> PictureRequest(const std::string& url);
    // The texture that work gave, compressed as GetTexture would; nothing (logged as GetTexture
    // logs) when the picture did not decode.
    static std::shared_ptr<engine::Texture2D> TakeDecodedPicture(const std::any& workResult, bool highQuality,
                                                                 bool shouldCompress);
    static engine::TextureFormat GetTextureFormat();
    static void DestroyTexture(const std::shared_ptr<engine::Texture2D>& tex);

    // Fields of an untyped JSON object (see Json).
    static nlohmann::ordered_json GetObjectFromJson(const nlohmann::ordered_json& jsonData,
                                                    std::string_view key, nlohmann::ordered_json defValue);
    static std::string GetStringFromJson(const nlohmann::ordered_json& jsonData, std::string_view key,
                                         std::string_view defValue);
    // Nothing when the entry does not convert: the caller decides (the configuration reader refuses
    // the document).
    static std::optional<int> GetIntFromJson(const nlohmann::ordered_json& jsonData, std::string_view key,
                                             int defValue);
    static std::optional<float> GetFloatFromJson(const nlohmann::ordered_json& jsonData, std::string_view key,
                                                 float defValue);
    static bool GetBoolFromJson(const nlohmann::ordered_json& jsonData, std::string_view key, bool defValue);
    static std::optional<std::string> GetValueFromDictonary(const nlohmann::ordered_json& dict,
                                                            std::string_view key);
    // The text form of an untyped JSON value: strings as they are, numbers and booleans as printed.
    static std::string JsonValueToText(const nlohmann::ordered_json& value);

    // Key-value store shortcuts.
    static void putFloatInPref(std::string_view key, float value);
    static void putIntInPref(std::string_view key, int value);
    static void putStringInPref(std::string_view key, std::optional<std::string_view> value);

private:
    static std::optional<std::string>
    ParseEnumMember(std::string_view value, std::span<const std::pair<std::string_view, long long>> names,
                    long long& result);
};

class VXGeneralExtensions {
public:
    template <class C> static bool IsNullOrEmpty(const C* obj) {
        return obj == nullptr || std::size(*obj) <= 0;
    }
    template <class C> static bool IsNullOrEmpty(const std::optional<C>& obj) {
        return !obj || std::size(*obj) <= 0;
    }
    template <class C> static bool IsNullOrEmpty(const C& obj) { return std::size(obj) <= 0; }
    template <class C> static bool IsNotNullOrEmpty(const C& obj) { return !IsNullOrEmpty(obj); }
};

template <class T> T Util::ConvertStringTo(std::optional<std::string_view> value, T defaultValue) {
    if (!value || value->empty()) return defaultValue;
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        const std::string t = VXEncoding::Trim(*value);
        std::string lower;
        for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true") return true;
        if (lower == "false") return false;
        Debug::Log("VX_Util.ConvertStringTo->>Exception: String '" + std::string(*value) +
                   "' was not recognized as a valid Boolean.");
        return defaultValue;
    } else if constexpr (std::is_enum_v<T>) {
        return ParseEnum<T>(*value);
    } else {
        static_assert(std::is_arithmetic_v<T>,
                      "ConvertStringTo reads numbers, booleans, enumerations and texts");
        // Surrounding white space and a sign are allowed; nothing else may follow the number.
        std::istringstream in{std::string(*value)};
        in.imbue(std::locale::classic());
        T parsed{};
        if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
            int wide = 0;
            in >> wide;
            parsed = static_cast<T>(wide);
            if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max())
                in.setstate(std::ios::failbit);
        } else {
            in >> parsed;
        }
        if (!in.fail() && !in.eof()) in >> std::ws;
        if (in.fail() || !in.eof()) {
            Debug::Log("VX_Util.ConvertStringTo->>Exception: Input string '" + std::string(*value) +
                       "' was not in a correct format.");
            return defaultValue;
        }
        return parsed;
    }
}

template <class E> E Util::ParseEnum(std::string_view value) {
    using U = std::underlying_type_t<E>;
    std::vector<std::pair<std::string_view, long long>> names;
    for (const auto& [name, member] : VXEnumInfo<E>::members)
        names.emplace_back(name, static_cast<long long>(static_cast<U>(member)));
    long long result = 0;
    if (auto error = ParseEnumMember(value, names, result)) {
        Debug::LogFormat("Util->>ParseEnum->>Exception:{0}, stringValue:{1}", *error, value);
        return static_cast<E>(0);
    }
    return static_cast<E>(static_cast<U>(result));
}

template <class E> std::optional<std::string> Util::GetDescription(E value) {
    if constexpr (requires { VXEnumInfo<E>::descriptions; }) {
        for (const auto& [member, text] : VXEnumInfo<E>::descriptions)
            if (member == value) return std::string(text);
    }
    Debug::Log("Util->GetDescription->>the member " + VXFormat::ToText(value) + " has no description");
    return std::nullopt;
}
