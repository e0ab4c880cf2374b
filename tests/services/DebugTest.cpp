/*
 * Exercises the Debug logger: how a line's tag is built from the calling function, how a bad
 * format is reported, which switches silence output, and how server responses and plain files
 * reach the disk. The tests run on the ServicesTest fixture, whose logs object collects the
 * printed lines and whose folders receive the files. Checks look for substrings in that captured
 * text or count them, so a test that counts lines clears it between steps.
 */
#include "ServicesTestSupport.h"

namespace fs = std::filesystem;

namespace {
// name_D_H_M_S.txt with the time stamp's numbers of one or two digits.
bool IsStampedCopy(const std::string& file, const std::string& name) {
    if (!file.starts_with(name + "_") || !file.ends_with(".txt")) return false;
    // Beyond the name, 5 characters go: one underscore and the four of ".txt".
    // Pricing_3_14_5_9.txt leaves 3_14_5_9. The length cannot wrap below zero, because the check
    // above has matched both ends and they cannot overlap.
    const std::string stamp = file.substr(name.size() + 1, file.size() - name.size() - 5);
    int parts = 0;
    size_t run = 0;
    // The added underscore closes the last number, so it passes through the same length check as
    // the others. An empty stamp or a doubled underscore arrives here with run at 0 and is
    // rejected.
    for (char c : stamp + "_") {
        if (c == '_') {
            if (run < 1 || run > 2) return false;
            ++parts, run = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            ++run;
        } else {
            // A letter means a longer name: Pricing_Local_Data_1_2_3_4.txt starts with Pricing_
            // but is not a copy of Pricing.
            return false;
        }
    }
    return parts == 4;
}

// Logs from inside named member functions, because the tag under test is taken from the function
// that makes the call. Static and const members are both covered.
struct VXPluginsManagerProbe {
    static void RegisterVXPushNotification() { Debug::Log("Register"); }
    void Report(int n) const { Debug::LogFormat("{0} of {1}: {2}", n, 3, true); }
    static void Fail() { Debug::LogException(std::runtime_error("boom")); }
};
} // namespace

using DebugTest = ServicesTest;

TEST_F(DebugTest, LinesAreTaggedWithTheCallingClassAndOperation) {
    VXPluginsManagerProbe::RegisterVXPushNotification();
    VXPluginsManagerProbe{}.Report(2);
    VXPluginsManagerProbe::Fail();
    EXPECT_TRUE(logs.contains("VXLogs->VXPluginsManagerProbe->RegisterVXPushNotification->>Register"));
    EXPECT_TRUE(logs.contains("VXLogs->VXPluginsManagerProbe->Report->>2 of 3: True"));
    EXPECT_TRUE(logs.contains("VXLogs->VXPluginsManagerProbe->Fail->>Exception:boom"));
}

// The operation is the last name before the parameter list, and the class is the scope just before
// it without outer namespaces or template arguments: Ns::Pool<int>::Take gives Pool and Take. A
// lambda counts as the function around it, and a free function has an empty class name.
TEST_F(DebugTest, FindsTheCallerInCompilerSignatures) {
    struct Case {
        const char* signature;
        const char* className;
        const char* operation;
    };
    const Case cases[] = {
        {"void VXPluginsManager::Initialize()", "VXPluginsManager", "Initialize"},
        {"static void Util::WriteFile(const std::string&, bool)", "Util", "WriteFile"},
        {"std::map<int, std::basic_string<char> > Ns::Pool<int>::Take(std::vector<int>) const", "Pool",
         "Take"},
        {"VXPluginsManager::Initialize()::<lambda(int)>", "VXPluginsManager", "Initialize"},
        {"T Ns::Reader::Get() [with T = int]", "Reader", "Get"},
        {"void freeFunction(int)", "", "freeFunction"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto caller = Debug::FindCaller(c.signature);
        EXPECT_EQ(caller.className, c.className) << c.signature;
        EXPECT_EQ(caller.operation, c.operation) << c.signature;
    }
}

TEST_F(DebugTest, BracesInAMessagePrintAsTheyAreButBreakAFormat) {
    Debug::Log("payload {\"a\":{0}}");
    EXPECT_TRUE(logs.contains("->>payload {\"a\":{0}}"));
    logs.clear();
    // Here the braces are read as a placeholder, and "a" is no valid argument index, so the call
    // ends in one exception line.
    Debug::LogFormat("payload {\"a\":1}");
    EXPECT_EQ(logs.count("VXLogs->Exception->"), 1u) << logs.text();
    logs.clear();
    // The format is valid but {1} has no argument, which is reported the same way.
    Debug::LogFormat("{0} and {1}", "only one");
    EXPECT_EQ(logs.count("VXLogs->Exception->"), 1u) << logs.text();
}

TEST_F(DebugTest, ReleaseBuildPrintsNothingAndWritesNoCopies) {
    SetDebugLogging(false);
    Debug::Log("hidden");
    Debug::LogFormat("{0}", 1);
    // Skipping the copy still counts as success, so callers see no difference when logging is off.
    EXPECT_TRUE(Debug::SaveServerResponse("GVServerResponse", "{}"));
    EXPECT_EQ(logs.text(), "");
    EXPECT_FALSE(fs::exists(dataFolder() / "Debug_Data"));
}

TEST_F(DebugTest, DeviceKeepsItsStartValue) {
    Debug::IsEditor(false);
    // With the editor flag off, this setter has no effect and the value stays true.
    Debug::DebugLogEnabled(false);
    EXPECT_TRUE(Debug::DebugLogEnabled());
}

TEST_F(DebugTest, ServerResponseCopiesReplaceOlderOnesOfTheSameAndLongerNames) {
    const fs::path folder = dataFolder() / "Debug_Data";
    ASSERT_TRUE(Debug::SaveServerResponse("Pricing_Local_Data", "first"));
    ASSERT_TRUE(Debug::SaveServerResponse("Pricing_Local_Data", "second"));
    ASSERT_TRUE(Debug::SaveServerResponse("GVServerResponse", "gv"));
    // Older copies are matched by the start of their name, so saving Pricing also removes the
    // Pricing_Local_Data copy. Four saves therefore leave two files.
    ASSERT_TRUE(Debug::SaveServerResponse("Pricing", "third"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted before they are checked
    // by index.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(IsStampedCopy(names[0], "GVServerResponse")) << names[0];
    EXPECT_TRUE(IsStampedCopy(names[1], "Pricing")) << names[1];
    EXPECT_EQ(VXEncoding::AsText(ReadAll(folder / names[1])), "third");
}

TEST_F(DebugTest, DeletingInAMissingFolderIsLoggedNotThrown) {
    // The parent folder does not exist, so listing it fails; the error becomes a log line and a
    // false result.
    EXPECT_FALSE(Debug::DeleteFileRegex((saveFolder() / "nowhere/file").string()));
    EXPECT_TRUE(logs.contains("VXPlugins->DeleteFileRegex->>Exception:"));
}

TEST_F(DebugTest, WriteFileCreatesFoldersAndAppends) {
    const std::string path = (saveFolder() / "a/b/log.txt").string();
    // Neither a nor b exists yet. The last argument chooses appending, which is why the second
    // call leaves "onetwo" and not "two".
    EXPECT_TRUE(Debug::WriteFile(path, "one", false));
    EXPECT_TRUE(Debug::WriteFile(path, "two", true));
    EXPECT_EQ(VXEncoding::AsText(ReadAll(path)), "onetwo");
    // The line about the created directory carries the full path of the file, not that of its
    // folder.
    EXPECT_TRUE(logs.contains("VXPluginsLogs->CreateDirectory->>Created Directory at Path:" + path));
    EXPECT_TRUE(logs.contains("VXPlugins->WriteFile->>Write file to " + path + ", Succeed:True"));
    // A folder where the file should be: logged, false.
    fs::create_directories(saveFolder() / "dir.txt");
    EXPECT_FALSE(Debug::WriteFile((saveFolder() / "dir.txt").string(), "x", false));
    EXPECT_TRUE(logs.contains("Succeed:False"));
}
