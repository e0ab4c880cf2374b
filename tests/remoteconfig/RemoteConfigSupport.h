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
#include "support/TestHttpServer.h"

namespace remoteconfig {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using VXPlugins::GameBalancing::GameBalancingPlugin;
using VXPlugins::GameVariables::GameVariableAPI;

inline void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Encrypt(const json& document) { return CryptoUtil::EncryptData(document.dump()).value_or(""); }

// What the loopback game-variable server and file host answer; set by the test, read by the server's
// threads.
struct ServerScript {
    std::mutex mutex;
    std::string gameVariableReply; // the body of a 200 answer
    int gameVariableStatus = 200;
    double gameVariableDelaySeconds = 0;
    std::string lastQuery;
    int gameVariableRequests = 0;
    std::map<std::string, std::pair<int, std::string>> files; // path below /files/ -> status, body
    std::map<std::string, std::string> countryHeaders;
    int countryRequests = 0;
    std::string dateHeader;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("runner-remoteconfig-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(root / "save");
        fs::create_directories(root / "data" / "MorvantaGamesData");
        fs::copy(fs::path(RUNNER_SOURCE_DIR) / "data" / "MorvantaGamesData" / "game_variable_api_files",
                 root / "data" / "MorvantaGamesData" / "game_variable_api_files", fs::copy_options::recursive);
        StartServer();
        WriteProjectConfig();
        Launch();
    }

    ~RemoteConfigTest() override {
        EndLaunch();
        server.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    struct RoutineHost : engine::Component {};

    // A new launch of the app on the same storage (the previous one ends first).
    void Launch() {
        EndLaunch();
        engine::RuntimeSettings settings;
        settings.saveFolder = (root / "save").string();
        settings.dataFolder = (root / "data").string();
        rt = std::make_unique<engine::Runtime>(settings);
        ResetProcessState();
        Debug::IsEditor(true);
        Debug::DebugLogEnabled(true);
        Debug::IsEditor(false);
        VXAndroidNativeManager::Initilize();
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

    void EndLaunch() {
        if (!rt) return;
        rt.reset();
        ResetProcessState();
    }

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
            double delay = 0;
            {
                std::lock_guard lock(script.mutex);
                script.lastQuery = req.target.substr(req.target.find('?') == std::string::npos ? req.target.size()
                                                                                               : req.target.find('?'));
                ++script.gameVariableRequests;
                res.status = script.gameVariableStatus;
                res.set_content(script.gameVariableReply, "text/plain");
                delay = script.gameVariableDelaySeconds;
            }
            if (delay > 0) server.sleepFor(delay);
        });
        http.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(script.mutex);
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
            for (const auto& [name, value] : script.countryHeaders) res.set_header(name, value);
        });
        http.Get("/date", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(script.mutex);
            res.status = 204;
            if (!script.dateHeader.empty()) res.set_header("Date", script.dateHeader);
        });
        ASSERT_TRUE(server.start());
    }

    void WriteProjectConfig() {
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
    void ShipFile(const std::string& name, std::string_view text) {
        WriteText(root / "data" / "MorvantaGamesData" / "game_variable_api_files" / "cdn_files" / name, text);
    }

    void ServeDocument(const json& document) {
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
        script.files[name] = {status, std::move(body)};
    }
    std::string FileUrl(const std::string& name) const { return server.url("/files/" + name); }

    // GameBalancingPlugin::Initialize as the boot scene calls it; true once the callback came.
    bool InitializeAndWait(int* callbacks = nullptr, double budget = 10) {
        auto count = std::make_shared<int>(0);
        GameBalancingPlugin::Initialize("English", false, [count] { ++*count; }, false);
        const bool done = testsupport::pumpUntil(*rt, [count] { return *count > 0; }, budget);
        if (callbacks) *callbacks = *count;
        return done;
    }
    // Steps until no download routine runs on the host.
    void PumpDownloads(const std::function<bool()>& done, double budget = 10) {
        ASSERT_TRUE(testsupport::pumpUntil(*rt, done, budget));
    }

    fs::path DataFolder() const { return root / "save" / "quellmoten"; }
    fs::path CdnFile(const std::string& name) const { return DataFolder() / "CDN_Files" / name; }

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
    ServerScript script;
    testsupport::TestHttpServer server;
    engine::LogCapture logs;
    std::unique_ptr<engine::Runtime> rt;
};

// A UDP responder on 127.0.0.1 that answers NTP client requests in server mode with a chosen
// transmit time.
class NtpResponder {
public:
    NtpResponder() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{0, 50000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~NtpResponder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Milliseconds since 1970 UTC sent as the transmit time (may be before 1970).
    void setTime(std::int64_t millis) { millis_ = millis; }
    int answered() const { return answered_; }

private:
    void Serve() {
        while (!stop_) {
            std::uint8_t packet[48];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got != 48 || (packet[0] & 7) != 3) continue;
            std::uint8_t reply[48] = {};
            reply[0] = 0x24; // version 4, server
            reply[1] = 8;
            const std::int64_t since1900 = millis_ + 2208988800LL * 1000;
            const std::uint64_t seconds = static_cast<std::uint64_t>(since1900 / 1000);
            const std::uint64_t fraction = ((static_cast<std::uint64_t>(since1900 % 1000) << 32) + 999) / 1000;
            for (int i = 0; i < 4; ++i) {
                reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
                reply[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
            }
            ::sendto(fd_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), length);
            ++answered_;
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> millis_{0};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

} // namespace remoteconfig
