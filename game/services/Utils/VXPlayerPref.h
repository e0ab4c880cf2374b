#pragma once
// The service layer's own key-value store: typed values by text key, the whole dictionary rewritten
// to "VXPlayerPref.bin" in the data folder after every change. One lock guards every operation, since
// worker threads write to it too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class VXPlayerPref {
public:
    static void CreateInstance();

    static void SetInt(std::string_view key, std::int32_t value);
    // An absent text is stored as an absent value.
    static void SetString(std::string_view key, std::optional<std::string_view> value);
    static void SetBool(std::string_view key, bool value);
    static void SetFloat(std::string_view key, float value);
    static void SetLong(std::string_view key, std::int64_t value);

    // Each getter gives defValue for a missing key, an absent value, or a value that does not convert.
    static std::int32_t GetInt(std::string_view key, std::int32_t defValue = 0);
    static std::string GetString(std::string_view key, std::string_view defValue = "");
    static bool GetBool(std::string_view key, bool defValue = false);
    static float GetFloat(std::string_view key, float defValue = 0.0f);
    static std::int64_t GetLong(std::string_view key, std::int64_t defValue = 0);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void Save();

    // Full path of the store file; empty until the store exists, and while no data folder is known
    // (the store then stays in memory).
    static std::string prefPath();
    // Drops the in-memory store, as the end of the process does; the next use loads the file again.
    static void ReleaseInstance();
};
