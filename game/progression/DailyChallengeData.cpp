/*
 * Loads, looks up and writes the daily word list held in data. ReadDataFromPlugin offers UseList
 * the candidate texts in order of preference, and UseList parses and checks each before it touches
 * data, so a rejected candidate leaves the held list as it was. The authoring pair works on the
 * project's copy instead, writing data out and reading it back.
 */
#include "progression/DailyChallengeData.h"

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"

namespace {

constexpr const char* kPrefix = "DailyChallengeData: ";

std::filesystem::path projectCopy() {
    return std::filesystem::path(engine::Application::dataPath()) / DailyChallengeData::ProjectPath;
}

} // namespace

// Extra words beyond Entries are allowed, but they too must not be empty. The count is tested
// first, so a list that is both short and has gaps is reported as short.
std::string DailyChallengeData::Check(const DailyChallengeWordData& list) {
    if (list.words.size() < Entries)
        return "it holds " + std::to_string(list.words.size()) + " words, not one for each of the " +
               std::to_string(Entries) + " entries";
    for (size_t i = 0; i < list.words.size(); ++i)
        if (list.words[i].empty()) return "word " + std::to_string(i) + " is empty";
    return {};
}

// Returns true only when data was replaced. The text in which goes before the file name in the
// log, so the two sources can be told apart.
bool DailyChallengeData::UseList(const std::optional<std::string>& text, const char* which) {
    std::string fault;
    if (!text) {
        fault = "it is missing";
    } else if (auto read = VXJsonHelper::DeserializeExactNames<DailyChallengeWordData>(*text)) {
        fault = Check(*read);
        if (fault.empty()) {
            data = std::move(*read);
            return true;
        }
    } else {
        fault = "it does not read";
    }
    engine::Log::error(std::string(kPrefix) + which + FileName + " is not used (" + fault + ")");
    return false;
}

void DailyChallengeData::ReadDataFromPlugin() {
    if (UseList(PluginsManager::GetFileData(FileName), "")) return;
    if (UseList(VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(FileName, false),
                "the copy in the build of "))
        return;
    engine::Log::error(std::string(kPrefix) + "the word list held stays (" +
                       std::to_string(data.words.size()) + " words)");
}

// The bound is the list's real size, not Entries, because data starts empty and ReloadFromPMFile
// does not run Check. With 32 words, 31 gives the last one and 32 gives nothing.
std::optional<std::string> DailyChallengeData::WordOfDay(int dayOfMonth) const {
    if (dayOfMonth < 0 || static_cast<size_t>(dayOfMonth) >= data.words.size()) return std::nullopt;
    return data.words[static_cast<size_t>(dayOfMonth)];
}

bool DailyChallengeData::CreatePMFile() const {
    const auto json = VXJsonHelper::Serialize(data);
    const std::filesystem::path path = projectCopy();
    std::error_code ec;
    // The error code overload keeps a failure here from throwing; a folder that could not be made
    // shows up as a failed write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Replaced in one rename, so a failed write leaves the previous copy whole.
    if (json && engine::writeFileAtomically(path.string(), *json + "\n")) return true;
    engine::Log::error(std::string(kPrefix) + "cannot write " + path.string());
    return false;
}

bool DailyChallengeData::ReloadFromPMFile() {
    const std::filesystem::path path = projectCopy();
    if (auto read =
            VXJsonHelper::DeserializeExactNames<DailyChallengeWordData>(engine::readFile(path.string()))) {
        data = std::move(*read);
        return true;
    }
    engine::Log::error(std::string(kPrefix) + path.string() + " does not read; the word list stays");
    return false;
}
