/*
 * Deletes one file from the service layer's data folder and reports a failed removal through the
 * log.
 */
#include "services/BGImage/PluginsCloudPref.h"

#include <filesystem>
#include <string>

#include "services/Utils/Debug.h"
#include "services/VXHostManager.h"

void PluginsCloudPref::DeleteAll() {
    const std::string folder = VXHostManager::GetVXPluginsDataFolderPath();
    // With an empty folder the path would be relative to the working directory.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(folder) / FILE_NAME, ec);
        if (ec) Debug::LogException("PluginsCloudPref->>DeleteAll->>" + ec.message());
    }
    Debug::Log("Delete All Values from Cloud Pref data");
}
