#pragma once
// Shared set-up for the service-layer tests: a fresh Runtime (own temp save folder), the service
// layer's process-wide state reset, debug logging on, and every log line captured.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXEncoding.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

// On a device the logger keeps its start value; the editor switch is how tests choose.
inline void SetDebugLogging(bool on) {
    Debug::IsEditor(true);
    Debug::DebugLogEnabled(on);
    Debug::IsEditor(false);
}

inline Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, std::string_view data) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& data) {
    WriteAll(path, VXEncoding::AsText(data));
}

inline Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

inline std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(RUNNER_FIXTURES_DIR) / name;
}

class ServicesTest : public ::testing::Test {
protected:
    explicit ServicesTest(engine::RuntimeSettings settings = {}) : rt(std::move(settings)) {
        VXHostManager::ResetDataFolder();
        VXPlayerPref::ReleaseInstance();
        SetDebugLogging(true);
    }
    ~ServicesTest() override {
        VXPlayerPref::ReleaseInstance();
        VXHostManager::ResetDataFolder();
    }

    std::filesystem::path saveFolder() const { return engine::Application::persistentDataPath(); }
    std::filesystem::path dataFolder() const { return saveFolder() / "quellmoten"; }

    engine::Runtime rt;
    engine::LogCapture logs;
};
