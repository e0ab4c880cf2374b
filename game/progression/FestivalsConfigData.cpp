/*
 * Loads, checks and stores the festival record. Text from any source goes through Read, which
 * parses it and then runs Check, and data is assigned only after both succeed, so a failed load
 * never leaves a half-filled record. The launch path tries two copies in turn, while the authoring
 * pair writes and rereads one file under the data folder. A refusal is logged with the reason held
 * in why.
 */
#include "progression/FestivalsConfigData.h"

#include <cmath>
#include <filesystem>

#include "core/Utils/SyncManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

namespace {

std::string outside(const char* member, const std::string& range) {
    return std::string(member) + " is outside " + range;
}

bool within(float value, float low, float high) {
    // Both ends count as inside; a NaN or an infinity is always outside.
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

// The tests stop at the first failure, so the text names a single member: a pots target of 0 gives
// "dovuvData.collectionTarget is outside 1..10000".
std::string FestivalsConfigData::Check(const FestivalSaveData& record) {
    const int festival = static_cast<int>(record.festival);
    // The range test relies on None being the first value and Diwali the last. A festival added
    // after Diwali would be refused until this bound moves with it.
    if (festival < static_cast<int>(Festival::None) || festival > static_cast<int>(Festival::Diwali))
        return "festival " + std::to_string(festival) + " is not a festival";
    const std::string targets = "1.." + std::to_string(MaxCollectionTarget);
    const std::string fills = "0.." + std::to_string(static_cast<int>(MaxFillDuration)) + " seconds";
    const DovuvPowerUpData& pots = record.dovuvData;
    if (pots.collectionTarget < 1 || pots.collectionTarget > MaxCollectionTarget)
        return outside("dovuvData.collectionTarget", targets);
    if (pots.dovuvModeCoinMultiplier < 1 || pots.dovuvModeCoinMultiplier > MaxCoinMultiplier)
        return outside("dovuvData.dovuvModeCoinMultiplier", "1.." + std::to_string(MaxCoinMultiplier));
    // A flight of no time would end as it starts; the sky-coin trail is laid from its length.
    if (!within(pots.flyDuration, 0, MaxFlyDuration) || pots.flyDuration <= 0)
        return outside("dovuvData.flyDuration",
                       "(0, " + std::to_string(static_cast<int>(MaxFlyDuration)) + "] seconds");
    if (!within(pots.fillDuration, 0, MaxFillDuration)) return outside("dovuvData.fillDuration", fills);
    const ModakCollectibleData& sweets = record.modakData;
    if (sweets.collectionTarget < 1 || sweets.collectionTarget > MaxCollectionTarget)
        return outside("modakData.collectionTarget", targets);
    if (sweets.rewardAmount < 0 || sweets.rewardAmount > MaxRewardAmount)
        return outside("modakData.rewardAmount", "0.." + std::to_string(MaxRewardAmount) + " coins");
    if (!within(sweets.fillDuration, 0, MaxFillDuration)) return outside("modakData.fillDuration", fills);
    return {};
}

std::optional<FestivalSaveData> FestivalsConfigData::Read(std::string_view text, std::string& why) {
    std::optional<FestivalSaveData> record = VXJsonHelper::DeserializeExactNames<FestivalSaveData>(text, why);
    if (!record) return std::nullopt;
    // An empty text from Check means fit, so why doubles as the verdict and ends up empty on
    // success.
    why = Check(*record);
    if (!why.empty()) return std::nullopt;
    return record;
}

void FestivalsConfigData::ReadDataFromPlugin() {
    // A downloaded copy that is unfit gives way to the copy in the build.
    const std::optional<std::string> copies[] = {
        PluginsManager::GetFileData(FileName),
        VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(FileName, false)};
    const char* names[] = {"", "the copy in the build of "};
    for (int i = 0; i < 2; ++i) {
        // The second copy is reached only when the first was absent or refused. If both hold the
        // same text it is skipped, since it would be refused again for the same reason.
        if (!copies[i] || (i == 1 && copies[1] == copies[0])) continue;
        std::string why;
        if (auto record = Read(*copies[i], why)) {
            data = *record;
            return;
        }
        engine::Log::error(std::string("FestivalsConfigData: ") + names[i] + FileName + " is not used (" +
                           why + ")");
    }
    engine::Log::warning(std::string("FestivalsConfigData: ") + FileName +
                         " gives no record; the festival configuration stays as it was");
}

void FestivalsConfigData::CreatePMFile() const {
    SyncManager::SaveData(data, ProjectPath, false);
}

bool FestivalsConfigData::ReloadFromPMFile() {
    const std::string path = (std::filesystem::path(engine::Application::dataPath()) / ProjectPath).string();
    const std::optional<std::string> text = engine::readFile(path);
    // Stays as the reason when readFile gives no text; otherwise why is handed to Read.
    std::string why = "it cannot be read";
    if (text)
        if (auto record = Read(*text, why)) {
            data = *record;
            return true;
        }
    engine::Log::error("FestivalsConfigData: " + path + " is not used (" + why + ")");
    return false;
}
