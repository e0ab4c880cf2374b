/*
 * Builds log lines tagged with the calling class and operation, passes them to the native printer,
 * and writes debug copies of server documents to disk. The logging calls check the shared on/off
 * flag first; then the caller's name is cut out of the compiler's function signature and the text
 * is formatted behind it. The file helpers report errors through return values and through this
 * same logger, so their messages vanish too while logging is off.
 */
#include "services/Utils/Debug.h"

#include "services/Analytics/VXPluginsNative.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/VXHostManager.h"

namespace fs = std::filesystem;

// Three states: -1 undecided, 0 off, 1 on. Atomic because any thread may log.
std::atomic<int> Debug::isDebugLogEnabled{-1};
std::atomic<bool> Debug::isEditor{false};

bool Debug::DebugLogEnabled() {
    int state = isDebugLogEnabled.load(std::memory_order_relaxed);
    if (state >= 0) return state == 1;
    // Fixed at the first use that finds a running engine; before that nothing is logged.
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return false;
    // Replaces the value only while it is still -1, so when two threads arrive together, or the
    // editor sets the flag in between, the first value stays. The reload below returns that one.
    int expected = -1;
    isDebugLogEnabled.compare_exchange_strong(expected, rt->settings().debugBuild ? 1 : 0);
    return isDebugLogEnabled.load(std::memory_order_relaxed) == 1;
}

// A value set here before the engine runs also settles the flag, so the debug-build setting is
// then not read.
void Debug::DebugLogEnabled(bool enabled) {
    if (IsEditor()) isDebugLogEnabled.store(enabled ? 1 : 0, std::memory_order_relaxed);
}

// Works in three passes: cut the parameter list, drop the return type, split at "::". For example
// "void Ns::Foo<int>::Bar(int)" becomes "Ns::Foo<int>::Bar", then the parts Ns, Foo<int> and Bar,
// giving class Foo and operation Bar. Angle depth is tracked so that spaces, parentheses and
// colons inside template arguments do not count.
Debug::Caller Debug::FindCaller(std::string_view fn) {
    // g++ writes "ret Ns::Class<T>::op(args) const [with T = ...]"; lambdas add "::<lambda()>" after
    // the enclosing operation's parameter list, so everything from the first top-level '(' on goes.
    int angle = 0;
    size_t end = fn.size();
    for (size_t i = 0; i < fn.size(); ++i) {
        const char c = fn[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == '(' && angle == 0) {
            // "operator()" keeps its own parentheses.
            if (i >= 8 && fn.substr(i - 8, 8) == "operator" && fn.substr(i, 2) == "()") {
                // Steps over the ')' so that the next '(' is taken as the start of the parameters.
                ++i;
                continue;
            }
            end = i;
            break;
        }
    }
    std::string_view head = fn.substr(0, end);
    // The qualified name is the last top-level word (the return type comes before it).
    angle = 0;
    // Stays 0 for a signature without a return type, such as a constructor's.
    size_t start = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0)
            start = i + 1;
    }
    std::string_view qualified = head.substr(start);
    // A pointer or reference sign may be attached to the name instead of the return type.
    while (!qualified.empty() && (qualified.front() == '*' || qualified.front() == '&'))
        qualified.remove_prefix(1);

    std::vector<std::string_view> parts;
    angle = 0;
    size_t partStart = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == ':' && angle == 0 && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            parts.push_back(qualified.substr(partStart, i - partStart));
            partStart = i + 2;
            ++i;
        }
    }
    parts.push_back(qualified.substr(partStart));
    // Operators keep their full name, as the '<' in "operator<" is no template bracket.
    auto stripTemplate = [](std::string_view name) {
        if (name.starts_with("operator")) return std::string(name);
        const size_t lt = name.find('<');
        return std::string(lt == std::string_view::npos ? name : name.substr(0, lt));
    };
    Caller caller;
    caller.operation = stripTemplate(parts.back());
    // For a free function the enclosing namespace lands here: "void util::run()" gives util. With
    // a single part the class stays empty and Emit prints "NotFound".
    if (parts.size() >= 2) caller.className = stripTemplate(parts[parts.size() - 2]);
    return caller;
}

void Debug::Emit(const std::source_location& where, std::optional<std::string_view> format,
                 std::vector<std::string> args) {
    const Caller caller = FindCaller(where.function_name());
    // The head is not part of the format: names such as "{anonymous}" must not read as placeholders.
    const std::string head = std::string(prefix) + "->" +
                             (caller.className.empty() ? "NotFound" : caller.className) + "->" +
                             (caller.operation.empty() ? "NotFound" : caller.operation) + "->>";
    // Guarantees an argument for "{0}" to refer to.
    if (args.empty()) args.emplace_back();
    std::string error;
    if (auto body = VXFormat::Format(format ? *format : std::string_view("{0}"), args, &error)) {
        PrintLogs(head + *body);
        return;
    }
    // A format that cannot be applied still leaves a line with the reason, though without the
    // caller's name.
    PrintLogs(std::string(prefix) + "->Exception->" + error);
}

void Debug::Log(std::string_view message, std::source_location where) {
    if (!DebugLogEnabled()) return;
    Emit(where, std::nullopt, {std::string(message)});
}

void Debug::LogException(const std::exception& e, std::source_location where) {
    LogException(e.what(), where);
}

void Debug::LogException(std::string_view message, std::source_location where) {
    if (!DebugLogEnabled()) return;
    Emit(where, std::string_view("Exception:{0}"), {std::string(message)});
}

// The maker's native library prints the lines (it accepts calls from any thread).
void Debug::PrintLogs(std::string_view logMessage) {
    // A string_view need not end in NUL, which the native printer's C string needs.
    const std::string line(logMessage);
    _PrintNativeLog(line.c_str());
}

// Returns true without writing while logging is off. A write that fails is reported by WriteFile
// in the log, not in this result.
bool Debug::SaveServerResponse(std::string_view fileName, std::string_view data) {
    if (!DebugLogEnabled()) return true;
    const std::string folder = VXHostManager::GetVXPluginsDataFolderPath();
    if (folder.empty()) {
        LogImportant("VXPlugins->SaveServerResponse->>Exception:{0}", "the data folder is not known");
        return false;
    }
    const std::string base = folder + "/Debug_Data/" + std::string(fileName);
    // Clears earlier copies of the same document. On the first run the folder may not exist yet;
    // the deletion then fails, its result is ignored, and WriteFile creates the folder.
    DeleteFileRegex(base);
    WriteFile(base + "_" + GetTimeStampWithDate() + ".txt", data, false);
    return true;
}

// The argument is matched as a plain substring of the full path, not as a pattern: ".../user"
// matches both "user_3_14_5_9.txt" and "users_3_14_5_9.txt". It must use forward slashes. Without
// a slash the folder is empty and cannot be opened, so nothing is deleted.
bool Debug::DeleteFileRegex(std::string_view fileRegex) {
    const size_t slash = fileRegex.rfind('/');
    const std::string folder(fileRegex.substr(0, slash == std::string_view::npos ? 0 : slash));
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        LogImportant("VXPlugins->DeleteFileRegex->>Exception:{0}", ec.message());
        return false;
    }
    // Collected first and removed afterwards, so the folder does not change while it is being
    // walked, and a failed walk deletes nothing.
    std::vector<fs::path> doomed;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec so that an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string path = it->path().generic_string();
        for (char& c : path)
            if (c == '\\') c = '/';
        if (path.find(fileRegex) != std::string::npos) doomed.push_back(it->path());
    }
    if (ec) {
        LogImportant("VXPlugins->DeleteFileRegex->>Exception:{0}", ec.message());
        return false;
    }
    // Stops at the first failure; files removed before it stay removed.
    for (const auto& path : doomed) {
        fs::remove(path, ec);
        if (ec) {
            LogImportant("VXPlugins->DeleteFileRegex->>Exception:{0}", ec.message());
            return false;
        }
    }
    return true;
}

// Day, hour, minute and second without leading zeros: the 3rd at 14:05:09 gives "3_14_5_9". The
// month is not included.
std::string Debug::GetTimeStampWithDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mday) + "_" + std::to_string(local.tm_hour) + "_" +
           std::to_string(local.tm_min) + "_" + std::to_string(local.tm_sec);
}

bool Debug::WriteFile(const std::string& filePath, std::string_view dataToWrite, bool append) {
    CreateDirectory(filePath);
    bool written = false;
    {
        std::ofstream out(filePath, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        if (out) {
            out.write(dataToWrite.data(), static_cast<std::streamsize>(dataToWrite.size()));
            // Flushed before the state is read, so that an error in writing out the buffer counts
            // as a failure.
            out.flush();
            written = static_cast<bool>(out);
        }
        if (!written) LogImportant("VXPlugins->WriteFile->>Exception: {0}", "cannot write " + filePath);
    }
    LogImportant("VXPlugins->WriteFile->>Write file to {0}, Succeed:{1}", filePath, written);
    return written;
}

// Takes the path of a file and creates the folders above it, not the file.
void Debug::CreateDirectory(const std::string& filePath) {
    if (filePath.empty()) return;
    const fs::path folder = fs::path(filePath).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) {
        LogImportant("VXPluginsLogs->CreateDirectory->>Exception:{0}", ec.message());
        return;
    }
    LogImportant("VXPluginsLogs->CreateDirectory->>Created Directory at Path:{0}", filePath);
}
