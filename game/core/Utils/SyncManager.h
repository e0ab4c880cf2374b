#pragma once
// Typed JSON read and write of configuration files, in the engine's form of a record: member names
// match exactly. A record type declares its members with VX_JSON_RECORD
// (services/Utils/VXJsonHelper.h). Reads never fail: a file that does not parse
// falls back to the copy shipped in the build, then to the record's defaults, each step logged.
#include <optional>
#include <string>
#include <string_view>

#include "services/Utils/VXJsonHelper.h"

class SyncManager {
public:
    // The configuration file through the remote configuration's look-up (downloaded copy, else the
    // shipped copy).
    template <class T> static T ReadDataFromPlugin(const std::string& fileName, bool showLog) {
        const std::optional<std::string> text = FileData(fileName);
        if (showLog) LogText(text);
        if (auto record = Parse<T>(text)) return *record;
        Report("ReadDataFromPlugin->>" + fileName + " did not parse, reading the copy in the build");
        if (auto record = Parse<T>(DefaultFileData(fileName))) return *record;
        Report("ReadDataFromPlugin->>the copy of " + fileName +
               " in the build did not parse either, using defaults");
        return T{};
    }

    // A file under the application data folder.
    template <class T> static T ReadDataFromLocalFile(const std::string& path, bool showLog) {
        const std::optional<std::string> text = ReadLocalFile(path);
        if (showLog) LogText(text);
        if (auto record = Parse<T>(text)) return *record;
        Report("ReadDataFromLocalFile->>" + path + " did not parse, using defaults");
        return T{};
    }

    // Writes the record's JSON and a line end to a file under the application data folder.
    template <class T> static void SaveData(const T& record, const std::string& path, bool showLog) {
        const std::optional<std::string> json = VXJsonHelper::Serialize(record);
        if (!json) {
            Report("SaveData->>" + path + " was not written: the record has no JSON form");
            return;
        }
        WriteLocalFile(*json, path);
        if (showLog) LogText(json);
    }

    // Does nothing in the game (the editor refreshes its project window).
    static void RefreshEditorProjectWindow() {}

private:
    template <class T> static std::optional<T> Parse(const std::optional<std::string>& text) {
        if (!text) return std::nullopt;
        return VXJsonHelper::DeserializeExactNames<T>(*text);
    }
    static std::optional<std::string> FileData(const std::string& fileName);
    static std::optional<std::string> DefaultFileData(const std::string& fileName);
    static std::optional<std::string> ReadLocalFile(const std::string& path);
    static void WriteLocalFile(const std::string& json, const std::string& path);
    static void LogText(const std::optional<std::string>& text);
    static void Report(const std::string& message);
};
