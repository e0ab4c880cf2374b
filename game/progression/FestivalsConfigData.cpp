#include "progression/FestivalsConfigData.h"

#include "engine/Log.h"
#include "services/PluginsManager.h"

void FestivalsConfigData::ReadDataFromPlugin() {
    if (const auto text = PluginsManager::GetFileData(FileName))
        if (auto record = VXJsonHelper::DeserializeExactNames<FestivalSaveData>(*text)) {
            data = *record;
            return;
        }
    engine::Log::warning(std::string("FestivalsConfigData: ") + FileName +
                         " gives no record; the festival configuration stays as it was");
}
