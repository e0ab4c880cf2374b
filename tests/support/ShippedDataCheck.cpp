// Every test program looks for the shipped data once before its tests run: when it is missing, each
// test fails with where it was looked for, instead of crashing on what did not load.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/ShippedData.h"

namespace {

class ShippedDataCheck : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code ec;
        const std::string folder = testsupport::shippedDataFolder();
        if (!std::filesystem::is_directory(folder, ec))
            GTEST_FAIL() << "the shipped data is not at " << folder
                         << " (tests read it from the checkout they were configured from)";
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ShippedDataCheck);

} // namespace
