// Every reader of a JSON file, shipped, saved or downloaded, fed a document nested far deeper than
// any of ours: each refuses it with a logged line and goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ads/Mediation/AdMediationConfig.h"
#include "core/Data/SaveDataJson.h"
#include "core/Deployment/DeploymentSettings.h"
#include "core/Narrative/NarrativeScene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "platform/GamesService.h"
#include "progression/DailyChallengeData.h"
#include "progression/FestivalsConfigData.h"
#include "progression/LetterTemplates.h"
#include "runner/Boss/BossAnimators.h"
#include "runner/Characters/CharacterInfoData.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/NewsFeed/NewsFeedManager.h"
#include "services/Notifications/PushNotificationData.h"
#include "services/Permissions/PermissionData.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/ServerTime/VXInternetConfigData.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Json.h"
#include "services/Utils/VXJsonHelper.h"
#include "support/DataFolder.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelCompiler.h"
#include "world/LevelDesignSystem/LevelDesign.h"

namespace fs = std::filesystem;

namespace {

// The count is of levels, so a parser or tree walk that called itself once per level would need
// about 200000 frames. Each of the three shapes comes out one container deeper than this, at
// 200001.
constexpr std::size_t Depth = 200000;

// Each shape under a member, so that a reader's check of the top level lets it through; the last one
// is a template whose children each hold one child, which the template readers walk.
std::vector<std::pair<std::string, std::string>> deepDocuments() {
    // The first object is opened here and the loop opens Depth more, so the closing run has to be
    // Depth + 1 braces for the text to balance around the innermost 1.
    std::string objects = "{\"a\":";
    for (std::size_t i = 0; i < Depth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(Depth + 1, '}');
    // The outer object takes one level and the arrays take Depth, the innermost being empty. The
    // top level is still an object with a member, not a bare array.
    const std::string arrays = "{\"a\":" + std::string(Depth, '[') + std::string(Depth, ']') + "}";
    std::string children;
    // One template level costs two levels of nesting, its object and its children array, so half
    // of Depth is enough: 100000 rounds give 200000 containers, and the childless template in the
    // middle makes 200001.
    for (std::size_t i = 0; i < Depth / 2; ++i) children += R"({"name":"n","children":[)";
    children += R"({"name":"n"})";
    for (std::size_t i = 0; i < Depth / 2; ++i) children += "]}";
    // The three texts are balanced, valid JSON, so a refusal comes from the depth or from what the
    // reader demands of the content, never from a syntax error. The first string of each pair only
    // labels the shape in a failure message.
    return {{"nested objects", objects}, {"nested arrays", arrays}, {"nested children", children}};
}

// A reader fed `text` in a launch whose data folder is `data`; true when it refused the document.
struct Reader {
    const char* name;
    // Called while a runtime over the same folder is alive. Readers that load by file name first
    // write the text into data; those that take text directly leave data alone.
    std::function<bool(const std::string& text, const testsupport::DataFolder& data)> read;
};

// For record types read through the shared helper. Both of its entry points have to refuse, since
// a document let in by either one counts as accepted.
template <class T> bool helperRefuses(const std::string& text) {
    return !VXJsonHelper::DeserializeExactNames<T>(text) && !VXJsonHelper::Deserialize<T>(text);
}

const std::vector<Reader>& readers() {
    using Data = testsupport::DataFolder;
    // Built on the first call and then shared by reference. The lambdas capture nothing, so one
    // entry can be run again for each shape without carrying anything over from the last run.
    static const std::vector<Reader> all = {
        // Shipped files, read by the file's own loader from the data folder.
        {"interface layout",
         [](const std::string& text, const Data& data) {
             // The loader takes no text, so the document has to be in the launch's data folder
             // before Load is called.
             data.write(std::string(InterfaceLayout::FileName), text);
             return InterfaceLayout::Load() == nullptr;
         }},
        {"cut-scene",
         [](const std::string& text, const Data& data) {
             data.write(NarrativeScene::FileName, text);
             return NarrativeScene::Build(nullptr, nullptr) == nullptr;
         }},
        {"cross-promotion template",
         [](const std::string& text, const Data& data) {
             // The file is in place before the manager is first asked for in this launch. There is
             // no return value to test, so a refusal is read from the prefab member still being
             // null.
             data.write("MoreGames/VXMoreGamesManger.json", text);
             return VXMoreGames::VXMoreGameManger::Instance()->m_objMoreGamesVPrefab == nullptr;
         }},
        {"cross-promotion configuration",
         [](const std::string& text, const Data& data) {
             data.write("MorvantaGamesData/game_variable_api_files/cdn_files/MoreGames/MoreGameConfig.txt",
                        text);
             auto* manager = VXMoreGames::VXMoreGameManger::Instance();
             // ReadConfigFile's outcome is judged by a marker: 77 is put in the field beforehand,
             // and finding it there afterwards means the document did not overwrite the
             // configuration.
             manager->m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt = 77;
             manager->ReadConfigFile();
             return manager->m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt == 77;
         }},
        {"popup texts",
         [](const std::string& text, const Data& data) {
             data.write(std::string(PopupTexts::FileName), text);
             auto& texts = engine::GameObject::create("PopupTexts").addComponent<PopupTexts>();
             // LoadTexts takes the path through the written file, and its outcome is not looked
             // at. The verdict comes from SetTexts, which is handed the same text directly.
             texts.LoadTexts();
             std::string error;
             return !texts.SetTexts(text, error);
         }},
        {"world templates",
         [](const std::string& text, const Data&) { return !WorldTemplates::FromText(text, "t"); }},
        {"character templates",
         [](const std::string& text, const Data&) { return !CharacterTemplates::FromText(text, "t"); }},
        {"control templates",
         [](const std::string& text, const Data&) { return !ControlTemplates::FromText(text, "t"); }},
        {"boss animators",
         [](const std::string& text, const Data&) { return !BossAnimators::FromText(text, "t"); }},
        {"letter templates",
         [](const std::string& text, const Data&) { return !LetterTemplates::FromText(text, "t"); }},
        {"camera rig",
         [](const std::string& text, const Data&) { return !CameraController::RigFromText(text, "t"); }},
        {"level canvas",
         [](const std::string& text, const Data&) {
             std::string fault;
             const bool refused = !LevelCompiler::ReadCanvas(text, WorldTemplates{}, fault);
             // ReadCanvas hands its reason back in fault, so it is logged here for the test's
             // check that a refusal leaves a line. The guard matters: a refusal with an empty
             // reason must still fail that check.
             if (!fault.empty()) engine::Log::error("level canvas: " + fault);
             return refused;
         }},
        {"deployment settings",
         [](const std::string& text, const Data&) { return DeploymentSettings::Apply(text, "t").empty(); }},
        {"project configuration",
         [](const std::string& text, const Data&) { return !ProjectManager::ReadJsonData(text); }},
        // Saved files.
        {"save data", [](const std::string& text, const Data&) { return !SaveDataJson::Parse(text, "t"); }},
        {"preferences",
         [](const std::string& text, const Data& data) {
             data.write(std::string("save/") + engine::PrefsStore::FileName, text);
             // The store is given the folder, not the file, so the text was written under the
             // store's own FileName inside save. A refused file shows as a store with no entries
             // after load.
             engine::PrefsStore store((data.root / "save").string());
             store.load();
             return store.size() == 0;
         }},
        {"games service state",
         [](const std::string& text, const Data& data) {
             // The state file is written before the service is built on its full path. Ending up
             // not signed in is what counts as a refusal.
             data.write("games_service.json", text);
             platform::AnswerQueue answers;
             platform::DesktopGamesService service(answers, (data.root / "games_service.json").string());
             return !service.isSignedIn();
         }},
        {"character roster",
         [](const std::string& text, const Data&) { return helperRefuses<CharacterInfoData>(text); }},
        {"special power-ups",
         [](const std::string& text, const Data& data) {
             data.write(SpecialPowerUpData::FileName, text);
             SpecialPowerUpData powerUps;
             // Points the reader at the temporary folder, so that it finds the copy just written
             // there.
             powerUps.AssetPath = data.root.string();
             return !powerUps.ReadDataFromLocalFile();
         }},
        {"daily challenge words",
         [](const std::string& text, const Data& data) {
             data.write(DailyChallengeData::ProjectPath, text);
             DailyChallengeData words;
             return !words.ReloadFromPMFile();
         }},
        {"saved news",
         [](const std::string& text, const Data&) {
             return helperRefuses<VXPlugins::NewsFeedPlugin::NewsFeedManager::NewsFeedList>(text);
         }},
        // Downloaded files and replies.
        {"game variables reply",
         [](const std::string& text, const Data&) {
             // The handler expects an encrypted reply, so the document is sealed first; plain text
             // could be turned away before its JSON was ever looked at. If sealing fails the
             // lambda returns false, which fails the test instead of passing for a refusal.
             const auto sealed = CryptoUtil::EncryptData(text);
             return sealed && !VXPlugins::GameVariables::GameVariableAPI::HandleServerReply(
                                  Bytes(sealed->begin(), sealed->end()));
         }},
        {"cached game variables",
         [](const std::string& text, const Data&) { return !Json::Deserialize(text); }},
        {"festival configuration",
         [](const std::string& text, const Data&) { return helperRefuses<FestivalSaveData>(text); }},
        {"level design",
         [](const std::string& text, const Data&) { return helperRefuses<LevelDesign>(text); }},
        {"server time configuration",
         [](const std::string& text, const Data&) { return helperRefuses<VXInternetConfigData>(text); }},
        {"news reply",
         [](const std::string& text, const Data&) {
             return helperRefuses<VXPlugins::NewsFeedPlugin::ServerResponse>(text);
         }},
        {"ad mediation",
         [](const std::string& text, const Data&) { return !AdMediationConfig::CreateInstance(text); }},
        {"notification records",
         [](const std::string& text, const Data&) {
             return helperRefuses<std::vector<PushNotificationData>>(text);
         }},
        {"permission records", [](const std::string& text,
                                  const Data&) { return helperRefuses<std::vector<PermissionData>>(text); }},
    };
    return all;
}

} // namespace

TEST(ReaderDepth, EveryReaderRefusesADeepDocumentWithALoggedLine) {
    // Built once for all readers because the texts are large: the nested objects alone come to
    // 1200006 characters.
    const auto documents = deepDocuments();
    for (const Reader& reader : readers()) {
        for (const auto& [shape, text] : documents) {
            SCOPED_TRACE(std::string(reader.name) + ", " + shape);
            // Each pair of reader and shape gets its own folder and runtime, so no file or loaded
            // state reaches the next pair. The folder is declared first and is therefore destroyed
            // after the runtime that uses it.
            testsupport::DataFolder data("reader-depth");
            engine::Runtime rt(data.settings());
            // The service layer logs its refusals only with its debug lines on, as a debug build does.
            const bool debugLines = Debug::DebugLogEnabled();
            Debug::IsEditor(true);
            Debug::DebugLogEnabled(true);
            // Capture starts after the runtime is up, so that a line logged during start-up cannot
            // be taken for the reader's refusal.
            engine::LogCapture logs;
            // An expectation, not an assertion: after a failure the debug switches below are still
            // put back and the remaining pairs still run.
            EXPECT_TRUE(reader.read(text, data));
            EXPECT_FALSE(logs.text().empty()) << "refused without a word";
            Debug::DebugLogEnabled(debugLines);
            Debug::IsEditor(false);
        }
    }
}

// The game's own code reads JSON text only through the bounded parser.
TEST(ReaderDepth, NoCodeParsesJsonAroundTheBoundedParser) {
    // Case matters and there is no word boundary in front, so ordered_json::parse( is caught as
    // well as json::parse(, while SaveDataJson::Parse( is not. Spaces around the colons and before
    // the bracket are allowed for.
    const std::regex raw(
        R"((json|TemplateJson|JsonObject)\s*::\s*(parse|accept|from_cbor|from_msgpack|from_bson|from_ubjson)\s*\()");
    std::vector<std::string> offenders;
    // The tests folder is not in the list, so tests may parse JSON directly. A listed folder that
    // does not exist makes the iterator throw, which fails the test instead of passing with
    // nothing scanned.
    for (const char* folder : {"engine", "platform", "game", "app", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(RUNNER_SOURCE_DIR) / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string line;
            // Lines are counted from 1 so that an offender reads as path:line: text. Matching is
            // on raw lines, so a call written inside a comment is reported too.
            for (int number = 1; std::getline(in, line); ++number)
                if (line.find("::") != std::string::npos && std::regex_search(line, raw))
                    offenders.push_back(fs::relative(entry.path(), RUNNER_SOURCE_DIR).string() + ":" +
                                        std::to_string(number) + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}
