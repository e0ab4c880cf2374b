/*
 * Makes a scratch directory, fills it through write and passes it to the engine through settings.
 * The object must outlive whatever uses the folder.
 */
#pragma once
// A data folder of the test's own, named after the running test and removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Runtime.h"

namespace testsupport {

struct DataFolder {
    std::filesystem::path root;
    // Needs a running test, as current_test_info is null outside one. Two folders in one test need
    // different prefixes.
    explicit DataFolder(const std::string& prefix = "data") {
        root = std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~DataFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the folder under the original.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    engine::RuntimeSettings settings() const {
        engine::RuntimeSettings s;
        s.dataFolder = root.string();
        return s;
    }
};

} // namespace testsupport
