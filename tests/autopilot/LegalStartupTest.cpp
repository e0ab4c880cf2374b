// Start-up through the "LegalPermissions" scene: the scripted player answers the age and licence
// screens with the flags' answers through their buttons; without them it waits there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

// What one launch leaves to check: the text the scripted player wrote and the preferences found on
// disk afterwards.
struct Launch {
    std::string report;
    nlohmann::json prefs;
};

// The save folder lives as long as the test case, so a second launch in the same case starts from
// what the first one stored. It is emptied before and after each case.
class LegalStartup : public ::testing::Test {
protected:
    // Its own folder: ctest runs the cases side by side.
    LegalStartup()
        : save(fs::path(testing::TempDir()) /
               ("legal_startup_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()))) {
        fs::remove_all(save);
    }
    ~LegalStartup() override { fs::remove_all(save); }

    // Plays a whole session of 60 frames a second, so 18 seconds is 1080 frames, and returns once
    // it has ended. An empty age means that the flag was not given.
    Launch launch(std::optional<int> age, bool accept, int seconds = 30) {
        Options options;
        options.frames = 60 * seconds;
        options.age = age;
        options.acceptEula = accept;
        options.screens = true;
        options.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        options.saveFolder = save.string();
        char* buffer = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        PlayHeadless(options, out);
        // The memory stream sets buffer and size for good only when closed, so this must come
        // before the report is copied. The buffer comes from malloc and is freed by hand.
        std::fclose(out);
        Launch result{std::string(buffer, size), {}};
        std::free(buffer);
        std::ifstream in(save / "prefs.json");
        // With exceptions off, a missing or unreadable file gives a discarded value, which is no
        // object, so holds() answers false for it.
        result.prefs = nlohmann::json::parse(in, nullptr, false);
        return result;
    }
    // The position of the line holding `text`, or npos.
    static size_t at(const std::string& report, const std::string& text) { return report.find(text); }
    // Searches the dumped text, so the key is found at any depth; the quotes keep it from matching
    // part of a longer name.
    static bool holds(const nlohmann::json& prefs, const std::string& key) {
        return prefs.is_object() && prefs.dump().find("\"" + key + "\"") != std::string::npos;
    }

    fs::path save;
};

TEST_F(LegalStartup, TheFlagsAreAnsweredOnTheScreensInOrderAndStoredByThem) {
    const Launch first = launch(20, true, 18);
    const std::string& r = first.report;
    // Each entry is the first place its text occurs, so the loop below compares first appearances.
    const size_t steps[] = {at(r, "scene loaded: LegalPermissions"),
                            at(r, "AgeScreen"),
                            at(r, "holds plus to 20 on the age screen"),
                            at(r, "confirms the age 20"),
                            at(r, "LicenseAgreementPanel"),
                            at(r, "ticks the licence's check box"),
                            at(r, "accepts the licence"),
                            at(r, "scene loaded: Splash")};
    for (size_t i = 0; i < std::size(steps); ++i) {
        // The presence check must come first: npos is the largest size_t, so a missing step would
        // pass the order check against the one before it.
        ASSERT_NE(steps[i], std::string::npos) << "step " << i << "\n" << r;
        if (i > 0) {
            EXPECT_LT(steps[i - 1], steps[i]) << "step " << i;
        }
    }
    EXPECT_EQ(at(r, "waits at the"), std::string::npos);
    EXPECT_TRUE(holds(first.prefs, "EULA_ACCEPTED"));
    EXPECT_TRUE(holds(first.prefs, "Age_Gate_User_Age"));

    // The next launch, with no flags, skips the scene on what was saved.
    const Launch second = launch(std::nullopt, false, 12);
    EXPECT_EQ(at(second.report, "LegalPermissions"), std::string::npos) << second.report;
    EXPECT_NE(at(second.report, "scene loaded: Splash"), std::string::npos);
}

TEST_F(LegalStartup, WithoutTheFlagsStartUpStopsOnTheScreenLeftUnanswered) {
    struct Case {
        std::optional<int> age;
        bool accept;
        const char* waits;
        bool ageStored;
    };
    // The second row accepts the licence but still stops at the age screen, which comes first. The
    // third gets past it with age 9, so the age is stored although the licence is not.
    for (const Case c : {Case{std::nullopt, false, "waits at the age screen: start with --age N", false},
                         Case{std::nullopt, true, "waits at the age screen: start with --age N", false},
                         Case{9, false, "waits at the licence screen: start with --accept-eula", true}}) {
        SCOPED_TRACE(c.waits);
        // The rows share one folder; without this, an age stored by one row could answer the
        // screen for the next.
        fs::remove_all(save);
        const Launch l = launch(c.age, c.accept, 15);
        // The expected text itself begins with "waits at the", so the positions agree when the
        // first wait reported is the expected one.
        EXPECT_EQ(l.report.find("waits at the"), l.report.find(c.waits)) << l.report;
        EXPECT_EQ(l.report.find("Splash"), std::string::npos);
        EXPECT_FALSE(holds(l.prefs, "EULA_ACCEPTED"));
        EXPECT_EQ(holds(l.prefs, "Age_Gate_User_Age"), c.ageStored);
    }
}

} // namespace
