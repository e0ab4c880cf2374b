#pragma once
// The service layer's cloud preference file, "VXCloudPref.bin" in its data folder.
class PluginsCloudPref {
public:
    static constexpr const char* FILE_NAME = "VXCloudPref.bin";
    // Deletes the file (nothing when it does not exist; a failure is logged).
    static void DeleteAll();
};
