/*
 * Gives a test a temporary storage root, a scripted HTTP server and a runtime that can be ended
 * and started again on the same storage. The constructor starts the server before it writes the
 * project configuration, which needs the server's URLs, and launches last. Tests set replies
 * through the script, which the handlers read on the server's threads, and then step the runtime
 * themselves. Launch replaces the runtime and resets process-wide state, while the root folder,
 * script, server and captured logs carry on.
 */
#pragma once
// A launch of the service layer against loopback servers: its own temp folders, a copy of the shipped
// remote-configuration data with the project configuration pointing at a local HTTP server, the
// main-thread queue and a routine host, and the device answers the native side would give.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/Startup/StartupScenes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/NativeBridge.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "services/PluginsManager.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"
#include "services/VXPluginsSettings.h"
#include "support/NtpResponder.h"
#include "support/TestHttpServer.h"

namespace remoteconfig {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using VXPlugins::GameBalancing::GameBalancingPlugin;
using VXPlugins::GameVariables::GameVariableAPI;

// Creates missing folders and replaces an existing file. Binary mode keeps the text byte for byte,
// which cipher text needs.
inline void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An encryption that gives no value turns into an empty text.
inline std::string Encrypt(const json& document) { return CryptoUtil::EncryptData(document.dump()).value_or(""); }

// What the loopback game-variable server and file host answer; set by the test, read by the server's
// threads.
struct ServerScript {
    // Taken by the handlers and by the Serve helpers, since a request can arrive while a test is
    // changing the script.
    std::mutex mutex;
    std::string gameVariableReply; // the body of a 200 answer
    int gameVariableStatus = 200;
    double gameVariableDelaySeconds = 0;
    // Everything from the '?' on, or empty when the request had no query.
    std::string lastQuery;
    int gameVariableRequests = 0;
    std::map<std::string, std::pair<int, std::string>> files; // path below /files/ -> status, body
    std::map<std::string, std::string> countryHeaders;
    int countryRequests = 0;
    // While empty, the /date handler sets no Date header of its own.
    std::string dateHeader;
    double dateDelaySeconds = 0;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        // The counter separates the fixtures of one process; the process id and the random number
        // separate test processes that run side by side.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("runner-remoteconfig-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(root / "save");
        fs::create_directories(root / "data" / "MorvantaGamesData");
        // A copy, so that tests can overwrite or delete the documents without touching the source
        // tree.
        fs::copy(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" / "game_variable_api_files",
                 root / "data" / "MorvantaGamesData" / "game_variable_api_files", fs::copy_options::recursive);
        StartServer();
        WriteProjectConfig();
        Launch();
    }

    ~RemoteConfigTest() override {
        // The runtime goes first, while the server and the folders it may still be using exist.
        EndLaunch();
        server.stop();
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Has no behaviour of its own; the host manager just needs a component to run routines on.
    struct RoutineHost : engine::Component {};

    // A new launch of the app on the same storage (the previous one ends first).
    void Launch() {
        EndLaunch();
        engine::RuntimeSettings settings;
        settings.saveFolder = (root / "save").string();
        settings.dataFolder = (root / "data").string();
        rt = std::make_unique<engine::Runtime>(settings);
        // On a fixture's first launch EndLaunch returns early because there is no runtime, so this
        // is the reset that counts there.
        ResetProcessState();
        // The editor flag is up only while the debug log is switched on, and down again before the
        // services are created.
        Debug::IsEditor(true);
        Debug::DebugLogEnabled(true);
        Debug::IsEditor(false);
        VXAndroidNativeManager::Initilize();
        // The lambda reads buildVersion when it is called, not when it is registered, so a test
        // can change the member between two starts.
        platform::NativeBridge::current().registerMethod(
            "DeviceUtility", "getBuildVersion", [this](const platform::NativeArgs&) { return platform::NativeValue(buildVersion); });
        platform::NativeBridge::current().registerMethod(
            "DeviceUtility", "getVendorId", [](const platform::NativeArgs&) { return platform::NativeValue(std::string("device-7")); });
        DeviceInfoAndroid::Initialize();
        VXMainThreadHelper::CreateInstance();
        VXPlayerPref::CreateInstance();
        // Only the routine host is needed here, not the whole plugin host's start-up.
        engine::GameObject& host = engine::GameObject::create(PluginsManager::NAME_VX_PLUGINS_MANAGER);
        VXHostManager::Initialize(host.addComponent<RoutineHost>());
    }

    // A launch through the real boot scene instead: the plugin host starts itself.
    void LaunchBoot() {
        // Same storage and reset as Launch, but the bridge answers and service instances set up
        // there are left out.
        EndLaunch();
        engine::RuntimeSettings settings;
        settings.saveFolder = (root / "save").string();
        settings.dataFolder = (root / "data").string();
        rt = std::make_unique<engine::Runtime>(settings);
        ResetProcessState();
        StartupScenes::Register(*rt);
        rt->loadScene(StartupScenes::BOOT);
    }
    // Steps fixed 0.1 s frames, as fast as the machine allows, until `scene` is current; its game time.
    double StepUntilScene(const std::string& scene, double limitSeconds) {
        // Time is computed from the frame number, so rounding does not add up over many frames.
        // The 1e-9 keeps the last frame when the product lands just above the limit: 3 * 0.1 is
        // slightly more than 0.3.
        for (int frame = 1; frame * 0.1 <= limitSeconds + 1e-9; ++frame) {
            rt->step(0.1);
            if (rt->activeScene().name() == scene) return frame * 0.1;
        }
        // The scene did not come up within the limit; a real result is at least 0.1.
        return -1;
    }

    void EndLaunch() {
        // A second call finds no runtime and does nothing, so derived destructors may end the
        // launch before the base one does.
        if (!rt) return;
        // The runtime and its objects are gone before the state they share is reset.
        rt.reset();
        ResetProcessState();
    }

    // This state is static and outlives a runtime. Without the reset, a second launch in the same
    // process would start with the first one's leftovers.
    static void ResetProcessState() {
        VXPlayerPref::ReleaseInstance();
        VXHostManager::ResetDataFolder();
        ProjectManager::ResetForNewLaunch();
        DeviceInfoAndroid::ResetForNewLaunch();
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    void StartServer() {
        auto& http = server.server();
        http.Get("/gamevariables/", [this](const httplib::Request& req, httplib::Response& res) {
            // Copied under the lock and slept out after it is released, so a test can change the
            // script while a reply is held back.
            double delay = 0;
            {
                std::lock_guard lock(script.mutex);
                // Without a '?' the start position is the text's length, which gives an empty
                // query; substr with npos would throw.
                script.lastQuery = req.target.substr(req.target.find('?') == std::string::npos ? req.target.size()
                                                                                               : req.target.find('?'));
                ++script.gameVariableRequests;
                res.status = script.gameVariableStatus;
                // Status and body are fixed before the delay, so a later change of the script
                // affects only later requests.
                res.set_content(script.gameVariableReply, "text/plain");
                delay = script.gameVariableDelaySeconds;
            }
            if (delay > 0) server.sleepFor(delay);
        });
        http.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(script.mutex);
            // The name is everything after /files/, further slashes included: /files/a/b.bin looks
            // up "a/b.bin". A name no test has scripted gets a 404.
            auto it = script.files.find(req.matches[1]);
            if (it == script.files.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/octet-stream");
        });
        http.Get("/country/", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(script.mutex);
            ++script.countryRequests;
            // The answer lies in the headers alone; no body is set.
            for (const auto& [name, value] : script.countryHeaders) res.set_header(name, value);
        });
        http.Get("/date", [this](const httplib::Request&, httplib::Response& res) {
            double delay = 0;
            {
                std::lock_guard lock(script.mutex);
                res.status = 204;
                if (!script.dateHeader.empty()) res.set_header("Date", script.dateHeader);
                delay = script.dateDelaySeconds;
            }
            if (delay > 0) server.sleepFor(delay);
        });
        // ASSERT needs a void function, which is why this is not written in the constructor. A
        // failure here leaves only StartServer.
        ASSERT_TRUE(server.start());
    }

    void WriteProjectConfig() {
        // Starts from the real configuration, so that all members but the two URLs keep their
        // shipped values.
        json config = json::parse(ReadText(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" /
                                           "vx_plugins_config_info" / "vx_game_info.json"));
        config["gameVariableApiUrl"] = server.url("/gamevariables/");
        config["countryUrl"] = server.url("/country/");
        WriteText(root / "data" / "MorvantaGamesData" / "vx_plugins_config_info" / "vx_game_info.json", config.dump());
    }

    // Replaces the shipped Android document of this test's build.
    void ShipDocument(const json& document) {
        WriteText(root / "data" / "MorvantaGamesData" / "game_variable_api_files" / "game_variable_android.txt",
                  Encrypt(document));
    }
    // Stored as given, without the encryption that ShipDocument applies.
    void ShipFile(const std::string& name, std::string_view text) {
        WriteText(root / "data" / "MorvantaGamesData" / "game_variable_api_files" / "cdn_files" / name, text);
    }

    void ServeDocument(const json& document) {
        // Leaves the delay as it is, so a delay set earlier also holds for this document. ServeRaw
        // sets it each time, to 0 by default.
        std::lock_guard lock(script.mutex);
        script.gameVariableStatus = 200;
        script.gameVariableReply = Encrypt(document);
    }
    void ServeRaw(int status, std::string body, double delaySeconds = 0) {
        std::lock_guard lock(script.mutex);
        script.gameVariableStatus = status;
        script.gameVariableReply = std::move(body);
        script.gameVariableDelaySeconds = delaySeconds;
    }
    void ServeFile(const std::string& name, int status, std::string body) {
        std::lock_guard lock(script.mutex);
        // A later call for the same name replaces the earlier answer.
        script.files[name] = {status, std::move(body)};
    }
    std::string FileUrl(const std::string& name) const { return server.url("/files/" + name); }

    // GameBalancingPlugin::Initialize as the boot scene calls it; true once the callback came.
    bool InitializeAndWait(int* callbacks = nullptr, double budget = 10) {
        // Shared with the callback, so the counter still exists if the callback comes after the
        // budget has run out and this function has returned.
        auto count = std::make_shared<int>(0);
        GameBalancingPlugin::Initialize("English", false, [count] { ++*count; }, false);
        const bool done = testsupport::pumpUntil(*rt, [count] { return *count > 0; }, budget);
        // Counts the callbacks up to the moment pumping stopped; one that comes later is not
        // included.
        if (callbacks) *callbacks = *count;
        return done;
    }
    // Steps until no download routine runs on the host.
    void PumpDownloads(const std::function<bool()>& done, double budget = 10) {
        ASSERT_TRUE(testsupport::pumpUntil(*rt, done, budget));
    }

    fs::path DataFolder() const { return root / "save" / "quellmoten"; }
    fs::path CdnFile(const std::string& name) const { return DataFolder() / "CDN_Files" / name; }

    // The smallest document the tests build on: status ok, no variables and no "files" member.
    // Tests add or replace members as needed.
    json BaseDocument(float version, int cohort) const {
        json doc;
        doc["status"] = "ok";
        doc["gameVariableVersion"] = version;
        doc["cohortId"] = cohort;
        doc["gameVariables"] = json::object();
        return doc;
    }

    fs::path root;
    std::string buildVersion = "1.0";
    // Declared before the server and so destroyed after it, because the handlers use it.
    ServerScript script;
    testsupport::TestHttpServer server;
    // Collects across launches until a test clears it.
    engine::LogCapture logs;
    // Null between EndLaunch and the next launch. As the last member it is destroyed first.
    std::unique_ptr<engine::Runtime> rt;
};

using testsupport::NtpResponder;

} // namespace remoteconfig
