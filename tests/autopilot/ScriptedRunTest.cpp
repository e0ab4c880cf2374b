// A scripted run of the shipped game, compared line by line with the run recorded in
// tests/fixtures/runs/: whatever changes what the game or the scripted player does shows here, and
// work meant to change nothing (speed, allocations) proves it. When play is meant to change, record
// again with RUNNER_RECORD_RUNS=1, run this test once and read the fixture's difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The report of a run from a fresh save, less its first line (the save folder's path).
std::string play(const Options& options) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    PlayHeadless(options, out);
    std::fclose(out);
    std::string report(buffer, size);
    std::free(buffer);
    return report.substr(report.find('\n') + 1);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScriptedRun, PlaysTheRecordedRunOfItsSeed) {
    struct Case {
        uint64_t seed;
        int64_t seconds;
        // A revive paid at the offer's own button counts in the save.
        bool revives;
    };
    // Both open with the free box and the free spin from the menu. Seed 7: the tutorial, the first
    // run, a revive paid for. Seed 16: an offer declined, the result screen, Restart and the next run.
    for (const Case c : {Case{7, 125, true}, Case{16, 125, false}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const std::filesystem::path save = std::filesystem::path(testing::TempDir()) / "scripted_run_save";
        std::filesystem::remove_all(save);
        Options options;
        options.frames = 60 * c.seconds;
        options.seed = c.seed;
        options.age = 20;
        options.acceptEula = true;
        options.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        options.saveFolder = save.string();
        const std::string report = play(options);
        EXPECT_EQ(readFile(save / "prefs.json").find("\"ReviveUsed\"") != std::string::npos, c.revives);
        std::filesystem::remove_all(save);

        const std::string recorded =
            std::string(RUNNER_FIXTURES_DIR) + "/runs/seed" + std::to_string(c.seed) + ".log";
        if (std::getenv("RUNNER_RECORD_RUNS")) {
            std::ofstream(recorded, std::ios::binary) << report;
            continue;
        }
        const std::vector<std::string> expected = linesOf(readFile(recorded));
        const std::vector<std::string> actual = linesOf(report);
        ASSERT_GT(expected.size(), 100u) << recorded;
        for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "first difference at line " << i + 2 << " of the report";
        EXPECT_EQ(actual.size(), expected.size());
    }
}

} // namespace
